#pragma once
// ValidateDropDown: the Validate drop-down that the main toolbar's Validate
// button, the Validate menu and the two context menus share. Its mode items
// are made afresh from the engine's list of validation modes each time it is
// refreshed, with a check mark at the current document's mode; its fixed part
// (the validate commands and options) is made once per window.

#include <QObject>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QAction;
class QActionGroup;
class QMenu;
class TZorpQEForm;

// The engine's validation modes as the drop-down lists them.
struct ValidationModes {
    int32_t count = 1;                  // index 0 ("Full") included
    std::vector<std::u16string> names;  // the name of each index; an empty one lists nothing
    bool linkCheckOnly = false;         // "&Link check only" is offered
};

class ValidateDropDown : public QObject {
public:
    ValidateDropDown(TZorpQEForm& window, QMenu* menu);

    // The mode items afresh, their check mark, and the fixed part once.
    void rebuild();
    // Flips the option of the 'validate all' results message.
    void ValidateMenuOptionClick();

    // Where the modes come from: the editor's engine configuration. Tests set their own.
    static std::function<ValidationModes()> modeReader;
    static ValidationModes engineModes();

    // Null until the first refresh; the drop-down owns them.
    QAction* validateCurrentItem = nullptr;
    QAction* validateAllItem = nullptr;
    QAction* validateWithWizardItem = nullptr;
    QAction* validateAllWithWizardItem = nullptr;
    QAction* topStyleItem = nullptr;
    QAction* validateAllMessageItem = nullptr;

private:
    void BuildValidateMenu();
    QAction* modeItem(const QString& caption, int tag, QAction* before);
    QAction* fixedItem(const char* name, const char* caption, const char* key, int image, const char* hint);

    TZorpQEForm& w;
    QMenu* menu;
    QActionGroup* modes = nullptr;
};
