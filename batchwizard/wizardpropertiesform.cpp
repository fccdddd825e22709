/*
 * Edits one batch target in place through a tabbed dialog. The constructor builds the pages once;
 * prepare() must then run before each showing, because it picks the visible pages from the
 * target's kind bits and loads the widgets from the target. OK passes through OKBtnClick, which
 * may ask about the limit text, to saveTarget, which checks the numbers, then compares widget by
 * widget with the stored value and raises wasSaved on a difference. A refused number or a declined
 * question leaves the dialog open at the page concerned.
 */
#include "batchwizard/wizardpropertiesform.h"

#include "app/enginebinding.h"
#include "app/interfaceclass.h"
#include "app/prgclass.h"
#include "app/jktdinfo.h"
#include "app/taskmessagebox.h"
#include "batchwizard/batchwiztargetclass.h"
#include "batchwizard/batchwizclass.h"
#include "batchwizard/followlinkpools.h"
#include "foundation/numberformat.h"
#include "foundation_qt/formplacement.h"
#include "foundation_qt/qtext.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <charconv>
#include <cmath>
#include <optional>
#include <string>

namespace {

// Stands in the list edits for a null list pointer on the target. prepare() shows it and
// saveTarget turns it back into null, so both must use this same text.
constexpr char16_t Default[] = u"(default)";

// Reads one text of the target, chosen by a BatchWizTargetClass selector, and converts it to a
// QString while the local store is still alive. Loading and the later comparison both use this
// path, so an untouched edit compares equal to what was loaded.
QString textOf(BatchWizTargetClass& target, unsigned which)
{
    StrStoreW out;
    return toQString(target.getStringAux(out, which));
}

// Returns an owned, null-terminated UTF-16 string. The callers pass its c_str() straight into a
// call, which is good until the end of that full expression; the pointer must not be kept longer.
std::u16string text16(const QLineEdit* edit)
{
    return std::u16string(viewOf(edit->text()));
}

// Accepts the text only if the whole of it, apart from outer blanks, is one number. For int, "12"
// gives 12, while "12x" and "2.5" stop short of the end and give nothing, as do an empty text, a
// leading plus sign and an overflow. std::from_chars ignores the locale, so the decimal sign is a
// point everywhere.
template <typename Number>
std::optional<Number> parseNumber(const QString& text)
{
    const std::string bytes = text.trimmed().toStdString();
    Number value{};
    const auto [end, error] = std::from_chars(bytes.data(), bytes.data() + bytes.size(), value);
    if (bytes.empty() || error != std::errc() || end != bytes.data() + bytes.size()) return std::nullopt;
    return value;
}

// The agent's and accept-language's rule: a change of letter case alone is no change.
bool differsIgnoringCase(const QString& a, const QString& b)
{
    return a.size() != b.size() || a.compare(b, Qt::CaseInsensitive) != 0;
}

// The row's label is made by QFormLayout with the edit as its buddy, so the ampersand in the label
// text becomes a shortcut to the edit. The edit is created without a parent and gets one through
// the layout.
QLineEdit* addEdit(QFormLayout* form, const char* name, const QString& label)
{
    auto* edit = new QLineEdit;
    edit->setObjectName(QString::fromLatin1(name));
    form->addRow(label, edit);
    return edit;
}

QCheckBox* addCheck(QVBoxLayout* layout, const char* name, const QString& caption)
{
    auto* box = new QCheckBox(caption);
    box->setObjectName(QString::fromLatin1(name));
    layout->addWidget(box);
    return box;
}

} // namespace

