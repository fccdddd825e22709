// Options > Editor Options: the dialog kept for the run, its table of check
// boxes, its number and radio rules, the File Types and Fonts and Colors
// pages, and what OK and Cancel write.
#include "mainwindowfixture.h"

#include "app/commandqueue.h"
#include "app/tipform.h"
#include "app/parserclass.h"
#include "app/prgconfigclass.h"
#include "app/registrykeys.h"
#include "editortools/editoroptionsform.h"
#include "editortools/spellsetupdialog.h"
#include "foundation_qt/formplacement.h"
#include "foundation_qt/qtext.h"
#include "foundation_qt/treehelpers.h"
#include "mainwindow/menutree.h"
#include "mainwindow/startupshutdown.h"
#include "mainwindow/viewstate.h"
#include "platform/editdoc/editdocument.h"
#include "platform/registry/registryvalue.h"
#include "tests/support/filebytes.h"
#include "tests/support/registryvalues.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFontDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTimer>
#include <QTreeWidget>

#include <Qsci/qsciscintilla.h>

#include <array>
#include <filesystem>
#include <functional>

namespace {

using Words = std::array<uint32_t, EditorOptionWord::Count>;

// Runs `act` on the modal window of type T (with that object name, when one
// is given) once it is the active one; nothing once `context` is gone.
template <typename T>
void whenModal(QObject* context, const std::function<void(T&)>& act, const QString& name = {})
{
    // The zero timer fires inside the modal loop the window runs, so a call must come before the
    // code that opens the window. While another window, or none, is the active modal one, the cast
    // gives null and the function queues itself again. It captures `act` by copy, so the caller's
    // temporary may be gone by then.
    QTimer::singleShot(0, context, [context, act, name] {
        auto* shown = dynamic_cast<T*>(QApplication::activeModalWidget());
        if (shown && (name.isEmpty() || shown->objectName() == name)) act(*shown);
        else whenModal<T>(context, act, name);
    });
}

// The tests drive the dialog in two ways. shown() with applyChanges() fills and applies it without
// a modal loop, which suits tables of cases. show() and showFromMenu() run the real command and
// close the dialog with its own button, which is how the OK and Cancel paths are reached.
class EditorOptionsDialog : public MainWindowFixture {
protected:
    EditorOptionsDialog()
    {
        makeWindow();
        idle(4);
        // delete does nothing on null, so this holds whether or not a tip form exists after the
        // idle rounds.
        delete tipForm;
    }

    // Runs the command with the dialog shown: `act` works on it, then OK or Cancel closes it.
    void show(const std::function<void()>& command, const std::function<void(TEditorOptionsForm&)>& act, bool ok)
    {
        // Queued before the command runs, because the command blocks in the dialog's modal loop
        // and the timer has to fire in there. The form pointer is read only inside the callback,
        // since the first command of a test is what creates the form. Windows that `act` opens in
        // turn are finished before the closing click.
        QTimer::singleShot(0, window.get(), [this, act, ok] {
            TEditorOptionsForm& dialog = *window->EditorOptionsForm;
            act(dialog);
            (ok ? dialog.OKBtn : dialog.CancelBtn)->click();
        });
        // Returns once the dialog is closed. That lets callers capture their locals by reference
        // and check them on the next line.
        command();
    }
    void showFromMenu(const std::function<void(TEditorOptionsForm&)>& act, bool ok)
    {
        show([this] { window->menuTree->action("OptionsEditorOptions")->trigger(); }, act, ok);
    }
    // The dialog made and filled without showing it.
    TEditorOptionsForm& shown()
    {
        // The form goes into the same window member that show() reads. FormShow then loads the
        // fields from the current settings, so a test sets its starting values before it calls
        // this, or calls FormShow again after changing them.
        if (!window->EditorOptionsForm) window->EditorOptionsForm = new TEditorOptionsForm(window.get());
        window->EditorOptionsForm->FormShow();
        return *window->EditorOptionsForm;
    }
    // Finds the node by its caption, so a renamed page breaks these calls. The selection itself
    // switches the page, as a user's choice would.
    static void select(TEditorOptionsForm& dialog, const char16_t* node)
    {
        selectTreeNodeByText(dialog.EditorOptionsTreeView, node);
    }

