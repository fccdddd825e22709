// The Tags menu: its items insert through the insertion engine into the
// focused view, with XHTML and the upper-case option deciding texts and case,
// and Repeat Last (F4) runs the last one again.
#include "mainwindowfixture.h"

#include "app/prgconfigclass.h"
#include "documents/fileinfoclass.h"
#include "mainwindow/addnewfiletabparmclass.h"
#include "mainwindow/menutree.h"
#include "mainwindow/taghandlers.h"
#include "app/tipform.h"
#include "platform/editdoc/editdocument.h"
#include "support/caretmarks.h"

#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QLineEdit>
#include <QTabWidget>
#include <QColorDialog>
#include <QLabel>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

namespace {

// Drives menu items as a user would: a test puts marked text into LMDEdit1, triggers a menu action
// by its name and compares the marked text that results. In those texts "^" is the caret and "~"
// the other end of a selection, so "~word^" is a selected word. Option and tip flags are shared
// settings and must be set before the trigger. An item that opens a modal dialog blocks until it
// closes, so its answer has to be scheduled beforehand as well.
constexpr char16_t XhtmlStart[] = u"<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" \"x\">\n";

class TagHandlers : public MainWindowFixture {
protected:
    // Auto indent is on for every test here; the br+Newline case needs it to get the tab of "\tx"
    // copied to the new line.
    TagHandlers()
    {
        record = makeWindowWithBlankDocument();
        window->LMDEdit1->setAutoIndent(true);
    }
    void setText(const std::u16string& text) { setMarkedText(*window->LMDEdit1, text); }
    std::string text() const { return markedText(*window->LMDEdit1); }
    void run(const char* item) { window->menuTree->action(item)->trigger(); }
    uint32_t& editorFlags() { return prg->editorOptions->optionFlags; }