// Creates the widgets and connections but loads no target data. Building all six pages whatever
// the target is keeps the page pointers valid, so prepare() merely shows or hides tabs.
TWizardPropertiesForm::TWizardPropertiesForm(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("WizardPropertiesForm"));
    pages = new QTabWidget(this);
    // addTab makes the tab widget the owner of the new page. The returned pointer is what later
    // code uses to name a page, so the tab order can change without touching prepare() or the help
    // lookup.
    auto page = [this](const QString& caption) {
        auto* widget = new QWidget;
        pages->addTab(widget, caption);
        return widget;
    };
    generalPage = page(QStringLiteral("General"));
    filePage = page(QStringLiteral("File Specific"));
    folderPage = page(QStringLiteral("Folder Specific"));
    urlPage = page(QStringLiteral("URL Specific"));
    followPage = page(QStringLiteral("Follow Links"));
    agePage = page(QStringLiteral("Limit to Age"));

    auto* general = new QVBoxLayout(generalPage);
    auto* targetForm = new QFormLayout;
    general->addLayout(targetForm);
    TargetEdit = addEdit(targetForm, "TargetEdit", QStringLiteral("&Target:"));
    ProcessTargetCheckBox = addCheck(general, "ProcessTargetCheckBox",
                                     QStringLiteral("&Process this target when the target list is processed, otherwise the target is ignored."));
    NeverValidateCheckBox = addCheck(general, "NeverValidateCheckBox",
                                     QStringLiteral("&Never validate this target (N flag). Only tools other than the validation tool will be used on this target."));
    general->addStretch(1);
    auto* file = new QVBoxLayout(filePage);
    file->addWidget(new QCheckBox(QStringLiteral("Blank")));
    auto* folder = new QVBoxLayout(folderPage);
    IncludeSubdirectoriesCheckBox = addCheck(folder, "IncludeSubdirectoriesCheckBox",
                                             QStringLiteral("&Include subfolders (also includes all folders within the subfolders) (I flag)"));
    ExcludeUnderscoreDirsCheckBox = addCheck(folder, "ExcludeUnderscoreDirsCheckBox",
                                             QStringLiteral("&When including subfolders, exclude folders that begin with an underscore (_) or are named \"CVS\""));
    folder->addStretch(1);
    auto* url = new QVBoxLayout(urlPage);
    auto* urlForm = new QFormLayout;
    url->addLayout(urlForm);
    AgentEdit = addEdit(urlForm, "AgentEdit", QStringLiteral("&Agent:"));
    LangEdit = addEdit(urlForm, "LangEdit", QStringLiteral("&Lang:"));
    UsernameEdit = addEdit(urlForm, "UsernameEdit", QStringLiteral("&Username:"));
    PasswordEdit = addEdit(urlForm, "PasswordEdit", QStringLiteral("&Password:"));
    // The form layout made these labels itself, so they are fetched back here to be greyed
    // together with their edits. A failed cast gives null, which updateCredentialsControls
    // tolerates.
    usernameLabel = qobject_cast<QLabel*>(urlForm->labelForField(UsernameEdit));
    passwordLabel = qobject_cast<QLabel*>(urlForm->labelForField(PasswordEdit));
    UseUPCheckBox = addCheck(url, "UseUPCheckBox",
                             QStringLiteral("U&se username and password (required for some requests) (P flag)"));
    url->addStretch(1);
    auto* follow = new QVBoxLayout(followPage);
    FollowLinksCheckBox = addCheck(follow, "FollowLinksCheckBox",
                                   QStringLiteral("&Follow links - follow and validate links contained in this target when validating (L flag)"));
    auto* followForm = new QFormLayout;
    follow->addLayout(followForm);
    LimitToEdit = addEdit(followForm, "LimitToEdit", QStringLiteral("&Limit to:"));
    ExtensionsEdit = addEdit(followForm, "ExtensionsEdit", QStringLiteral("Follow &ext:"));
    Extensions_NoFollowEdit = addEdit(followForm, "Extensions_NoFollowEdit", QStringLiteral("&No follow:"));
    MIMETypesEdit = addEdit(followForm, "MIMETypesEdit", QStringLiteral("&MIME:"));
    DepthEdit = addEdit(followForm, "DepthEdit", QStringLiteral("&Depth limit:"));
    auto* depthNote = new QLabel(QStringLiteral("Use -1 for no limit; 0 is the same as not following any links"));
    follow->addWidget(depthNote);
    follow->addWidget(new QLabel(QStringLiteral(
        "NOTE: When validating, some links may not be followed in documents with too many errors or warnings.")));
    follow->addStretch(1);
    // Gathers the edits and their row labels so that one loop can enable or disable the whole
    // group. A further follow-link setting has to be added to this list to be greyed with the
    // others.
    for (QLineEdit* edit : {LimitToEdit, ExtensionsEdit, Extensions_NoFollowEdit, MIMETypesEdit, DepthEdit}) {
        followControls << edit;
        if (QWidget* label = followForm->labelForField(edit)) followControls << label;
    }
    followControls << depthNote;
    auto* age = new QVBoxLayout(agePage);
    age->addWidget(new QLabel(QStringLiteral("Limit to documents modified within this number of days (0 for no limit)")));
    DaysLimitEdit = new QLineEdit;
    DaysLimitEdit->setObjectName(QStringLiteral("DaysLimitEdit"));
    age->addWidget(DaysLimitEdit);
    age->addWidget(new QLabel(QStringLiteral("NOTE: Use .01 for 15 mins, .021 for 30m, .042 for 1h, .083 for 2h, "
                                             ".167 for 4h, .333 for 8h, .5 for 12h, etc.")));
    age->addStretch(1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help);
    // OK is connected by its click and not by the box's accepted signal, so the dialog closes with
    // success only when OKBtnClick itself calls accept().
    connect(buttons->button(QDialogButtonBox::Ok), &QPushButton::clicked, this, &TWizardPropertiesForm::OKBtnClick);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(buttons->button(QDialogButtonBox::Help), &QPushButton::clicked, this, &TWizardPropertiesForm::HelpBtnClick);
    // The clicked signal comes from the user and not from setChecked(). Loading a target therefore
    // doesn't run these two slots, and prepare() calls them itself once the edits are filled.
    connect(FollowLinksCheckBox, &QCheckBox::clicked, this, &TWizardPropertiesForm::updateFollowLinksControls);
    connect(UseUPCheckBox, &QCheckBox::clicked, this, &TWizardPropertiesForm::updateCredentialsControls);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages);
    layout->addWidget(buttons);
    if (prg && prg->interfaceSettings)
        setFormPlacementFromString(prg->interfaceSettings->batchWizardPropertiesFormPosition.getText(), this);
}

