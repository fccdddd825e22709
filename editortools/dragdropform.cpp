/*
 * Takes dropped files through the default tool, the validator or both. A drop becomes a DropRun
 * held in `processing`, and that pointer being set is what refuses further drops.
 * processDroppedFiles() works through the files in a loop, leaves it when a pause is due, and is
 * entered again by filePauseTimer, going on from DropRun::next. The run ends through finishDrop(),
 * or by a plain reset when the program is closing. The popup menu shows the same option flags that
 * WMDropFiles() reads at the start of a drop.
 */
#include "editortools/dragdropform.h"

#include "app/enginewrappers.h"
#include "app/prgclass.h"
#include "app/prgconfigclass.h"
#include "app/taskmessagebox.h"
#include "app/toolsclass.h"
#include "app/volatileclass.h"
#include "documents/enginejobs.h"
#include "editortools/dragdroptoolform.h"
#include "foundation_qt/qtext.h"
#include "foundation_qt/uvistafuncs.h"
#include "foundation_qt/windowcontrol.h"
#include "mainwindow/mainwindowservices.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QTimer>
#include <QUrl>
#include <QWindow>

#include <string>

namespace {

constexpr int FormWidth = 88;
constexpr int FormHeight = 31;
// Engine configuration flag word 1003, bit 0x1: several dropped files are validated without a pause.
constexpr int32_t DropFlagsWord = 1003;
constexpr uint32_t NoPauseBetweenFiles = 0x1;
// Message box types: OK with the information icon, OK with the error icon, Yes/No with the error icon.
constexpr unsigned InformationBox = 0x40;
constexpr unsigned ErrorBox = 0x10;
constexpr unsigned ErrorQuestionBox = 0x14;
constexpr int AnswerYes = 6;

// The local files of a drop, full paths in the order given; other items are not files to work on.
QStringList droppedFiles(const QMimeData* data)
{
    QStringList paths;
    if (!data || !data->hasUrls()) return paths;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile() && !url.toLocalFile().isEmpty()) paths.append(url.toLocalFile());
    return paths;
}

// Paints the whole face of the window as one picture for a single label. At 88 by 31 the icon gets
// a 23 pixel square at (4, 4) and the text the 55 pixels from x = 31.
QPixmap windowImage(const QWidget* form)
{
    QPixmap image(FormWidth, FormHeight);
    image.fill(form->palette().color(QPalette::Highlight));
    QPainter painter(&image);
    const QIcon icon = QIcon::fromTheme(QStringLiteral("document-open"), form->style()->standardIcon(QStyle::SP_FileIcon));
    icon.paint(&painter, QRect(4, 4, FormHeight - 8, FormHeight - 8));
    painter.setPen(form->palette().color(QPalette::HighlightedText));
    QFont font = form->font();
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(QRect(FormHeight, 0, FormWidth - FormHeight - 2, FormHeight), Qt::AlignCenter,
                     QStringLiteral("Zorp"));
    painter.setPen(form->palette().color(QPalette::Dark));
    painter.drawRect(0, 0, FormWidth - 1, FormHeight - 1);
    return image;
}

}  // namespace

// State of one drop that has to survive the return to the event loop between two files. The cursor
// and the status text are given back by its members' destructors, so resetting `processing` is
// enough to undo both.
struct TDragDropForm::DropRun {
    QStringList files;
    int next = 0;
    bool useTool = false;
    bool useValidator = false;
    int32_t tool = 0;
    std::unique_ptr<WindowControl> busy;        // the busy cursor while the drop is worked on
    std::unique_ptr<WindowControl> statusKept;  // the status line's earlier text, back at the end
};

TDragDropForm::TDragDropForm(QLabel* statusField) : QWidget(nullptr), statusText(statusField)
{
    setObjectName(QStringLiteral("DragDropForm"));
    setWindowTitle(QStringLiteral("Zorp Drag and Drop Window"));
    // A tool window without parent and frame stays off the taskbar and above other windows.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAcceptDrops(true);
    setFixedSize(FormWidth, FormHeight);
    SetVistaFonts(this);

    ZorpIconImage = new QLabel(this);
    ZorpIconImage->setObjectName(QStringLiteral("ZorpIconImage"));
    ZorpIconImage->setToolTip(QStringLiteral("Drag and Drop Window"));
    ZorpIconImage->setPixmap(windowImage(this));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(ZorpIconImage);
    buildPopupMenu();

    filePauseTimer = new QTimer(this);
    filePauseTimer->setSingleShot(true);
    filePauseTimer->setInterval(FilePauseMs);
    connect(filePauseTimer, &QTimer::timeout, this, [this] { processDroppedFiles(); });
    dragDropWindow = this;
}

TDragDropForm::~TDragDropForm()
{
    // Another window may have registered itself since, and its entry is left alone. The destructor
    // stands here because the header only declares DropRun, and deleting one needs the full type.
    if (dragDropWindow == this) dragDropWindow = nullptr;
}

