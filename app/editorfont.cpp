/*
 * Picks a default fixed-width family and converts between a QFont and the separate name, size and
 * style word, one style bit per font attribute in both directions.
 */
#include "app/editorfont.h"

#include "foundation_qt/qtext.h"

#include <QFontDatabase>
#include <QFontInfo>

StrStoreW defaultEditorFontName()
{
    for (const char16_t* family : {u"Consolas", u"Courier New"})
        if (QFontDatabase::hasFamily(toQString(std::u16string_view(family)))) return StrStoreW(family);
    // The family the fixed-width font resolves to, not its alias ("monospace").
    return StrStoreW(viewOf(QFontInfo(QFontDatabase::systemFont(QFontDatabase::FixedFont)).family()));
}

QFont editorFontOf(const StrStoreW& name, int32_t size, int32_t style)
{
    QFont font(toQString(name));
    // Qt does not accept a point size of zero or less, so such a size leaves the font at Qt's
    // default size.
    if (size > 0) font.setPointSize(size);
    font.setBold(style & EditorFontBold);
    font.setItalic(style & EditorFontItalic);
    font.setUnderline(style & EditorFontUnderline);
    font.setStrikeOut(style & EditorFontStrikeOut);
    return font;
}

int32_t editorFontStyleOf(const QFont& font)
{
    return (font.bold() ? EditorFontBold : 0) | (font.italic() ? EditorFontItalic : 0) |
           (font.underline() ? EditorFontUnderline : 0) | (font.strikeOut() ? EditorFontStrikeOut : 0);
}