// Keeps a plain pointer to the target, which must outlive the dialog's use of it. wasSaved is
// cleared first so that saved() speaks for this showing alone. With a null target the widgets keep
// their former contents and OK does nothing.
void TWizardPropertiesForm::prepare(BatchWizTargetClass* edited, unsigned flags)
{
    target = edited;
    options = flags;
    wasSaved = false;
    pages->setCurrentWidget(generalPage);
    if (!target) return;
    const uint32_t bits = target->flags;
    const bool folder = bits & BatchWizTargetClass::KindFolder;
    const bool url = bits & BatchWizTargetClass::KindUrl;
    // One dialog serves different kinds of target, so visibility is set for each tab on every
    // call; otherwise the tabs chosen for the previous target would stay.
    pages->setTabVisible(pages->indexOf(filePage), false);
    pages->setTabVisible(pages->indexOf(folderPage), folder);
    pages->setTabVisible(pages->indexOf(urlPage), url);
    pages->setTabVisible(pages->indexOf(followPage), true);
    pages->setTabVisible(pages->indexOf(agePage), folder);

    const QString name = textOf(*target, BatchWizTargetClass::DisplayName2);
    setWindowTitle(QStringLiteral("Target Properties for ") + name);
    TargetEdit->setText(name);
    ProcessTargetCheckBox->setChecked(bits & BatchWizTargetClass::Process);
    NeverValidateCheckBox->setChecked(bits & BatchWizTargetClass::NeverValidate);
    // The folder and address widgets are loaded only for their own kind and may otherwise still
    // hold an earlier target's values. saveTarget tests the same kind bits, so such leftovers are
    // not written.
    if (folder) {
        IncludeSubdirectoriesCheckBox->setChecked(bits & BatchWizTargetClass::IncludeSubfolders);
        ExcludeUnderscoreDirsCheckBox->setChecked(bits & BatchWizTargetClass::SkipSpecialSubfolders);
        DaysLimitEdit->setText(toQString(formatGeneral(target->daysLimit, 15)));
    }
    if (url) {
        AgentEdit->setText(textOf(*target, BatchWizTargetClass::Agent));
        LangEdit->setText(textOf(*target, BatchWizTargetClass::AcceptLanguage));
        UsernameEdit->setText(textOf(*target, BatchWizTargetClass::UserName));
        PasswordEdit->setText(textOf(*target, BatchWizTargetClass::Password));
        UseUPCheckBox->setChecked(target->getIntAux(BatchWizTargetClass::IntSendsCredentials) > 0);
        // Bit 0x40 of flags3 decides whether the password is masked. Without interface settings
        // the echo mode is Normal. It is set on every load because the setting may have changed
        // between showings.
        const bool masked = prg && prg->interfaceSettings && (prg->interfaceSettings->flags3 & 0x40);
        PasswordEdit->setEchoMode(masked ? QLineEdit::Password : QLineEdit::Normal);
        updateCredentialsControls();
    }
    FollowLinksCheckBox->setChecked(bits & BatchWizTargetClass::FollowLinks);
    LimitToEdit->setText(textOf(*target, BatchWizTargetClass::LimitTo));
    // A target either points at a list of its own or has null, meaning that the wizard's default
    // list applies. Null has to be shown as text, since an empty edit would mean an empty list.
    auto pooled = [](const StrStoreW* text) { return text ? toQString(*text) : toQString(std::u16string_view(Default)); };
    ExtensionsEdit->setText(pooled(target->extensions));
    Extensions_NoFollowEdit->setText(pooled(target->noFollowExtensions));
    MIMETypesEdit->setText(pooled(target->mimeTypes));
    DepthEdit->setText(QString::number(target->getIntAux(BatchWizTargetClass::IntDepthLimit)));
    if (const batchwizclass* wizard = prg ? prg->batchWizardOptions.get() : nullptr) {
        // Splits one string at the first bar: the part before it becomes the tool tip, the rest
        // the status tip. For a default list of "htm,html" the status tip reads: Use "(default)"
        // for "htm,html". A bar inside the list stays in the status tip, as the second section
        // runs to the end.
        auto hint = [](QLineEdit* edit, const char* first, const StrStoreW& list) {
            const QString text = QString::fromLatin1(first) + QStringLiteral("|Use \"(default)\" for \"") + toQString(list) + QLatin1Char('"');
            edit->setToolTip(text.section(QLatin1Char('|'), 0, 0));
            edit->setStatusTip(text.section(QLatin1Char('|'), 1));
        };
        hint(ExtensionsEdit, "Extensions to follow (comma separated list)", wizard->defaultFollowExtensions);
        hint(Extensions_NoFollowEdit, "Extensions NOT to follow (comma separated list)", wizard->defaultNoFollowExtensions);
        hint(MIMETypesEdit, "MIME types to follow (comma separated list)", wizard->defaultMimeTypes);
    }
    // Has to follow the loading of both the target text and the limit text: it reads the first to
    // work out a default and fills the second only when that is empty.
    updateFollowLinksControls();
    if (options & NewTarget) {
        pages->setCurrentWidget(followPage);
        options &= ~NewTarget;
    }
}

