#pragma once
// Test fixture part: what a view shows at a text position, read from the
// view's own state the way Scintilla paints it (selections left aside): the
// style's colours; over them the highest background marker's colour, the
// caret line's where it is painted, a box drawn under the text; the text in
// the colour of an indicator that sets it. Scintilla cannot be asked for a
// marker's colour, so the caller names the colours of the markers.

#include <Qsci/qsciscintillabase.h>

#include <QColor>

#include <algorithm>
#include <cmath>
#include <map>

struct LineLook {
    QColor back;
    QColor text;
};

inline QColor scintillaColour(long bgr)
{
    return QColor(static_cast<int>(bgr & 0xff), static_cast<int>((bgr >> 8) & 0xff), static_cast<int>((bgr >> 16) & 0xff));
}

inline LineLook lineLookAt(QsciScintillaBase& view, long position, const std::map<int, QColor>& markerColours)
{
    using Sci = QsciScintillaBase;
    auto send = [&](unsigned int message, long wParam = 0, long lParam = 0) {
        return view.SendScintilla(message, static_cast<unsigned long>(wParam), lParam);
    };
    const long line = send(Sci::SCI_LINEFROMPOSITION, position);
    const long style = send(Sci::SCI_GETSTYLEAT, position);
    LineLook look{scintillaColour(send(Sci::SCI_STYLEGETBACK, style)), scintillaColour(send(Sci::SCI_STYLEGETFORE, style))};
    const auto marks = static_cast<unsigned long>(send(Sci::SCI_MARKERGET, line));
    for (const auto& [marker, colour] : markerColours)   // ascending: the highest marker wins
        if (((marks >> marker) & 1) && send(Sci::SCI_MARKERSYMBOLDEFINED, marker) == Sci::SC_MARK_BACKGROUND)
            look.back = colour;
    const bool caretLinePainted =
        send(Sci::SCI_LINEFROMPOSITION, send(Sci::SCI_GETCURRENTPOS)) == line && send(Sci::SCI_GETCARETLINEVISIBLE) &&
        send(Sci::SCI_GETFOCUS) && send(Sci::SCI_GETCARETLINEFRAME) == 0 &&
        send(Sci::SCI_GETCARETLINEBACKALPHA) == Sci::SC_ALPHA_NOALPHA;
    if (caretLinePainted) look.back = scintillaColour(send(Sci::SCI_GETCARETLINEBACK));
    const auto indicators = static_cast<unsigned long>(send(Sci::SCI_INDICATORALLONFOR, position));
    for (int indicator = 0; indicator < 32; ++indicator) {   // drawn in this order
        if (!((indicators >> indicator) & 1)) continue;
        const long kind = send(Sci::SCI_INDICGETSTYLE, indicator);
        const QColor colour = scintillaColour(send(Sci::SCI_INDICGETFORE, indicator));
        if (kind == Sci::INDIC_TEXTFORE) look.text = colour;
        else if ((kind == Sci::INDIC_FULLBOX || kind == Sci::INDIC_STRAIGHTBOX) && send(Sci::SCI_INDICGETUNDER, indicator) &&
                 send(Sci::SCI_INDICGETALPHA, indicator) == 255)
            look.back = colour;
    }
    return look;
}

// The contrast ratio of two colours as the web's accessibility rules count
// it: 1 (none) to 21 (black on white); text needs 4.5.
inline double contrastRatio(const QColor& a, const QColor& b)
{
    auto luminance = [](const QColor& c) {
        auto linear = [](int value) {
            const double v = value / 255.0;
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(c.red()) + 0.7152 * linear(c.green()) + 0.0722 * linear(c.blue());
    };
    const double x = luminance(a) + 0.05;
    const double y = luminance(b) + 0.05;
    return std::max(x, y) / std::min(x, y);
}
