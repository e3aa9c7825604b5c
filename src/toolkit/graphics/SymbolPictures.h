#pragma once

// Pictures standing in for the symbol-font codes that the installed Wingdings lacks: 0x32 a
// document page, 0x3C a diskette, 0xF0 a right white arrow, 0xF1 an up white arrow, 0xFB a
// ballot cross, 0x30 a folder, 0x4D a bomb, 0x81 a circled digit one, 0x24 spectacles,
// 0x4A a smiling face, 0x34 a file cabinet.

class QColor;
class QFont;
class QPainter;

bool HasSymbolPicture(unsigned char code);
// Advance width of a picture in the given font.
int SymbolPictureWidth(const QFont& font);
// Draws the picture with its cell's top-left corner at (x, y).
void DrawSymbolPicture(QPainter& painter, unsigned char code, int x, int y, const QFont& font,
                       const QColor& color);
