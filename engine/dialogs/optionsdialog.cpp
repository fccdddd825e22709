/*
 * Shows the validator engine's options on tabbed pages and writes them back on OK. The constructor
 * builds the pages, and each page function creates its widgets and registers them with
 * `bindings_`; only then are they filled from the configuration. accept() stores through the same
 * bindings and applies the dictionary list, while Cancel does neither. Both ways out end in
 * done(), which keeps the window's size.
 */
#include "engine/dialogs/optionsdialog.h"

#include "engine/dialogs/dictionarylist.h"
#include "foundation/jkregistryexw.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Tab order of the pages.
enum Tab { General, Proxy, Tools, LinkChecking, MessageIds, PathMapping, Flags, Spelling };

// Where the size the user last gave the dialog is kept.
constexpr const char16_t* DialogsKey = u"\\Software\\Morvane\\Zorp\\14.0\\Validator Engine\\Dialogs";
// Width and height are used only as a pair: if one cannot be read, neither counts.
constexpr const char16_t* WidthValue = u"OptionsWidth";
constexpr const char16_t* HeightValue = u"OptionsHeight";

// The object name lets a widget be found later with findChild(), as showPage() does for
// "cssChecking".
QCheckBox* checkBox(const QString& text, const char* name, QWidget* parent)
{
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(QLatin1String(name));
    return box;
}

QLineEdit* lineEdit(const char* name, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    return edit;
}

QLabel* note(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    // Without wrapping, a long note would set the least width of the whole dialog.
    label->setWordWrap(true);
    return label;
}

} // namespace

OptionsDialog::OptionsDialog(const ConfigurationValues& values, int32_t page, QWidget* parent)
    : QDialog(parent), values_(values), bindings_(values), tabs_(new QTabWidget(this))
{
    setObjectName(QStringLiteral("TValOptionsForm"));
    setWindowTitle(tr("Validator Engine Options - Zorp Vantor 14.05"));
    // The pages must be added in the order of the Tab enumeration, because showPage() uses its
    // values as tab indexes. A page inserted here needs its entry at the same place there.
    tabs_->addTab(generalPage(), tr("General"));
    tabs_->addTab(proxyPage(), tr("Proxy"));
    tabs_->addTab(toolsPage(), tr("Tools"));
    tabs_->addTab(linkPage(), tr("Link Checking"));
    tabs_->addTab(messageIdPage(), tr("Message IDs"));
    tabs_->addTab(pathMappingPage(), tr("Path Mapping"));
    tabs_->addTab(flagsPage(), tr("Flags"));
    tabs_->addTab(spellingPage(), tr("Spelling"));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    layout->addWidget(buttons);

    // Must follow the last page: load() fills only the widgets bound so far.
    bindings_.load();
    showPage(page);
    openAtKeptSize();
}

void OptionsDialog::openAtKeptSize()
{
    // Wide enough for every page's tab at first; the scroll arrows only
    // when the user makes it narrower.
    tabs_->setUsesScrollButtons(false);
    // The hint has to be taken while the scroll buttons are off; with them on, the tab bar may ask
    // for less room than all its tabs need.
    QSize size = sizeHint();
    tabs_->setUsesScrollButtons(true);
    JkRegistryExW registry(0);
    int width = 0, height = 0;
    // The kept size replaces the hint only when the key opens and both numbers are read and
    // positive. On the first run, or after a damaged entry, the hint stays.
    if (registry.openKeyReadOnly(DialogsKey) && registry.readInteger(WidthValue, width) &&
        registry.readInteger(HeightValue, height) && width > 0 && height > 0)
        size = QSize(width, height);
    // Each dimension is raised to its minimum separately: a kept 300 x 900 with a minimum of 500 x
    // 400 opens at 500 x 900.
    resize(size.expandedTo(minimumSizeHint()));
}

// QDialog's accept() and reject() both come through here, so the size is kept after Cancel too. If
// the key cannot be opened, the size is not kept but the dialog still closes.
void OptionsDialog::done(int result)
{
    JkRegistryExW registry(0);
    if (registry.openKey(DialogsKey, true)) {
        registry.writeInteger(WidthValue, width());
        registry.writeInteger(HeightValue, height());
    }
    QDialog::done(result);
}

// The numbers look like bits but are compared whole: 8 opens Tools, while 10 (2 and 8 together)
// matches no case and opens General.
void OptionsDialog::showPage(int32_t page)
{
    switch (page) {
    case 2: tabs_->setCurrentIndex(Proxy); break;
    case 8: tabs_->setCurrentIndex(Tools); break;
    case 32: tabs_->setCurrentIndex(LinkChecking); break;
    case 64: tabs_->setCurrentIndex(MessageIds); break;
    case 128: tabs_->setCurrentIndex(PathMapping); break;
    case 256: tabs_->setCurrentIndex(Flags); break;
    case 512:
        tabs_->setCurrentIndex(Flags);
        // Page 512 is the Flags page with the CSS box focused. The box is looked up by the object
        // name that flagsPage() gives it; if that name changes, the page still opens but without
        // the focus.
        if (auto* css = findChild<QCheckBox*>(QStringLiteral("cssChecking"))) css->setFocus();
        break;
    case 1024: tabs_->setCurrentIndex(Spelling); break;
    default: tabs_->setCurrentIndex(General); break;
    }
}