    Words programWords()
    {
        // The order here must follow EditorOptionWord, because the tests index this array with
        // `row.word`. The first six words come from the interface settings and the last from the
        // editor options. A word left out would not fail to compile: the array would end in a
        // zero.
        const interfaceclass& s = settings();
        return {s.flags40, s.flags2V45, s.flags3, s.flags4, s.flags5, s.tipFlags, prg->editorOptions->optionFlags};
    }
    prgconfigclass& options() { return *prg->editorOptions; }
};

// Walks the option table and, for each row, checks the loaded state, clicks the box, applies, and
// compares all the words. Comparing the whole array also catches a box that writes its bit into
// the wrong word.
TEST_F(EditorOptionsDialog, EachCheckBoxFlipsOnlyItsBit)
{
    TEditorOptionsForm& dialog = shown();
    for (const EditorOptionsCheck& row : editorOptionsChecks()) {
        SCOPED_TRACE(row.name);
        // The flips of earlier rows have been applied and are not undone, so the fields are loaded
        // again and `before` is read afresh in each round.
        dialog.FormShow();
        const Words before = programWords();
        QCheckBox* box = dialog.checkBox(row.name);
        ASSERT_TRUE(box);
        EXPECT_EQ(box->isChecked(), (before[row.word] & row.bit) != 0);
        EXPECT_TRUE(box->text().endsWith(editorOptionDefault(row.word) & row.bit ? "(default: checked)"
                                                                                 : "(default: unchecked)"));
        box->click();
        dialog.applyChanges();
        Words expected = before;
        // Exclusive or covers both directions: with bit 0x80, a word of 0x81 becomes 0x01 and a
        // word of 0x01 becomes 0x81.
        expected[row.word] ^= row.bit;
        EXPECT_EQ(programWords(), expected);
    }
    // Pins the size of the table, so a row added or dropped must be counted here too. An empty
    // table would otherwise pass the loop unnoticed.
    EXPECT_EQ(editorOptionsChecks().size(), 44u);
}

TEST_F(EditorOptionsDialog, NumberFieldsKeepTheOldValueForTextsThatDoNotConvertOrAtTheLimit)
{
    // Pointers to members let one loop drive every field. The maximum parse length is kept in the
    // interface settings, not in prgconfigclass, and so has no member pointer of that type; null
    // stands for it.
    struct Case {
        QLineEdit* TEditorOptionsForm::*field;
        const char* text;
        int32_t prgconfigclass::*value;   // null: the maximum parse length
        int32_t expected;
    };
    // A right margin of 1 is refused and 2 is taken, while the tab width and focus time refuse 0.
    // The focus text of eleven nines does not fit in 32 bits and leaves 500. The parse length
    // differs: "100" gives neither 100 nor the old 2000 but is raised to 256, and only the empty
    // text keeps 2000.
    const Case cases[] = {
        {&TEditorOptionsForm::RightMarginEdit, "1", &prgconfigclass::rightMargin, 80},
        {&TEditorOptionsForm::RightMarginEdit, "0", &prgconfigclass::rightMargin, 80},
        {&TEditorOptionsForm::RightMarginEdit, "2", &prgconfigclass::rightMargin, 2},
        {&TEditorOptionsForm::TabWidthEdit, "0", &prgconfigclass::tabWidth, 4},
        {&TEditorOptionsForm::TabWidthEdit, "8", &prgconfigclass::tabWidth, 8},
        {&TEditorOptionsForm::IndentWidthEdit, "", &prgconfigclass::indentWidth, 1},
        {&TEditorOptionsForm::IndentWidthEdit, "3x", &prgconfigclass::indentWidth, 1},
        {&TEditorOptionsForm::FocusTimeEdit, "0", &prgconfigclass::focusTime, 500},
        {&TEditorOptionsForm::FocusTimeEdit, "-5", &prgconfigclass::focusTime, 500},
        {&TEditorOptionsForm::FocusTimeEdit, "99999999999", &prgconfigclass::focusTime, 500},
        {&TEditorOptionsForm::MaxLineLengthEdit, "100", nullptr, 256},
        {&TEditorOptionsForm::MaxLineLengthEdit, "300", nullptr, 300},
        {&TEditorOptionsForm::MaxLineLengthEdit, "", nullptr, 2000},
    };
    TEditorOptionsForm& dialog = shown();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // An accepted case changes the program's values, so every case starts from the same ones.
        // They are set before FormShow because that call copies them into the fields.
        options().rightMargin = 80;
        options().tabWidth = 4;
        options().indentWidth = 1;
        options().focusTime = 500;
        settings().editorMaxLineLengthToParse = 2000;
        dialog.FormShow();
        (dialog.*c.field)->setText(QString::fromLatin1(c.text));
        dialog.applyChanges();
        EXPECT_EQ(c.value ? options().*c.value : settings().editorMaxLineLengthToParse, c.expected);
    }
}

