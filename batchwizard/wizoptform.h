#pragma once
// TWizOptForm: the modal "Batch Wizard Options" dialog. A tree of option pages
// on the left, the selected page on the right. The dialog edits a copy of the
// program's batch wizard options, made afresh by FormShow; OK brings the
// numbers into range and assigns the copy back. The style sheet and footer
// browse buttons are the exception: they write the program's options at once,
// so Cancel keeps a file chosen with them.

#include "batchwizard/batchwizclass.h"

#include <QDialog>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QStackedWidget;
class QTreeWidget;

class TWizOptForm : public QDialog {
public:
    // Bits of startFlags, read and cleared by FormShow.
    static constexpr unsigned StartAtTool = 0x1;     // "Tool to Use", the focus in the tool box
    static constexpr unsigned StartAtLimits = 0x2;   // "Limits"; set when the form is made

    // Placed from "BatchWizardOptionsFormPosition" (made the first time); the
    // owner stores the placement back.
    explicit TWizOptForm(QWidget* owner);

    // Fills the controls from a fresh copy of the program's options; then
    // exec() shows the dialog.
    void FormShow();
    // Applies the controls to the copy and the copy to the program's options.
    void saveOptions();
    void OKBtnClick();
    void ToolComboBoxChange();
    void WizardOptionsTreeViewChange();
    void HelpBtnClick();
    void MultipleHTMLPageReportClick();
    void ReportFileBrowseClick();
    void CssFileBrowseClick();
    void FooterFileBrowseClick();

    const batchwizclass& optionsCopy() const { return copy; }

    unsigned startFlags = StartAtLimits;
    QTreeWidget* WizardOptionsTreeView;
    QLabel* headerLabel;
    QStackedWidget* pageControl;
    QComboBox* ToolComboBox;
    QComboBox* ToolSubtypeComboBox;
    QLabel* toolExplanationLabel;
    QLineEdit* DefaultLinkFollowExtensionsEdit;
    QLineEdit* MaximumTargetsEdit;
    QLineEdit* MaximumHTTPRequests;
    QLineEdit* URLTimeout;
    QLineEdit* PreRequestWait;
    QLineEdit* HTMLReportFilenameEdit;
    QLineEdit* HTMLReportCSSFilenameEdit;
    QLineEdit* HTMLReportFooterFilenameEdit;
    QLineEdit* SourceSpreadEdit;
    QLineEdit* NavSpreadEdit;
    QLineEdit* ReportsPerPageEdit;

private:
    struct BoundCheck {
        QCheckBox* box;
        bool inFlags2;   // else Flags40
        uint32_t bit;
    };
    QWidget* makePage(const QString& caption);
    void addChecks(const QString& page);
    void updateMultiplePageControls();
    void placeFirstTime();
    // An open dialog starting at the current file; true with the file chosen.
    bool browseFile(const char16_t* filter, const QString& title, const QString& extension, const StrStoreW& current,
                    std::u16string& chosen);

    batchwizclass copy;
    std::map<QString, QWidget*> pageByCaption;
    QWidget* blankPage;
    std::vector<BoundCheck> checks;
    std::vector<QWidget*> multiplePageControls;
};