void OptionsDialog::accept()
{
    // The values are written before the dialog closes, so the code after exec() already finds the
    // new configuration.
    bindings_.store();
    // The dictionary list belongs to the spell checker and not to the configuration, so store()
    // does not cover it.
    if (dictionaries_) dictionaries_->apply();
    QDialog::accept();
}

QWidget* OptionsDialog::generalPage()
{
    auto* page = new QWidget(this);
    auto* form = new QFormLayout(page);
    auto* logging = checkBox(tr("&Log each validation"), "logging", page);
    auto* logFile = lineEdit("logFile", page);
    auto* offline = checkBox(tr("&Offline mode: check no links on the web"), "offline", page);
    auto* noWait = checkBox(tr("Validate dropped files one after another &without a pause"), "noDropPause", page);
    form->addRow(logging);
    form->addRow(tr("Log &file:"), logFile);
    form->addRow(offline);
    form->addRow(noWait);
    // A flag is addressed by its ID together with a mask. The offline box here and the proxy box
    // on the next page share ID 1004 and differ only in the mask, so both parts must be right.
    bindings_.flag(logging, 1006, 0x8);
    bindings_.text(logFile, 7008);
    bindings_.flag(offline, 1004, 0x20000);
    bindings_.flag(noWait, 1003, 0x1);
    return page;
}

QWidget* OptionsDialog::proxyPage()
{
    auto* page = new QWidget(this);
    auto* form = new QFormLayout(page);
    auto* useProxy = checkBox(tr("&Use a proxy server"), "useProxy", page);
    auto* host = lineEdit("proxyHost", page);
    auto* port = lineEdit("proxyPort", page);
    // The validator limits what can be typed, but an empty field is still stored, as empty text.
    // The port is kept as text, not as an integer.
    port->setValidator(new QIntValidator(1, 65535, port));
    auto* user = lineEdit("proxyUser", page);
    auto* password = lineEdit("proxyPassword", page);
    password->setEchoMode(QLineEdit::Password);
    form->addRow(useProxy);
    form->addRow(tr("&Host:"), host);
    form->addRow(tr("&Port:"), port);
    form->addRow(tr("User &name:"), user);
    form->addRow(tr("Pass&word:"), password);
    form->addRow(note(tr("The password is kept for this session only."), page));
    bindings_.flag(useProxy, 1004, 0x1);
    bindings_.text(host, 7002);
    bindings_.text(port, 7003);
    bindings_.text(user, 7006);
    bindings_.text(password, 7007);
    return page;
}

QWidget* OptionsDialog::toolsPage()
{
    auto* page = new QWidget(this);
    auto* form = new QFormLayout(page);
    auto* time = lineEdit("timeFormat", page);
    auto* date = lineEdit("dateFormat", page);
    auto* keepReferences = checkBox(tr("Strip Tags &keeps character references as written"), "stripKeepsReferences", page);
    auto* lineBreak = new QComboBox(page);
    lineBreak->setObjectName(QStringLiteral("lineBreak"));
    // The number beside each item is what gets stored, not its position: CR LF is the second item
    // and stores 3. A configuration value outside 1 to 3 shows LF, the first item, and OK then
    // stores 2.
    lineBreak->addItem(tr("LF (Unix)"), 2);
    lineBreak->addItem(tr("CR LF (Windows)"), 3);
    lineBreak->addItem(tr("CR (classic Mac)"), 1);
    auto* codePage = new QSpinBox(page);
    codePage->setObjectName(QStringLiteral("codePage"));
    codePage->setRange(0, 65535);
    // A spin box shows this text in place of its minimum, here 0, so a stored 0 reads as keeping
    // the file's code page.
    codePage->setSpecialValueText(tr("Keep the file's"));
    auto* byteOrderMark = new QComboBox(page);
    byteOrderMark->setObjectName(QStringLiteral("byteOrderMark"));
    // This item comes first because an unlisted value selects the first one, which here changes
    // nothing in the file's mark.
    byteOrderMark->addItem(tr("Keep the file's"), 0);
    byteOrderMark->addItem(tr("Write one"), 1);
    byteOrderMark->addItem(tr("Write none"), 2);
    auto* fillDate = checkBox(tr("Template fills {{date}}"), "templateDate", page);
    auto* fillTime = checkBox(tr("Template fills {{time}}"), "templateTime", page);
    auto* fillName = checkBox(tr("Template fills {{filename}}"), "templateFileName", page);
    form->addRow(tr("&Time format:"), time);
    form->addRow(tr("&Date format:"), date);
    form->addRow(note(tr("Formats are pictures such as HH:mm:ss and yyyy-MM-dd."), page));
    form->addRow(fillDate);
    form->addRow(fillTime);
    form->addRow(fillName);
    form->addRow(keepReferences);
    form->addRow(tr("Convert to &line breaks:"), lineBreak);
    form->addRow(tr("Convert to &code page:"), codePage);
    form->addRow(tr("&Byte-order mark:"), byteOrderMark);
    bindings_.text(time, 7013);
    bindings_.text(date, 7014);
    // These bits turn a replacement off, so a word of 0 fills all three. The boxes share integer
    // 4104 and store one after another: from 0, with date and file name unchecked and time
    // checked, the word becomes 1, stays 1 and ends as 5.
    bindings_.bit(fillDate, 4104, 0x1, false);
    bindings_.bit(fillTime, 4104, 0x2, false);
    bindings_.bit(fillName, 4104, 0x4, false);
    // Here a set bit means a checked box, the opposite of the three template boxes.
    bindings_.bit(keepReferences, 4100, 0x1, true);
    bindings_.choice(lineBreak, 4101);
    bindings_.integer(codePage, 4102);
    bindings_.choice(byteOrderMark, 4103);
    return page;
}

