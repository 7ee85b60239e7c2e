#pragma once

#include <QColor>
#include <QtGlobal>

// A colour as the look's rules speak of it: 0x00BBGGRR, or, with the high byte
// $FF, the index of a system colour that is looked up whenever it is used.
using TColor = quint32;

constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clGray = 0x808080;
constexpr TColor clTeal = 0x808000;
constexpr TColor clNavy = 0x800000;
constexpr TColor clMaroon = 0x000080;

// System colours, by their index in the system colour table.
constexpr TColor clWindowText = 0xFF000008;
constexpr TColor clHighlight = 0xFF00000D;
constexpr TColor clHighlightText = 0xFF00000E;
constexpr TColor clBtnFace = 0xFF00000F;
constexpr TColor clBtnShadow = 0xFF000010;
constexpr TColor clBtnText = 0xFF000012;
constexpr TColor clBtnHighlight = 0xFF000014;
constexpr TColor cl3DDkShadow = 0xFF000015;
constexpr TColor cl3DLight = 0xFF000016;
constexpr TColor clInfoText = 0xFF000017;
constexpr TColor clInfoBk = 0xFF000018;

// Resolves a system colour through the application palette, in the role the
// system colour table (SystemColours) gives it; one the table does not hold is
// black. Plain colours pass unchanged.
TColor ColorToRGB(TColor color);

QColor toQColor(TColor color);
TColor fromQColor(const QColor &color);

// Each channel moved Percent % of the way to 255, rounded half to even.
TColor BlendToWhite(TColor color, quint8 percent);
