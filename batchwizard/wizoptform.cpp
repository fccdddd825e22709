/*
 * Edits the batch wizard's options on a working copy, with a tree at the left choosing the page
 * shown at the right. The constructor builds the pages, the check boxes from one table; FormShow
 * must then load the copy from the program's options and fill the widgets before the dialog is
 * used. A click on a check box changes its bit in the copy at once, whereas edits and combo boxes
 * are read when OK runs saveOptions, which corrects the numbers and assigns the copy back. Page
 * captions tie the tree, the pages, the table and the help topics together, so they must match
 * exactly.
 */
#include "batchwizard/wizoptform.h"

#include "app/enginebinding.h"
#include "app/enginewrappers.h"
#include "app/interfaceclass.h"
#include "app/prgclass.h"
#include "app/taskmessagebox.h"
#include "app/tipform.h"
#include "app/volatileclass.h"
#include "foundation_qt/filedialog.h"
#include "foundation_qt/formplacement.h"
#include "foundation_qt/programfiledialog.h"
#include "foundation_qt/qtext.h"
#include "foundation_qt/treehelpers.h"
#include "foundation_qt/uvistafuncs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QStyle>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

namespace {

// These two name the values of the table's inFlags2 column, so that a row reads as the flag word
// it belongs to instead of as true or false.
constexpr bool Flags40 = false;
constexpr bool Flags2 = true;

// The check boxes in page order; a row without a name is a heading.
struct CheckRow {
    // Has to equal a page caption letter for letter. addChecks selects rows by this text, and a
    // row with an unknown page would simply not appear.
    const char* page;
    // Becomes the box's object name. The constructor looks up two boxes by it, so renaming one of
    // those rows needs the same change there.
    const char* name;
    const char16_t* caption;
    // Chooses between copy.flags2 and copy.flags40. The bit alone doesn't identify an option:
    // 0x400 is the follow links option in flags40 but the Order column in flags2.
    bool inFlags2;
    uint32_t bit;
};
// Rows of one page appear in the order given here. Rows of different pages may be mixed, as
// addChecks filters by page. A new option needs only a row, provided that its bit is unused in its
// word; loading and storing follow from the table.
const CheckRow CheckRows[] = {
    {"Miscellaneous", "AutoSetIFlagCheckBox", u"Automatically set the &I flag to include subfolders when adding a folder target (default: checked)", Flags40, 0x400000},
    {"Miscellaneous", "AutoFollowLinksCheckbox", u"Automatically set the &follow links option when targets are added (default: unchecked)", Flags40, 0x400},
    {"Miscellaneous", "AutoAutoSizeCheckBox", u"Automatically AutoSize &columns when a new target list is loaded (default: checked)", Flags40, 0x40000},
    {"Miscellaneous", "DCOpenInEditorCheckBox", u"&Double-click a target to open it in editor; uncheck to open target properties (default: checked)", Flags40, 0x200000},
    {"Tool to Use", "EnableLinkCheckingCheckBox", u"&Enable link checking (and generate link reports) when validating (default: unchecked)", Flags40, 0x20},
    {"File Options", "AutoDeleteReportFiles", u"&Automatically delete old report files before generating a new report (default: checked)", Flags2, 0x4},
    {"Link Report", "MasterLinkReportCheckBox", u"Generate a &Master Link Report (list of error links and list of warning links) (default: checked)", Flags2, 0x40},
    {"Link Report", "AlwaysGenerateLinkReportCheckBox", u"&Always generate a link report (even for documents with no errors or warnings) (default: unchecked)", Flags40, 0x100},
    {"Link Report", "ActuallyLinkCheckBox", u"&Link each link in the link report to the link it represents (default: checked)", Flags40, 0x100000},
    {"Link Report", nullptr, u"Include in the link report:", Flags40, 0},
    {"Link Report", "IncludeFailedLinksCheckBox", u"Error links (&404 errors and missing files) (default: checked)", Flags40, 0x80000},
    {"Link Report", "IncludeWarningLinksCheckBox", u"&Warning links (default: checked)", Flags40, 0x1000000},
    {"Link Report", "IncludeNotCheckedLinksCheckBox", u"&Not checked links (default: unchecked)", Flags40, 0x40},
    {"Link Report", "IncludePassedLinksCheckBox", u"&OK links (default: unchecked)", Flags40, 0x80},
    {"Link Report", nullptr, u"Include these additional columns in the link report:", Flags40, 0},
    {"Link Report", "IncludeOrderColumnCheckBox", u"Or&der (default: checked)", Flags2, 0x400},
    {"Link Report", "IncludeLineCharColumnCheckBox", u"Line:Cha&r (default: checked)", Flags2, 0x200},
    {"Link Report", "IncludeBytesColumnCheckBox", u"&Bytes (default: checked)", Flags2, 0x2},
    {"Link Report", "IncludeContentTypeColumnCheckBox", u"&Content-Type (default: unchecked)", Flags2, 0x10000},
    {"Link Report", nullptr, u"NOTE: Link checking must be enabled to generate link reports.", Flags40, 0},
    {"Report Format", nullptr, u"Include document source lines for (default: all checked):", Flags40, 0},
    {"Report Format", "IncludeErrorsCheckBox", u"&Errors", Flags40, 0x1},
    {"Report Format", "IncludeWarningsCheckBox", u"&Warnings", Flags40, 0x2},
    {"Report Format", "IncludeMessagesCheckBox", u"&Messages", Flags40, 0x4},
    {"Report Format", "MultipleHTMLPageReport", u"&Generate a multiple page report (recommended) (default: checked)", Flags40, 0x10},
    {"Report Format", "AppendMSGID", u"Append message IDs to the message text (\"[MSGID:xxx]\" or \"[MSGID:NONE]\") (default: unchecked)", Flags2, 0x20000},
    {"Include Reports", nullptr, u"Other reports (under the 'Other Reports' section):", Flags40, 0},
    {"Include Reports", "IncludeGrandTotalReportCheckBox", u"Gran&d Totals Report (total docs processed, total errs, warns, etc.) (default: checked)", Flags40, 0x8000000},
    {"Include Reports", "IncludeSummaryCheckBox", u"&Summary Report (list of docs containing 1) errors, 2) warnings, 3) no errors or warnings) (default: checked)", Flags40, 0x8000},
    {"Include Reports", "IncludeNoErrorsWarningsDocsInSummaryCheckBox", u"In Summary Report, list documents containing &no errors or warnings or no bad links (default: checked)", Flags40, 0x4000000},
    {"Include Reports", "OnlyErrorOrWarningResultsCheckBox", u"Include Message Repor&ts only for documents containing errors or warnings (default: checked)", Flags40, 0x8},
    {"Include Reports", "IncludeDupMetaDescsCheckBox", u"'Duplicate Meta Descriptions' Report ('Validate' tool only) (default: checked)", Flags2, 0x100},
    {"Include Reports", "IncludeDupPageTitlesCheckBox", u"'D&uplicate Page Titles' Report ('Validate' tool only) (default: checked)", Flags2, 0x80},
    {"Include Reports", "IncludeImpMessagesCheckBox", u"'&Important Messages/Errors From Job Run' Report (default: checked)", Flags2, 0x10},
    {"When Done", "AutoDeselectCheckBox", u"After validating, set process to '&No' if target has no errors, warnings, or bad links (default: checked)", Flags40, 0x20000},
    {"When Done", "AutoOpenHTMLReportCheckBox", u"&Automatically open the report when finished (default: checked)", Flags40, 0x10000},
    {"When Running", "VerboseCheckBox", u"Display &verbose messages in the Batch Progress tab (displays more messages) (default: unchecked)", Flags40, 0x200},
    {"When Running", "RedirectedLinkErrorMessageCheckbox", u"Treat re&directed URL messages as errors in the Batch Progress Tab (default: unchecked)", Flags2, 0x1},
    {"When Running", "CheckMemoryCheckBox", u"Check &memory and stop if it's getting too low (otherwise program may crash) (default: checked)", Flags2, 0x8},
    {"When Running", "ShowProgressCheckBox", u"Show &progress bar for Batch Wizard operations", Flags40, 0x2000000},
};

// The tool box's items and the tool number each stands for.
constexpr const char16_t* ToolCaptions[] = {
    u"Validator", u"Link check", u"Spell check", u"Template", u"Convert file format", u"Lowercase",
    u"Uppercase", u"Remove tags", u"Quote attribute values", u"HTML Tidy (with dialog)", u"HTML Tidy (no dialog)"};
// Runs parallel to ToolCaptions, so both must have the same length and order. "Template" is item 3
// and stands for tool 6; a stored tool 6 is found at index 3 again. The item index itself is not
// stored.
constexpr uint32_t ToolOfItem[] = {1, 7, 8, 6, 5, 3, 2, 4, 9, 10, 11};

struct HelpTopic {
    const char* page;
    const char16_t* topic;
};
// Links a page's caption to its help topic. A page without a row here gets the general options
// topic.
constexpr HelpTopic HelpTopics[] = {
    {"Limits", u"wizard_options_limits_node.htm"},
    {"Miscellaneous", u"wizard_options_miscellaneous_node.htm"},
    {"Tool to Use", u"wizard_options_tool_to_use_node.htm"},
    {"File Options", u"wizard_options_file_options_node.htm"},
    {"Link Report", u"wizard_options_link_report_node.htm"},
    {"Report Format", u"wizard_options_report_format_node.htm"},
    {"Include Reports", u"wizard_options_include_reports_node.htm"},
    {"When Done", u"wizard_options_when_done_node.htm"},
    {"When Running", u"wizard_options_when_running_node.htm"},
};

// Bars separate a caption from its patterns and one filter from the next; semicolons separate
// patterns within a filter. The report and footer dialogs share it.
const char16_t* const HtmlFilter = u"HTML Files (*.html,*.htm;*.xhtml)|*.html;*.htm;*.xhtml|All Files (*.*)|*.*";

QString qs(const char16_t* text)
{
    return toQString(std::u16string_view(text));
}

// Gives nothing when the text isn't an int. That covers an empty edit, a lone minus sign and a
// number too large, such as 99999999999, all of which the validator lets the user type. The caller
// then keeps the former value.
std::optional<int32_t> numberOf(const QLineEdit* edit)
{
    bool ok = false;
    const int value = edit->text().trimmed().toInt(&ok);
    return ok ? std::optional<int32_t>(value) : std::nullopt;
}

// The pattern is matched against the whole text, so letters and a decimal point can't be typed.
// Range is not checked here but in saveOptions. The validator has the edit as its parent and is
// deleted with it.
QLineEdit* numberEdit(const char* name)
{
    auto* edit = new QLineEdit;
    edit->setObjectName(QString::fromLatin1(name));
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9]*")), edit));
    return edit;
}