// Greys the follow-link group to match its check box, and supplies a limit text when links are to
// be followed and none is given. This also happens while loading, so a target that follows links
// but has no limit shows the default, which OK then stores as a change.
void TWizardPropertiesForm::updateFollowLinksControls()
{
    const bool on = FollowLinksCheckBox->isChecked();
    for (QWidget* control : followControls) control->setEnabled(on);
    if (!on || !LimitToEdit->text().isEmpty() || !target) return;
    StrStoreW limit;
    // The default is derived from the text now in the edit, not from the stored one, so a target
    // retyped before the box is ticked gets a limit that fits its new text.
    target->getDefaultLimitTo(limit, text16(TargetEdit).c_str());
    LimitToEdit->setText(toQString(limit));
}

void TWizardPropertiesForm::updateCredentialsControls()
{
    const bool on = UseUPCheckBox->isChecked();
    for (QWidget* control : {static_cast<QWidget*>(UsernameEdit), static_cast<QWidget*>(PasswordEdit),
                             static_cast<QWidget*>(usernameLabel), static_cast<QWidget*>(passwordLabel)})
        if (control) control->setEnabled(on);
}

void TWizardPropertiesForm::OKBtnClick()
{
    if (!target) return;
    QString limit = LimitToEdit->text();
    const QString text = TargetEdit->text();
    if ((target->flags & BatchWizTargetClass::KindUrl) && !limit.isEmpty() && !text.isEmpty()) {
        bool begins = text.startsWith(limit, Qt::CaseInsensitive);
        // The target may be the limit itself without its closing slash. With the limit
        // "site/docs/" and the target "site/docs" the first test fails, but the limit shortened to
        // "site/docs" matches.
        if (!begins && limit.endsWith(QLatin1Char('/'))) begins = text.startsWith(limit.chopped(1), Qt::CaseInsensitive);
        if (!begins) {
            JkTDInfo info;
            info.setFooterInfo(u"Any followed links from this target must begin with the 'limit to' text. If the "
                               u"'limit to' text is not set correctly, then links may not be followed. See the "
                               u"documentation for more information.");
            if (TaskMessageBox(this,
                               u"The target does not begin with the 'limit to' text. This may cause links not to be "
                               u"followed.\n\nDo you want to continue anyway? Select 'Yes' to ignore this issue. "
                               u"Select 'No' to go back and fix this.",
                               u"Zorp: Continue?", 0x24, u"The 'limit to' text may be wrong. Continue anyway?", &info)
                != 6) {
                // Only the result 6 goes on to saving. Any other answer, including one given by
                // closing the box, comes here with nothing stored yet and puts the focus on the
                // text in question.
                pages->setCurrentWidget(followPage);
                LimitToEdit->setFocus();
                return;
            }
        }
    }
    if (saveTarget()) accept();
}