TEST_F(EditorOptionsDialog, RadioGroupsMapBothWays)
{
    struct Case {
        QRadioButton* (TEditorOptionsForm::*group)[3];
        int32_t prgconfigclass::*value;
        int32_t stored;
        int item;   // -1 none
    };
    // The stored values do not follow the order of the buttons: for the save format, buttons 0, 1
    // and 2 stand for 1, 3 and 2. The values 7 and 0 belong to no button and cover a setting the
    // dialog can't display.
    const Case cases[] = {
        {&TEditorOptionsForm::SaveFileFormatRadioGroup, &prgconfigclass::saveFileFormat, 1, 0},
        {&TEditorOptionsForm::SaveFileFormatRadioGroup, &prgconfigclass::saveFileFormat, 3, 1},
        {&TEditorOptionsForm::SaveFileFormatRadioGroup, &prgconfigclass::saveFileFormat, 2, 2},
        {&TEditorOptionsForm::SaveFileFormatRadioGroup, &prgconfigclass::saveFileFormat, 7, -1},
        {&TEditorOptionsForm::DocumentChangesRadioGroup, &prgconfigclass::docChangeAction, 1, 0},
        {&TEditorOptionsForm::DocumentChangesRadioGroup, &prgconfigclass::docChangeAction, 2, 1},
        {&TEditorOptionsForm::DocumentChangesRadioGroup, &prgconfigclass::docChangeAction, 3, 2},
        {&TEditorOptionsForm::DocumentChangesRadioGroup, &prgconfigclass::docChangeAction, 0, -1},
    };
    TEditorOptionsForm& dialog = shown();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        options().*c.value = c.stored;
        dialog.FormShow();
        // An `item` of -1 equals no index, so those cases require all three buttons to be off.
        for (int i = 0; i < 3; ++i) EXPECT_EQ((dialog.*c.group)[i]->isChecked(), i == c.item) << i;
        // Applied with nothing clicked. For a stored 7 this shows that an empty group leaves the
        // value alone rather than writing a default over it.
        dialog.applyChanges();
        EXPECT_EQ(options().*c.value, c.stored) << "no selection keeps the value";
    }
    // Choosing an item stores its value.
    const std::pair<int, int32_t> saveFormats[] = {{0, 1}, {1, 3}, {2, 2}};
    // The other direction, with a fresh load before each click so that the buttons start from the
    // value the round before stored.
    for (auto [item, value] : saveFormats) {
        dialog.FormShow();
        dialog.SaveFileFormatRadioGroup[item]->click();
        dialog.applyChanges();
        EXPECT_EQ(options().saveFileFormat, value);
    }
}

// Changes a check box, a number and a radio group, then cancels: only the live spelling bit may
// differ afterwards. The second opening ends with OK and follows one value into the options, the
// view and the registry.
TEST_F(EditorOptionsDialog, CancelWritesNothingButLiveSpellingAndOkAppliesAndSaves)
{
    const Words before = programWords();
    options().defaultExtension.setString(u"html");
    showFromMenu(
        [](TEditorOptionsForm& d) {
            d.checkBox("MultilineTabsCheckBox")->click();
            d.checkBox("LiveSpellingCheckBox")->click();
            d.TabWidthEdit->setText("9");
            d.DocumentChangesRadioGroup[2]->click();
        },
        false);
    Words expected = before;
    // Bit 0x80 of this word is live spelling. The multiline tabs box was clicked as well, so its
    // bit would show up in the comparison if Cancel had let it through.
    expected[EditorOptionWord::Flags3] ^= 0x80;
    EXPECT_EQ(programWords(), expected) << "live spelling changes at once";
    EXPECT_EQ(options().tabWidth, 4);
    // The third button was clicked, which would have stored 3.
    EXPECT_EQ(options().docChangeAction, 1);

    TEditorOptionsForm* made = window->EditorOptionsForm;
    showFromMenu([](TEditorOptionsForm& d) { d.TabWidthEdit->setText("9"); }, true);
    EXPECT_EQ(window->EditorOptionsForm, made) << "one dialog for the run";
    EXPECT_EQ(options().tabWidth, 9);
    EXPECT_EQ(window->LMDEdit1->tabWidth(), 9) << "applied to the views";
    EXPECT_EQ(registry::dwordOf(storedValue(InterfaceRegistryKey, u"TabWidth")), 9u) << "settings saved";
}

