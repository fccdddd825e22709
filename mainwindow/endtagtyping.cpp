/*
 * Follows what is typed in the watched views and adds end tags. A key press passes the event
 * filter first, which keeps or clears the run of typed characters; the view then inserts the
 * character and its notification reaches charAdded, which decides on a completion and adds the
 * character to the run. After a "</" completion the filter swallows keys that repeat the completed
 * text, so these bring no notification. The run and the pending completion are shared by all
 * watched views, which is why a change of focus clears both.
 */
#include "mainwindow/endtagtyping.h"

#include "app/editviewcaret.h"
#include "app/interfaceclass.h"
#include "app/prgclass.h"
#include "foundation/textmatch.h"
#include "mainwindow/autoendtag.h"
#include "mainwindow/zorpqeform.h"
#include "platform/editdoc/editdocument.h"

#include <Qsci/qsciscintilla.h>

#include <QChar>
#include <QKeyEvent>

#include <algorithm>
#include <array>

namespace {

constexpr uint32_t AutoCompleteEndTags = 0x10000000;   // "Flags4"
constexpr uint32_t AutoTypeEndTags = 0x400;            // "Flags3"

// The stated size must equal the number of names. A larger one would leave empty entries, and the
// empty name of "<>" would then count as listed.
constexpr std::array<std::u16string_view, 111> endTagElements = {
    u"a",        u"abbr",    u"acronym",  u"address",  u"applet",   u"article",  u"aside",    u"audio",
    u"b",        u"bdo",     u"big",      u"blink",    u"blockquote", u"body",   u"button",   u"canvas",
    u"caption",  u"center",  u"cite",     u"code",     u"colgroup", u"datalist", u"dd",       u"del",
    u"details",  u"dfn",     u"dir",      u"div",      u"dl",       u"dt",       u"em",       u"embed",
    u"fieldset", u"figure",  u"font",     u"footer",   u"form",     u"frameset", u"h1",       u"h2",
    u"h3",       u"h4",      u"h5",       u"h6",       u"head",     u"header",   u"hgroup",   u"html",
    u"i",        u"iframe",  u"ilayer",   u"ins",      u"kbd",      u"label",    u"layer",    u"legend",
    u"li",       u"map",     u"mark",     u"marquee",  u"menu",     u"meter",    u"nav",      u"nobr",
    u"noembed",  u"noframes", u"nolayer", u"noscript", u"object",   u"ol",       u"optgroup", u"option",
    u"output",   u"p",       u"pre",      u"progress", u"q",        u"rb",       u"rbc",      u"rp",
    u"rt",       u"rtc",     u"ruby",     u"s",        u"samp",     u"script",   u"section",  u"select",
    u"small",    u"span",    u"strike",   u"strong",   u"style",    u"sub",      u"sup",      u"table",
    u"tbody",    u"td",      u"textarea", u"tfoot",    u"th",       u"thead",    u"time",     u"title",
    u"tr",       u"tt",      u"u",        u"ul",       u"var",      u"video",    u"xmp",
};

// The pointer to member picks which flag word is tested. Without a program object or its options,
// an option counts as off.
bool optionOn(uint32_t interfaceclass::*word, uint32_t bit)
{
    return prg && prg->interfaceSettings && ((*prg->interfaceSettings).*word & bit);
}

bool isWhite(char16_t c) { return QChar(c).isSpace(); }

// A key that only changes what the next key types (Shift for ">", or for "/"
// on many layouts): it is no command and types nothing.
bool isModifierKey(int key)
{
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_Mode_switch:
        return true;
    default:
        return false;
    }
}

} // namespace

// Lengths are compared first, so "DIV" matches "div" and a mere beginning such as "di" matches
// nothing.
bool isEndTagElement(std::u16string_view name)
{
    return std::any_of(endTagElements.begin(), endTagElements.end(), [name](std::u16string_view element) {
        return element.size() == name.size() && TextMatch::compareNoCase(element, name) == 0;
    });
}

EndTagTyping::EndTagTyping(TZorpQEForm& window) : QObject(&window), window(window) {}

// Both objects are filtered because keys arrive at the view itself, while mouse presses arrive at
// its viewport.
void EndTagTyping::watch(QsciScintilla* view)
{
    view->installEventFilter(this);
    view->viewport()->installEventFilter(this);
    connect(view, &QsciScintillaBase::SCN_CHARADDED, this, [this, view](int ch) { charAdded(view, ch); });
}

