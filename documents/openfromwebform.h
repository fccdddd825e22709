#pragma once
// TOpenFromWebForm: the modal dialog in which the user describes a web
// request: address, User-Agent, Accept-Language, an optional user name and
// password, and HTTP/1.1 or HTTP/1.0. Each field is a drop-down of recent
// values kept in the registry (OpenFromWebLists); the dialog reloads them when
// it is made and stores them on OK. getRequest turns the fields into a new
// request record.
//
// The caller sets the mode before showing the dialog: AddUrlTarget for the
// batch wizard's URL target, OpenFromWeb for the main window's command. With
// password security (Flags3 bit 0x40) a masked edit takes the password, and
// passwords are neither offered from nor stored in the list.

#include <QDialog>

#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;
class StringArrayStoreW;
class fileinfoextraclass;
class interfaceclass;

class TOpenFromWebForm : public QDialog {
public:
    // Mode bits.
    static constexpr int AddUrlTarget = 0x1;
    static constexpr int OpenFromWeb = 0x2;
    static constexpr int PasswordSecurity = 0x4;

    // The dialog is owned by the run-time state's dialog owner when one is
    // named, else by `owner`.
    explicit TOpenFromWebForm(QWidget* owner);
    ~TOpenFromWebForm() override;

    // A new record from the fields; the caller owns it.
    std::unique_ptr<fileinfoextraclass> getRequest() const;

    void updateCredentialControls();
    // Flag 1: the user-name and password lists.
    void loadCredentialLists(int flags);
    void fillCredentialCombos(int flags);

    // The handlers.
    void FormShow();
    void OKBtnClick();
    void UseUPCheckBoxClick();
    void DeleteFromRegistryBtnClick();
    void AgentHelpButtonClick();
    void LangHelpButtonClick();
    void OpenFromWebEditViewProxyOptionsClick();
    void OpenFromWebHelpClick();
    void OpenFromWebOptionsSubmenuPopup();
    void OpenFromWebCloseProgressWhenDoneClick();
    void OpenFromWebDefaultToHTTP11Click();
    void OpenFromWebEnableCookiesClick();
    void OpenFromWebKeepProgressOnTopClick();

    int mode = 0;

    QComboBox* URLComboBox;
    QComboBox* AgentComboBox;
    QComboBox* LangComboBox;
    QComboBox* UsernameComboBox;
    QComboBox* PasswordComboBox;
    QLineEdit* PasswordEdit;   // masked; in place of the drop-down with password security
    QLabel* UsernameLabel;
    QLabel* PasswordLabel;
    QCheckBox* UseUPCheckBox;
    QCheckBox* HTTP11CheckBox;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
    QToolButton* AgentHelpButton;
    QToolButton* LangHelpButton;
    QToolButton* OptionsButton;
    QMenu* OptionsMenu;
    QAction* CloseProgressWhenDoneItem;
    QAction* DefaultToHTTP11Item;
    QAction* EnableCookiesItem;
    QAction* KeepProgressOnTopItem;
    QAction* ProgressItemsSeparator;
    QAction* DeleteFromRegistryItem;
    QAction* ProxyOptionsItem;
    QAction* HelpItem;

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool passwordSecurity() const { return (mode & PasswordSecurity) != 0; }
    // Puts the text first in the list and stores the list; a failed add is reported.
    void storeRecent(StringArrayStoreW& list, const QString& text);

    interfaceclass* settings;   // null without the program object
};