TEST_F(EditorOptionsDialog, FileTypesRequestOpensThatPageOnce)
{
    QString header;
    QWidget* page = nullptr;
    state().postCommand(u"-EditorOptionsOpenFileTypesPage", 0);
    // The posted command waits in the queue until ProcessCommandQueue runs it, so that function is
    // the blocking command here in place of the menu action.
    show(ProcessCommandQueue,
         [&](TEditorOptionsForm& d) {
             header = d.EOTopLabel->text();
             page = d.EditorOptionsPageControl->currentWidget();
             // Selecting another node before Cancel sets up the next opening: the dialog remembers
             // the node even though its values are dropped.
             select(d, u"Startup");
         },
         false);
    EXPECT_EQ(header, "Files > File Types");
    EXPECT_EQ(page->objectName(), "File Types");
    // The page request is used up by the opening it was made for. If it stayed set, the menu
    // opening below would land on File Types again instead of Startup.
    EXPECT_EQ(window->EditorOptionsForm->openPageRequest, -1);

    showFromMenu([&](TEditorOptionsForm& d) { header = d.EOTopLabel->text(); }, false);
    EXPECT_EQ(header, "Startup") << "the node last selected";

    // Leaves Editor as the remembered node. Its header is the prompt to select a page, so the "-4"
    // opening that follows is expected to show that prompt rather than Startup.
    showFromMenu([&](TEditorOptionsForm& d) { select(d, u"Editor"); }, false);
    state().postCommand(u"-4", 0);
    show(ProcessCommandQueue, [&](TEditorOptionsForm& d) { header = d.EOTopLabel->text(); }, false);
    EXPECT_EQ(header, "Please select an options page") << "\"-4\" opens the dialog";
}

TEST_F(EditorOptionsDialog, PagesShowTheirHeadersAndHelpPagesThatExist)
{
    TEditorOptionsForm& dialog = shown();
    // The help pages are looked up as real files below the built engine's folder, so this test
    // needs that folder to be in place.
    const std::filesystem::path documentation = std::filesystem::path(builtEngineFolder()) / "Documentation";
    for (const EditorOptionsPage& entry : editorOptionsPages()) {
        SCOPED_TRACE(entry.node);
        select(dialog, fromUtf8(entry.node).c_str());
        // Checks both ways: an entry marked blank must show the blank sheet, and an entry not
        // marked must show something else.
        EXPECT_EQ(dialog.EditorOptionsPageControl->currentWidget() == dialog.BlankSheet, entry.blank);
        const QString node = QString::fromLatin1(entry.node);
        // A top-level page has a null parent and gets no prefix. File Types, below Files, gives
        // "Files > File Types". The Editor node is the one exception to this rule in the next
        // check.
        const QString parent = entry.parent ? QString::fromLatin1(entry.parent) + " > " : QString();
        EXPECT_EQ(dialog.EOTopLabel->text(), node == "Editor" ? "Please select an options page" : parent + node);
        EXPECT_EQ(std::u16string_view(dialog.currentHelpPage()), std::u16string_view(entry.help));
        EXPECT_TRUE(std::filesystem::exists(documentation / toUtf8(entry.help)));
    }
    EXPECT_EQ(editorOptionsPages().size(), 17u);
}

TEST_F(EditorOptionsDialog, NoExtensionTypeAndDefaultExtensionFromTheFileTypesPage)
{
    ParserSchemeList& schemes = *state().schemes;
    const parserclass* css = FindParserScheme(&schemes, 2, 11, nullptr);
    ASSERT_TRUE(css);
    // The setting holds the scheme's short name while the combo box shows its description, so the
    // dialog has to translate on loading and again on applying.
    options().noExtensionFileTypeId = css->shortName;
    TEditorOptionsForm& dialog = shown();
    select(dialog, u"File Types");
    EXPECT_EQ(dialog.NoExtensionFileTypeComboBox->currentText(), toQString(css->description));
    EXPECT_EQ(dialog.NoExtensionFileTypeComboBox->itemText(0), "Unrecognized");
    for (int row = 0; row < dialog.FileTypesListView->topLevelItemCount(); ++row) {
        const QString text = dialog.FileTypesListView->topLevelItem(row)->text(1);
        EXPECT_TRUE(text == "On" || text == "Off");
    }

    // Index 0 is the Unrecognized entry checked above. Applying it also empties the setting, so
    // the last check of this test can't pass on the value stored at the start.
    dialog.NoExtensionFileTypeComboBox->setCurrentIndex(0);
    dialog.DefaultExtEdit->setText("htm");
    dialog.applyChanges();
    EXPECT_TRUE(options().noExtensionFileTypeId.view().empty()) << "Unrecognized";
    EXPECT_EQ(options().defaultExtension.view(), u"htm");

    dialog.FormShow();
    // Typing into the edit field does not select an item, so applying has to find the scheme from
    // the text. Upper case makes sure that an exact comparison would fail.
    dialog.NoExtensionFileTypeComboBox->setEditText(toQString(css->description).toUpper());
    dialog.applyChanges();
    EXPECT_EQ(options().noExtensionFileTypeId.view(), css->shortName.view()) << "description without case";
}