    fileinfoclass* record = nullptr;
};

TEST_F(TagHandlers, OneTablePlacesEveryHandler)
{
    // The exact count ties this test to the table: a handler added or dropped fails here until the
    // number follows.
    EXPECT_EQ(tagHandlerCount(), 98);
    for (const char* name : {"TagsBoldClick", "TagsTextBIGClick", "XHTML111Click", "TagsWMLPrologueClick"})
        EXPECT_NE(findTagHandler(name), nullptr) << name;
}

TEST_F(TagHandlers, Table)
{
    struct Case {
        const char* what;
        const char* item;
        bool xhtml;
        bool upperCase;
        const char16_t* before;   // after the XHTML declaration line when xhtml
        const char* after;
    };
    const Case cases[] = {
        {"bold, no selection", "TagsBold", false, false, u"a^b", "a<b>^</b>b"},
        {"bold, upper case", "TagsBold", false, true, u"~word^", "<B>~word^</B>"},
        {"bold in XHTML keeps case", "TagsBold", true, true, u"~word^", "<b>~word^</b>"},
        {"entities never change case", "TagsEntitiesSpace", false, true, u"^", "&nbsp;^"},
        {"br+Newline with auto indent", "TagsBreakAndNewline", false, false, u"\tx^", "\tx<br>\n\t^"},
        {"br in XHTML", "TagsBreak", true, false, u"^", "<br />^"},
        {"meta description", "TagsMetaDescription", false, false, u"^",
         "<meta name=\"description\" content=\"\n^\">"},
        {"meta keywords keeps the word", "TagsMetaKeywords", false, false, u"~w^",
         "<meta name=\"keywords\" content=\"\n~w^\">"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The flag outlives a pass, so each case sets or clears 0x400 explicitly and leaves the
        // other option bits alone.
        editorFlags() = c.upperCase ? editorFlags() | 0x400 : editorFlags() & ~0x400u;
        const std::u16string prefix = c.xhtml ? XhtmlStart : u"";
        setText(prefix + c.before);
        run(c.item);
        std::string shown = text();
        const std::string prefixText = QString::fromStdU16String(prefix).toStdString();
        // The declaration line must come through untouched. Stopping here also protects the next
        // line, where substr would throw if the text were shorter than the prefix.
        ASSERT_EQ(shown.substr(0, prefixText.size()), prefixText);
        EXPECT_EQ(shown.substr(prefixText.size()), c.after);
    }
}

TEST_F(TagHandlers, Xhtml10StrictIsThreeInsertionsAndRepeatLastRepeatsThem)
{
    setText(u"^");
    run("TagsXHTML10Strict");
    const std::string three =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" "
        "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">\n"
        "<html xmlns=\"http://www.w3.org/1999/xhtml\" xml:lang=\"en\" lang=\"en\">\n";
    EXPECT_EQ(text(), three + "^");
    // Each undo takes back one of the three insertions, last one first. Two of them leave only the
    // XML declaration, which is the text up to and including the first line break.
    record->editDocument->undo();
    record->editDocument->undo();
    EXPECT_EQ(text(), three.substr(0, three.find('\n') + 1) + "^") << "one undo step per line";
    record->editDocument->undo();
    EXPECT_EQ(text(), "^");
    // The undone document is empty again, so the full text can only come from the repeat, which
    // must replay all three insertions from one command.
    run("TagsRepeatLast");
    EXPECT_EQ(text(), three + "^");
}

TEST_F(TagHandlers, ColourIsInsertedAsHexAndKeptBetweenUses)
{
    // Lower case has to run first: only that pass picks a colour, and the upper-case pass accepts
    // the dialog as it stands. 255, 128, 0 gives ff, 80, 00, so the second result also shows that
    // the dialog kept its colour.
    for (const bool upper : {false, true}) {
        editorFlags() = upper ? editorFlags() | 0x400 : editorFlags() & ~0x400u;
        setText(u"^");
        // The zero timer fires inside the dialog's own event loop, since run() does not return
        // until the dialog closes. That is also why capturing the loop's locals by reference
        // works.
        QTimer::singleShot(0, window.get(), [&] {
            if (!upper) window->colorDialog->setCurrentColor(QColor(255, 128, 0));
            window->colorDialog->accept();
        });
        run("TagsColor");
        EXPECT_EQ(text(), upper ? "#FF8000^" : "#ff8000^");
    }
    setText(u"^");
    QTimer::singleShot(0, window.get(), [&] { window->colorDialog->reject(); });
    run("TagsColor");
    EXPECT_EQ(text(), "^") << "cancelled";
}

TEST_F(TagHandlers, ReadOnlyDocumentGivesTheErrorBoxAndNoChange)
{
    setText(u"a^");
    record->editDocument->setReadOnly(true);
    run("TagsBold");
    EXPECT_EQ(text(), "a^");
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.last().title, u"Zorp: Read Only");
    EXPECT_EQ(boxes.last().content, u"Document is read only. Cannot insert text.");
}

TEST_F(TagHandlers, RepeatLastAndTheF4Tip)
{
    setText(u"^");
    run("TagsRepeatLast");
    EXPECT_EQ(window->StatusTextStatusBarLabel->text(),
              "The repeat last text insertion command is not currently available.");
    EXPECT_EQ(text(), "^");

    // Typing in an editor view is never remembered.
    window->InsertTagPair(window->LMDEdit1, u"<", 0, u">");
    // The pair has still gone into the document as "<^>", and the items below insert between its
    // two signs.
    EXPECT_EQ(window->repeatLastSender, nullptr);

    settings().tipFlags |= 0x4000000;
    run("TagsItalic");
    EXPECT_EQ(tipForm, nullptr);
    run("TagsItalic");
    ASSERT_NE(tipForm, nullptr) << "the same item twice: the F4 tip";
    // The checks on tipForm further down rely on it becoming null when the window is deleted.
    delete tipForm;
    run("TagsItalic");
    EXPECT_EQ(tipForm, nullptr) << "once per run";
    run("TagsRepeatLast");
    EXPECT_EQ(settings().tipFlags & 0x4000000, 0u) << "F4 used: the tip's bit goes";
    // Four italic pairs: three from the menu item and one from Repeat Last, nested because the
    // caret stays between the tags each time.
    EXPECT_EQ(text(), "<<i><i><i><i>^</i></i></i></i>>");
}

// Each modal dialog shown from now on, in turn, gets the next answer.
void answerModals(std::vector<std::function<void(QDialog*)>> answers)
{
    // Polls for dialogs while the caller is blocked in one. The list must hold at least one
    // answer, and exactly as many as dialogs will appear, because the timer stops and deletes
    // itself only when the last answer is taken.
    auto* timer = new QTimer;
    timer->setInterval(5);
    auto left = std::make_shared<std::vector<std::function<void(QDialog*)>>>(std::move(answers));
    QObject::connect(timer, &QTimer::timeout, [timer, left, answered = static_cast<QDialog*>(nullptr)]() mutable {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        // A dialog already answered may still be the active one at the next tick; remembering it
        // keeps it from using up the next dialog's answer.
        if (!dialog || !dialog->isVisible() || dialog == answered) return;
        answered = dialog;
        // The answer is copied out and removed before it is called, so a tick that comes while it
        // runs already sees the shortened list. deleteLater leaves the timer and its captures
        // alive until control is back in the event loop.
        auto answer = left->front();
        left->erase(left->begin());
        if (left->empty()) {
            timer->stop();
            timer->deleteLater();
        }
        answer(dialog);
    });
    timer->start();
}

TEST_F(TagHandlers, DateItemsInsertWhatTheirCaptionsPreview)
{
    editorFlags() |= 0x400;   // upper case: dates keep their case
    // Filling the submenu writes the current dates into the captions, so it must come before they
    // are read.
    window->TagsInsertTimeDateSubmenuPopup();
    const QString today = QDate::currentDate().toString("M/d/yyyy");
    EXPECT_EQ(window->menuTree->action("TagsDateTimeDate2")->text(), "\"" + today + "\" \t(Month/Day/Year)");
    for (const char* item : {"TagsDateTimeDate2", "TagsDateTimeDate3", "TagsDateTimeDateTime"}) {
        SCOPED_TRACE(item);
        const QString caption = window->menuTree->action(item)->text();
        // Takes what stands between the quotes. For "5/7/2024" the closing quote is at index 9, so
        // mid(1, 8) yields the eight characters of the date.
        const QString previewed = caption.mid(1, caption.lastIndexOf('"') - 1);
        setText(u"^");
        run(item);
        EXPECT_EQ(QString::fromStdString(text()), previewed + "^");
    }
}

TEST_F(TagHandlers, CustomizeShowsItsTipThenTheEnginePictures)
{
    setText(u"^");
    // With this tip bit set, two dialogs come in a row, and the answers below follow that order:
    // first the tip, then the options.
    settings().tipFlags |= 0x8;
    QString page;
    answerModals({[](QDialog* tip) {
                      EXPECT_EQ(tip, tipForm);
                      tip->reject();
                  },
                  [&](QDialog* options) {
                      auto* tabs = options->findChild<QTabWidget*>();
                      page = tabs->tabText(tabs->currentIndex()).remove('&');
                      // The quoted dot is literal text in the date format, so May 2024 would be
                      // inserted as 2024.05.
                      options->findChild<QLineEdit*>("dateFormat")->setText("yyyy'.'MM");
                      options->accept();
                  }});
    // Returns only after both dialogs have closed, so page is filled in by then.
    run("TagsDateTimeSetFormat");
    EXPECT_EQ(page, "Tools");
    run("TagsDateTimeDate");
    EXPECT_EQ(QString::fromStdString(text()), QDate::currentDate().toString("yyyy.MM") + "^");
}

} // namespace