// Relies on OKBtnClick having checked that target isn't null. The kind and the follow switch are
// read once at the start, so the checks on the numbers and the later writes take the same
// branches.
bool TWizardPropertiesForm::saveTarget()
{
    BatchWizTargetClass& t = *target;
    const bool folder = t.flags & BatchWizTargetClass::KindFolder;
    const bool url = t.flags & BatchWizTargetClass::KindUrl;
    const bool follow = FollowLinksCheckBox->isChecked();
    // The numbers first: a bad one stores nothing.
    std::optional<double> days;
    if (folder) {
        days = parseNumber<double>(DaysLimitEdit->text());
        // std::from_chars also accepts "inf" and "nan" for a double, so parsing alone isn't
        // enough. Negative numbers pass this test.
        if (!days || !std::isfinite(*days)) {
            TaskMessageBox(this, u"The days limit must be a number (0 for no limit).", u"Zorp: Not a Number", 0x10,
                           u"Please enter a number.");
            pages->setCurrentWidget(agePage);
            return false;
        }
    }
    std::optional<int> depth;
    // The depth is parsed only when links are followed. Its edit is greyed otherwise, and a bad
    // text that the user can't reach must not block OK.
    if (follow) {
        depth = parseNumber<int>(DepthEdit->text());
        if (!depth) {
            TaskMessageBox(this, u"The depth limit must be a whole number (-1 for no limit).", u"Zorp: Not a Number",
                           0x10, u"Please enter a number.");
            pages->setCurrentWidget(followPage);
            return false;
        }
    }
    // Reads through one selector and writes through another, since the target has separate codes
    // for getting and setting. With ignoringCase, changing "Robot" to "robot" writes nothing and
    // leaves wasSaved alone; changing it to "Robot2" stores the text.
    auto setText = [&](QLineEdit* edit, unsigned read, unsigned write, bool ignoringCase) {
        const QString now = textOf(t, read);
        const QString edited = edit->text();
        if (ignoringCase ? !differsIgnoringCase(now, edited) : now == edited) return;
        t.setStringAux(text16(edit).c_str(), write);
        wasSaved = true;
    };
    // Works on the flags as they are at this moment, not on a copy taken earlier, so changes made
    // to other bits by the preceding setter calls survive. wasSaved is only ever raised here,
    // never lowered.
    auto setBit = [&](QCheckBox* box, uint32_t bit) {
        const uint32_t before = t.flags;
        t.flags = box->isChecked() ? before | bit : before & ~bit;
        wasSaved |= t.flags != before;
    };
    setText(TargetEdit, BatchWizTargetClass::DisplayName2, BatchWizTargetClass::SetText, false);
    setBit(ProcessTargetCheckBox, BatchWizTargetClass::Process);
    setBit(NeverValidateCheckBox, BatchWizTargetClass::NeverValidate);
    if (folder) {
        setBit(IncludeSubdirectoriesCheckBox, BatchWizTargetClass::IncludeSubfolders);
        setBit(ExcludeUnderscoreDirsCheckBox, BatchWizTargetClass::SkipSpecialSubfolders);
        if (*days != t.daysLimit) {
            t.daysLimit = *days;
            wasSaved = true;
        }
    }
    if (url) {
        setText(AgentEdit, BatchWizTargetClass::Agent, BatchWizTargetClass::SetAgent, true);
        setText(LangEdit, BatchWizTargetClass::AcceptLanguage, BatchWizTargetClass::SetAcceptLanguage, true);
        // With the box unticked the two texts are left as stored and only the switch below is
        // cleared. The name and password thus come back when the box is ticked again later.
        if (UseUPCheckBox->isChecked()) {
            setText(UsernameEdit, BatchWizTargetClass::UserName, BatchWizTargetClass::SetUserName, false);
            setText(PasswordEdit, BatchWizTargetClass::Password, BatchWizTargetClass::SetPassword, false);
        }
        const bool credentials = t.getIntAux(BatchWizTargetClass::IntSendsCredentials) > 0;
        if (credentials != UseUPCheckBox->isChecked()) {
            t.setIntAux(nullptr, UseUPCheckBox->isChecked() ? 1 : 0, BatchWizTargetClass::SetCredentials);
            wasSaved = true;
        }
    }
    setBit(FollowLinksCheckBox, BatchWizTargetClass::FollowLinks);
    // Turning links off stores just that bit. The limit, lists and depth keep their stored values,
    // and edits made to them before unticking are dropped.
    if (!follow) return true;
    setText(LimitToEdit, BatchWizTargetClass::LimitTo, BatchWizTargetClass::SetLimitTo, false);
    // Compares exactly with the text that was shown, then tells the two kinds of list apart.
    // Typing "(DEFAULT)" over "(default)" differs as text but still means null, so the second test
    // leaves without marking a change.
    auto setList = [&](QLineEdit* edit, const StrStoreW*& field, FollowLinkPool::Kind kind) {
        const QString now = field ? toQString(*field) : toQString(std::u16string_view(Default));
        const QString edited = edit->text();
        if (edited == now) return;
        // "(default)" in any letter case names the wizard's list.
        const bool wizardDefault = edited.compare(toQString(std::u16string_view(Default)), Qt::CaseInsensitive) == 0;
        if (!field && wizardDefault) return;
        // The field takes the pointer that the pool's find returns for this text. The list it
        // pointed at before is not freed here, so the target must not be treated as its owner.
        field = wizardDefault ? nullptr : FollowLinkPool::find(kind, viewOf(edited));
        wasSaved = true;
    };
    setList(ExtensionsEdit, t.extensions, FollowLinkPool::Extensions);
    setList(Extensions_NoFollowEdit, t.noFollowExtensions, FollowLinkPool::NoFollowExtensions);
    setList(MIMETypesEdit, t.mimeTypes, FollowLinkPool::MimeTypes);
    // Every negative depth means no limit and is stored as -1. Typing -5 over a stored -1 is
    // therefore no change, while 0 stays 0.
    const int storedDepth = std::max(*depth, -1);
    if (storedDepth != t.getIntAux(BatchWizTargetClass::IntDepthLimit)) {
        t.setIntAux(nullptr, storedDepth, BatchWizTargetClass::SetDepthLimit);
        wasSaved = true;
    }
    return true;
}

// Picks the help topic from the visible page, with the dialog's general topic as the last resort.
// The engine function is a pointer that can be null, in which case the button does nothing.
void TWizardPropertiesForm::HelpBtnClick()
{
    QWidget* page = pages->currentWidget();
    const char16_t* topic = page == generalPage  ? u"wizard_target_properties_general.htm"
                            : page == filePage   ? u"wizard_target_properties_file_target.htm"
                            : page == folderPage ? u"wizard_target_properties_folder_target.htm"
                            : page == urlPage    ? u"wizard_target_properties_url_target.htm"
                            : page == followPage ? u"wizard_target_properties_follow_links.htm"
                            : page == agePage    ? u"wizard_target_properties_limit_to_age.htm"
                                                 : u"wizard_target_properties_dialog.htm";
    if (zorpDll.ZorpDisplayHelpW) zorpDll.ZorpDisplayHelpW(engineOwner(this), 35002, topic, 0);
}
