// The interactive spell check of an edit view and its dialog.
#include "editortools/spellcheckdialog.h"
#include "editortools/spellcheckrun.h"

#include "platform/spell/spellchecker.h"

#include <Qsci/qsciscintilla.h>

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace {

// Runs the check without a window: the hook stands in for the dialog, notes each word it is asked
// about and answers from a queue that a test fills beforehand. With the queue empty it answers
// Ignore, so a run always gets to its end.
class SpellCheckRunTest : public ::testing::Test {
protected:
    SpellCheckRunTest()
    {
        EXPECT_EQ(checker.addMainDictionary(u"en_US"), 0);
        checker.setOptions(SpellChecker::DefaultOptions);
        previous = setSpellCheckAnswerHook([this](std::u16string_view word, const std::vector<std::u16string>&) {
            asked.emplace_back(word);
            if (answers.empty()) return SpellCheckAnswer{SpellCheckAnswer::Ignore, {}};
            SpellCheckAnswer answer = answers.front();
            answers.pop_front();
            return answer;
        });
    }
    // The hook holds a pointer to this fixture, so the previous one has to be back before the
    // fixture goes.
    ~SpellCheckRunTest() override { setSpellCheckAnswerHook(std::move(previous)); }

    // The positions are Scintilla's, counted in bytes. Equal values set just the caret, and a
    // negative start leaves the selection alone.
    SpellCheckResult check(const std::string& text, SpellCheckScope scope, long selectFrom = -1, long selectTo = -1)
    {
        view.setText(QString::fromUtf8(text));
        if (selectFrom >= 0)
            view.SendScintilla(QsciScintillaBase::SCI_SETSEL, static_cast<unsigned long>(selectFrom), selectTo);
        SpellCheckRun run(&view, checker, nullptr);
        return run.run(scope);
    }
    std::string text() const { return view.text().toStdString(); }

    SpellChecker checker;
    QsciScintilla view;
    std::vector<std::u16string> asked;
    std::deque<SpellCheckAnswer> answers;
    SpellCheckAnswerHook previous;
};

TEST_F(SpellCheckRunTest, EachAnswer)
{
    using A = SpellCheckAnswer;
    // The answers are used up in order, one for each question. "wrod" comes three times but is
    // asked about once, because Change All also settles the later ones, even inside the <i>
    // element; Ignore All and Add spare the second "qqzx" and "zorpish" in the same way. The
    // leading "«" takes two bytes, so a mix-up of bytes and characters would put the changes in
    // the wrong place.
    answers = {{A::Change, u"the"}, {A::ChangeAll, u"word"}, {A::IgnoreAll, {}}, {A::Add, {}}, {A::Ignore, {}}};
    const SpellCheckResult result =
        check("« teh wrod qqzx zorpish wrod qqzx zorpish blarg <i>wrod</i> end", SpellCheckScope::Smart, 0, 0);
    EXPECT_EQ(asked, (std::vector<std::u16string>{u"teh", u"wrod", u"qqzx", u"zorpish", u"blarg"}));
    EXPECT_EQ(text(), "« the word qqzx zorpish word qqzx zorpish blarg <i>word</i> end");
    // Repeated words count each time, while the "«" and the <i> markup do not.
    EXPECT_EQ(result.words, 10);
    EXPECT_FALSE(result.cancelled);
    EXPECT_EQ(checker.wordList(SpellChecker::WordList::Added), std::vector<std::u16string>{u"zorpish"});
    EXPECT_TRUE(checker.wordAcceptable(u"qqzx")) << "ignored for the run";

    // All the changes of one check are one undo step.
    view.undo();
    EXPECT_EQ(text(), "« teh wrod qqzx zorpish wrod qqzx zorpish blarg <i>wrod</i> end");
}

TEST_F(SpellCheckRunTest, CancelEndsTheCheck)
{
    answers = {{SpellCheckAnswer::Cancel, {}}};
    const SpellCheckResult result = check("fine wrod blarg", SpellCheckScope::Smart, 0, 0);
    EXPECT_TRUE(result.cancelled);
    EXPECT_EQ(asked, std::vector<std::u16string>{u"wrod"});
    // The word at which the check was cancelled is counted: "fine" and "wrod" make 2, and "blarg"
    // is not reached.
    EXPECT_EQ(result.words, 2);
}

// The smart check takes the selection when there is one, else the text from
// the caret on and then up to it; the selected-text check only a selection.
TEST_F(SpellCheckRunTest, WhatEachScopeCovers)
{
    // The words start at 0, 5, 10 and 15. A caret at 10 therefore gives the third and fourth word
    // first and then the first two, and a selection from 5 to 14 covers the middle two.
    const std::string words = "aaqz bbqz ccqz ddqz";
    struct Case {
        SpellCheckScope scope;
        long from, to;   // the selection (from == to: the caret)
        std::vector<std::u16string> asked;
    };
    const Case cases[] = {
        {SpellCheckScope::Smart, 10, 10, {u"ccqz", u"ddqz", u"aaqz", u"bbqz"}},
        {SpellCheckScope::Smart, 5, 14, {u"bbqz", u"ccqz"}},
        {SpellCheckScope::Selected, 5, 9, {u"bbqz"}},
        {SpellCheckScope::Selected, 10, 10, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + "-" + std::to_string(c.to));
        // The fixture's list grows over all checks of a test, so each row has to start with an
        // empty one.
        asked.clear();
        check(words, c.scope, c.from, c.to);
        EXPECT_EQ(asked, c.asked);
    }
}

// The dialog itself: the word, its suggestions, a suggestion picked and
// Change All; closing it is Cancel.
TEST_F(SpellCheckRunTest, TheDialog)
{
    // With an empty hook the question goes to the real dialog.
    setSpellCheckAnswerHook({});
    SpellCheckDialog* dialog = nullptr;
    // Captures the pointer by reference because it is still null here; AskAboutWord fills it
    // before the event loop fires the timer.
    QTimer::singleShot(0, [&] {
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->NotInDictionaryEdit->text(), "teh");
        ASSERT_GE(dialog->SuggestionsList->count(), 2);
        EXPECT_EQ(dialog->ChangeToEdit->text(), dialog->SuggestionsList->item(0)->text());
        dialog->SuggestionsList->setCurrentRow(1);
        EXPECT_EQ(dialog->ChangeToEdit->text(), dialog->SuggestionsList->item(1)->text());
        // Text typed after picking a suggestion wins: the answer carries "tea", not the second
        // suggestion.
        dialog->ChangeToEdit->setText("tea");
        dialog->ChangeAllBtn->click();
    });
    const SpellCheckAnswer answer = AskAboutWord(dialog, nullptr, u"teh", checker.suggestions(u"teh"));
    EXPECT_EQ(answer.action, SpellCheckAnswer::ChangeAll);
    EXPECT_EQ(answer.replacement, u"tea");

    // The dialog outlives the call that showed it, so its fields can still be read after it
    // closes, and the test has to delete it.
    QTimer::singleShot(0, [&] { dialog->reject(); });
    EXPECT_EQ(AskAboutWord(dialog, nullptr, u"qqzx", {}).action, SpellCheckAnswer::Cancel);
    EXPECT_EQ(dialog->ChangeToEdit->text(), "qqzx") << "no suggestion: the word itself";
    delete dialog;
}

} // namespace
