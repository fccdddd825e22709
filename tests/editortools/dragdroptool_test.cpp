// The default-tool dialog of dropped files: the buttons and the tool kinds
// both ways, the show-on-drop box, OK and Cancel, help and the owner.
#include "tests/app/programfixture.h"

#include "app/enginebinding.h"
#include "app/enginewrappers.h"
#include "app/toolsclass.h"
#include "editortools/dragdroptoolform.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

namespace {

// Drives the default-tool dialog inside its own modal loop and checks what it reads from and
// writes to the program's tool settings. A test sets the settings, calls show() with an action
// that clicks buttons on the live form, and then compares the dialog's result and the stored
// values. OK gives 1 and Cancel gives 2. The help test swaps an engine function for recordHelp,
// which collects the requested pages in this list.
std::vector<std::u16string> helpPages;
// Has the signature of the engine's help call, so it can take its place in zorpDll. It copies the
// page text and keeps only requests with the id 35002.
int32_t recordHelp(ZorpWindow, int32_t id, const char16_t* page, int32_t)
{
    if (id == 35002) helpPages.emplace_back(page);
    return 1;
}

class DragDropTool : public ProgramFixture {
protected:
    DragDropTool() { makeProgram(); }
    toolsclass& tools() { return *program->toolSettings; }
    // Shows the dialog; `act` runs on it once it shows and ends it.
    int show(int flags, const std::function<void(TDragDropToolForm&)>& act)
    {
        // The timer is queued before the blocking call and fires once the modal loop runs. The
        // action is captured by value, and it must press OK or Cancel, or the dialog stays open
        // and show() does not return.
        QTimer::singleShot(0, [act] {
            ASSERT_NE(DragDropToolForm, nullptr);
            act(*DragDropToolForm);
        });
        return ShowDragDropToolDialog(nullptr, 0, flags);
    }
};

TEST_F(DragDropTool, ButtonsStandForTheirKindsBothWays)
{
    struct Case {
        int index;
        int32_t kind;
        const char* caption;
    };
    // The button index is not the stored kind: index 2, for example, stands for kind 11. The rows
    // must stay sorted by index, because the next row is found by position.
    const Case cases[] = {
        {0, 1, "Quick &Lowercase"}, {1, 2, "Quick &Uppercase"},         {2, 11, "Quick &Quote"},
        {3, 3, "Quick &Strip HTML Tags"}, {4, 4, "&Template"},          {5, 5, "&Convert File Format"},
        {6, 12, "HTML Ti&dy (with dialog)"}, {7, 13, "HTML Tidy (&no dialog)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        // The stored kind checks its button; the next button's kind is stored on OK.
        tools().defaultDragAndDropTool = c.kind;
        // The remainder wraps the last row to the first: (7 + 1) % 8 = 0, so from kind 13 the test
        // goes on to kind 1.
        const Case& next = cases[(c.index + 1) % std::size(cases)];
        EXPECT_EQ(show(0,
                       [&](TDragDropToolForm& form) {
                           EXPECT_EQ(form.toolButtons->checkedId(), c.index);
                           EXPECT_EQ(form.toolButtons->button(c.index)->text(), c.caption);
                           form.toolButtons->button(next.index)->click();
                           EXPECT_EQ(form.getSelectedToolType(), next.kind);
                           form.OKBtn->click();
                       }),
                  1);
        EXPECT_EQ(tools().defaultDragAndDropTool, next.kind);
    }
}

TEST_F(DragDropTool, AnUnknownKindChecksNothingAndOkStoresMinusOne)
{
    tools().defaultDragAndDropTool = 6;   // validation: no tool of the dialog
    EXPECT_EQ(show(0,
                   [](TDragDropToolForm& form) {
                       EXPECT_EQ(form.windowTitle(), "Drag and Drop Default Tool Select");
                       EXPECT_EQ(form.toolButtons->checkedId(), -1);
                       form.OKBtn->click();
                   }),
              1);
    // With no button checked, OK does not keep the old 6 but replaces it with -1.
    EXPECT_EQ(tools().defaultDragAndDropTool, -1);
}

TEST_F(DragDropTool, TheBoxFlipsOnlyItsBitAndOnlyOkWritesBack)
{
    // The lowest bit is the show-on-drop box. The high bits are filled so that a write that
    // touched more than this bit would show up.
    tools().toolFlags = 0x3fff0001;
    tools().lastToolFile.setString(u"/tmp/converted.txt");
    tools().lastValidateToolFile.setString(u"/tmp/validated.html");
    // Used for both runs. Its first check also proves that the cancelled run left the box ticked
    // for the second one.
    auto untickAndChoose = [](TDragDropToolForm& form) {
        EXPECT_TRUE(form.ShowDragDropToolDialogCheckBox->isChecked());
        form.ShowDragDropToolDialogCheckBox->click();
        form.toolButtons->button(7)->click();
    };
    EXPECT_EQ(show(0,
                   [&](TDragDropToolForm& form) {
                       untickAndChoose(form);
                       form.CancelBtn->click();
                   }),
              2);
    EXPECT_EQ(tools().toolFlags, 0x3fff0001u);
    // 1 is the kind held before the dialog opened; the chosen button 7 would have stored 13.
    EXPECT_EQ(tools().defaultDragAndDropTool, 1);

    EXPECT_EQ(show(0,
                   [&](TDragDropToolForm& form) {
                       untickAndChoose(form);
                       form.OKBtn->click();
                   }),
              1);
    EXPECT_EQ(tools().toolFlags, 0x3fff0000u);
    EXPECT_EQ(tools().defaultDragAndDropTool, 13);
    EXPECT_EQ(tools().lastToolFile.view(), u"/tmp/converted.txt");
    EXPECT_EQ(tools().lastValidateToolFile.view(), u"/tmp/validated.html");
    // The global form pointer must be null again once the dialog has ended.
    EXPECT_EQ(DragDropToolForm, nullptr);
}

TEST_F(DragDropTool, HelpShowsItsPageAndTheDropWindowOwnsItsDialog)
{
    // The function table is global, so the real entry is kept and put back below for the tests
    // that follow.
    auto savedHelp = zorpDll.ZorpDisplayHelpW;
    zorpDll.ZorpDisplayHelpW = recordHelp;
    QWidget dropWindow;
    dragDropWindow = &dropWindow;
    EXPECT_EQ(show(OwnerDragDropWindow,
                   [&](TDragDropToolForm& form) {
                       EXPECT_EQ(form.parentWidget(), &dropWindow);
                       form.HelpBtn->click();
                       form.CancelBtn->click();
                   }),
              2);
    // dropWindow is a local widget, so the global pointer to it has to be cleared before the test
    // ends.
    dragDropWindow = nullptr;
    zorpDll.ZorpDisplayHelpW = savedHelp;
    EXPECT_EQ(helpPages, std::vector<std::u16string>{u"draganddrop_defaulttool_dialog.htm"});
}

}  // namespace
