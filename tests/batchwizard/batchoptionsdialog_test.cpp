/*
 * Checks the batch wizard's options dialog: how it shows the program's options, what it makes of
 * typed values and when it writes them back. Most tests set fields of options(), call FormShow to
 * load them into the controls, change a control, then call saveOptions and compare. The dialog
 * works on a copy of its own, so changes reach options() on saving, except for the style sheet
 * path, which is stored at once. Tests that open a modal window queue their answer with a timer
 * first, because the click that opens it doesn't return until it is closed.
 */
#include "wizardwindowfixture.h"

#include "app/interfaceclass.h"
#include "app/tipform.h"
#include "batchwizard/wizoptform.h"
#include "platform/taskdialog/filedialoganswers.h"

#include <QApplication>
#include <QCheckBox>
#include <QLayout>
#include <QComboBox>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <bit>
#include <set>

namespace {

// Instruction lines of the two notices about the target limit, compared exactly and in the order
// shown.
const char16_t OverTheLimit[] = u"Maximum targets is over the limit.";
const char16_t OverAThousand[] = u"The maximum number of targets is greater than 1000.";

class BatchOptionsDialog : public WizardWindowFixture {
protected:
    BatchOptionsDialog() : dialog(nullptr) {}

    // Pages are told apart by object name. The blank page shown for a group node has none, so this
    // gives an empty string there.
    QString page() const { return dialog.pageControl->currentWidget()->objectName(); }
    std::vector<std::u16string> instructions() const
    {
        std::vector<std::u16string> shown;
        for (const TaskDialogRequest& request : boxes.shown) shown.push_back(request.instruction);
        return shown;
    }
    // Goes through the tree as a user would, so that the page and header follow from the
    // selection. The caption must match exactly one node at any depth. A failed ASSERT leaves only
    // this helper, and the calling test goes on.
    void selectNode(const char* caption)
    {
        const auto found = dialog.WizardOptionsTreeView->findItems(QString::fromLatin1(caption), Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(found.size(), 1);
        dialog.WizardOptionsTreeView->setCurrentItem(found.front());
    }

    TWizOptForm dialog;
};

TEST_F(BatchOptionsDialog, NumbersAreBroughtIntoRange)
{
    // Pointers to members let one table name both the edit box and the option it is stored in.
    struct Case {
        QLineEdit* TWizOptForm::*edit;
        int32_t batchwizclass::*field;
        int32_t before;
        const char* typed;
        int32_t stored;
    };
    // Numbers out of range go to the nearest limit: "250" requests become 100, "0" becomes 1. Text
    // that is no number, such as "" or "x", keeps the value from before. The source spread is the
    // exception: "-1" gives 10 while "0" is accepted as 0.
    const Case cases[] = {
        {&TWizOptForm::MaximumHTTPRequests, &batchwizclass::maxHttpRequests, 10, "0", 1},
        {&TWizOptForm::MaximumHTTPRequests, &batchwizclass::maxHttpRequests, 10, "250", 100},
        {&TWizOptForm::MaximumHTTPRequests, &batchwizclass::maxHttpRequests, 7, "", 7},
        {&TWizOptForm::URLTimeout, &batchwizclass::urlTimeout, 60, "5000", 1000},
        {&TWizOptForm::URLTimeout, &batchwizclass::urlTimeout, 60, "-3", 1},
        {&TWizOptForm::PreRequestWait, &batchwizclass::preRequestWait, 0, "2000000", 1000000},
        {&TWizOptForm::PreRequestWait, &batchwizclass::preRequestWait, 5, "-1", 0},
        {&TWizOptForm::SourceSpreadEdit, &batchwizclass::sourceSpread, 150, "-1", 10},
        {&TWizOptForm::SourceSpreadEdit, &batchwizclass::sourceSpread, 150, "0", 0},
        {&TWizOptForm::NavSpreadEdit, &batchwizclass::navSpread, 3, "-2", 0},
        {&TWizOptForm::ReportsPerPageEdit, &batchwizclass::reportsPerPage, 10, "0", 1},
        {&TWizOptForm::ReportsPerPageEdit, &batchwizclass::reportsPerPage, 10, "x", 10},
    };
    for (const Case& c : cases) {
        options().*c.field = c.before;
        // FormShow loads the edits from the options, so the text has to be typed after it or it
        // would be overwritten.
        dialog.FormShow();
        (dialog.*c.edit)->setText(QString::fromLatin1(c.typed));
        dialog.saveOptions();
        EXPECT_EQ(options().*c.field, c.stored) << (dialog.*c.edit)->objectName().toStdString() << " " << c.typed;
    }
    EXPECT_TRUE(boxes.shown.empty()) << "only the target limit tells the user";
}

TEST_F(BatchOptionsDialog, TargetLimitNotices)
{
    struct Case {
        int32_t before;
        const char* typed;
        int32_t stored;
        std::vector<std::u16string> notices;
    };
    // The notice about more than 1000 targets depends on the stored value being a new one. 1000 to
    // "20000" is cut to 9999 and shows both notices. 9999 to "20000" is cut to 9999 as well, which
    // is no change, so only the limit notice is left. "1000" itself is not yet over.
    const Case cases[] = {
        {1000, "20000", 9999, {OverTheLimit, OverAThousand}},
        {500, "1000", 1000, {}},
        {500, "1001", 1001, {OverAThousand}},
        {1001, "1001", 1001, {}},
        {9999, "20000", 9999, {OverTheLimit}},
        {500, "0", 1, {}},
    };
    // The expected values and the notice's text rest on this maximum, so the test stops here if it
    // is another.
    ASSERT_EQ(options().targetLimitMaximum, 9999u);
    for (const Case& c : cases) {
        // Emptied for each case, so that the notices compared are those of this save alone.
        boxes.shown.clear();
        options().targetLimit = c.before;
        dialog.FormShow();
        dialog.MaximumTargetsEdit->setText(QString::fromLatin1(c.typed));
        dialog.saveOptions();
        EXPECT_EQ(options().targetLimit, c.stored) << c.before << " " << c.typed;
        EXPECT_EQ(instructions(), c.notices) << c.before << " " << c.typed;
        for (const TaskDialogRequest& notice : boxes.shown) EXPECT_EQ(notice.title, u"Zorp: Maximum Targets");
        if (!c.notices.empty() && c.notices.front() == OverTheLimit) {
            EXPECT_EQ(boxes.shown.front().content, u"The maximum targets was over the limit of 9999. It has been "
                                                   u"changed to 9999.\n\nSee the documentation for a way to change "
                                                   u"this limit.");
        }
    }
}

TEST_F(BatchOptionsDialog, ToolItemsAndNumbers)
{
    struct Case {
        uint32_t tool;
        const char* item;
        uint32_t saved;
    };
    // The numbers are not the positions in the box but the values stored in options().tool, so
    // each item has to map back to its own. The unknown tool 42 is shown as the validator and
    // saved as 1.
    const Case cases[] = {
        {1, "Validator", 1},  {7, "Link check", 7}, {8, "Spell check", 8},
        {6, "Template", 6},   {5, "Convert file format", 5}, {3, "Lowercase", 3},
        {2, "Uppercase", 2},  {4, "Remove tags", 4}, {9, "Quote attribute values", 9},
        {10, "HTML Tidy (with dialog)", 10}, {11, "HTML Tidy (no dialog)", 11}, {42, "Validator", 1},
    };
    for (const Case& c : cases) {
        options().tool = c.tool;
        dialog.FormShow();
        EXPECT_EQ(dialog.ToolComboBox->currentText(), QString::fromLatin1(c.item)) << c.tool;
        // The subtype applies to the validator only, whose number is 1.
        EXPECT_EQ(dialog.ToolSubtypeComboBox->isEnabled(), c.saved == 1) << c.tool;
        dialog.saveOptions();
        EXPECT_EQ(options().tool, c.saved) << c.tool;
    }
    options().tool = batchwizclass::ToolLinkCheck;
    dialog.FormShow();
    EXPECT_EQ(dialog.toolExplanationLabel->text(),
              QStringLiteral("Select a tool to use when processing the target list and whether to enable link "
                             "checking (if applicable to the selected tool)."));
    // Choosing another tool updates the subtype box and the explanation at once, before anything
    // is saved.
    dialog.ToolComboBox->setCurrentText(QStringLiteral("Validator"));
    EXPECT_TRUE(dialog.ToolSubtypeComboBox->isEnabled());
    EXPECT_TRUE(dialog.toolExplanationLabel->text().startsWith(QStringLiteral("When using the \"Validator\" tool")));
}

TEST_F(BatchOptionsDialog, ValidationModesComeFromTheEngine)
{
    // The stored mode is matched without regard to case, and saving then writes the spelling of
    // the list.
    options().jobSubtype.setString(u"ERRORS AND WARNINGS ONLY");
    dialog.FormShow();
    ASSERT_GT(dialog.ToolSubtypeComboBox->count(), 2);
    EXPECT_EQ(dialog.ToolSubtypeComboBox->itemText(0), QStringLiteral("Full"));
    EXPECT_EQ(dialog.ToolSubtypeComboBox->currentText(), QStringLiteral("Errors and warnings only"));
    dialog.saveOptions();
    EXPECT_EQ(options().jobSubtype.view(), u"Errors and warnings only");

    // An unknown mode falls back to the first item instead of leaving the box without a selection.
    options().jobSubtype.setString(u"no such mode");
    dialog.FormShow();
    EXPECT_EQ(dialog.ToolSubtypeComboBox->currentText(), QStringLiteral("Full"));
}

TEST_F(BatchOptionsDialog, EachCheckBoxSetsItsOwnBit)
{
    // With both words at 0 every box should start unchecked, so a box that is checked here doesn't
    // follow its bit.
    options().flags40 = 0;
    options().flags2 = 0;
    dialog.FormShow();
    std::set<std::pair<bool, uint32_t>> bits;
    for (QCheckBox* box : dialog.findChildren<QCheckBox*>()) {
        EXPECT_FALSE(box->isChecked()) << box->objectName().toStdString();
        // A disabled box ignores click() and would change no bit. Only this one may be disabled.
        if (!box->isEnabled()) {
            EXPECT_EQ(box->objectName(), QStringLiteral("ShowProgressCheckBox"));
            continue;
        }
        // Read anew before each click, since earlier boxes stay checked. The exclusive or then
        // leaves just what this click changed: 0b011 to 0b111 gives 0b100.
        const uint32_t flags40 = dialog.optionsCopy().flags40;
        const uint32_t flags2 = dialog.optionsCopy().flags2;
        box->click();
        const uint32_t changed40 = dialog.optionsCopy().flags40 ^ flags40;
        const uint32_t changed2 = dialog.optionsCopy().flags2 ^ flags2;
        EXPECT_EQ(std::popcount(changed40) + std::popcount(changed2), 1) << box->objectName().toStdString();
        // The flag tells which word the bit is in, so that the same bit in flags40 and flags2
        // counts as two.
        bits.insert({changed2 != 0, changed40 | changed2});
    }
    // The set drops duplicates, so two boxes on the same bit would make this smaller than the
    // number of boxes clicked.
    EXPECT_EQ(bits.size(), 34u);
    EXPECT_EQ(options().flags40, 0u) << "the program's options change only on OK";
    dialog.saveOptions();
    EXPECT_EQ(options().flags40, dialog.optionsCopy().flags40);

    // Shown from the bits; the multiple page report bit enables its numbers.
    options().flags40 = WizardFlags40::Default;
    // Clears one bit of the defaults. The edits for reports per page and navigation spread depend
    // on it, the source spread does not.
    options().flags40 &= ~WizardFlags40::MultipleHtmlPageReport;
    dialog.FormShow();
    EXPECT_TRUE(dialog.findChild<QCheckBox*>(QStringLiteral("VerboseCheckBox"))->isChecked() ==
                bool(options().flags40 & WizardFlags40::Verbose));
    EXPECT_FALSE(dialog.ReportsPerPageEdit->isEnabled());
    EXPECT_FALSE(dialog.NavSpreadEdit->isEnabled());
    EXPECT_TRUE(dialog.SourceSpreadEdit->isEnabled());
}

TEST_F(BatchOptionsDialog, Pages)
{
    dialog.FormShow();
    EXPECT_EQ(page(), QStringLiteral("Limits"));
    EXPECT_EQ(dialog.headerLabel->text(), QStringLiteral("Limits"));
    selectNode("Link Report");
    EXPECT_EQ(page(), QStringLiteral("Link Report"));
    EXPECT_EQ(dialog.headerLabel->text(), QStringLiteral("Report Options > Link Report"));
    // A group node with no page of its own: the blank page comes up, and the header asks for a
    // choice.
    selectNode("Report Options");
    EXPECT_EQ(page(), QString());
    EXPECT_EQ(dialog.headerLabel->text(), QStringLiteral("Please select an options page"));
    selectNode("When Done");
    dialog.FormShow();
    EXPECT_EQ(page(), QStringLiteral("When Done")) << "later showings keep the page";
    // The start flag overrides the remembered page for one showing. FormShow clears it, so the
    // next showing keeps the page again.
    dialog.startFlags |= TWizOptForm::StartAtTool;
    dialog.FormShow();
    EXPECT_EQ(page(), QStringLiteral("Tool to Use"));
    EXPECT_EQ(dialog.startFlags, 0u);
}

TEST_F(BatchOptionsDialog, StyleSheetChosenThenCancelStays)
{
    const std::u16string css = file("look.css", "p{}");
    const std::u16string report = file("report.html");
    std::vector<std::u16string> titles;
    // One hook serves both browse buttons and picks the file by the dialog's title. It refers to
    // locals of this test, so the previous hook is put back as soon as the clicks are done.
    const FileDialogAnswerHook previous = setFileDialogAnswerHook([&](const FileDialogRequest& request) {
        titles.push_back(request.title);
        return FileDialogAnswer{true, {request.title == u"Specify External CSS File" ? css : report}, 0};
    });
    dialog.FormShow();
    dialog.findChild<QPushButton*>(QStringLiteral("HTMLReportCSSFilenameEditBrowse"))->click();
    dialog.findChild<QPushButton*>(QStringLiteral("HTMLReportFilenameEditBrowse"))->click();
    setFileDialogAnswerHook(previous);
    EXPECT_EQ(titles, (std::vector<std::u16string>{u"Specify External CSS File", u"Specify HTML Validation Report File"}));
    EXPECT_EQ(dialog.HTMLReportCSSFilenameEdit->text(), toQString(css));
    EXPECT_EQ(dialog.HTMLReportFilenameEdit->text(), toQString(report));
    // Cancelling undoes neither edit in the dialog's controls, but only the style sheet had
    // already gone into the options.
    dialog.reject();
    EXPECT_EQ(options().defaultCssFile.view(), css);
    EXPECT_TRUE(options().defaultReportFile.isEmpty()) << "the report file waits for OK";
}

TEST_F(BatchOptionsDialog, TheWindowOpensItAtTheToolPageFromTheToolLabel)
{
    makeWindow();
    options().tool = batchwizclass::ToolLinkCheck;
    QString shownPage;
    // Runs inside the dialog's own event loop, plays the user, and ends with OK so that the click
    // further down can return.
    const auto answer = [&] {
        auto* form = window->findChild<TWizOptForm*>();
        ASSERT_NE(form, nullptr);
        shownPage = form->pageControl->currentWidget()->objectName();
        form->ToolComboBox->setCurrentText(QStringLiteral("Spell check"));
        form->OKBtnClick();
    };
    // Must be queued before the click. The click blocks while the dialog is open, and a timer of 0
    // fires once that dialog processes events.
    QTimer::singleShot(0, window.get(), answer);
    QTest::mouseClick(window->toolLabel, Qt::LeftButton);
    EXPECT_EQ(shownPage, QStringLiteral("Tool to Use"));
    EXPECT_EQ(options().tool, batchwizclass::ToolSpellCheck);
    // The window refreshes its label after OK, not just the stored tool.
    EXPECT_EQ(window->toolLabel->text(), QStringLiteral("Spell check"));
}

// At its smallest, opened from the window's toolbar, every page shows its
// check boxes whole.
TEST_F(BatchOptionsDialog, CheckBoxesAreWholeAtTheSmallestSize)
{
    makeWindow();
    window->show();
    std::vector<std::string> clipped;
    int seen = 0;
    // Queued ahead of the toolbar click for the same reason as in the test before: the click holds
    // until reject() closes the dialog.
    QTimer::singleShot(0, window.get(), [&] {
        auto* form = window->findChild<TWizOptForm*>();
        ASSERT_NE(form, nullptr);
        form->resize(form->minimumSize());
        // Visits every node, group nodes included. Their blank page simply adds no boxes.
        for (QTreeWidgetItemIterator it(form->WizardOptionsTreeView); *it; ++it) {
            form->WizardOptionsTreeView->setCurrentItem(*it);
            QWidget* page = form->pageControl->currentWidget();
            // A page's layout is settled only when it is needed. Delivering the posted events and
            // activating the layout gives the boxes their final geometry before it is measured.
            QApplication::sendPostedEvents();
            page->layout()->activate();
            for (QCheckBox* box : page->findChildren<QCheckBox*>()) {
                // Skips boxes the dialog hides on purpose.
                if (box->isHidden()) continue;
                ++seen;
                // The part of the box inside the page is compared with the size the box asks for.
                // A box at x 200 that needs 150 pixels on a page 300 wide shows only 100 and
                // counts as clipped.
                const QRect shown = box->geometry().intersected(page->rect());
                if (shown.width() < box->sizeHint().width() || shown.height() < box->sizeHint().height())
                    clipped.push_back(box->objectName().toStdString());
            }
        }
        form->reject();
    });
    QTest::mouseClick(window->findChild<QToolButton*>(QStringLiteral("ToolbarOptionsWizard")), Qt::LeftButton);
    // Guards against an empty pass: if the dialog hadn't opened or its pages had no boxes, nothing
    // would be clipped either.
    EXPECT_GT(seen, 20);
    EXPECT_TRUE(clipped.empty()) << ::testing::PrintToString(clipped);
}

// Help opens the active page's topic, the dialog's own for the blank page.
TEST_F(BatchOptionsDialog, HelpFollowsThePage)
{
    dialog.FormShow();
    // The last case is the group node, whose blank page leads to the topic of the whole dialog.
    const std::pair<const char*, const char*> cases[] = {
        {"Limits", "wizard_options_limits_node.htm"},
        {"Link Report", "wizard_options_link_report_node.htm"},
        {"When Running", "wizard_options_when_running_node.htm"},
        {"Report Options", "wizard_options.htm"},
    };
    for (const auto& [node, topic] : cases) {
        selectNode(node);
        dialog.HelpBtnClick();
        ASSERT_FALSE(openedUrls.opened.empty());
        // The opened address is turned back into a local path, so the test can check that the
        // topic exists on disk as well as its name.
        const QFileInfo shown(openedUrls.opened.back().toLocalFile());
        EXPECT_EQ(shown.fileName(), QString::fromLatin1(topic));
        EXPECT_TRUE(shown.isFile()) << topic;
    }
}

// Clearing the multiple page report box shows its note while the tip bit is
// set; "Do not show this again" clears the bit, and the note stays away.
TEST_F(BatchOptionsDialog, SinglePageReportTip)
{
    prg->runState->startupFinished = true;
    // A reference, so the check after the click sees what the tip window changed in the settings.
    uint32_t& tips = prg->interfaceSettings->tipFlags;
    tips |= 0x1000000;
    options().flags40 |= WizardFlags40::MultipleHtmlPageReport;
    dialog.FormShow();
    auto* box = dialog.findChild<QCheckBox*>(QStringLiteral("MultipleHTMLPageReport"));
    ASSERT_NE(box, nullptr);
    QString shownText;
    // The note is modal, so this has to be queued before the click that clears the box. It reads
    // the text while the note is open, since the window is gone afterwards.
    QTimer::singleShot(0, [&] {
        ASSERT_NE(tipForm, nullptr);
        shownText = tipForm->TipTextBox->toPlainText();
        tipForm->NotAgainCheckBox->setChecked(true);
        tipForm->OKBtn->click();
    });
    box->click();
    EXPECT_TRUE(shownText.contains(QStringLiteral("You've turned off multiple page reports.")));
    EXPECT_EQ(tips & 0x1000000, 0u);
    // The note doesn't get in the way of the box's own effect: the edit is disabled all the same.
    EXPECT_FALSE(dialog.ReportsPerPageEdit->isEnabled());

    box->click();
    EXPECT_TRUE(dialog.ReportsPerPageEdit->isEnabled());
    // The box is cleared a second time with no timer queued to close a note, as none should open
    // now that the bit is off.
    box->click();
    EXPECT_EQ(tipForm, nullptr) << "no note once turned off";
}

} // namespace