// Puts the label above the edit and makes the edit its buddy, which is what lets the ampersand in
// the caption move the focus there. Returning the edit allows it to be created, placed and kept in
// one statement.
QLineEdit* labelledEdit(QVBoxLayout* layout, QLineEdit* edit, const QString& caption)
{
    auto* label = new QLabel(caption);
    label->setBuddy(edit);
    layout->addWidget(label);
    layout->addWidget(edit);
    return edit;
}

} // namespace

// Builds the dialog without reading the wizard's options; that is left to FormShow. The order of
// the calls matters on each page, because a widget lands below those already added to the layout.
TWizOptForm::TWizOptForm(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("WizOptForm"));
    setWindowTitle(QStringLiteral("Zorp Vantor Batch Wizard Options"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setMinimumSize(750, 442);

    WizardOptionsTreeView = new QTreeWidget;
    WizardOptionsTreeView->setObjectName(QStringLiteral("WizardOptionsTreeView"));
    WizardOptionsTreeView->header()->hide();
    WizardOptionsTreeView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The generic parent lets the same lambda make top-level nodes from the tree and child nodes
    // from another item. In both cases the parent owns the new item.
    auto node = [](auto* parent, const char* caption) {
        return new QTreeWidgetItem(parent, QStringList(QString::fromLatin1(caption)));
    };
    node(WizardOptionsTreeView, "Limits");
    node(WizardOptionsTreeView, "Miscellaneous");
    // Only groups the nodes below it. There is no page with this caption, so selecting it shows
    // the blank page.
    QTreeWidgetItem* reports = node(WizardOptionsTreeView, "Report Options");
    for (const char* child : {"File Options", "Link Report", "Report Format", "Include Reports"}) node(reports, child);
    for (const char* caption : {"Tool to Use", "When Done", "When Running"}) node(WizardOptionsTreeView, caption);
    WizardOptionsTreeView->expandAll();
    // Wide enough for every page's caption, with room for a vertical scroll bar.
    int captionWidth = 0;
    for (QTreeWidgetItemIterator it(WizardOptionsTreeView); *it; ++it) {
        // Counts the levels from the item to the top, beginning at 1, as the indentation also
        // applies to top-level items. With an indentation of 20, a node under "Report Options"
        // needs 40 plus the width of its text.
        int depth = 1;
        for (QTreeWidgetItem* up = (*it)->parent(); up; up = up->parent()) ++depth;
        captionWidth = std::max(captionWidth, depth * WizardOptionsTreeView->indentation()
                                                  + WizardOptionsTreeView->fontMetrics().horizontalAdvance((*it)->text(0)));
    }
    // With the horizontal bar turned off a caption that is too long would be cut, so the fixed
    // width must cover the widest one measured above, plus the frame and a little slack.
    WizardOptionsTreeView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    WizardOptionsTreeView->setFixedWidth(captionWidth + 2 * WizardOptionsTreeView->frameWidth() + 12
                                         + WizardOptionsTreeView->style()->pixelMetric(QStyle::PM_ScrollBarExtent));

    headerLabel = new QLabel(QStringLiteral("Batch Wizard Options"));
    QFont bold = headerLabel->font();
    bold.setBold(true);
    headerLabel->setFont(bold);
    pageControl = new QStackedWidget;
    // Added first, so it is what the stack shows until a node with a page is selected. It is left
    // out of pageByCaption and therefore gets its own stretch here.
    blankPage = new QWidget;
    auto* blank = new QVBoxLayout(blankPage);
    blank->addWidget(new QLabel(QStringLiteral("Please select a page that contains options to configure.")));
    blank->addStretch(1);
    pageControl->addWidget(blankPage);

    // Limits.
    auto* limits = new QVBoxLayout(makePage(QStringLiteral("Limits")));
    DefaultLinkFollowExtensionsEdit = new QLineEdit;
    DefaultLinkFollowExtensionsEdit->setObjectName(QStringLiteral("DefaultLinkFollowExtensionsEdit"));
    labelledEdit(limits, DefaultLinkFollowExtensionsEdit, QStringLiteral("&Default target extensions to follow when following links:"));
    MaximumTargetsEdit = labelledEdit(limits, numberEdit("MaximumTargetsEdit"),
                                      QStringLiteral("Max &targets (stop adding targets after this number is reached) (default: 1000)"));
    MaximumHTTPRequests = labelledEdit(limits, numberEdit("MaximumHTTPRequests"), QStringLiteral("Max concurrent &HTTP requests (default: 10)"));
    URLTimeout = labelledEdit(limits, numberEdit("URLTimeout"), QStringLiteral("&URL timeout (seconds) (default: 60)"));
    PreRequestWait = labelledEdit(limits, numberEdit("PreRequestWait"),
                                  QStringLiteral("&Wait time before each URL request (milliseconds) (default: 0)"));

    // No page with this caption exists yet, so addChecks makes it. The pages for tools and files
    // are made by hand below because other widgets must stand above their check boxes.
    addChecks(QStringLiteral("Miscellaneous"));

    // Tool to Use.
    auto* tool = new QVBoxLayout(makePage(QStringLiteral("Tool to Use")));
    ToolComboBox = new QComboBox;
    ToolComboBox->setObjectName(QStringLiteral("ToolComboBox"));
    ToolSubtypeComboBox = new QComboBox;
    ToolSubtypeComboBox->setObjectName(QStringLiteral("ToolSubtypeComboBox"));
    auto* boxes = new QHBoxLayout;
    boxes->addWidget(ToolComboBox, 1);
    boxes->addWidget(ToolSubtypeComboBox, 1);
    tool->addLayout(boxes);
    toolExplanationLabel = new QLabel;
    toolExplanationLabel->setWordWrap(true);
    tool->addWidget(toolExplanationLabel);
    // Unlike a click signal, currentIndexChanged also fires when code changes the list or the
    // selection. FormShow has to block it while it refills the box.
    connect(ToolComboBox, &QComboBox::currentIndexChanged, this, &TWizOptForm::ToolComboBoxChange);
    addChecks(QStringLiteral("Tool to Use"));

    // File Options.
    auto* files = new QVBoxLayout(makePage(QStringLiteral("File Options")));
    // Makes a label, edit and browse button as one row. The slot is passed as a member function
    // pointer, so each row brings its own file dialog. The button is named after its edit, for
    // example "HTMLReportFilenameEditBrowse".
    auto fileRow = [files, this](const char* name, const QString& caption, void (TWizOptForm::*browse)()) {
        auto* edit = new QLineEdit;
        edit->setObjectName(QString::fromLatin1(name));
        auto* label = new QLabel(caption);
        label->setBuddy(edit);
        auto* button = new QPushButton(QStringLiteral("..."));
        button->setObjectName(QString::fromLatin1(name) + QStringLiteral("Browse"));
        connect(button, &QPushButton::clicked, this, browse);
        auto* row = new QHBoxLayout;
        row->addWidget(edit, 1);
        row->addWidget(button);
        files->addWidget(label);
        files->addLayout(row);
        return edit;
    };
    HTMLReportFilenameEdit = fileRow("HTMLReportFilenameEdit", QStringLiteral("&HTML report filename (root page):"),
                                     &TWizOptForm::ReportFileBrowseClick);
    HTMLReportCSSFilenameEdit = fileRow("HTMLReportCSSFilenameEdit", QStringLiteral("Use external &CSS file to change look:"),
                                        &TWizOptForm::CssFileBrowseClick);
    HTMLReportFooterFilenameEdit =
        fileRow("HTMLReportFooterFilenameEdit",
                QStringLiteral("Use external HTML file for &report footers (default footer used if blank):"),
                &TWizOptForm::FooterFileBrowseClick);

    // The boxes of "File Options" go below the three file rows, as that page exists already. The
    // other two pages are made by these calls.
    for (const char* page : {"File Options", "Link Report", "Report Format"}) addChecks(QString::fromLatin1(page));
    // Valid only after the loop above has made this page; before that the map lookup would give a
    // null page. The cast holds because pages reached through pageByCaption get a QVBoxLayout as
    // their layout.
    auto* format = static_cast<QVBoxLayout*>(pageByCaption[QStringLiteral("Report Format")]->layout());
    SourceSpreadEdit = labelledEdit(format, numberEdit("SourceSpreadEdit"),
                                    QStringLiteral("\"Spread\" for s&ource document lines (number of characters before and after) (default: 150)"));
    auto* navLabel = new QLabel(QStringLiteral("\"Spre&ad\" for report navigation links for multiple page reports (default: 3)"));
    NavSpreadEdit = numberEdit("NavSpreadEdit");
    navLabel->setBuddy(NavSpreadEdit);
    auto* perPageLabel = new QLabel(QStringLiteral("&Reports per page for multiple page reports (default: 10)"));
    ReportsPerPageEdit = numberEdit("ReportsPerPageEdit");
    perPageLabel->setBuddy(ReportsPerPageEdit);
    // These four make sense only for a report of several pages and are greyed together. The source
    // line spread above is not among them, since it applies to single page reports too.
    for (QWidget* control : {static_cast<QWidget*>(navLabel), static_cast<QWidget*>(NavSpreadEdit),
                             static_cast<QWidget*>(perPageLabel), static_cast<QWidget*>(ReportsPerPageEdit)}) {
        format->addWidget(control);
        multiplePageControls.push_back(control);
    }
    for (const char* page : {"Include Reports", "When Done", "When Running"}) addChecks(QString::fromLatin1(page));
    // Treats two table boxes specially, after all of them have been made. A box is found by its
    // object name, as the table rows carry no pointer to it.
    for (const BoundCheck& check : checks) {
        if (check.box->objectName() == QLatin1String("ShowProgressCheckBox")) {
            // The box can't be clicked while hidden and disabled, so its bit passes through the
            // copy just as it was loaded and OK keeps the stored value.
            check.box->hide();
            check.box->setEnabled(false);
        }
        // This is a second slot on the same signal. Qt runs slots in the order of connection, so
        // the one from addChecks has already changed the bit in the copy when
        // MultipleHTMLPageReportClick tests it.
        if (check.box->objectName() == QLatin1String("MultipleHTMLPageReport"))
            connect(check.box, &QCheckBox::clicked, this, &TWizOptForm::MultipleHTMLPageReportClick);
    }
    // Done once every page has its last widget. A stretch added earlier would sit between the
    // widgets and push the later ones to the bottom.
    for (auto& [caption, page] : pageByCaption) static_cast<QVBoxLayout*>(page->layout())->addStretch(1);

    auto* engineOptions = new QPushButton(QStringLiteral("Validator Engine Options"));
    // Opens a separate options window. It doesn't go through the working copy, so OK and Cancel of
    // this dialog don't decide what happens there.
    connect(engineOptions, &QPushButton::clicked, this, [this] { ShowValidatorEngineOptions(this, 0); });
    auto* ok = new QPushButton(QStringLiteral("OK"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &TWizOptForm::OKBtnClick);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* help = new QPushButton(QStringLiteral("Help"));
    connect(help, &QPushButton::clicked, this, &TWizOptForm::HelpBtnClick);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(engineOptions);
    buttons->addStretch(1);
    for (QPushButton* button : {ok, cancel, help}) buttons->addWidget(button);

    auto* right = new QVBoxLayout;
    right->addWidget(headerLabel);
    right->addWidget(pageControl, 1);
    auto* body = new QHBoxLayout;
    body->addWidget(WizardOptionsTreeView);
    body->addLayout(right, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addLayout(buttons);
    // Connected after the tree and the pages are complete, so the slot doesn't run while they are
    // being built. It ignores the signal's two items and asks the tree for the current one.
    connect(WizardOptionsTreeView, &QTreeWidget::currentItemChanged, this, &TWizOptForm::WizardOptionsTreeViewChange);

    // The font has to be set before the size below is measured, because the size hints depend on
    // it.
    SetVistaFonts(this);
    // Never smaller than its longest check box and its fullest page.
    setMinimumSize(minimumSize().expandedTo(minimumSizeHint()));
    placeFirstTime();
}

// Registers the page under its caption for the tree and addChecks, and sets the caption as object
// name for the help button. The stack becomes the owner. Call it once for a caption: a second call
// would replace the map entry and leave the first page unreachable.
QWidget* TWizOptForm::makePage(const QString& caption)
{
    auto* page = new QWidget;
    page->setObjectName(caption);
    pageControl->addWidget(page);
    pageByCaption[caption] = page;
    return page;
}

// Can be called for a page that already holds other widgets or for one that doesn't exist yet.
// Call it once for each page, since a second call would add the same rows again.
void TWizOptForm::addChecks(const QString& caption)
{
    QWidget* page = pageByCaption.count(caption) ? pageByCaption[caption] : makePage(caption);
    // The cast isn't checked at run time, so a page must not be given a layout of another type.
    auto* layout = page->layout() ? static_cast<QVBoxLayout*>(page->layout()) : new QVBoxLayout(page);
    for (const CheckRow& row : CheckRows) {
        if (caption != QLatin1String(row.page)) continue;
        // A heading takes its place in the page's order but gets no entry in checks, so its bit of
        // 0 is not used.
        if (!row.name) {
            auto* heading = new QLabel(qs(row.caption));
            heading->setWordWrap(true);
            layout->addWidget(heading);
            continue;
        }
        auto* box = new QCheckBox(qs(row.caption));
        box->setObjectName(QString::fromLatin1(row.name));
        layout->addWidget(box);
        // FormShow walks this list to set the boxes, which is why the word and the bit are kept
        // beside the pointer.
        checks.push_back({box, row.inFlags2, row.bit});
        // Reacts to the user's click and not to setChecked(), so filling the boxes doesn't write
        // to the copy. The word and bit are captured by value, while the copy is reached through
        // this. With the word at 0x401, unticking bit 0x400 leaves 0x1.
        connect(box, &QCheckBox::clicked, this, [this, inFlags2 = row.inFlags2, bit = row.bit](bool on) {
            uint32_t& word = inFlags2 ? copy.flags2 : copy.flags40;
            word = on ? word | bit : word & ~bit;
        });
    }
}

// Restores the stored position, making one up first if there is none. It runs last in the
// constructor because it needs the final minimum size. Without interface settings the dialog keeps
// the placement that Qt gives it.
void TWizOptForm::placeFirstTime()
{
    interfaceclass* settings = prg ? prg->interfaceSettings.get() : nullptr;
    if (!settings) return;
    if (settings->batchWizardOptionsFormPosition.length == 0) {
        // Made once: the default dialog size, at most 750 x 500, centred on the owner.
        int width = 0;
        int height = 0;
        getDefaultDialogSize(width, height);
        width = std::min(width, 750);
        height = std::min(height, 500);
        // The new placement is written to the settings, not just applied, so the next dialog finds
        // a text of non-zero length and skips this step.
        settings->batchWizardOptionsFormPosition.setString(centredPlacementText(this, width, height).getText());
    }
    setFormPlacementFromString(settings->batchWizardOptionsFormPosition.getText(), this);
}

// Loads the options into the copy and then the copy into the widgets, which also drops what an
// earlier showing left behind. Without program options the copy stays as it is, and the widgets
// show that.
void TWizOptForm::FormShow()
{
    if (prg && prg->batchWizardOptions) copy.assign(*prg->batchWizardOptions);

    {
        // Clearing and refilling would run ToolComboBoxChange for a half-built list. The blocker
        // ends with this scope, and the slot is then called once with the final selection.
        const QSignalBlocker quiet(ToolComboBox);
        ToolComboBox->clear();
        for (const char16_t* caption : ToolCaptions) ToolComboBox->addItem(qs(caption));
        const auto* found = std::find(std::begin(ToolOfItem), std::end(ToolOfItem), copy.tool);
        // A tool number missing from the table selects item 0, "Validator". saveOptions works from
        // the selected text, so pressing OK then stores the validator's number.
        ToolComboBox->setCurrentIndex(found == std::end(ToolOfItem) ? 0 : static_cast<int>(found - std::begin(ToolOfItem)));
    }
    ToolComboBoxChange();

    ToolSubtypeComboBox->clear();
    // Added before the engine is asked, so the list has at least this entry even when there is no
    // run state or the engine's functions are not loaded.
    ToolSubtypeComboBox->addItem(QStringLiteral("Full"));
    if (prg && prg->runState && zorpDll.ZorpGetIntegerEZ && zorpDll.ZorpGetString2W) {
        const int32_t configuration = prg->runState->getConfigHandle();
        const int32_t count = zorpDll.ZorpGetIntegerEZ(configuration, 4005);
        // Starts at 1, with "Full" already in first place. Null and empty names are passed over,
        // so an item's position need not equal i, and the selection below has to go by text.
        for (int32_t i = 1; i < count; ++i) {
            const char16_t* name = zorpDll.ZorpGetString2W(configuration, 11000, i);
            if (name && *name) ToolSubtypeComboBox->addItem(qs(name));
        }
    }
    // MatchFixedString compares whole texts without regard to letter case. A subtype that isn't in
    // the list gives -1, which the next line raises to 0, so "Full" is selected.
    const int subtype = ToolSubtypeComboBox->findText(toQString(copy.jobSubtype), Qt::MatchFixedString);
    ToolSubtypeComboBox->setCurrentIndex(std::max(subtype, 0));

    // Each box shows its bit from the word it belongs to. Since setChecked() sends no clicked
    // signal, neither the copy nor the tip about single page reports is triggered.
    for (const BoundCheck& check : checks)
        check.box->setChecked(((check.inFlags2 ? copy.flags2 : copy.flags40) & check.bit) != 0);
    // Shown as unsigned, in line with the comparison against the maximum in saveOptions. A stored
    // -1 would appear as 4294967295 and not as a negative number.
    MaximumTargetsEdit->setText(QString::number(static_cast<uint32_t>(copy.targetLimit)));
    MaximumHTTPRequests->setText(QString::number(copy.maxHttpRequests));
    URLTimeout->setText(QString::number(copy.urlTimeout));
    PreRequestWait->setText(QString::number(copy.preRequestWait));
    SourceSpreadEdit->setText(QString::number(copy.sourceSpread));
    NavSpreadEdit->setText(QString::number(copy.navSpread));
    ReportsPerPageEdit->setText(QString::number(copy.reportsPerPage));
    HTMLReportFilenameEdit->setText(toQString(copy.getString(batchwizclass::ReportFile)));
    HTMLReportCSSFilenameEdit->setText(toQString(copy.getString(batchwizclass::CssFile)));
    HTMLReportFooterFilenameEdit->setText(toQString(copy.getString(batchwizclass::FooterFile)));
    DefaultLinkFollowExtensionsEdit->setText(toQString(copy.defaultFollowExtensions));
    updateMultiplePageControls();

    // A start request works once: its bits are cleared when used, so the next showing keeps the
    // page last selected. If both are set, the tool page wins and the request for the limits page
    // is dropped as well.
    if (startFlags & StartAtTool) {
        selectTreeNodeByText(WizardOptionsTreeView, u"Tool to Use");
        ToolComboBox->setFocus();
        startFlags &= ~(StartAtTool | StartAtLimits);
    } else if (startFlags & StartAtLimits) {
        selectTreeNodeByText(WizardOptionsTreeView, u"Limits");
        startFlags &= ~StartAtLimits;
    }
    // Called directly because the tree sends no signal when the current item stays the same. The
    // page and the header would then not be brought up to date.
    WizardOptionsTreeViewChange();
    raise();
    activateWindow();
}

// Goes by the bit in the copy, not by the check box. It is thus right both after loading and after
// a click, as long as the copy has been changed first.
void TWizOptForm::updateMultiplePageControls()
{
    const bool on = copy.flags40 & WizardFlags40::MultipleHtmlPageReport;
    for (QWidget* control : multiplePageControls) control->setEnabled(on);
}

void TWizOptForm::MultipleHTMLPageReportClick()
{
    // The bit has already been switched when this runs, so a cleared bit means that the user has
    // just unticked the box. Ticking it shows no tip, but the controls are updated in both cases.
    if (!(copy.flags40 & WizardFlags40::MultipleHtmlPageReport) && prg && prg->interfaceSettings)
        ShowTip(this,
                u"You've turned off multiple page reports.\n\nPlease note that single page reports are only "
                u"recommended for small jobs.\n\nSingle page reports can be very large (or too large) for bigger "
                u"jobs.\n\nAdditionally, you may have trouble viewing the report in a web browser if the report "
                u"file is too large.",
                &prg->interfaceSettings->tipFlags, 0, 0x1000000);
    updateMultiplePageControls();
}

// Looks the page up by the node's text. No current item, or a node without a page such as "Report
// Options", leads to the blank page and a request in the header; otherwise the header shows the
// node's path.
void TWizOptForm::WizardOptionsTreeViewChange()
{
    QTreeWidgetItem* item = WizardOptionsTreeView->currentItem();
    const auto found = item ? pageByCaption.find(item->text(0)) : pageByCaption.end();
    if (found == pageByCaption.end()) {
        pageControl->setCurrentWidget(blankPage);
        headerLabel->setText(QStringLiteral("Please select an options page"));
        return;
    }
    pageControl->setCurrentWidget(found->second);
    StrStoreW path;
    getTreeNodePath(path, item);
    headerLabel->setText(toQString(path));
}

// Adapts the subtype box and the explanation to the tool. It compares captions, so the two texts
// used here must stay the same as in ToolCaptions. The subtype is open for the validator alone.
void TWizOptForm::ToolComboBoxChange()
{
    const QString tool = ToolComboBox->currentText();
    const bool validator = tool == QLatin1String("Validator");
    ToolSubtypeComboBox->setEnabled(validator);
    // Begins from the form's own palette on each call. Starting from the label's palette would let
    // the link colour, set for the two special notes, remain for the other tools.
    QPalette palette = this->palette();
    if (validator || tool == QLatin1String("Spell check")) {
        toolExplanationLabel->setText(
            validator
                ? QStringLiteral("When using the \"Validator\" tool, then also select the type of validation, like 'Full', "
                                 "'Errors only', 'Errors and warnings only', etc.\n\nRECOMMENDATION: When validating a lot "
                                 "of documents, start with an 'Errors only' or 'Errors and warnings only' validation to "
                                 "limit the number of messages generated and concentrate on the more serious problems first.")
                : QStringLiteral("NOTE: When using the \"Spell check\" tool, the misspelled words and repeated words "
                                 "messages are automatically upgraded to warnings."));
        palette.setColor(QPalette::WindowText, palette.color(QPalette::Link));
    } else {
        toolExplanationLabel->setText(QStringLiteral("Select a tool to use when processing the target list and whether "
                                                     "to enable link checking (if applicable to the selected tool)."));
    }
    toolExplanationLabel->setPalette(palette);
}

// Gathers what the widgets hold, puts it into range and hands the whole copy over at the end. The
// check boxes are not read here, as their clicks have already changed the copy. Numbers out of
// range are corrected instead of refused, so this step can't fail.
void TWizOptForm::saveOptions()
{
    auto text16 = [](const QLineEdit* edit) { return std::u16string(viewOf(edit->text())); };
    copy.setString(text16(HTMLReportFilenameEdit).c_str(), batchwizclass::SetDefaultReportFile);
    copy.setString(text16(HTMLReportCSSFilenameEdit).c_str(), batchwizclass::SetDefaultCssFile);
    copy.setString(text16(HTMLReportFooterFilenameEdit).c_str(), batchwizclass::SetDefaultFooterFile);
    copy.defaultFollowExtensions.setString(text16(DefaultLinkFollowExtensionsEdit).c_str());

    // An edit that holds no number leaves the field at its former value, but that value is still
    // put into range. lowGives is separate from low because a value below the range need not
    // become its lower end.
    auto clamp = [](QLineEdit* edit, int32_t& field, int32_t low, int32_t lowGives, int32_t high) {
        if (const std::optional<int32_t> value = numberOf(edit)) field = *value;
        if (field < low) field = lowGives;
        if (field > high) field = high;
    };
    constexpr int32_t Unbounded = INT32_MAX;
    clamp(ReportsPerPageEdit, copy.reportsPerPage, 1, 1, Unbounded);
    clamp(NavSpreadEdit, copy.navSpread, 0, 0, Unbounded);
    // Here the two differ: 0 is accepted, but -3 becomes 10 and not 0.
    clamp(SourceSpreadEdit, copy.sourceSpread, 0, 10, Unbounded);
    // At least one request and at most 100: typing 0 gives 1, and typing 250 gives 100.
    clamp(MaximumHTTPRequests, copy.maxHttpRequests, 1, 1, 100);
    clamp(URLTimeout, copy.urlTimeout, 1, 1, 1000);
    clamp(PreRequestWait, copy.preRequestWait, 0, 0, 1000000);

    // Remembered so that the note about large jobs below appears only when the limit has really
    // changed, not at every OK.
    const int32_t before = copy.targetLimit;
    if (const std::optional<int32_t> value = numberOf(MaximumTargetsEdit)) copy.targetLimit = *value;
    // Zero is raised to 1 before the comparison with the maximum, so the limit leaves room for at
    // least one target.
    if (copy.targetLimit == 0) copy.targetLimit = 1;
    // Compared as unsigned, so a negative entry counts as a huge one: -5 is 4294967291 and is cut
    // down to a maximum below that. There is no separate test for negative numbers.
    if (static_cast<uint32_t>(copy.targetLimit) > copy.targetLimitMaximum) {
        copy.targetLimit = static_cast<int32_t>(copy.targetLimitMaximum);
        const std::u16string maximum = std::u16string(viewOf(QString::number(copy.targetLimitMaximum)));
        const std::u16string text = u"The maximum targets was over the limit of " + maximum + u". It has been changed to " +
                                    maximum + u".\n\nSee the documentation for a way to change this limit.";
        TaskMessageBox(this, text.c_str(), u"Zorp: Maximum Targets", 0x10040, u"Maximum targets is over the limit.");
    }
    // Judges the value after the cut. With a former limit of 1000 and a maximum of 5000, typing
    // 9000 brings both messages; if the former limit was already 5000, only the first appears.
    if (copy.targetLimit != before && copy.targetLimit > 1000)
        TaskMessageBox(this,
                       u"Due to resource constraints (and not built-in limitations), you may encounter problems with "
                       u"jobs that have a large number of targets.\n\nThis is especially true if your computer does "
                       u"not have a lot of memory.\n\nIf there are problems with large jobs, then please divide larger "
                       u"jobs into multiple smaller jobs and/or consider reducing the maximum targets value.",
                       u"Zorp: Maximum Targets", 0x10040, u"The maximum number of targets is greater than 1000.");

    // Set before the search so that a text without a match still leaves a valid tool in the copy.
    copy.tool = batchwizclass::ToolValidate;
    const QString tool = ToolComboBox->currentText();
    for (size_t i = 0; i < std::size(ToolCaptions); ++i)
        if (tool.compare(qs(ToolCaptions[i]), Qt::CaseInsensitive) == 0) {
            copy.tool = ToolOfItem[i];
            break;
        }
    // Stored as text because the list comes from the engine's configuration and may be filled
    // differently next time. FormShow finds the item again by this text.
    copy.jobSubtype.setString(std::u16string(viewOf(ToolSubtypeComboBox->currentText())).c_str());
    if (prg && prg->batchWizardOptions) prg->batchWizardOptions->assign(copy);
}

// Closes the dialog without a condition, because saveOptions corrects bad input itself and has
// nothing to report back.
void TWizOptForm::OKBtnClick()
{
    saveOptions();
    accept();
}

// Shows an open dialog set up from the current file and puts the first chosen file in chosen. It
// returns false when the user cancels or no file comes back, and chosen is then left untouched, so
// the callers can simply return.
bool TWizOptForm::browseFile(const char16_t* filter, const QString& title, const QString& extension,
                             const StrStoreW& current, std::u16string& chosen)
{
    ProgramFileDialog dialog(this, ProgramFileDialog::Open);
    dialog.setFilterText(filter);
    dialog.setFilterIndex(1);
    dialog.setWindowTitle(title);
    dialog.setDefaultSuffix(extension);
    setupFileDialog(&dialog, current.getText());
    if (!dialog.execute() || dialog.files().empty()) return false;
    chosen = dialog.files().front();
    return true;
}

void TWizOptForm::ReportFileBrowseClick()
{
    std::u16string chosen;
    if (!browseFile(HtmlFilter, QStringLiteral("Specify HTML Validation Report File"), QStringLiteral("html"),
                    copy.defaultReportFile, chosen))
        return;
    // Goes into the working copy first, and the edit then shows what the copy holds. OK reads the
    // edit again, so text typed after browsing still counts.
    copy.setString(chosen.c_str(), batchwizclass::SetDefaultReportFile);
    HTMLReportFilenameEdit->setText(toQString(copy.defaultReportFile));
}

void TWizOptForm::CssFileBrowseClick()
{
    batchwizclass* options = prg ? prg->batchWizardOptions.get() : nullptr;
    std::u16string chosen;
    // The pointer is tested before browseFile is called, since the current file is read through
    // it. Without options no dialog opens.
    if (!options || !browseFile(u"CSS Files (*.css)|*.css|All Files (*.*)|*.*", QStringLiteral("Specify External CSS File"),
                                QStringLiteral("css"), options->defaultCssFile, chosen))
        return;
    options->setString(chosen.c_str(), batchwizclass::SetDefaultCssFile);
    HTMLReportCSSFilenameEdit->setText(toQString(options->defaultCssFile));
}

void TWizOptForm::FooterFileBrowseClick()
{
    batchwizclass* options = prg ? prg->batchWizardOptions.get() : nullptr;
    std::u16string chosen;
    // Same order as for the CSS file: the null test guards the reading of the current footer file
    // in the same expression.
    if (!options || !browseFile(HtmlFilter, QStringLiteral("Specify External HTML Footer File"), QStringLiteral("html"),
                                options->defaultFooterFile, chosen))
        return;
    options->setString(chosen.c_str(), batchwizclass::SetDefaultFooterFile);
    HTMLReportFooterFilenameEdit->setText(toQString(options->defaultFooterFile));
}

// Starts from the general topic and replaces it if the visible page is in the table. The blank
// page has no topic of its own and keeps the general one. If the engine's help function is not
// loaded, nothing happens.
void TWizOptForm::HelpBtnClick()
{
    const char16_t* topic = u"wizard_options.htm";
    QWidget* page = pageControl->currentWidget();
    // Compares with the object name, which makePage set to the page's caption, so neither the tree
    // nor its selection is needed here.
    for (const HelpTopic& entry : HelpTopics)
        if (page != blankPage && page->objectName() == QLatin1String(entry.page)) topic = entry.topic;
    if (zorpDll.ZorpDisplayHelpW) zorpDll.ZorpDisplayHelpW(engineOwner(this), 35002, topic, 0);
}
