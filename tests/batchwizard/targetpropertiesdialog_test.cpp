/*
 * Drives the batch wizard's target properties dialog without a user. Targets are added to a list,
 * prepare() loads one of them into the dialog, the test writes to the widgets and calls
 * OKBtnClick() or HelpBtnClick() directly. What happened is then read from saved(), result(), the
 * target itself, the recorded message boxes and the opened addresses. One dialog object serves a
 * whole test, so prepare() has to come before each new round of edits.
 */
#include "wizardwindowfixture.h"

#include "batchwizard/wizardpropertiesform.h"
#include "documents/fileinfoextraclass.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QTabWidget>

namespace {

class TargetPropertiesDialog : public WizardWindowFixture {
protected:
    TargetPropertiesDialog() : dialog(nullptr) {}

    // Ownership of the request moves into addTarget(), and the new target comes back through the
    // last argument. Since added starts as null, a call that sets nothing gives null and not an
    // indeterminate pointer.
    BatchWizTargetClass* urlTarget(const char16_t* address)
    {
        BatchWizTargetClass* added = nullptr;
        auto request = std::make_unique<fileinfoextraclass>();
        request->url.setString(address);
        addTarget(&targets, std::move(request), AddTargetFlags::FromRequest | AddTargetFlags::NoRow, nullptr, &added);
        return added;
    }
    BatchWizTargetClass* pathTarget(const std::u16string& path, unsigned kind)
    {
        BatchWizTargetClass* added = nullptr;
        addTarget(&targets, path.c_str(), kind | AddTargetFlags::NoRow, nullptr, &added);
        return added;
    }
    // Hidden pages keep their index in the tab widget, so count() includes them and visibility is
    // asked for each. The texts come in index order, which makes a comparison check the order of
    // the tabs as well as the selection.
    std::vector<QString> visibleTabs() const
    {
        std::vector<QString> tabs;
        for (int i = 0; i < dialog.pages->count(); ++i)
            if (dialog.pages->isTabVisible(i)) tabs.push_back(dialog.pages->tabText(i));
        return tabs;
    }
    std::u16string text(BatchWizTargetClass& target, unsigned which)
    {
        // The text is copied into a string of its own before out is destroyed, so the result does
        // not depend on the store.
        StrStoreW out;
        return std::u16string(target.getStringAux(out, which).view());
    }