QWidget* OptionsDialog::linkPage()
{
    auto* page = new QWidget(this);
    auto* form = new QFormLayout(page);
    auto* recheck = checkBox(tr("&Recheck bad links automatically"), "recheckBadLinks", page);
    form->addRow(recheck);
    form->addRow(note(tr("Links are not checked on the web in offline mode (General page)."), page));
    bindings_.flag(recheck, 1033, 0x20);
    // Bound to a flag of its own, so turning offline mode on does not change this setting.
    return page;
}

QWidget* OptionsDialog::messageIdPage()
{
    auto* page = new QWidget(this);
    auto* form = new QFormLayout(page);
    auto* file = lineEdit("messageIdFile", page);
    form->addRow(tr("Message-ID &configuration file:"), file);
    form->addRow(note(tr("The type and reporting of single message IDs are set in the configuration editor."),
                      page));
    // Only the file's name is edited here; OK stores the text, and this dialog does not open the
    // file.
    bindings_.text(file, 7090);
    return page;
}

QWidget* OptionsDialog::pathMappingPage()
{
    auto* page = new QWidget(this);
    auto* form = new QFormLayout(page);
    auto* file = lineEdit("pathMappingFile", page);
    form->addRow(tr("Link checker and &path-mapping file:"), file);
    form->addRow(note(tr("Each line of the file maps a local folder to the address it is served from, "
                         "for the browser preview and the link checker."),
                      page));
    bindings_.text(file, 7073);
    return page;
}

QWidget* OptionsDialog::flagsPage()
{
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    struct Check {
        QString text;
        const char* name;
        int32_t id;
        uint32_t mask;
    };
    // Each row gives the caption, the object name, and the flag's ID and mask. A new row is enough
    // for a new check box, since the loop both creates and binds it. The masks are not uniform:
    // most rows use 0x1, but accessibility and JavaScript test higher bits.
    const Check checks[] = {
        {tr("&Accessibility checking"), "accessibility", 1021, 0x100000},
        {tr("&CSS syntax checking"), "cssChecking", 1022, 0x1},
        {tr("HTML &Tidy messages"), "tidyMessages", 1029, 0x1},
        {tr("&SGML parser messages"), "sgmlMessages", 1030, 0x1},
        {tr("&PHP syntax messages"), "phpMessages", 1031, 0x1},
        {tr("&JavaScript messages"), "scriptMessages", 1032, 0x10000},
        {tr("JS&Lint messages"), "jslintMessages", 1037, 0x1},
    };
    for (const Check& check : checks) {
        auto* box = checkBox(check.text, check.name, page);
        layout->addWidget(box);
        bindings_.flag(box, check.id, check.mask);
    }
    // Takes up the spare height, so the boxes stay together at the top.
    layout->addStretch();
    return page;
}

QWidget* OptionsDialog::spellingPage()
{
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    auto* repeated = checkBox(tr("Report &repeated words"), "repeatedWords", page);
    layout->addWidget(repeated);
    bindings_.flag(repeated, 1035, 0x20);
    // The list talks to the spell services directly and has no binding; the pointer is kept so
    // that accept() can apply it.
    dictionaries_ = new DictionaryList(values_.engine(), page);
    layout->addWidget(dictionaries_);
    return page;
}
