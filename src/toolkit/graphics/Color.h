/*
 * Packs colours into a signed 32-bit integer and defines the named ones, either as fixed RGB
 * values or as references into the system scheme. Both kinds share the type TColor, and ColorToRGB
 * tells them apart by the top bit, so a value must be resolved before its channels are read or two
 * colours are compared by appearance. ColorToQColor and QColorToColor convert to and from Qt.
 */
#pragma once

// Colours are 32-bit values 0x00BBGGRR; values with the top bit set name a system colour that
// is resolved (classic scheme) only when drawing.

#include <cstdint>

class QColor;

using TColor = std::int32_t;

// Red sits in the lowest byte: RGBColor(255, 128, 0) gives 0x000080FF. Only the low 8 bits of each
// channel count, so 256 becomes 0.
constexpr TColor RGBColor(int r, int g, int b)
{
    return static_cast<TColor>((b & 0xFF) << 16 | (g & 0xFF) << 8 | (r & 0xFF));
}

constexpr TColor clBlack = RGBColor(0, 0, 0);
constexpr TColor clMaroon = RGBColor(128, 0, 0);
constexpr TColor clGreen = RGBColor(0, 128, 0);
constexpr TColor clOlive = RGBColor(128, 128, 0);
constexpr TColor clNavy = RGBColor(0, 0, 128);
constexpr TColor clPurple = RGBColor(128, 0, 128);
constexpr TColor clTeal = RGBColor(0, 128, 128);
constexpr TColor clGray = RGBColor(128, 128, 128);
constexpr TColor clSilver = RGBColor(192, 192, 192);
constexpr TColor clRed = RGBColor(255, 0, 0);
constexpr TColor clLime = RGBColor(0, 255, 0);
constexpr TColor clYellow = RGBColor(255, 255, 0);
constexpr TColor clBlue = RGBColor(0, 0, 255);
constexpr TColor clFuchsia = RGBColor(255, 0, 255);
constexpr TColor clAqua = RGBColor(0, 255, 255);
constexpr TColor clWhite = RGBColor(255, 255, 255);

// The index is a position in the 25-entry scheme in Color.cpp, so the two must keep the same
// order: SystemColor(15) is 0x8000000F and resolves to (192, 192, 192). An index of 25 resolves to
// clBlack.
constexpr TColor SystemColor(int index)
{
    return static_cast<TColor>(0x80000000u | static_cast<std::uint32_t>(index));
}

constexpr TColor clScrollBar = SystemColor(0);
constexpr TColor clBackground = SystemColor(1);
constexpr TColor clActiveCaption = SystemColor(2);
constexpr TColor clInactiveCaption = SystemColor(3);
constexpr TColor clMenu = SystemColor(4);
// Draws as white but does not compare equal to clWhite, as its value is 0x80000005.
constexpr TColor clWindow = SystemColor(5);
constexpr TColor clWindowFrame = SystemColor(6);
constexpr TColor clMenuText = SystemColor(7);
constexpr TColor clWindowText = SystemColor(8);
constexpr TColor clCaptionText = SystemColor(9);
constexpr TColor clActiveBorder = SystemColor(10);
constexpr TColor clInactiveBorder = SystemColor(11);
constexpr TColor clAppWorkSpace = SystemColor(12);
constexpr TColor clHighlight = SystemColor(13);
constexpr TColor clHighlightText = SystemColor(14);
constexpr TColor clBtnFace = SystemColor(15);
constexpr TColor clBtnShadow = SystemColor(16);
constexpr TColor clGrayText = SystemColor(17);
constexpr TColor clBtnText = SystemColor(18);
constexpr TColor clInactiveCaptionText = SystemColor(19);
constexpr TColor clBtnHighlight = SystemColor(20);
constexpr TColor cl3DDkShadow = SystemColor(21);
constexpr TColor cl3DLight = SystemColor(22);
constexpr TColor clInfoText = SystemColor(23);
constexpr TColor clInfoBk = SystemColor(24);

// Plain RGB value of a colour: system colours resolved, other bits above 0xFFFFFF dropped.
TColor ColorToRGB(TColor color);
QColor ColorToQColor(TColor color);
// The colour of a pixel (alpha ignored), for tests and pictures.
TColor QColorToColor(const QColor& color);