TEST_F(EditorOptionsDialog, ValuesTypedAndCancelledAreNotAppliedByALaterOk)
{
    options().defaultExtension.setString(u"html");
    showFromMenu(
        [](TEditorOptionsForm& d) {
            select(d, u"File Types");
            d.DefaultExtEdit->setText("htm");
            d.NoExtensionFileTypeComboBox->setCurrentIndex(2);
            // Moves off the File Types page before Cancel, so the test also covers values the
            // dialog may have taken from the fields on the page change.
            select(d, u"Fonts and Colors");
        },
        false);
    QString shownExtension;
    showFromMenu(
        [&](TEditorOptionsForm& d) {
            // Read before any page is selected, so it shows what the opening itself loaded. The
            // check box click then gives OK a real change to write while the file type values must
            // stay as they were.
            shownExtension = d.DefaultExtEdit->text();
            d.checkBox("MultilineTabsCheckBox")->click();
        },
        true);
    EXPECT_EQ(shownExtension, "html");
    EXPECT_EQ(options().defaultExtension.view(), u"html");
    EXPECT_TRUE(options().noExtensionFileTypeId.view().empty());
}

TEST_F(EditorOptionsDialog, FileTypeEditsTheLiveRecordAndSurvivesCancel)
{
    showFromMenu(
        [](TEditorOptionsForm& d) {
            select(d, u"File Types");
            // Without a selected row the Edit button must show its message instead of the editor.
            // The first opening exists only for this case.
            d.FileTypesListView->clearSelection();
            d.EditRowBtn->click();
        },
        false);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.last().title, u"Zorp: Select Row");
    EXPECT_EQ(boxes.last().content, u"Please select a row to edit.");

    QString rowText;
    parserclass* edited = nullptr;
    showFromMenu(
        [&](TEditorOptionsForm& d) {
            QTreeWidgetItem* row = d.FileTypesListView->topLevelItem(0);
            d.FileTypesListView->setCurrentItem(row);
            // The record is found by the description in column 0, so the test does not assume that
            // rows and schemes share an order.
            for (unsigned i = 0; i < state().schemes->getCount(); ++i)
                if (toQString(state().schemes->getPointer(i)->description) == row->text(0))
                    edited = state().schemes->getPointer(i);
            // Queued before the click below, which blocks while the row's editor is open. The
            // callback finds the editor as a child of the dialog by object name and closes it with
            // its own OK button.
            QTimer::singleShot(0, &d, [&d] {
                auto* editor = d.findChild<QDialog*>("EditParserForm");
                editor->findChild<QLineEdit*>("FileExtEdit")->setText("abc,def");
                editor->findChild<QCheckBox*>("EnableParserCheckBox")->setChecked(false);
                editor->findChild<QPushButton*>("OKBtn")->click();
            });
            d.EditRowBtn->click();
            // Read after the editor has closed and before Cancel: column 1 is the on or off state,
            // column 2 the extensions. The record is checked once the whole dialog is gone.
            rowText = row->text(1) + "|" + row->text(2);
        },
        false);
    ASSERT_TRUE(edited);
    EXPECT_EQ(rowText, "Off|abc,def");
    EXPECT_EQ(edited->extensions.view(), u"abc,def") << "kept after Cancel";
    EXPECT_FALSE(edited->flags & parserclass::SwitchedOn);
}

TEST_F(EditorOptionsDialog, PasswordSecurityDeletesStoredPasswordsOnEveryOk)
{
    storeValue(OpenFromWebPasswordsRegistryKey, u"String0", registry::makeString(u"sealed"));
    // Clears the option's bit so that the box starts off. The first apply must then leave the
    // stored password alone, and the later click turns the option on rather than off.
    settings().flags3 &= ~0x40u;
    TEditorOptionsForm& dialog = shown();
    dialog.applyChanges();
    EXPECT_EQ(storedValue(OpenFromWebPasswordsRegistryKey, u"String0").type, registry::TypeSz);

    dialog.FormShow();
    dialog.checkBox("EnablePasswordSecurityCheckBox")->click();
    dialog.applyChanges();
    // TypeNone is what reading a value that is no longer there gives, so this checks the deletion
    // itself.
    EXPECT_EQ(storedValue(OpenFromWebPasswordsRegistryKey, u"String0").type, registry::TypeNone);
}