// Adds one entry at the end of the popup, so the menu must exist already and the order of the
// calls is the order shown. A null key means no shortcut.
QAction* TDragDropForm::popupItem(const char* name, const char* caption, const char* key)
{
    auto* item = new QAction(QString::fromLatin1(caption), this);
    item->setObjectName(QString::fromLatin1(name));
    if (key) {
        item->setShortcut(QKeySequence::fromString(QString::fromLatin1(key), QKeySequence::PortableText));
        addAction(item);   // the keys work while the window is active
    }
    DragDropPopupMenu->addAction(item);
    return item;
}

void TDragDropForm::buildPopupMenu()
{
    DragDropPopupMenu = new QMenu(this);
    DragDropPopupMenu->setObjectName(QStringLiteral("DragDropPopupMenu"));
    RevalidateLastDocumentPopup = popupItem("RevalidateLastDocumentPopup", "&Revalidate Last Document", "F12");
    DragDropPopupMenu->setDefaultAction(RevalidateLastDocumentPopup);
    HideDragDropWindowPopup = popupItem("HideDragDropWindowPopup", "&Hide Window", nullptr);
    DragDropPopupMenu->addSeparator();
    DragDropUseToolPopup = popupItem("DragDropUseToolPopup", "Use Selected &Tool on Dropped Files", "Ctrl+F1");
    DragDropUseToolPopup->setCheckable(true);
    DragDropUseValidatorPopup = popupItem("DragDropUseValidatorPopup", "Use &Validator on Dropped Files", "Ctrl+F2");
    DragDropUseValidatorPopup->setCheckable(true);
    DragDropPopupMenu->addSeparator();
    DragDropOptionsPopup = popupItem("DragDropOptionsPopup", "&Drag and Drop Options...", "Ctrl+F3");
    DragDropValidatorEngineOptions =
        popupItem("DragDropValidatorEngineOptions", "Validator &Engine Options...", "Ctrl+F4");
    DragDropHTMLConfigurationEditor =
        popupItem("DragDropHTMLConfigurationEditor", "C&onfiguration Editor...", "Ctrl+F5");
    DragDropPopupMenu->addSeparator();
    DragDropBatchWizard = popupItem("DragDropBatchWizard", "&Batch Wizard", "F2");

    // aboutToShow comes before the menu appears, so the check marks and the enabled state are
    // brought up to date at each opening.
    connect(DragDropPopupMenu, &QMenu::aboutToShow, this, [this] { DragPopupMenuPopup(); });
    connect(RevalidateLastDocumentPopup, &QAction::triggered, this, [] { RevalidateLastDocument(); });
    connect(DragDropOptionsPopup, &QAction::triggered, this,
            [this] { ShowDragDropToolDialog(DragDropOptionsPopup, 0, OwnerDragDropWindow); });
    connect(DragDropValidatorEngineOptions, &QAction::triggered, this, [this] { ShowValidatorEngineOptions(this, 4); });
    connect(DragDropHTMLConfigurationEditor, &QAction::triggered, this,
            [] { ShowConfigurationEditor(nullptr, 4, OwnerDragDropWindow); });
}

void TDragDropForm::updateMenuChecks()
{
    const uint32_t options = prg && prg->editorOptions ? prg->editorOptions->optionFlags : 0;
    DragDropUseToolPopup->setChecked(options & DropUsesTool);
    DragDropUseValidatorPopup->setChecked(options & DropUsesValidator);
}

void TDragDropForm::DragPopupMenuPopup()
{
    updateMenuChecks();
    RevalidateLastDocumentPopup->setEnabled(prg && prg->toolSettings && !prg->toolSettings->lastValidateToolFile.isEmpty());
}

void TDragDropForm::dragEnterEvent(QDragEnterEvent* event)
{
    // A drag without local files, or one that arrives during a running drop, is not accepted here,
    // and Qt then delivers no drop event for it.
    if (!processing && !droppedFiles(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void TDragDropForm::dropEvent(QDropEvent* event)
{
    const QStringList paths = droppedFiles(event->mimeData());
    if (processing || paths.isEmpty()) return;
    event->acceptProposedAction();
    WMDropFiles(paths);
}

void TDragDropForm::mousePressEvent(QMouseEvent* event)
{
    // Distance from the window's corner to the pointer: a press at (110, 105) on a window at (100,
    // 100) keeps (10, 5), and moving to (210, 205) puts the corner at (200, 200).
    if (event->button() == Qt::LeftButton) pressOffset = event->globalPosition().toPoint() - pos();
}

void TDragDropForm::mouseMoveEvent(QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton)) return;
    // The window manager moves the window where it can; elsewhere it follows the mouse here.
    if (windowHandle() && windowHandle()->startSystemMove()) return;
    move(event->globalPosition().toPoint() - pressOffset);
}

void TDragDropForm::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) RevalidateLastDocumentPopup->trigger();
}

void TDragDropForm::contextMenuEvent(QContextMenuEvent* event)
{
    DragDropPopupMenu->popup(event->globalPos());
}

