#pragma once
// TEditorOptionsForm: the modal "Zorp Editor Options" dialog. A tree of option
// pages on the left; the selected node decides the page shown on the right.
// It edits private copies of the editor options, of the five interface flag
// words and "TipFlags", and of the results font name, all taken afresh by
// FormShow and written back only by OK (applyChanges). Exceptions, as the
// user sees them: the file types edited on the File Types page are the live
// scheme records, and live spelling is synchronised with the spell checker
// (and the program's "Flags3") at once.
//
// The File Types and Fonts and Colors pages are built at their first showing;
// at every later show their controls take the fresh copy's values again (the
// list rows stay). The owner keeps the dialog for the whole run.
//
// Files: editoroptionsform.cpp (pages, show, tree, OK, help, placement),
// editoroptionsform_filetypes.cpp, editoroptionsform_fonts.cpp,
// editoroptionsform_buttons.cpp (engine, spelling and shell buttons).

#include "app/prgconfigclass.h"
#include "editortools/editoroptionstable.h"
#include "foundation/strstorew.h"

#include <QDialog>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class EditDocument;
class QCheckBox;
class QColorDialog;
class QComboBox;
class QFontComboBox;
class QFontDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;
class QVBoxLayout;
class QsciScintilla;
class parserclass;

class TEditorOptionsForm : public QDialog {
public:
    // Bits of pagesFilled.
    static constexpr unsigned FileTypesFilled = 0x1;
    static constexpr unsigned FontsFilled = 0x2;
    // The value of openPageRequest that opens the File Types page.
    static constexpr int OpenFileTypesPage = 1;

    // Placed from "EditorOptionsFormPosition", which gets a default placement
    // centred on the owner when empty; the destructor stores it back.
    explicit TEditorOptionsForm(QWidget* owner);
    ~TEditorOptionsForm() override;

    // Fills the controls from fresh copies of the program's settings; then
    // exec() shows the dialog.
    void FormShow();
    // OK: the controls into the copies, the copies into the program.
    void applyChanges();
    void OKBtnClick();
    void HelpBtnClick();
    // Shows the page of the node (null: the selected node).
    void EditorOptionsTreeViewChange(QTreeWidgetItem* node = nullptr);
    // The page-fill step of the page shown.
    void EditorOptionsPageControlChange();
    // The help page of the page shown.
    const char16_t* currentHelpPage() const;

    // Fonts and Colors.
    void updateFontPreview();
    void ChangeFontBtnClick();
    void ChangeColorBtnClick();
    void BackgroundColorBtnClick();
    void LineNumberColorBtnClick();
    void HighlightColorBtnClick();
    void FocusColorBtnClick();
    // The kind of a preview line's colours: 1 error, 2 warning, 3 message, 0 none.
    static int previewLineKind(std::u16string_view line);

    // File Types.
    void EditRowBtnClick();
    void FileTypesListViewDblClick();

    // Live spelling and the engine's option dialogs.
    void pushLiveSpellingToAddict();
    void pullLiveSpellingFromAddict();
    void LiveSpellingCheckBoxClick(bool checked);
    void VEOButtonClick();
    void MoreLinkCheckingOptionsBtnClick();
    void MoreSpellingOptionsButtonClick();
    void VEOSpellingOptionsButtonClick();

    // The spell checker's live-spelling option, which the engine's spelling
    // dialog may change; set by the owner. Without them the option is the
    // copy's bit.
    std::function<bool()> liveSpellingOption;
    std::function<void(bool)> setLiveSpellingOption;

    // The copies.
    prgconfigclass editorOptions;
    uint32_t interfaceFlags[5] = {};   // "Flags40", "Flags2V45", "Flags3", "Flags4", "Flags5"
    uint32_t tipFlags = 0;
    StrStoreW resultsFontName;
    int32_t maxParseLength = 0;
    unsigned pagesFilled = 0;
    int openPageRequest = 0;

    // A word of the copies (EditorOptionWord).
    uint32_t& word(int which);
    void setFlag(int which, uint32_t mask, bool on);
    QCheckBox* checkBox(const char* name) const;

    QTreeWidget* EditorOptionsTreeView = nullptr;
    QLabel* EOTopLabel = nullptr;
    QStackedWidget* EditorOptionsPageControl = nullptr;
    QWidget* BlankSheet = nullptr;
    QLineEdit* RightMarginEdit = nullptr;
    QLineEdit* TabWidthEdit = nullptr;
    QLineEdit* IndentWidthEdit = nullptr;
    QLineEdit* MaxLineLengthEdit = nullptr;
    QLineEdit* FocusTimeEdit = nullptr;
    QLineEdit* PreviewExtensionsEdit = nullptr;
    QRadioButton* SaveFileFormatRadioGroup[3] = {};
    QRadioButton* DocumentChangesRadioGroup[3] = {};
    QTreeWidget* FileTypesListView = nullptr;
    QPushButton* EditRowBtn = nullptr;
    QComboBox* NoExtensionFileTypeComboBox = nullptr;
    QLineEdit* DefaultExtEdit = nullptr;
    QFontComboBox* ResultsFontComboBox = nullptr;
    QLabel* FontLabel = nullptr;
    QsciScintilla* LMDEditView1 = nullptr;
    QPushButton* ChangeFontBtn = nullptr;
    QPushButton* ChangeColorBtn = nullptr;
    QPushButton* BackgroundColorBtn = nullptr;
    QPushButton* LineNumberColorBtn = nullptr;
    QPushButton* HighlightColorBtn = nullptr;
    QPushButton* FocusColorBtn = nullptr;
    QPushButton* VEOSpellingOptionsButton = nullptr;
    QPushButton* MoreSpellingOptionsButton = nullptr;
    QPushButton* MoreLinkCheckingOptionsBtn = nullptr;
    // The shell buttons: their clicks belong to the shell integration.
    QPushButton* FAAddBtn = nullptr;
    QPushButton* FARemoveBtn = nullptr;
    QPushButton* IEMakeSourceViewerBtn = nullptr;
    QPushButton* IERestoreSourceViewerBtn = nullptr;
    QPushButton* VEOButton = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* HelpBtn = nullptr;
    // Made at their first use; the tests answer them.
    QColorDialog* colorDialog = nullptr;
    QFontDialog* fontDialog = nullptr;

private:
    struct BoundCheck {
        QCheckBox* box;
        int word;
        uint32_t bit;
    };

    QWidget* page(const char* node);
    QVBoxLayout* pageLayout(const char* node);
    void buildTree();
    void buildPages();
    void buildCheckBoxes();
    void buildNumberFields();
    void buildRadioGroups();
    void buildTextFields();
    void buildButtons();
    void buildFileTypesPage();
    void buildFontsPage();
    void placeFirstTime();
    void setControlsFromCopies();

    void fillFileTypesPage();
    void setFileTypesControls();
    void applyFileTypes();
    void setRow(QTreeWidgetItem* row, const parserclass& scheme);

    void fillFontsPage();
    void setPreviewLook();
    // The colour dialog on the colour; false when cancelled.
    bool chooseColour(uint32_t& colour);
    // Asks to turn on the highlighting option that a chosen colour needs.
    void offerHighlighting(const char* boxName, uint32_t bit, const char16_t* text, const char16_t* caption);

    std::map<std::string, QWidget*> sheets;
    std::vector<BoundCheck> checks;
    std::unique_ptr<EditDocument> previewDocument;
};