TEST_F(EditorOptionsDialog, ColourForAHighlightThatIsOffAsksToTurnItOn)
{
    struct Case {
        void (TEditorOptionsForm::*button)();
        const char* box;
        uint32_t bit;
        const char16_t* caption;
    };
    const Case cases[] = {
        {&TEditorOptionsForm::HighlightColorBtnClick, "HighlightCurrentLineCheckBox", 0x100000,
         u"Zorp: Enable Current Line Highlighting?"},
        {&TEditorOptionsForm::FocusColorBtnClick, "HighlightFocusLineCheckBox", 0x400000,
         u"Zorp: Enable Focus Line Highlighting?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        // Must come before shown(), which loads the check box from this bit.
        settings().flags4 &= ~c.bit;
        TEditorOptionsForm& dialog = shown();
        select(dialog, u"Fonts and Colors");
        // Queues the answer to the colour dialog. It has to be called before each button call,
        // because the button blocks while the colour dialog is open.
        auto choose = [&dialog](const QColor& colour) {
            QTimer::singleShot(0, &dialog, [&dialog, colour] {
                dialog.colorDialog->setCurrentColor(colour);
                dialog.colorDialog->accept();
            });
        };
        boxes.shown.clear();
        boxes.answers.push_back({TaskButton::No, false, {}});
        choose(QColor(0x10, 0x20, 0x30));
        (dialog.*c.button)();
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.last().title, c.caption);
        EXPECT_FALSE(dialog.checkBox(c.box)->isChecked());

        // The list of shown boxes is not cleared again, so the counts run on: one after No, two
        // after Yes, and still two after the third colour.
        boxes.answers.push_back({TaskButton::Yes, false, {}});
        choose(QColor(0x10, 0x20, 0x30));
        (dialog.*c.button)();
        EXPECT_TRUE(dialog.checkBox(c.box)->isChecked());
        choose(QColor(0x10, 0x20, 0x30));
        (dialog.*c.button)();
        EXPECT_EQ(boxes.shown.size(), 2u) << "no question once the option is on";
        dialog.applyChanges();
        EXPECT_TRUE(settings().flags4 & c.bit);
    }
    // The chosen colour has red 0x10, green 0x20 and blue 0x30. Red goes into the lowest byte and
    // blue into the third, which gives 0x302010.
    EXPECT_EQ(options().selectedLineBgColor, 0x302010u) << "stored as 0x00BBGGRR";
    EXPECT_EQ(options().focusLineBgColor, 0x302010u);
}

// Choose Font puts the font into the copy and the preview's label; the note
// on the font colour shows while its tip bit is set, and turned off there it
// stays off through OK.
TEST_F(EditorOptionsDialog, FontAndFontColour)
{
    // The context for the watchers below. One whose window never appears keeps polling until this
    // object is destroyed at the end of the test.
    QObject watching;
    // Set before the form is filled, so the dialog's copy of the flags holds the bit too. That is
    // the state in which applying could wrongly write it back.
    settings().tipFlags |= 0x80000;
    TEditorOptionsForm& dialog = shown();
    select(dialog, u"Fonts and Colors");
    whenModal<QFontDialog>(&watching, [](QFontDialog& fonts) {
        QFont font = fonts.currentFont();
        font.setPointSize(17);
        fonts.setCurrentFont(font);
        fonts.accept();
    });
    dialog.ChangeFontBtn->click();
    EXPECT_TRUE(dialog.FontLabel->text().endsWith(", 17pt")) << dialog.FontLabel->text().toStdString();

    int notes = 0;
    auto chooseColour = [&] {
        whenModal<QColorDialog>(&watching, [&](QColorDialog& colours) {
            colours.setCurrentColor(QColor(0x10, 0x20, 0x30));
            colours.accept();
            // Queued after the colours are accepted, since the note is a separate modal window. A
            // poll that still finds the colour dialog fails the type test and tries again.
            whenModal<TJkTipForm>(&watching, [&](TJkTipForm& note) {
                ++notes;
                EXPECT_TRUE(note.TipTextBox->toPlainText().contains("the font color setting has a different effect"));
                note.NotAgainCheckBox->setChecked(true);
                note.OKBtn->click();
            });
        });
        dialog.ChangeColorBtn->click();
    };
    chooseColour();
    EXPECT_EQ(notes, 1);
    dialog.applyChanges();
    EXPECT_FALSE(settings().tipFlags & 0x80000) << "the copy does not bring the note back";
    EXPECT_EQ(options().fontColor, 0x302010u);
    EXPECT_EQ(options().editorFont.pointSize(), 17);

    dialog.FormShow();
    // The note is turned off now, so its watcher finds nothing and the count must stay at 1.
    chooseColour();
    EXPECT_EQ(notes, 1);
}

