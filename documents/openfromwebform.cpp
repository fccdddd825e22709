// The open-from-the-web dialog.
#include "documents/openfromwebform.h"

#include "app/enginebinding.h"
#include "app/enginewrappers.h"
#include "app/interfaceclass.h"
#include "app/prgclass.h"
#include "app/registrysettings.h"
#include "app/taskmessagebox.h"
#include "app/volatileclass.h"
#include "documents/fileinfoextraclass.h"
#include "documents/openfromweblists.h"
#include "foundation/stringarraystorew.h"
#include "foundation_qt/formplacement.h"
#include "foundation_qt/qtext.h"
#include "foundation_qt/uvistafuncs.h"
#include "mainwindow/mainwindowservices.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#ifndef ZORP_MAKER_SITE
#error "ZORP_MAKER_SITE (the maker's web site) is a setting of the build"
#endif

namespace {

// The empty u"" literal joins with the build's literal and makes the result UTF-16 text.
constexpr const char16_t* MakerSite = u"" ZORP_MAKER_SITE;

// Option bits.
constexpr uint32_t UseCredentialsAtStart = 0x80000;       // Flags40
// While set, passwords are typed into a masked field and are not added to the recent list.
constexpr uint32_t PasswordSecurityOn = 0x40;             // Flags3
constexpr uint32_t CloseProgressWhenDone = 0x8;           // Flags4
constexpr uint32_t KeepProgressOnTop = 0x200000;          // Flags4
constexpr uint32_t DefaultToHttp11 = 0x20000000;          // Flags4
constexpr uint32_t CookiesEnabled = 0x100000;             // Flags5
constexpr uint32_t RememberPasswordsTip = 0x2000;         // TipFlags

// Longer lists scroll inside the drop-down.
constexpr int VisibleEntries = 20;

constexpr const char16_t* AgentHelpText =
    u"The 'Agent' sets the 'User-Agent' header that is used to tell the web server what user agent or web browser "
    u"(and possibly other information like operating system) is requesting the document. It can be used to trick "
    u"the server into thinking a certain agent and OS is being used. Some web servers may return different pages "
    u"depending on the agent. If this is the case, then specify what agent to use depending on what is being "
    u"tested.\n\nSome examples agents are below:\n\n"
    u"Internet Explorer 8: \"Mozilla/4.0 (compatible; MSIE 8.0; Windows NT 6.0; WOW64; Trident/4.0; SLCC1; .NET CLR "
    u"2.0.50727; Media Center PC 5.0; .NET CLR 3.5.30729; .NET CLR 3.0.30729)\"\n\n"
    u"Internet Explorer 7: \"Mozilla/4.0 (compatible; MSIE 7.0; Windows NT 5.1; .NET CLR 1.1.4322; .NET CLR "
    u"2.0.50727; .NET CLR 3.0.04506.30; .NET CLR 3.0.04506.648)\"\n\n"
    u"Firefox 1.5: \"Mozilla/5.0 (Windows; U; Windows NT 5.1; en-US; rv:1.8.0.4) Gecko/20060508 Firefox/1.5.0.4\"\n\n"
    u"Opera 9.62: \"Opera/9.62 (Windows NT 5.1; U; de) Presto/2.1.1\"";

constexpr const char16_t* LangHelpText =
    u"The 'Accept-Language' header is used to tell the web server what language the client prefers/accepts. Some "
    u"web servers may be configured to return different pages depending on 'Accept-Language'. If this is the "
    u"case, then specify what 'Accept-Language' value to use depending on what is being tested.\n\nSome example "
    u"'Accept-Language' header values are below:\n\nde = German\nen = English\nen-gb = English (United Kingdom)\n"
    u"en-us = English (United States)\nen-us, en = English (United States) then English\nes = Spanish";

// The run state's dialog owner takes precedence over the owner passed in, which is used only when
// none is set.
QWidget* dialogParent(QWidget* owner)
{
    if (prg && prg->runState && prg->runState->dialogOwner) return prg->runState->dialogOwner;
    return owner;
}

// Compares without case, so a marker typed by hand in other letters still counts. An empty text
// doesn't match; callers deal with it themselves.
bool isNotSpecified(const QString& text)
{
    return StrStoreW(viewOf(text)).equalsNoCase(OpenFromWebLists::NotSpecified) != 0;
}

bool hasWebScheme(const QString& text)
{
    // The null entry ends the list for the search. The temporary string lives until the whole
    // expression is done, so the pointer from getText stays valid during the call.
    static constexpr const char16_t* Schemes[] = {u"http://", u"https://", nullptr};
    return StrStoreW::startsWithAnyNoCase(StrStoreW(viewOf(text)).getText(), Schemes);
}

// Fills the drop-down from the list and shows its first entry (empty text for an empty list).
void fillCombo(QComboBox* combo, const StringArrayStoreW& list)
{
    combo->clear();
    for (unsigned i = 0; i < list.getCount(); ++i)
        if (const StringArrayStoreObject* entry = list.getPointer(i)) combo->addItem(toQString(entry->view()));
    // Sets the shown text outright, so it doesn't depend on which entry the box makes current
    // while it is filled.
    combo->setEditText(combo->count() > 0 ? combo->itemText(0) : QString());
}

QComboBox* recentCombo(QWidget* parent)
{
    auto* combo = new QComboBox(parent);
    combo->setEditable(true);
    combo->setMaxVisibleItems(VisibleEntries);
    // Pressing Enter must not add entries to the box: the recent lists are kept by storeRecent,
    // and the boxes are filled from them.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return combo;
}

QAction* checkItem(QMenu* menu, const QString& text)
{
    QAction* item = menu->addAction(text);
    // Qt flips the check mark before it reports the click, so the click handlers read the new
    // state from the item.
    item->setCheckable(true);
    return item;
}

// Sets or clears just this bit; the word holds other options that must survive.
void followBit(uint32_t& word, uint32_t bit, bool on)
{
    if (on)
        word |= bit;
    else
        word &= ~bit;
}

} // namespace

