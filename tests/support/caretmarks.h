/*
 * Turns a marked string into a view's text and selection, and back again, so that a test can state
 * both as one literal.
 */
#pragma once
// A view's text, caret and selection as one string: "^" marks the caret and
// "~" the anchor (alone: nothing is selected). Offsets are the document's
// UTF-16 units; the view shows an EditDocument.

#include "platform/editdoc/editdocument.h"

#include <Qsci/qsciscintilla.h>

#include <QString>

#include <string>

inline void setMarkedText(QsciScintilla& view, std::u16string text)
{
    const auto caretAt = static_cast<long>(text.find(u'^'));
    const auto anchorFound = text.find(u'~');
    const long anchorAt = anchorFound == std::u16string::npos ? -1 : static_cast<long>(anchorFound);
    std::erase_if(text, [](char16_t c) { return c == u'^' || c == u'~'; });
    // Both offsets were found with the markers still in the text, so the later one is reduced by
    // one: "a~bc^d" gives anchor 1 and caret 3. The text must contain a "^".
    const long caret = caretAt - (anchorAt >= 0 && anchorAt < caretAt);
    const long anchor = anchorAt < 0 ? caret : anchorAt - (caretAt < anchorAt);
    EditDocument* document = EditDocument::ofView(&view);
    document->setText(text);
    // Undo must not lead back past the marked text.
    document->clearUndoHistory();
    view.SendScintilla(QsciScintillaBase::SCI_SETSEL, document->positionFromOffset(static_cast<int>(anchor)),
                       document->positionFromOffset(static_cast<int>(caret)));
}

inline std::string markedText(QsciScintilla& view)
{
    const EditDocument* document = EditDocument::ofView(&view);
    std::u16string text = document->text();
    const auto caret = static_cast<std::size_t>(
        document->offsetFromPosition(view.SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS)));
    const auto anchor = static_cast<std::size_t>(
        document->offsetFromPosition(view.SendScintilla(QsciScintillaBase::SCI_GETANCHOR)));
    // The marker at the larger offset goes in first; inserting the smaller one first would shift
    // the other's place by one.
    if (anchor == caret)
        text.insert(caret, u"^");
    else if (anchor > caret)
        text.insert(anchor, u"~").insert(caret, u"^");
    else
        text.insert(caret, u"^").insert(anchor, u"~");
    return QString::fromStdU16String(text).toStdString();
}