// The run is built locally and handed to `processing` only when the questions are answered, so an
// early return leaves no half-started drop behind.
void TDragDropForm::WMDropFiles(const QStringList& paths)
{
    if (processing || paths.isEmpty() || !prg || !prg->editorOptions || !prg->toolSettings || !prg->runState) return;
    auto run = std::make_unique<DropRun>();
    raise();
    activateWindow();
    const uint32_t options = prg->editorOptions->optionFlags;
    run->useTool = (options & DropUsesTool) != 0;
    run->useValidator = (options & DropUsesValidator) != 0;
    if (!run->useTool && !run->useValidator) {
        TaskMessageBox(this,
                       u"You must first choose whether you want to use the dragged and dropped file(s) with the "
                       u"validator, the default tool, or both. You can choose this from the Drag and Drop Menu.",
                       u"Zorp: Drag And Drop Action Not Specified", InformationBox,
                       u"Need to specify drag and drop action.");
        return;
    }
    // Only the result 2, a dialog closed without OK, gives up the drop; 1 and -1 both go on.
    if (run->useTool && (prg->toolSettings->toolFlags & ShowToolDialogOnDrop) &&
        ShowDragDropToolDialog(this, 0, OwnerDragDropWindow) == 2)
        return;
    // Read after the dialog: a tool chosen there works on this drop.
    run->tool = prg->toolSettings->defaultDragAndDropTool;
    run->files = paths;
    // The busy cursor from here to the end of the drop; the questions above keep the normal one.
    run->busy = std::make_unique<WindowControl>(WindowControl::KeepScreenCursor, this);
    run->busy->setBusyCursor();
    if (statusText) run->statusKept = std::make_unique<WindowControl>(WindowControl::KeepControlText, statusText);
    // processDroppedFiles() dereferences `processing`, so it is set first; from here on other
    // drops are refused.
    processing = std::move(run);
    processDroppedFiles();
}

// With three files, the validator on and pauses wanted, the first call handles file 0, starts the
// timer and returns with next = 1; the second handles file 1 and returns with next = 2; the third
// handles file 2 and falls out of the loop to finishDrop(). Without pauses one call handles them
// all.
void TDragDropForm::processDroppedFiles()
{
    // The program began to close during a pause: the rest of the drop is dropped.
    if (!prg || !prg->runState || prg->runState->closing) {
        processing.reset();
        return;
    }
    DropRun& run = *processing;
    const int count = static_cast<int>(run.files.size());
    while (run.next < count) {
        // Counted up before the work, so the call after a pause resumes with the following file.
        // Of three files, index 2 makes next 3, which equals count and marks the last one.
        const int index = run.next++;
        const bool lastFile = run.next == count;
        const QString& path = run.files[index];
        // The file name is filled in last, so a "%1" inside it is not taken for a placeholder. The
        // second of three files reads "[2<>3] name".
        if (statusText)
            statusText->setText(QStringLiteral("[%1<>%2] %3").arg(index + 1).arg(count).arg(QFileInfo(path).fileName()));
        // Neither call below is given a path, only a constant for the dropped file, so the path
        // has to be stored first.
        prg->runState->dragDropFile = StrStoreW(viewOf(path));
        // A negative result is a failure. After a Yes the same file still goes on to the
        // validator; another answer, or a failure on the last file, leaves the loop before that.
        if (run.useTool && RunToolOnDocument(this, run.tool, ToolOnDragDropFile) < 0 &&
            !reportFailure(u"Zorp: Error Using Tool On Dropped File", u"Error using tool.",
                           u"An error occurred attempting to use the tool on the document", path, lastFile))
            break;
        if (run.useValidator && ValidateDocument(nullptr, 0, ValidateDragDropFile) < 0 &&
            !reportFailure(u"Zorp: Error Using Validator On Dropped File", u"Error validating document.",
                           u"An error occurred attempting to validate the document", path, lastFile))
            break;
        // The flag is asked for anew after each validated file except the last, which has nothing
        // to wait for.
        if (run.useValidator && !lastFile &&
            GetFlag(prg->runState->getConfigHandle(), DropFlagsWord, NoPauseBetweenFiles) == 0) {
            filePauseTimer->start();
            return;
        }
    }
    finishDrop();
}

// After the last file there is nothing to continue with, so the box only informs and the result is
// false. Otherwise only a Yes continues; closing the box in another way stops the drop.
bool TDragDropForm::reportFailure(const char16_t* caption, const char16_t* lastInstruction, const char16_t* what,
                                  const QString& path, bool lastFile)
{
    std::u16string text = what;
    text += u" \"";
    text += viewOf(path);
    text += u"\".";
    if (lastFile) {
        TaskMessageBox(this, text.c_str(), caption, ErrorBox, lastInstruction);
        return false;
    }
    text += u"\n\nDo you want to continue processing the rest of the dropped files?";
    return TaskMessageBox(this, text.c_str(), caption, ErrorQuestionBox, u"Continue processing?") == AnswerYes;
}

// Reached when the files are used up and after a stopped drop alike. The run is reset first, so
// the cursor, the status text and isProcessingDrop() are back to normal before the main window
// looks for changed files.
void TDragDropForm::finishDrop()
{
    processing.reset();
    if (mainWindowServices) mainWindowServices->CheckForFileTimeChange(0, nullptr);
}