// Runs before the view handles the event. Returning true keeps the key from the view; the other
// paths let it through.
bool EndTagTyping::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (isModifierKey(key->key())) break;
        // After "</" was completed with "div>", a typed "d" leaves "iv>" pending and inserts
        // nothing. This holds only while the key goes to the same view, nothing is selected and
        // the caret is still where the completion left it.
        if (!completionLeft.isEmpty()) {
            QsciScintilla* view = completionView;
            if (view && (watched == view || watched == view->viewport()) && key->text() == completionLeft.left(1)
                && !view->hasSelectedText()
                && view->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS) == completionEnd) {
                completionLeft.remove(0, 1);
                // A swallowed key causes no character notification, so the run is extended here.
                typed += key->text().at(0).unicode();
                return true;   // the character is there already
            }
            // The first key that differs ends the typing over for good, and is then handled like
            // any other key.
            completionLeft.clear();
        }
        // Tested before the printable check, because Backspace carries an unprintable character
        // and would otherwise clear the whole run.
        if (key->key() == Qt::Key_Backspace) {
            if (!typed.empty()) typed.pop_back();
        } else if (key->text().isEmpty() || !key->text().at(0).isPrint()) {
            typed.clear();   // a command: the characters typed in a row end
        }
        break;
    }
    case QEvent::MouseButtonPress:
    case QEvent::FocusIn:
        typed.clear();
        completionLeft.clear();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

// The character is already in the text, but the run still ends with the one before it. That is why
// "/" is tested against a run ending in "<", and why the run is extended last.
void EndTagTyping::charAdded(QsciScintilla* view, int ch)
{
    if (ch == '/' && optionOn(&interfaceclass::flags4, AutoCompleteEndTags) && window.GetActiveEditView() == view
        && typed.ends_with(u'<')) {
        // The caret before and after the call shows what was inserted. If it did not move forward,
        // nothing is left to type over.
        const long start = view->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
        InsertAutoEndTag(window, view, AutoEndTagMode::AfterSlash);
        const long end = view->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
        completionView = view;
        completionEnd = end;
        completionLeft = end > start ? view->text(static_cast<int>(start), static_cast<int>(end)) : QString();
    } else if (ch == '>' && optionOn(&interfaceclass::flags3, AutoTypeEndTags))
        typeEndTag(view);
    // A character above 0xFFFF does not fit one UTF-16 unit and is left out of the run.
    if (ch > 0 && ch <= 0xFFFF) typed += static_cast<char16_t>(ch);
}

// Looks back from the caret on its own line. For <p class="x"> the text before the ">" is cut out,
// the last "<" found and the name "p" read, and "</p>" goes in behind the caret. A tag begun on an
// earlier line has no "<" here and gets nothing.
void EndTagTyping::typeEndTag(QsciScintilla* view)
{
    const EditDocument* document = EditDocument::ofView(view);
    if (!document) return;
    const CaretPosition caret = GetCaretLineColumn(view);
    // The line before the ">" just typed.
    const std::u16string line = document->line(caret.line);
    const std::u16string_view before =
        std::u16string_view(line).substr(0, static_cast<std::size_t>(std::max(caret.column - 1, 0)));
    // A "-" before the ">" may end a comment, and a second ">" closes no tag.
    if (before.empty() || before.back() == u'-' || before.back() == u'>') return;
    const auto lastVisible = std::find_if(before.rbegin(), before.rend(), [](char16_t c) { return !isWhite(c); });
    // A "/" before the ">", with or without blanks between, as in "<br />", marks an element
    // closed in itself.
    if (lastVisible != before.rend() && *lastVisible == u'/') return;
    const std::size_t open = before.rfind(u'<');
    if (open == std::u16string_view::npos) return;
    std::size_t end = open + 1;
    while (end < before.size() && (QChar(before[end]).isLetter() || QChar(before[end]).isDigit())) ++end;
    // The name must end at a blank or at the end of the text. "</div" and "<!--" stop here, as the
    // character after their "<" is neither letter nor digit.
    if (end < before.size() && !isWhite(before[end]) && before[end] != u'>') return;
    const std::u16string_view name = before.substr(open + 1, end - open - 1);
    if (!isEndTagElement(name)) return;
    // Typed in with the string command: no character events; the caret stays
    // after the ">".
    const long position = view->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
    // The name is copied as typed, so "<Div>" gets "</Div>".
    const QByteArray endTag = QString::fromStdU16String(u"</" + std::u16string(name) + u">").toUtf8();
    view->SendScintilla(QsciScintillaBase::SCI_INSERTTEXT, static_cast<unsigned long>(position), endTag.constData());
    // Sets caret and anchor to the old position, so nothing is selected and typing goes on between
    // the two tags.
    view->SendScintilla(QsciScintillaBase::SCI_SETEMPTYSELECTION, static_cast<unsigned long>(position));
}
