#pragma once
// TWizardPropertiesForm: the modal "Target Properties" dialog of one batch
// target: its text, process and never-validate switches, the folder switches
// and age limit of a folder, the request settings of a web address and the
// follow-link settings. OK writes only the values that changed, in place;
// `saved` tells the caller whether anything was written. The dialog never
// touches the list or its view: the caller re-sorts and marks the list.
//
// Texts compare exactly, except the agent and accept-language, where a
// change of letter case alone is no change. A days limit or depth that is
// not a number is reported and nothing is stored.

#include <QDialog>

class BatchWizTargetClass;
class QCheckBox;
class QLabel;
class QLineEdit;
class QTabWidget;

class TWizardPropertiesForm : public QDialog {
public:
    // Bits of options.
    static constexpr unsigned NewTarget = 0x1;   // opens at the Follow Links page

    explicit TWizardPropertiesForm(QWidget* owner);

    // Sets the dialog up for the target (FormShow); then exec() shows it.
    void prepare(BatchWizTargetClass* target, unsigned options);
    void updateFollowLinksControls();
    void updateCredentialsControls();
    void OKBtnClick();
    void HelpBtnClick();
    bool saved() const { return wasSaved; }

    QTabWidget* pages;
    QWidget* generalPage;
    QWidget* filePage;
    QWidget* folderPage;
    QWidget* urlPage;
    QWidget* followPage;
    QWidget* agePage;
    QLineEdit* TargetEdit;
    QCheckBox* ProcessTargetCheckBox;
    QCheckBox* NeverValidateCheckBox;
    QCheckBox* IncludeSubdirectoriesCheckBox;
    QCheckBox* ExcludeUnderscoreDirsCheckBox;
    QLineEdit* AgentEdit;
    QLineEdit* LangEdit;
    QLineEdit* UsernameEdit;
    QLineEdit* PasswordEdit;
    QCheckBox* UseUPCheckBox;
    QCheckBox* FollowLinksCheckBox;
    QLineEdit* LimitToEdit;
    QLineEdit* ExtensionsEdit;
    QLineEdit* Extensions_NoFollowEdit;
    QLineEdit* MIMETypesEdit;
    QLineEdit* DepthEdit;
    QLineEdit* DaysLimitEdit;

private:
    // Writes what changed; false (nothing written) when a number is bad.
    bool saveTarget();

    BatchWizTargetClass* target = nullptr;
    bool wasSaved = false;
    unsigned options = 0;
    QLabel* usernameLabel;
    QLabel* passwordLabel;
    QList<QWidget*> followControls;
};
