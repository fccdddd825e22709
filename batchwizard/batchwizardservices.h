#pragma once
// What the lower folders reach of the batch wizard window, and the pointer to
// its one instance: null while the window does not exist. The lower folders
// include only this header, never the window itself.

#include <vector>

class QObject;
class QWidget;
class StringArrayStoreW;
class fileinfoclass;

class BatchWizardServices {
public:
    // Flags of updateStatusBar.
    static constexpr int StatusTool = 0x1;   // show the selected tool
    static constexpr int StatusText = 0x2;   // show the text given

    virtual ~BatchWizardServices() = default;
    virtual QWidget* widget() = 0;
    // The window's About menu item.
    virtual QObject* aboutMenuItem() = 0;

    // A batch job runs or the running bit is set.
    virtual bool isRunning() = 0;
    // Commands queued while a run is active; handed back to the command queue
    // when the run ends.
    virtual StringArrayStoreW& heldCommands() = 0;
    virtual void updateStatusBar(const char16_t* text, int flags) = 0;
    // Sets the UI bit 0x20 when asked, then shows the window.
    virtual void showWizard(int flags, bool markAsked, bool minimized) = 0;
    // 0 when the list was opened.
    virtual int openTargetList(QObject* sender, const char16_t* fileName, int flags) = 0;
    // The tool of the wizard's options (1 to 9).
    virtual void setTool(int tool) = 0;
    virtual void startProcessing() = 0;
    // A run over the open documents listed (not owned); mode 1 asks no
    // confirmation first. Nothing while a run is active.
    virtual void startProcessing(QObject* sender, const std::vector<fileinfoclass*>& documents, int mode) = 0;
    virtual void openOptions() = 0;
};

inline BatchWizardServices* batchWizardServices = nullptr;
