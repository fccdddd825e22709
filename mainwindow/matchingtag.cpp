/*
 * Finds the tag that pairs with the tag at the caret and moves the caret to its name. An end tag
 * is matched by walking the document backward, a start tag by walking forward from its own end,
 * and both walks look only at tags of the same name. A depth counter pairs off the nested elements
 * met on the way, so the first opposite tag met at depth zero is the match. Each outcome after the
 * document check is reported through the status text: green for a match, red with a beep
 * otherwise.
 */
#include "mainwindow/matchingtag.h"

#include "app/editviewcaret.h"
#include "editortools/documenttaglines.h"
#include "foundation/numberformat.h"
#include "foundation/textmatch.h"
#include "mainwindow/zorpqeform.h"
#include "platform/editdoc/editdocument.h"

#include <Qsci/qsciscintilla.h>

#include <algorithm>

void SearchFindMatchingTagClick(TZorpQEForm& window)
{
    QsciScintilla* view = window.GetActiveEditView();
    const EditDocument* document = EditDocument::ofView(view);
    // Without a document behind the active view the command ends silently, since there is nothing
    // to search and no message is given.
    if (!document) return;
    // Returns nothing, so a branch can report and leave in one statement with "return fail(...)".
    auto fail = [&](const std::u16string& text) {
        window.ShowStatusText(text.c_str(), MainWindowServices::StatusRed | MainWindowServices::StatusBeep);
    };
    const DocumentTagLines lines(*document);
    const CaretPosition caret = GetCaretLineColumn(view);
    JkFindTagClass atCaret(lines, caret.line, caret.column);
    // The name must not be empty, because both walks pick their tags by comparing with it.
    if (!atCaret.findTagAtCaret(0) || atCaret.elementName().empty()) return fail(u"Can't find tag to search for.");
    const std::u16string name = atCaret.elementName();
    // Depth is the number of nested same-name elements open at this point of the walk, and
    // maxDepth the highest value it reached. So maxDepth tells how deep the nesting went: two
    // elements side by side give 1, one inside the other gives 2.
    int depth = 0, maxDepth = 0;
    // Names match without regard to case, so a "DIV" pairs with a "div". The sizes are compared
    // first, so names of different length never count as the same.
    auto sameName = [&](const JkFindTagClass& tag) {
        return tag.elementName().size() == name.size() && TextMatch::compareNoCase(tag.elementName(), name) == 0;
    };
    auto found = [&](const JkFindTagClass& tag, std::u16string text) {
        // A match with nothing nested on the way keeps the plain message; otherwise the nesting is
        // added, with "element" for 1 and "elements" above that.
        if (maxDepth > 0)
            text += u" - skipped " + formatUnsigned(static_cast<unsigned>(maxDepth)) + u" contained \"" + name
                  + u"\" element" + (maxDepth == 1 ? u"" : u"s") + u".";
        window.ShowStatusText(text.c_str(), MainWindowServices::StatusGreen);
        // The target is the first character of the name, not the "<": with a line starting at
        // offset 200 and the name at column 5, the caret goes to 205. For an end tag this is past
        // the "/" too.
        GotoOffset(view, document->lineStartOffset(tag.tagLine()) + tag.nameStartColumn(), GotoFlash);
        view->ensureCursorVisible();
    };

    if (atCaret.isEndTag()) {
        // From the character before the "<": the end of the line before when
        // the "<" begins its line.
        int line = atCaret.tagLine();
        int column = atCaret.tagStartColumn() - 1;
        if (column < 0 && line > 0) column = static_cast<int>(document->line(--line).size());
        // The column is still negative only when the "<" is the very first character of the
        // document. There is nothing before it to walk, so control falls to the failure message
        // below.
        if (column >= 0) {
            JkFindTagClass walk(lines, line, column);
            while (walk.previousTag()) {
                if (!sameName(walk)) continue;
                if (walk.isEndTag()) {
                    // Going backward, an end tag is met before its own start tag, so it opens a
                    // nested element that has to be closed first. In <b><b></b></b> with the caret
                    // in the last tag, the inner end tag raises depth to 1, the inner start tag
                    // lowers it to 0, and the outer start tag is then the match with maxDepth 1.
                    maxDepth = std::max(maxDepth, ++depth);
                } else if (depth == 0) {
                    return found(walk, u"Found possible matching start tag - <" + name + u">");
                } else {
                    // This start tag belongs to a nested end tag already passed, so the pair
                    // cancels out. The zero case is taken by the branch above, so depth cannot go
                    // negative.
                    --depth;
                }
            }
        }
        return fail(u"Can't find matching <" + name + u"> start tag - reached top of document.");
    }
    // From here on the caret is in a start tag. Its end has to be located first, because the
    // self-closing test and the starting point of the forward walk come after it and use what was
    // found about that end.
    if (!atCaret.findTagEnd()) return fail(u"Can't find end of tag to search for - reached end of document.");
    if (atCaret.isSelfClosing()) return fail(u"This tag has no end tag. It is in the form <" + name + u" ... />");
    // The walk starts one column past the tag's end, so the tag at the caret is not counted as
    // nested in itself. The line is taken from line(), not tagLine(), which goes with the tag's
    // start: a tag may be spread over several lines.
    JkFindTagClass walk(lines, atCaret.line(), atCaret.tagEndColumn() + 1);
    while (walk.nextTag()) {
        if (!sameName(walk)) continue;
        if (!walk.isEndTag()) {
            // The mirror of the backward walk: here a further start tag opens a nested element,
            // and an end tag closes one or, at depth zero, is the match.
            maxDepth = std::max(maxDepth, ++depth);
        } else if (depth == 0) {
            // The message shows the name as the found end tag spells it, which may differ in case
            // from the tag at the caret.
            return found(walk, u"Found possible matching end tag - </" + walk.elementName() + u">");
        } else {
            --depth;
        }
    }
    // Reached when the tags run out before an end tag turned up at depth zero, whether there was
    // none of that name or nested elements used them all.
    fail(u"Can't find matching </" + name + u"> end tag - reached end of document.");
}