// The engine's spelling options start from the dialog's live-spelling
// setting, and what they leave comes back to the dialog and, at once, to
// the program (kept after Cancel).
TEST_F(EditorOptionsDialog, EngineSpellingOptionsShareLiveSpelling)
{
    QObject watching;
    settings().flags3 |= 0x80;
    window->RebuildMenus(Rebuild::LiveSpelling);
    // Both start at the opposite of what is expected, so the test fails if the nested callbacks
    // never run.
    bool shownOn = false;
    bool boxAfter = true;
    showFromMenu(
        [&](TEditorOptionsForm& d) {
            // The spell checker's copy went astray: the dialog's setting goes to it first.
            window->AddictSpell.setOptions(window->AddictSpell.options() & ~SpellChecker::LiveSpelling);
            // Three modal windows are stacked here: this dialog, the engine's options and the
            // spelling setup. The type is plain QDialog, which other open dialogs can match too,
            // so the object name has to pick out the engine's window.
            whenModal<QDialog>(
                &watching,
                [&](QDialog& engineOptions) {
                    // Armed before the click that opens the setup dialog. It reads the box first,
                    // to see which setting arrived, and only then turns it off.
                    whenModal<SpellSetupDialog>(&watching, [&](SpellSetupDialog& setup) {
                        QCheckBox* live = setup.box(SpellChecker::LiveSpelling);
                        shownOn = live->isChecked();
                        live->setChecked(false);
                        setup.accept();
                    });
                    engineOptions.findChild<QAbstractButton*>("spellSetUp")->click();
                    engineOptions.accept();
                },
                QStringLiteral("SpellingOptions"));
            d.MoreSpellingOptionsButton->click();
            // The click above returns after both inner windows have closed, so the box already
            // shows what they left.
            boxAfter = d.checkBox("LiveSpellingCheckBox")->isChecked();
        },
        false);
    EXPECT_TRUE(shownOn);
    EXPECT_FALSE(boxAfter);
    EXPECT_FALSE(settings().flags3 & 0x80);
    EXPECT_FALSE(window->menuTree->action("OptionsLiveSpell")->isChecked());
}

