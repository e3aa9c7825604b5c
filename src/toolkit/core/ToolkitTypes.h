#pragma once

// The small value types of the toolkit's vocabulary, shared by controls, canvas and dialogs.

#include <cstdint>
#include <functional>
#include <string>

class TObject;

enum TAlignment
{
    taLeftJustify,
    taRightJustify,
    taCenter
};
enum TBevelCut
{
    bvNone,
    bvLowered,
    bvRaised
};
// Panels use bsNone and bsSingle; forms use the whole set.
enum TBorderStyle
{
    bsNone,
    bsSingle,
    bsSizeable,
    bsDialog,
    bsToolWindow,
    bsSizeToolWin
};
enum TBrushStyle
{
    bsSolid,
    bsClear
};
enum TMouseButton
{
    mbLeft,
    mbRight,
    mbMiddle
};
enum TCursor
{
    crDefault,
    crHandPoint
};
enum TOperation
{
    opInsert,
    opRemove
};

// Shift and mouse-button state as bit flags.
using TShiftState = std::uint32_t;
enum TShiftStateFlag : std::uint32_t
{
    ssShift = 1u << 0,
    ssAlt = 1u << 1,
    ssCtrl = 1u << 2,
    ssLeft = 1u << 3,
    ssRight = 1u << 4,
    ssMiddle = 1u << 5,
    ssDouble = 1u << 6,
};

// Font style as bit flags.
using TFontStyles = std::uint32_t;
enum TFontStyle : std::uint32_t
{
    fsBold = 1u << 0,
    fsItalic = 1u << 1,
    fsUnderline = 1u << 2,
    fsStrikeOut = 1u << 3,
};

using TFontCharset = std::uint8_t;
constexpr TFontCharset ANSI_CHARSET = 0;
constexpr TFontCharset DEFAULT_CHARSET = 1;
constexpr TFontCharset SYMBOL_CHARSET = 2;
constexpr TFontCharset RUSSIAN_CHARSET = 204;

// Results of modal dialogs.
enum TModalResult
{
    mrNone,
    mrOk,
    mrCancel,
    mrYes,
    mrNo
};
// Button sets of a message box; mbOK only informs.
enum TMessageButtons
{
    mbOKCancel,
    mbYesNo,
    mbOK
};

struct TPoint
{
    int X = 0;
    int Y = 0;
};

// Right and Bottom are exclusive, as everywhere in the toolkit.
struct TRect
{
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
};

inline TRect Rect(int left, int top, int right, int bottom)
{
    return TRect{left, top, right, bottom};
}

using TNotifyEvent = std::function<void(TObject* sender)>;
using TMouseEvent =
    std::function<void(TObject* sender, TMouseButton button, TShiftState shift, int x, int y)>;
using TMouseMoveEvent = std::function<void(TObject* sender, TShiftState shift, int x, int y)>;
// A key pressed (Qt's key code); a handler that sets key to 0 has used it.
using TKeyEvent = std::function<void(TObject* sender, int& key, TShiftState shift)>;
// The text a key typed (UTF-8), for keys that type some and no handler used.
using TKeyPressEvent = std::function<void(TObject* sender, const std::string& text)>;
