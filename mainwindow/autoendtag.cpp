/*
 * Finds the innermost element still open before the caret and inserts its end tag. The walk goes
 * backwards over the tags: end tags are queued in pending, and a start tag strikes its own from
 * the queue. The first start tag with no queued end tag, and for which the engine gives one, is
 * the answer. For "<div><p>a</p><br>" the br is skipped, p is struck off and "</div>" is inserted.
 */
#include "mainwindow/autoendtag.h"

#include "app/editviewcaret.h"
#include "app/enginebinding.h"
#include "app/prgclass.h"
#include "app/volatileclass.h"
#include "editortools/documenttaglines.h"
#include "foundation/textmatch.h"
#include "mainwindow/zorpqeform.h"

#include <Qsci/qsciscintilla.h>

#include <algorithm>
#include <deque>

namespace {

constexpr int32_t ElementHasEndTag = 21003;

bool sameName(std::u16string_view a, std::u16string_view b)
{
    return a.size() == b.size() && TextMatch::compareNoCase(a, b) == 0;
}

bool engineGivesEndTag(const std::u16string& name)
{
    // Without the engine or the run state an element counts as having an end tag, so the command
    // still works.
    if (!zorpDll.ZorpGetInteger4EZW || !prg || !prg->runState) return true;
    return zorpDll.ZorpGetInteger4EZW(prg->runState->getConfigHandle(), ElementHasEndTag, name.c_str()) != 0;
}

} // namespace

void InsertAutoEndTag(TZorpQEForm& window, QObject* sender, int mode)
{
    QsciScintilla* view = window.GetActiveEditView();
    const EditDocument* document = EditDocument::ofView(view);
    if (!document) return;
    auto fail = [&](const char16_t* text) {
        window.ShowStatusText(text, MainWindowServices::StatusRed | MainWindowServices::StatusBeep);
    };
    constexpr const char16_t* NoEndTag = u"Unable to auto-insert end tag. Can a valid end tag be here?";
    // The walk starts at the character before the caret; at a line's start,
    // at the end of the line before.
    const CaretPosition caret = GetCaretLineColumn(view);
    int line = caret.line;
    int column = caret.column - 1;
    if (column < 0) {
        if (line == 0) return fail(NoEndTag);
        // The column is the line's length, one past its last character.
        column = static_cast<int>(document->line(--line).size());
    }
    const DocumentTagLines lines(*document);
    if (!(mode & AutoEndTagMode::AfterSlash)) {
        JkFindTagClass inTag(lines, line, column);
        if (inTag.findTagAtCaret(JkFindTagClass::StopAtTagEnd)) {
            // A bare "</" before the caret is accepted and treated as AfterSlash, so "<b>x</" gets
            // "b>"; inside another tag the command refuses.
            if (!inTag.isEndTag() || !inTag.elementName().empty())
                return fail(u"The caret cannot be in a tag when auto-inserting end tags.");
            mode |= AutoEndTagMode::AfterSlash;
        }
    }

    std::deque<std::u16string> pending;   // end tags met, newest first
    JkFindTagClass walk(lines, line, column);
    while (walk.previousTag()) {
        const std::u16string& name = walk.elementName();
        if (walk.isEndTag()) {
            if (sameName(name, u"script")) {
                // The script's content and its tags are passed over.
                bool open = false;
                while (!open && walk.previousTag()) open = !walk.isEndTag() && sameName(walk.elementName(), u"script");
                // With no script start tag found, what stands before cannot be told from script
                // content, so the search fails.
                if (!open) break;
            } else if (!name.empty()) {
                pending.push_front(name);
            }
            continue;
        }
        if (walk.isSelfClosing()) continue;
        // The search starts at the newest entry, the end tag nearest after this start tag. A stray
        // end tag stays queued without hiding outer elements: "<div></p>" still gives "</div>".
        const auto closed = std::find_if(pending.begin(), pending.end(),
                                         [&](const std::u16string& endTag) { return sameName(endTag, name); });
        if (closed != pending.end()) {
            pending.erase(closed);
            continue;
        }
        if (!engineGivesEndTag(name)) continue;
        const std::u16string text = (mode & AutoEndTagMode::AfterSlash ? u"" : u"</") + name + u">";
        window.InsertTagPair(sender, text.c_str(), 0, nullptr);
        return;
    }
    fail(NoEndTag);
}