TEST_F(EditorOptionsDialog, PreviewColoursItsErrorWarningAndMessageLines)
{
    struct Case {
        const char16_t* line;
        int kind;
    };
    // Case does not matter and more text may follow, so " ERROR line x" is kind 1. The bare word
    // is not enough: "Error-Line" is 0.
    const Case cases[] = {
        {u" error line", 1}, {u" warning line", 2}, {u" message line", 3},    {u" ERROR line x", 1},
        {u"Error-Line", 0},   {u"<!-- comment text", 0}, {u" other line", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(TEditorOptionsForm::previewLineKind(c.line), c.kind) << toUtf8(c.line);

    TEditorOptionsForm& dialog = shown();
    select(dialog, u"Fonts and Colors");
    EditDocument* preview = EditDocument::ofView(dialog.LMDEditView1);
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview->line(2), u" error line");
    for (int line = 0; line < preview->lineCount(); ++line)
        EXPECT_EQ(preview->bookmarks().kindAtLine(line), line >= 2 && line <= 4 ? line - 1 : 0) << line;
    const QFont& font = options().editorFont;
    EXPECT_EQ(dialog.FontLabel->text(), QStringLiteral("Font: %1, %2pt").arg(font.family()).arg(font.pointSize()));
}

// No check box caption is cut short on any page, the Web Browser page's
// longest one included, however small the kept placement; the smallest
// dialog still fits the default width of a small screen.
TEST_F(EditorOptionsDialog, EveryCheckBoxCaptionShowsWhole)
{
    // The fields after "1,4," are left, top, width and height, so this asks for a dialog of 300 by
    // 200, too small for the pages.
    settings().editorOptionsFormPosition.setString(u"1,4,10,10,300,200,");
    int width = 0;
    int height = 0;
    getDefaultDialogSize(width, height);
    QStringList cut;
    QSize smallest;
    showFromMenu(
        [&](TEditorOptionsForm& d) {
            smallest = d.size();
            for (const EditorOptionsPage& entry : editorOptionsPages()) {
                select(d, fromUtf8(entry.node).c_str());
                // Switching the page only posts its layout request. Delivering it now, for all
                // objects, gives the boxes their final sizes; otherwise the old ones would be
                // measured.
                QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
                QWidget* page = d.EditorOptionsPageControl->currentWidget();
                // A caption may wrap, so the height is compared with what the text needs at the
                // box's present width. A box that doesn't wrap reports -1 there and is judged by
                // its width alone.
                for (QCheckBox* box : page->findChildren<QCheckBox*>())
                    if (box->isVisibleTo(&d) && (box->width() < box->minimumSizeHint().width() ||
                                                 box->height() < box->heightForWidth(box->width())))
                        cut << box->text();
            }
        },
        false);
    EXPECT_TRUE(cut.isEmpty()) << cut.join(QStringLiteral(" | ")).toStdString();
    EXPECT_LE(smallest.width(), width) << "captions take more lines rather than widen the dialog";
}

// The first dialog of a new user takes the default size, centred on the main
// window, through its placement text; the exit keeps the dialog's own.
TEST_F(EditorOptionsDialog, PlacementStartsCentredAtTheDefaultSizeAndIsKept)
{
    // An empty placement is what makes this a first opening; with a kept one the default size
    // would not be used.
    ASSERT_EQ(settings().editorOptionsFormPosition.length, 0u);
    int width = 0;
    int height = 0;
    getDefaultDialogSize(width, height);
    const QPoint centre = window->geometry().center();
    QSize shownSize;
    showFromMenu(
        [&](TEditorOptionsForm& d) {
            shownSize = d.size();
            // The default size, unless the pages need more room.
            const QSize size = QSize(width, height).expandedTo(d.minimumSize());
            width = size.width();
            height = size.height();
            // Resized after the size was noted, so the exit has a value to keep that differs from
            // the default.
            d.resize(width + 20, height + 10);
        },
        false);
    EXPECT_EQ(shownSize, QSize(width, height));
    // Still the text from the opening, without the later resize. With a centre x of 500 and a
    // width of 600, for example, the left edge is 500 - 300 = 200.
    EXPECT_EQ(toQString(settings().editorOptionsFormPosition),
              QStringLiteral("1,4,%1,%2,%3,%4,").arg(centre.x() - width / 2).arg(centre.y() - height / 2).arg(width).arg(height));
    // The exit is what writes the dialog's current size, so the text is read again only after it.
    EXPECT_TRUE(QueryExit());
    EXPECT_TRUE(toQString(settings().editorOptionsFormPosition)
                    .contains(QStringLiteral(",%1,%2,").arg(width + 20).arg(height + 10)));
}

TEST_F(EditorOptionsDialog, ExitDeletesTheDialog)
{
    // Opened and cancelled once, because the form exists only after a first opening and Cancel
    // keeps it.
    showFromMenu([](TEditorOptionsForm&) {}, false);
    ASSERT_TRUE(window->EditorOptionsForm);
    EXPECT_TRUE(QueryExit());
    EXPECT_FALSE(window->EditorOptionsForm);
}

// The source viewer's page and buttons name the browser whose preferences
// they change; its help page and the file associations' say what the buttons
// change and that they act at once, not at OK.
TEST_F(EditorOptionsDialog, SourceViewerPageNamesFirefoxAndTheHelpSaysTheButtonsActAtOnce)
{
    // Queued before the dialog opens, since the button's question is asked and answered inside the
    // click.
    boxes.answers.push_back({TaskButton::Cancel});
    showFromMenu(
        [](TEditorOptionsForm& d) {
            select(d, u"Firefox");
            EXPECT_EQ(d.EOTopLabel->text(), "Firefox");
            EXPECT_TRUE(d.EditorOptionsPageControl->currentWidget()->isAncestorOf(d.IEMakeSourceViewerBtn));
            EXPECT_EQ(d.IEMakeSourceViewerBtn->text(), "&Make Source Viewer in Firefox");
            EXPECT_EQ(d.IERestoreSourceViewerBtn->text(), "&Restore Source Viewer in Firefox");
            EXPECT_EQ(std::u16string_view(d.currentHelpPage()), u"editor_ie_node.htm");
            d.IEMakeSourceViewerBtn->click();
        },
        false);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_NE(boxes.shown[0].instruction.find(u"in Firefox"), std::u16string::npos);

    const std::filesystem::path documentation = std::filesystem::path(builtEngineFolder()) / "Documentation";
    const struct {
        const char* page;
        const char* names;
    } pages[] = {{"editor_ie_node.htm", "user.js"}, {"editor_file_associations_node.htm", ".local/share/applications"}};
    for (const auto& p : pages) {
        SCOPED_TRACE(p.page);
        const std::string text = readBytes((documentation / p.page).string());
        EXPECT_NE(text.find(p.names), std::string::npos);
        EXPECT_NE(text.find("Both buttons act at once"), std::string::npos);
        // Here the result must be npos: these two phrases may not appear in either page, while the
        // two checks before require theirs.
        EXPECT_EQ(text.find("when you press OK"), std::string::npos);
        EXPECT_EQ(text.find("Internet Explorer"), std::string::npos);
    }
}

// The shell buttons ask their own questions, owned by the dialog; No
// changes nothing.
TEST_F(EditorOptionsDialog, ShellButtonsAskFirst)
{
    // One answer for each of the two buttons.
    boxes.answers.push_back({TaskButton::No});
    boxes.answers.push_back({TaskButton::No});
    showFromMenu(
        [](TEditorOptionsForm& d) {
            d.FAAddBtn->click();
            d.IERestoreSourceViewerBtn->click();
        },
        false);
    // Stops the test if a question is absent, because the next lines index both boxes.
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[0].title, u"Zorp: Add Associations To The Desktop?");
    EXPECT_EQ(boxes.shown[1].title, u"Zorp: Restore Source Viewer in Firefox?");
}

} // namespace
