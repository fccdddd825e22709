#pragma once
// What the lower folders reach of the batch wizard window, and the pointer to
// its one instance: null while the window does not exist. The lower folders
// include only this header, never the window itself.

class QObject;
class QWidget;

class BatchWizardServices {
public:
    virtual ~BatchWizardServices() = default;
    virtual QWidget* widget() = 0;
    // The window's About menu item.
    virtual QObject* aboutMenuItem() = 0;
};

inline BatchWizardServices* batchWizardServices = nullptr;
