// The spell checker's set-up, reached through the validator engine's
// options: its added-words and excluded-words editors, the files they write
// and the spell check that follows them.
#include "documentcommandsfixture.h"
#include "tests/support/fulldisk.h"
#include "tests/support/whenmodal.h"

#include "editortools/spellcheckdialog.h"
#include "editortools/spellsetupdialog.h"
#include "foundation/pathjoin.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <fstream>
#include <functional>

namespace {

// Works the set-up dialog through the real menu command and the dialogs it opens, then looks at
// the word files and at what a check asks. The hook replies Ignore to each word, so a check passes
// over the whole text and `asked` lists its unknown words in order.
class SpellWordListEditors : public DocumentCommandsFixture {
protected:
    SpellWordListEditors()
    {
        previousHook = setSpellCheckAnswerHook([this](std::u16string_view word, const std::vector<std::u16string>&) {
            asked.emplace_back(word);
            return SpellCheckAnswer{SpellCheckAnswer::Ignore, {}};
        });
    }
    // The hook holds `this`, so it has to be replaced before the fixture goes.
    ~SpellWordListEditors() override { setSpellCheckAnswerHook(std::move(previousHook)); }

    std::string wordFile(const char16_t* name) const
    {
        return toUtf8(joinPath(prg->folders.perUserDataFolder.view(), u"Dictionary", name).view());
    }
    // Options > Validator Engine Options > Options..., its Spelling page's
    // set-up button; `act` works in the set-up, which OK or Cancel closes,
    // then the options close with Cancel.
    void inSetUp(const std::function<void(SpellSetupDialog&)>& act, bool ok)
    {
        // Set up before the action is triggered, because the trigger returns after the dialog has
        // closed. `act` and `ok` are captured by value, so the callbacks don't rely on the
        // caller's references.
        whenModalNamed(window.get(), QStringLiteral("TValOptionsForm"), [this, act, ok](QDialog& options) {
            auto* pages = options.findChild<QTabWidget*>();
            // The page is found by its title, so its place among the tabs may change.
            for (int i = 0; i < pages->count(); ++i)
                if (pages->tabText(i) == QStringLiteral("Spelling")) pages->setCurrentIndex(i);
            // Registered before the click below, which blocks while the set-up is open.
            whenModalNamed(window.get(), QStringLiteral("SpellSetupDialog"), [act, ok](QDialog& shown) {
                // A cast to a reference throws when the dialog is of another class, so `act` can't
                // run on the wrong one.
                auto& setup = dynamic_cast<SpellSetupDialog&>(shown);
                act(setup);
                auto* buttons = setup.findChild<QDialogButtonBox*>();
                buttons->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
            });
            options.findChild<QAbstractButton*>(QStringLiteral("spellSetUp"))->click();
            // The options are cancelled even when `ok` is true, so the tests also show that the
            // set-up's own OK is enough to save the lists.
            options.reject();
        });
        window->triggerAction(u"OptionsValidatorEngineOptions2");
    }
    // Reports a missing child by name and still returns the null pointer: ASSERT can't be used in
    // a function that returns a value.
    template <typename T>
    static T* part(QWidget& dialog, const char* name)
    {
        auto* found = dialog.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    static QStringList shownWords(QWidget& dialog, const char* list)
    {
        QStringList words;
        QListWidget* view = part<QListWidget>(dialog, list);
        for (int i = 0; i < view->count(); ++i) words << view->item(i)->text();
        return words;
    }
    static void select(QWidget& dialog, const char* list, const QString& word)
    {
        QListWidget* view = part<QListWidget>(dialog, list);
        view->clearSelection();
        // The word must be in the list, since value(0) of an empty result is null. The selection
        // is cleared first, so that a removal takes this word alone.
        view->findItems(word, Qt::MatchExactly).value(0)->setSelected(true);
        view->setFocus();
    }
    std::vector<std::u16string> checked(const std::string& text)
    {
        makeCurrent(newDocument(fromUtf8(text)));
        idle();   // the command follows the document
        // Cleared late, so the result holds just the words of this check.
        asked.clear();
        window->triggerAction(u"ToolsSpellCheck");
        return asked;
    }

    std::vector<std::u16string> asked;
    SpellCheckAnswerHook previousHook;
};

// A word added by mistake is taken off, a new one added and one excluded, by
// key and by button; the files hold the lists and the next check follows.
TEST_F(SpellWordListEditors, AddRemoveTheFilesWrittenAndTheNextCheckFollows)
{
    SpellChecker& checker = window->AddictSpell;
    ASSERT_TRUE(checker.addWord(u"zorpwrod"));
    ASSERT_TRUE(checker.addWord(u"blargish"));
    ASSERT_TRUE(checker.addWord(u"qwzxly"));
    // "there" is a correct word, to be excluded later, and "teh" is unknown throughout, which
    // shows that each check really ran.
    const std::string text = "zorpwrod blargish qwzxly there teh";
    EXPECT_EQ(checked(text), std::vector<std::u16string>{u"teh"});

    // Both start as true, so the test also fails if the set-up never opens and the lambda doesn't
    // run.
    bool addTakesRepeats = true, addTakesTwoWords = true;
    QStringList before;
    inSetUp(
        [&](SpellSetupDialog& setup) {
            before = shownWords(setup, "addedWordsList");
            select(setup, "addedWordsList", QStringLiteral("zorpwrod"));
            QTest::keyClick(part<QListWidget>(setup, "addedWordsList"), Qt::Key_Delete);
            select(setup, "addedWordsList", QStringLiteral("qwzxly"));
            part<QPushButton>(setup, "addedWordsRemove")->click();
            auto* word = part<QLineEdit>(setup, "addedWordsWord");
            QTest::keyClicks(word, QStringLiteral("blargish"));
            // "blargish" is still in the list at this point, so Add must be disabled for it.
            addTakesRepeats = part<QPushButton>(setup, "addedWordsAdd")->isEnabled();
            // keyClicks adds to what the field already holds, so it is emptied between the words.
            word->clear();
            QTest::keyClicks(word, QStringLiteral("two words"));
            addTakesTwoWords = part<QPushButton>(setup, "addedWordsAdd")->isEnabled();
            word->clear();
            QTest::keyClicks(word, QStringLiteral("Zorpnew"));
            QTest::keyClick(word, Qt::Key_Return);
            auto* excluded = part<QLineEdit>(setup, "excludedWordsWord");
            QTest::keyClicks(excluded, QStringLiteral("there"));
            part<QPushButton>(setup, "excludedWordsAdd")->click();
        },
        true);
    EXPECT_EQ(before, (QStringList{"blargish", "qwzxly", "zorpwrod"})) << "in alphabetical order";
    EXPECT_FALSE(addTakesRepeats);
    EXPECT_FALSE(addTakesTwoWords);
    // Of the three words blargish remains, and Zorpnew joins it. The capital Z puts it first in
    // the file, though the words were shown alphabetically.
    EXPECT_EQ(readBytes(wordFile(u"AddedWords.txt")), "Zorpnew\nblargish\n");
    EXPECT_EQ(readBytes(wordFile(u"ExcludedWords.txt")), "there\n");
    // Each change shows: the two removed words and the excluded "there" are asked about, while
    // blargish and Zorpnew pass.
    EXPECT_EQ(checked(text + " Zorpnew"), (std::vector<std::u16string>{u"zorpwrod", u"qwzxly", u"there", u"teh"}));

    // Cancel changes neither the words nor the files.
    inSetUp(
        [&](SpellSetupDialog& setup) {
            select(setup, "excludedWordsList", QStringLiteral("there"));
            part<QPushButton>(setup, "excludedWordsRemove")->click();
            // The word leaves the dialog's list at once, while the checker keeps it: the dialog
            // edits its own copy until OK.
            EXPECT_TRUE(shownWords(setup, "excludedWordsList").isEmpty());
        },
        false);
    EXPECT_EQ(checker.wordList(SpellChecker::WordList::Excluded), std::vector<std::u16string>{u"there"});
    EXPECT_EQ(readBytes(wordFile(u"ExcludedWords.txt")), "there\n");
}

// The lists a run wrote are the next run's.
TEST_F(SpellWordListEditors, TheNextRunReadsTheLists)
{
    inSetUp(
        [&](SpellSetupDialog& setup) {
            QTest::keyClicks(part<QLineEdit>(setup, "excludedWordsWord"), QStringLiteral("there"));
            part<QPushButton>(setup, "excludedWordsAdd")->click();
            QTest::keyClicks(part<QLineEdit>(setup, "addedWordsWord"), QStringLiteral("zorpwrod"));
            part<QPushButton>(setup, "addedWordsAdd")->click();
        },
        true);
    // The first window must be gone before the second is made, so that the lists come from the
    // files.
    window.reset();
    makeWindow();
    idle(4);
    // One list works in each direction: the added zorpwrod passes, and the correct word "there" is
    // asked about.
    EXPECT_EQ(checked("zorpwrod there"), std::vector<std::u16string>{u"there"});
}

// On a full disk OK says which list was not saved and why; the old file
// stays whole and the words apply until the program closes.
TEST_F(SpellWordListEditors, AListNotSavedOnAFullDiskIsReportedAndKeptWhole)
{
    using WordList = SpellChecker::WordList;
    SpellChecker& checker = window->AddictSpell;
    FullDisk disk(4);   // for a user other than the superuser: files up to 4 bytes
    const std::string added = disk.file("AddedWords.txt");
    // The temporary stream closes at the end of this statement, so its nine bytes are on the disk
    // before the list is loaded and before the disk is filled.
    std::ofstream(added, std::ios::binary) << "blargish\n";
    // Moves the added words to the limited disk, while the excluded words keep their own file.
    checker.setWordListFile(WordList::Added, added);
    ASSERT_TRUE(checker.loadWordList(WordList::Added));
    disk.fill();
    inSetUp(
        [&](SpellSetupDialog& setup) {
            QTest::keyClicks(part<QLineEdit>(setup, "addedWordsWord"), QStringLiteral("zorpwrod"));
            part<QPushButton>(setup, "addedWordsAdd")->click();
        },
        true);
    ASSERT_FALSE(boxes.shown.empty());
    EXPECT_EQ(boxes.last().title, u"Zorp: Word List Not Saved");
    EXPECT_NE(boxes.last().content.find(u"The added words could not be saved: "), std::u16string::npos);
    EXPECT_NE(boxes.last().content.find(disk.cause()), std::u16string::npos) << toUtf8(boxes.last().content);
    // The old bytes are all there, so a failed save must not have cut the file short first.
    EXPECT_EQ(readBytes(added), "blargish\n");
    idle(2);   // the window's idle passes after the dialogs
    // zorpwrod is missing from the file but passes the check, so the checker took the new list
    // although saving it failed.
    EXPECT_EQ(checked("zorpwrod blargish teh"), std::vector<std::u16string>{u"teh"});
}

// From the keyboard: Alt+W and Alt+X reach the lists from the options page
// (whose check boxes keep their states), Alt+N their field, and Return adds
// the word while the set-up stays open.
TEST_F(SpellWordListEditors, TheKeyboardReachesEachListAndReturnAddsItsWord)
{
    const uint32_t options = window->AddictSpell.options();
    // Set inside the dialog, so false also stands for a set-up that never opened.
    bool stayedOpen = false;
    inSetUp(
        [&](SpellSetupDialog& setup) {
            // The focus widget is asked for anew at each step, because the shortcut may move the
            // focus between pressing and releasing Alt.
            auto alt = [](Qt::Key key) {
                QTest::keyPress(QApplication::focusWidget(), Qt::Key_Alt);
                QTest::keyClick(QApplication::focusWidget(), key, Qt::AltModifier);
                QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Alt, Qt::AltModifier);
            };
            auto enter = [](const QString& word) {
                QTest::keyClicks(QApplication::focusWidget(), word);
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            };
            // Without an active window focusWidget() may be null. A failure leaves just this
            // lambda, and inSetUp still closes the dialog.
            ASSERT_TRUE(QTest::qWaitForWindowActive(&setup));
            alt(Qt::Key_W);
            alt(Qt::Key_N);
            EXPECT_EQ(QApplication::focusWidget(), part<QLineEdit>(setup, "addedWordsWord"));
            enter(QStringLiteral("zorpnew"));
            // Typed straight after the first word with no shortcut between, so Return must leave
            // the field empty and focused.
            enter(QStringLiteral("blargish"));
            // The word just added is the one selected; the selection of zorpnew must not remain.
            const QList<QListWidgetItem*> selected = part<QListWidget>(setup, "addedWordsList")->selectedItems();
            EXPECT_EQ(selected.size(), 1);
            // EXPECT_EQ doesn't stop the test, so an empty selection is handled here instead of
            // following a null item.
            EXPECT_EQ(selected.value(0) ? selected.value(0)->text() : QString(), QStringLiteral("blargish"));
            alt(Qt::Key_X);
            // The same Alt+N as before now has to reach the excluded words' field, as it goes by
            // the list in view.
            alt(Qt::Key_N);
            EXPECT_EQ(QApplication::focusWidget(), part<QLineEdit>(setup, "excludedWordsWord"));
            enter(QStringLiteral("there"));
            // Read before inSetUp presses OK; afterwards the dialog is closed in any case.
            stayedOpen = setup.isVisible();
        },
        true);
    EXPECT_TRUE(stayedOpen);
    // Sorted, not in typing order: zorpnew was entered first.
    EXPECT_EQ(readBytes(wordFile(u"AddedWords.txt")), "blargish\nzorpnew\n");
    EXPECT_EQ(readBytes(wordFile(u"ExcludedWords.txt")), "there\n");
    // Alt+W and Alt+X were pressed with the options page showing, and must not have toggled one of
    // its check boxes.
    EXPECT_EQ(window->AddictSpell.options(), options);
}

} // namespace
