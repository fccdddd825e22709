#pragma once
// TDragDropForm: the small floating window that takes files dropped from the
// desktop's file manager and validates them and/or runs the default tool on
// each, one after the other, as the Drag and Drop options say. It floats
// above other windows, has no frame and no taskbar entry, and follows the
// mouse when dragged with the left button. While it exists it is the
// program's drag-and-drop window (dragDropWindow of app/enginewrappers.h).
//
// A drop is worked on the user-interface thread; when the validator is used
// and the engine asks for it, a pause of 1500 ms (a timer, the window stays
// busy and takes no other drop) comes between two files. The status line
// shows which file is worked on and gets its earlier text back at the end;
// then the main window checks its documents for changes on disk, since a
// tool may have rewritten an open file.
//
// The popup's Hide, Use Tool, Use Validator and Batch Wizard items are the
// main window's commands: the main window connects them.

#include <QStringList>
#include <QWidget>

#include <cstdint>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QTimer;
class WindowControl;

// Bits of the editor options' first flag word (prgconfigclass::optionFlags):
// what is done with dropped files.
inline constexpr uint32_t DropUsesValidator = 0x1;
inline constexpr uint32_t DropUsesTool = 0x2;

class TDragDropForm : public QWidget {
public:
    // The status line's text field, written while a drop is worked on.
    explicit TDragDropForm(QLabel* statusText);
    ~TDragDropForm() override;

    // Check marks of the two Use items from the drop options.
    void updateMenuChecks();
    void DragPopupMenuPopup();
    // The dropped files (full paths), in the order of the drop.
    void WMDropFiles(const QStringList& paths);
    bool isProcessingDrop() const { return processing != nullptr; }

    QLabel* ZorpIconImage = nullptr;
    QMenu* DragDropPopupMenu = nullptr;
    QAction* RevalidateLastDocumentPopup = nullptr;
    QAction* HideDragDropWindowPopup = nullptr;
    QAction* DragDropUseToolPopup = nullptr;
    QAction* DragDropUseValidatorPopup = nullptr;
    QAction* DragDropOptionsPopup = nullptr;
    QAction* DragDropValidatorEngineOptions = nullptr;
    QAction* DragDropHTMLConfigurationEditor = nullptr;
    QAction* DragDropBatchWizard = nullptr;
    // The pause between two files while the validator is used.
    QTimer* filePauseTimer = nullptr;
    static constexpr int FilePauseMs = 1500;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    struct DropRun;
    QAction* popupItem(const char* name, const char* caption, const char* key);
    void buildPopupMenu();
    // Works on files until a pause is due or the drop ends.
    void processDroppedFiles();
    // False when the drop stops here (the user's answer or the last file).
    bool reportFailure(const char16_t* caption, const char16_t* lastInstruction, const char16_t* what,
                       const QString& path, bool lastFile);
    void finishDrop();

    QLabel* statusText;
    std::unique_ptr<DropRun> processing;
    QPoint pressOffset;
};