    // Members are destroyed in reverse order, so the dialog goes before the list its targets were
    // added to. Keep this order.
    BatchTargetList targets;
    TWizardPropertiesForm dialog;
};

TEST_F(TargetPropertiesDialog, TabsByKind)
{
    struct Case {
        BatchWizTargetClass* target;
        std::vector<QString> tabs;
    };
    // The folder is created first because the initialisers of the array below already add the
    // targets.
    std::filesystem::create_directories(folder + "/site");
    const Case cases[] = {
        {pathTarget(fromUtf8(folder + "/site"), AddTargetFlags::Folder),
         {"General", "Folder Specific", "Follow Links", "Limit to Age"}},
        {urlTarget(u"http://127.0.0.1/a/"), {"General", "URL Specific", "Follow Links"}},
        {pathTarget(file("a.html"), AddTargetFlags::File), {"General", "Follow Links"}},
    };
    // The same dialog shows the three targets in turn, so tabs must also disappear again: after
    // the folder's four tabs, the address must show neither "Folder Specific" nor "Limit to Age",
    // and the file must lose "URL Specific" too.
    for (const Case& c : cases) {
        dialog.prepare(c.target, 0);
        EXPECT_EQ(visibleTabs(), c.tabs) << toUtf8(text(*c.target, BatchWizTargetClass::DisplayName));
    }
}

TEST_F(TargetPropertiesDialog, FollowLinksFillsTheLimitToAndTheLimitToIsChecked)
{
    BatchWizTargetClass* target = urlTarget(u"http://127.0.0.1/docs/index.html");
    dialog.prepare(target, TWizardPropertiesForm::NewTarget);
    EXPECT_EQ(dialog.pages->currentWidget(), dialog.followPage);
    dialog.FollowLinksCheckBox->setChecked(true);
    // setChecked() emits no clicked signal, so the update is called directly and does not depend
    // on how the check box is connected.
    dialog.updateFollowLinksControls();
    EXPECT_EQ(dialog.LimitToEdit->text(), QStringLiteral("http://127.0.0.1/docs/"));

    // The address followed by "/" passes; another host asks, and No keeps the dialog open.
    dialog.TargetEdit->setText(QStringLiteral("http://127.0.0.1/docs"));
    dialog.OKBtnClick();
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    dialog.prepare(target, 0);
    dialog.LimitToEdit->setText(QStringLiteral("http://other.invalid/"));
    // The answer is queued before OK, because the question is asked and answered inside
    // OKBtnClick().
    boxes.answers.push_back({TaskButton::No});
    // Clears the Accepted left by the first OK; otherwise the check for 0 below could not tell an
    // open dialog from a closed one.
    dialog.setResult(0);
    dialog.OKBtnClick();
    EXPECT_EQ(boxes.last().title, u"Zorp: Continue?");
    EXPECT_EQ(dialog.result(), 0);
    EXPECT_EQ(text(*target, BatchWizTargetClass::LimitTo), u"http://127.0.0.1/docs/");
}

TEST_F(TargetPropertiesDialog, WhatCountsAsAChange)
{
    BatchWizTargetClass* target = urlTarget(u"http://127.0.0.1/");
    target->setStringAux(u"Agent/1", BatchWizTargetClass::SetAgent);
    target->setStringAux(u"Secret", BatchWizTargetClass::SetPassword);
    target->setIntAux(nullptr, 1, BatchWizTargetClass::SetCredentials);
    // Following links is on, with a limit that the address itself starts with, so the question
    // about another host does not interrupt the rounds below.
    target->flags |= BatchWizTargetClass::FollowLinks;
    target->setStringAux(u"http://127.0.0.1/", BatchWizTargetClass::SetLimitTo);

    // The agent's letter case alone is no change.
    dialog.prepare(target, 0);
    dialog.AgentEdit->setText(QStringLiteral("AGENT/1"));
    dialog.OKBtnClick();
    EXPECT_FALSE(dialog.saved());
    EXPECT_EQ(text(*target, BatchWizTargetClass::Agent), u"Agent/1");

    // A password's letter case is.
    dialog.prepare(target, 0);
    dialog.PasswordEdit->setText(QStringLiteral("secret"));
    dialog.OKBtnClick();
    EXPECT_TRUE(dialog.saved());
    EXPECT_EQ(text(*target, BatchWizTargetClass::Password), u"secret");

    // For a target that uses the wizard's list, "(default)" in any letter
    // case is no change.
    for (const char* word : {"(Default)", "(DEFAULT)", "(default)"}) {
        // A null extensions pointer stands for the wizard's list, and the dialog shows it as
        // "(default)". The pointer must still be null after OK, so the word is not stored as a
        // list.
        dialog.prepare(target, 0);
        EXPECT_EQ(dialog.ExtensionsEdit->text(), QStringLiteral("(default)"));
        dialog.ExtensionsEdit->setText(QString::fromLatin1(word));
        dialog.OKBtnClick();
        EXPECT_FALSE(dialog.saved()) << word;
        EXPECT_EQ(target->extensions, nullptr) << word;
    }
    // For a target with a list of its own, "(default)" in any letter case
    // returns to the wizard's.
    for (const char* word : {"(Default)", "(DEFAULT)", "(default)"}) {
        // Each round first gives the target a list again, since the round before ended with a null
        // pointer. Without this the second word would test the case above.
        dialog.prepare(target, 0);
        dialog.ExtensionsEdit->setText(QStringLiteral("html"));
        dialog.OKBtnClick();
        ASSERT_NE(target->extensions, nullptr) << word;
        dialog.prepare(target, 0);
        dialog.ExtensionsEdit->setText(QString::fromLatin1(word));
        dialog.OKBtnClick();
        EXPECT_TRUE(dialog.saved()) << word;
        EXPECT_EQ(target->extensions, nullptr) << word;
    }

    // Depth -5 is stored as -1; a depth that is no number stores nothing.
    dialog.prepare(target, 0);
    // Storing 3 first makes sure that the -1 checked below comes from entering -5 and was not
    // there before.
    dialog.DepthEdit->setText(QStringLiteral("3"));
    dialog.OKBtnClick();
    dialog.prepare(target, 0);
    dialog.DepthEdit->setText(QStringLiteral("-5"));
    dialog.OKBtnClick();
    EXPECT_EQ(target->getIntAux(BatchWizTargetClass::IntDepthLimit), -1);
    dialog.prepare(target, 0);
    dialog.DepthEdit->setText(QStringLiteral("deep"));
    // This second, valid edit shows that a refused depth holds back the whole dialog: the flags
    // must stay as they were although the check box was changed.
    dialog.ProcessTargetCheckBox->setChecked(!dialog.ProcessTargetCheckBox->isChecked());
    const uint32_t flags = target->flags;
    dialog.OKBtnClick();
    EXPECT_FALSE(dialog.saved());
    EXPECT_EQ(target->flags, flags);
    EXPECT_EQ(boxes.last().instruction, u"Please enter a number.");

    // A days limit must be a number a list can keep: endless or none is refused.
    BatchWizTargetClass* site = pathTarget(fromUtf8(folder), AddTargetFlags::Folder);
    // "inf" and "nan" are spellings that floating-point parsing can accept, and "1e999" is beyond
    // the range of a double, so it is not enough to refuse plain words such as "old".
    for (const char* days : {"inf", "-inf", "nan", "1e999", "old"}) {
        dialog.prepare(site, 0);
        dialog.DaysLimitEdit->setText(QString::fromLatin1(days));
        dialog.OKBtnClick();
        EXPECT_FALSE(dialog.saved()) << days;
        EXPECT_EQ(site->daysLimit, 0) << days;
        EXPECT_EQ(boxes.last().content, u"The days limit must be a number (0 for no limit).") << days;
    }
}

// Help opens the page of the tab shown, from the program's help folder.
TEST_F(TargetPropertiesDialog, HelpFollowsTheTab)
{
    std::filesystem::create_directories(folder + "/site");
    BatchWizTargetClass* folderTarget = pathTarget(fromUtf8(folder + "/site"), AddTargetFlags::Folder);
    BatchWizTargetClass* web = urlTarget(u"http://127.0.0.1/a/");
    const std::pair<BatchWizTargetClass*, QWidget*> cases[] = {
        {folderTarget, dialog.generalPage}, {folderTarget, dialog.folderPage}, {folderTarget, dialog.followPage},
        {folderTarget, dialog.agePage},     {web, dialog.urlPage},
    };
    std::vector<QString> topics;
    for (const auto& [target, page] : cases) {
        dialog.prepare(target, 0);
        // The page is chosen after prepare(), so that the test and not the dialog decides which
        // tab Help sees. Each page is paired with a target that shows it: the folder and age pages
        // need the folder, the URL page the address.
        dialog.pages->setCurrentWidget(page);
        dialog.HelpBtnClick();
        // Stops the test before back() is called on an empty container.
        ASSERT_FALSE(openedUrls.opened.empty());
        const QFileInfo shown(openedUrls.opened.back().toLocalFile());
        EXPECT_TRUE(shown.isFile()) << shown.filePath().toStdString();
        topics.push_back(shown.fileName());
    }
    // The names follow the order of the cases above, so a new case needs its help page at the same
    // position here.
    EXPECT_EQ(topics, (std::vector<QString>{"wizard_target_properties_general.htm",
                                            "wizard_target_properties_folder_target.htm",
                                            "wizard_target_properties_follow_links.htm",
                                            "wizard_target_properties_limit_to_age.htm",
                                            "wizard_target_properties_url_target.htm"}));
}

} // namespace