// Builds the widgets, connects them and then loads the stored values. What depends on the mode
// waits for FormShow, as the mode can be set after construction. The settings are borrowed and may
// be null, so each use has to be guarded.
TOpenFromWebForm::TOpenFromWebForm(QWidget* owner)
    : QDialog(dialogParent(owner)), settings(prg ? prg->interfaceSettings.get() : nullptr)
{
    setWindowTitle(tr("Open From the Web"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    SetVistaFonts(this);

    auto* group = new QGroupBox(tr("Enter HTTP request information (may require a network/Internet connection)"), this);
    URLComboBox = recentCombo(group);
    AgentComboBox = recentCombo(group);
    LangComboBox = recentCombo(group);
    // Replaces the expanding policy from recentCombo, so that the fixed width holds and the
    // explanation beside the box takes the rest of the row.
    LangComboBox->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    LangComboBox->setFixedWidth(130);
    UsernameComboBox = recentCombo(group);
    PasswordComboBox = recentCombo(group);
    PasswordEdit = new QLineEdit(group);
    PasswordEdit->setEchoMode(QLineEdit::Password);
    // Hidden until FormShow decides which of the two password fields is used.
    PasswordEdit->hide();
    AgentHelpButton = new QToolButton(group);
    AgentHelpButton->setText(tr("?"));
    LangHelpButton = new QToolButton(group);
    LangHelpButton->setText(tr("?"));
    UseUPCheckBox = new QCheckBox(tr("U&se username and password (required for some requests)"), group);
    HTTP11CheckBox = new QCheckBox(tr("HTTP/1.1 request (otherwise HTTP/1.0)"), group);

    auto* urlLabel = new QLabel(tr("U&RL:"), group);
    urlLabel->setBuddy(URLComboBox);
    auto* agentLabel = new QLabel(tr("&Agent:"), group);
    agentLabel->setBuddy(AgentComboBox);
    auto* langLabel = new QLabel(tr("&Lang:"), group);
    langLabel->setBuddy(LangComboBox);
    UsernameLabel = new QLabel(tr("&Username:"), group);
    UsernameLabel->setBuddy(UsernameComboBox);
    PasswordLabel = new QLabel(tr("&Password:"), group);
    PasswordLabel->setBuddy(PasswordComboBox);

    auto* langRow = new QHBoxLayout;
    langRow->addWidget(LangComboBox);
    langRow->addWidget(new QLabel(tr("If specified, sets the 'Accept-Language' header"), group), 1);
    auto* credentialRow = new QHBoxLayout;
    credentialRow->addWidget(UsernameComboBox, 1);
    credentialRow->addWidget(PasswordLabel);
    // Both password fields sit in the same grid cell. FormShow shows exactly one, so the layout
    // doesn't move when the other is used.
    auto* passwordCell = new QGridLayout;
    passwordCell->addWidget(PasswordComboBox, 0, 0);
    passwordCell->addWidget(PasswordEdit, 0, 0);
    credentialRow->addLayout(passwordCell, 1);

    auto* grid = new QGridLayout(group);
    grid->addWidget(urlLabel, 0, 1);
    grid->addWidget(URLComboBox, 0, 2);
    grid->addWidget(AgentHelpButton, 1, 0);
    grid->addWidget(agentLabel, 1, 1);
    grid->addWidget(AgentComboBox, 1, 2);
    grid->addWidget(LangHelpButton, 2, 0);
    grid->addWidget(langLabel, 2, 1);
    grid->addLayout(langRow, 2, 2);
    grid->addWidget(UsernameLabel, 3, 1);
    grid->addLayout(credentialRow, 3, 2);
    grid->addWidget(UseUPCheckBox, 4, 1, 1, 2);
    grid->addWidget(HTTP11CheckBox, 5, 1, 1, 2);
    grid->setColumnStretch(2, 1);

    OptionsMenu = new QMenu(this);
    CloseProgressWhenDoneItem = checkItem(OptionsMenu, tr("Close Progress Dialog When Done"));
    DefaultToHTTP11Item = checkItem(OptionsMenu, tr("Default to HTTP/1.1"));
    EnableCookiesItem = checkItem(OptionsMenu, tr("Enable Cookies"));
    KeepProgressOnTopItem = checkItem(OptionsMenu, tr("Keep Progress Dialog on Top"));
    // Kept as a member because FormShow hides it together with the progress items.
    ProgressItemsSeparator = OptionsMenu->addSeparator();
    DeleteFromRegistryItem = OptionsMenu->addAction(tr("&Delete Passwords From Registry"));
    OptionsMenu->addSeparator();
    ProxyOptionsItem = OptionsMenu->addAction(tr("Edit/View &Proxy Options"));
    OptionsMenu->addSeparator();
    HelpItem = OptionsMenu->addAction(tr("&Help"));
    OptionsButton = new QToolButton(this);
    OptionsButton->setText(tr("Optio&ns"));
    OptionsButton->setMenu(OptionsMenu);
    // A click on the button opens the menu at once; the button has no action of its own.
    OptionsButton->setPopupMode(QToolButton::InstantPopup);

    OKBtn = new QPushButton(tr("&OK"), this);
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(tr("&Cancel"), this);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(OptionsButton, 0, Qt::AlignRight);
    auto* okCancel = new QHBoxLayout;
    okCancel->addWidget(OKBtn);
    okCancel->addWidget(CancelBtn);
    buttons->addLayout(okCancel);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(bottom);

    connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    // The clicked signal comes from user action only. The setChecked calls below don't raise it,
    // so FormShow applies the enabled state itself.
    connect(UseUPCheckBox, &QCheckBox::clicked, this, [this] { UseUPCheckBoxClick(); });
    connect(HTTP11CheckBox, &QCheckBox::clicked, this, [this] { UseUPCheckBoxClick(); });
    connect(AgentHelpButton, &QToolButton::clicked, this, [this] { AgentHelpButtonClick(); });
    connect(LangHelpButton, &QToolButton::clicked, this, [this] { LangHelpButtonClick(); });
    // The check marks are refreshed each time the menu opens, not once here.
    connect(OptionsMenu, &QMenu::aboutToShow, this, [this] { OpenFromWebOptionsSubmenuPopup(); });
    connect(CloseProgressWhenDoneItem, &QAction::triggered, this, [this] { OpenFromWebCloseProgressWhenDoneClick(); });
    connect(DefaultToHTTP11Item, &QAction::triggered, this, [this] { OpenFromWebDefaultToHTTP11Click(); });
    connect(EnableCookiesItem, &QAction::triggered, this, [this] { OpenFromWebEnableCookiesClick(); });
    connect(KeepProgressOnTopItem, &QAction::triggered, this, [this] { OpenFromWebKeepProgressOnTopClick(); });
    connect(DeleteFromRegistryItem, &QAction::triggered, this, [this] { DeleteFromRegistryBtnClick(); });
    connect(ProxyOptionsItem, &QAction::triggered, this, [this] { OpenFromWebEditViewProxyOptionsClick(); });
    connect(HelpItem, &QAction::triggered, this, [this] { OpenFromWebHelpClick(); });

    setMinimumWidth(599);
    resize(599, 240);
    // The height can't be changed by the user, but grows with larger fonts: a size hint of 268
    // gives 268, one of 200 gives 240.
    setFixedHeight(std::max(240, sizeHint().height()));

    // Without settings the dialog still works, with empty boxes and both check boxes clear.
    if (!settings) return;
    OpenFromWebLists::reloadLists(*settings, OpenFromWebLists::Recent | OpenFromWebLists::Credentials);
    // Only the start state comes from the setting; a later click on the box doesn't write it back.
    UseUPCheckBox->setChecked(settings->flags40 & UseCredentialsAtStart);
    HTTP11CheckBox->setChecked(settings->flags4 & DefaultToHttp11);
    OpenFromWebLists::seedAndUpgrade(*settings);
    // Comes after the size limits, so a restored size is held to the minimum width and the fixed
    // height.
    setFormPlacementFromString(settings->openFromWebFormPosition.getText(), this);
}

// Writes the window placement into the settings, so the settings object must outlive the dialog.
TOpenFromWebForm::~TOpenFromWebForm()
{
    if (settings) getFormPlacementString(settings->openFromWebFormPosition, this);
}

void TOpenFromWebForm::showEvent(QShowEvent* event)
{
    // Runs before the base handler, so titles, fields and lists are in place when the dialog
    // appears. The mode must therefore be set before the dialog is shown.
    FormShow();
    QDialog::showEvent(event);
}

// Fits one dialog to its two uses, opening a document and adding a URL target, then fills the
// boxes. The password mode has to be settled before the credential boxes are filled, because that
// decides whether stored passwords are loaded.
void TOpenFromWebForm::FormShow()
{
    if (mode & AddUrlTarget) {
        // Hiding the item has a second effect: getRequest looks at its visibility and then leaves
        // the cookie flag alone.
        EnableCookiesItem->setVisible(false);
        setWindowTitle(tr("Enter URL Target to Add"));
        OKBtn->setText(tr("Continue"));
    } else if (mode & OpenFromWeb) {
        setWindowTitle(tr("Open From the Web"));
        OKBtn->setText(tr("&OK"));
    }
    const bool progressItems = (mode & OpenFromWeb) != 0;
    for (QAction* item : {CloseProgressWhenDoneItem, KeepProgressOnTopItem, ProgressItemsSeparator}) {
        // Hidden and disabled together, and the separator goes with them so that no stray line is
        // left in the menu.
        item->setVisible(progressItems);
        item->setEnabled(progressItems);
    }
    // The mode bit is brought in line with the setting on each show, so a change of the option
    // takes effect the next time the dialog opens.
    if (settings && (settings->flags3 & PasswordSecurityOn))
        mode |= PasswordSecurity;
    else
        mode &= ~PasswordSecurity;
    PasswordEdit->setVisible(passwordSecurity());
    PasswordComboBox->setVisible(!passwordSecurity());
    // The label's Alt key must lead to the field that is visible. The cast is needed because the
    // two pointer types have no common type for the conditional.
    PasswordLabel->setBuddy(passwordSecurity() ? static_cast<QWidget*>(PasswordEdit) : PasswordComboBox);
    if (settings) {
        StringArrayStoreW& urls = settings->openFromWebUrls;
        // An empty history gets one entry, so the URL box has something to start from.
        if (urls.getCount() == 0) urls.addStringEx2(MakerSite, StringArrayStoreW::WideText, nullptr, 0);
        fillCombo(URLComboBox, urls);
        fillCombo(AgentComboBox, settings->openFromWebAgents);
        fillCombo(LangComboBox, settings->openFromWebLanguages);
    }
    fillCredentialCombos(1);
    updateCredentialControls();
}

// Changes the enabled state only. Typed names and passwords stay in the fields, so clearing the
// check box and setting it again loses nothing.
void TOpenFromWebForm::updateCredentialControls()
{
    const bool on = UseUPCheckBox->isChecked();
    for (QWidget* control : std::initializer_list<QWidget*>{UsernameComboBox, UsernameLabel, PasswordComboBox,
                                                             PasswordEdit, PasswordLabel})
        control->setEnabled(on);
}

// Reads the stored user names and passwords back into the settings' lists. The boxes don't change
// until fillCredentialCombos runs.
void TOpenFromWebForm::loadCredentialLists(int flags)
{
    if ((flags & 1) && settings) OpenFromWebLists::reloadLists(*settings, OpenFromWebLists::Credentials);
}

void TOpenFromWebForm::fillCredentialCombos(int flags)
{
    if (!(flags & 1)) return;
    if (settings) fillCombo(UsernameComboBox, settings->openFromWebUserNames);
    // Both password fields are emptied whatever the mode, so nothing typed earlier stays behind in
    // the hidden one.
    PasswordEdit->clear();
    PasswordComboBox->clear();
    PasswordComboBox->setEditText(QString());
    // With password security on, the stored passwords are not put into the box at all.
    if (settings && !passwordSecurity()) fillCombo(PasswordComboBox, settings->openFromWebPasswords);
}

// Adds the text to one of the settings' recent lists and saves that list. Callers must have
// checked that settings is not null, since the save uses it without a test.
void TOpenFromWebForm::storeRecent(StringArrayStoreW& list, const QString& text)
{
    const StrStoreW value(viewOf(text));
    const unsigned flags = StringArrayStoreW::RemoveEqual | StringArrayStoreW::CaseSensitive |
                           StringArrayStoreW::EmptyCountsAsAdded;
    // A result of 0 is treated as failure: the user sees an error and the list is not saved, but
    // the caller carries on.
    if (list.addStringEx2(&value, StringArrayStoreW::StoreText, nullptr, flags) == 0) {
        TaskMessageBox(this, u"addString() Error", u"Zorp: Error", 0x10010, u"Error!");
        return;
    }
    OpenFromWebLists::saveList(*settings, list);
}

// Puts the address in order, remembers the entries and closes the dialog. Corrections are written
// back to the URL box because getRequest reads the address from there.
void TOpenFromWebForm::OKBtnClick()
{
    // A text of blanks only is no address either.
    QString url = URLComboBox->currentText();
    const QString trimmed = url.trimmed();
    if (trimmed.isEmpty()) {
        TaskMessageBox(this, u"Please enter a URL.", u"Zorp: Enter URL", 0x10010, u"URL needed.");
        // Reaching this point doesn't close the dialog. The result is set to rejected and the
        // focus goes to the field that needs a value.
        setResult(0);
        URLComboBox->setFocus();
        return;
    }
    if (trimmed != url) {
        url = trimmed;
        URLComboBox->setEditText(url);
    }
    if (!hasWebScheme(url)) {
        url = QStringLiteral("http://") + url;
        URLComboBox->setEditText(url);
    }
    if (settings) {
        storeRecent(settings->openFromWebUrls, url);
        // An empty box is remembered as the "not specified" marker, so that this choice appears in
        // the list next time. The box itself stays empty.
        const QString agent = AgentComboBox->currentText();
        storeRecent(settings->openFromWebAgents,
                    agent.isEmpty() ? QString::fromUtf16(OpenFromWebLists::NotSpecified) : agent);
        const QString language = LangComboBox->currentText();
        storeRecent(settings->openFromWebLanguages,
                    language.isEmpty() ? QString::fromUtf16(OpenFromWebLists::NotSpecified) : language);
        // Credentials are remembered only if they are used for this request; text left in disabled
        // fields isn't stored.
        if (UseUPCheckBox->isChecked()) {
            storeRecent(settings->openFromWebUserNames, UsernameComboBox->currentText());
            if (!passwordSecurity()) {
                storeRecent(settings->openFromWebPasswords, PasswordComboBox->currentText());
            } else {
                constexpr const char16_t* Tip =
                    u"To remember username and passwords, go to 'Options->Editor Options' and disable password "
                    u"security in the 'Miscellaneous' page.";
                // The main window shows the tip if there is one; otherwise the free function does,
                // with the same text and tip bit.
                if (mainWindowServices)
                    mainWindowServices->ShowTip(this, Tip, &settings->tipFlags, 0, RememberPasswordsTip);
                else
                    ShowTip(this, Tip, &settings->tipFlags, 0, RememberPasswordsTip);
            }
        }
    }
    accept();
}

// Reads the widgets as they stand, so it should be called after OK, when the address has been
// trimmed and given its scheme. The caller owns the new record.
std::unique_ptr<fileinfoextraclass> TOpenFromWebForm::getRequest() const
{
    auto request = std::make_unique<fileinfoextraclass>();
    request->url = StrStoreW(viewOf(URLComboBox->currentText()));
    const QString agent = AgentComboBox->currentText();
    // The view refers to the text of the local string, which therefore has to be a named variable
    // and not a temporary. The marker is passed on as an empty agent.
    request->agent = fileinfoextraclass::findAgent(isNotSpecified(agent) ? std::u16string_view() : viewOf(agent));
    const QString language = LangComboBox->currentText();
    // For the marker the field stays as the new record has it, so the marker's text never ends up
    // as a header value.
    if (!isNotSpecified(language)) request->acceptLanguage = StrStoreW(viewOf(language));
    request->userName = StrStoreW(viewOf(UsernameComboBox->currentText()));
    // Asks isHidden and not isVisible: once the dialog has closed no child is visible, while
    // isHidden still tells which field FormShow switched off.
    const QString password = PasswordEdit->isHidden() ? PasswordComboBox->currentText() : PasswordEdit->text();
    request->password = StrStoreW(viewOf(password));
    // The flag is set only where the user can see the cookie option and it is off.
    if (EnableCookiesItem->isVisible() && settings && !(settings->flags5 & CookiesEnabled))
        request->flags |= fileinfoextraclass::CookiesOff;
    if (!HTTP11CheckBox->isChecked()) request->flags |= fileinfoextraclass::UseHttp10;
    // User name and password are copied into the record either way; this flag says whether they
    // are to be sent.
    if (UseUPCheckBox->isChecked()) request->flags |= fileinfoextraclass::SendCredentials;
    return request;
}

void TOpenFromWebForm::UseUPCheckBoxClick()
{
    updateCredentialControls();
}

void TOpenFromWebForm::DeleteFromRegistryBtnClick()
{
    const int answer = TaskMessageBox(
        this,
        u"Do you want to delete these entries (if they exist) from the registry? If deleted, then the usernames and "
        u"passwords will no longer appear as selections in the dialog box and security will be increased.",
        u"Zorp: Delete Registry Entries?", 0x10024, u"Delete usernames and passwords from registry?");
    // Any answer other than 6, closing the box included, leaves the stored entries as they are.
    if (answer != 6) return;
    DeleteOpenFromWebCredentials(this, DeleteUserNamesAndPasswords, 1);
    // The deletion must come first, then the reload of the lists and then the refill of the boxes;
    // in another order the deleted names would still be offered.
    loadCredentialLists(1);
    fillCredentialCombos(1);
}

void TOpenFromWebForm::AgentHelpButtonClick()
{
    JkTDInfo info;
    info.setFooterInfo(u"If the web server doesn't care which agent is used (this is common), then the 'Agent' value "
                       u"should not matter. Use \"(not specified)\" to NOT set an agent.");
    TaskMessageBox(this, AgentHelpText, u"Zorp: Agent Quick Help", 0x10040, u"About the 'Agent' header...", &info);
}

void TOpenFromWebForm::LangHelpButtonClick()
{
    JkTDInfo info;
    info.setFooterInfo(u"If the web server doesn't care which language is accepted/requested (this is common), then "
                       u"the 'Accept-Language' value should not matter. Use \"(not specified)\" to NOT set a "
                       u"language.");
    TaskMessageBox(this, LangHelpText, u"Zorp: Accept-Language Quick Help", 0x10040,
                   u"About the 'Accept-Language' header...", &info);
}

void TOpenFromWebForm::OpenFromWebEditViewProxyOptionsClick()
{
    ShowValidatorEngineOptions(this, 2);
}

void TOpenFromWebForm::OpenFromWebHelpClick()
{
    // The call goes through a function pointer of the engine library, which can be null; help then
    // does nothing.
    if (zorpDll.ZorpDisplayHelpW) zorpDll.ZorpDisplayHelpW(engineOwner(this), 35002, u"validate_a_url.htm", 0);
}

// The settings are the source for the check marks, so a change made elsewhere while the dialog is
// open shows at the next opening.
void TOpenFromWebForm::OpenFromWebOptionsSubmenuPopup()
{
    if (!settings) return;
    CloseProgressWhenDoneItem->setChecked(settings->flags4 & CloseProgressWhenDone);
    DefaultToHTTP11Item->setChecked(settings->flags4 & DefaultToHttp11);
    KeepProgressOnTopItem->setChecked(settings->flags4 & KeepProgressOnTop);
    EnableCookiesItem->setChecked(settings->flags5 & CookiesEnabled);
}

void TOpenFromWebForm::OpenFromWebCloseProgressWhenDoneClick()
{
    // Writes to the settings in memory at once, so the choice stays even if the dialog is
    // cancelled.
    if (settings) followBit(settings->flags4, CloseProgressWhenDone, CloseProgressWhenDoneItem->isChecked());
}

void TOpenFromWebForm::OpenFromWebDefaultToHTTP11Click()
{
    // Changes the default for later dialogs. The HTTP/1.1 check box of this one was set in the
    // constructor and keeps its state.
    if (settings) followBit(settings->flags4, DefaultToHttp11, DefaultToHTTP11Item->isChecked());
}

void TOpenFromWebForm::OpenFromWebEnableCookiesClick()
{
    // Unlike the HTTP/1.1 default this affects the current request too, because getRequest reads
    // the same bit.
    if (settings) followBit(settings->flags5, CookiesEnabled, EnableCookiesItem->isChecked());
}

void TOpenFromWebForm::OpenFromWebKeepProgressOnTopClick()
{
    // Shares the flags4 word with the close and HTTP/1.1 options, which followBit leaves
    // untouched.
    if (settings) followBit(settings->flags4, KeepProgressOnTop, KeepProgressOnTopItem->isChecked());
}
