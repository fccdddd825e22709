#pragma once
// ViewToggles: the View commands that flip (or set, or clear) an option bit
// and bring the window into line with it, as one table {item, word, bit,
// refresh}, and the check marks their menus show from the bits.

#include <cstdint>
#include <span>

class QAction;
class QMenu;
class TZorpQEForm;

struct ViewToggle {
    enum class Change : uint8_t { Flip, Set, Clear };
    enum class Refresh : uint8_t {
        EditViews,            // UpdateViewState with the edit views only
        View,                 // UpdateViewState
        ButtonsThenView,      // the view buttons, then UpdateViewState
        Rebuild,              // RebuildMenus with `rebuild`
        OpenDocumentsPanel,
        DynamicHelpTimer,     // the dynamic-help item and timer follow
        None,                 // read where it is used
    };
    enum class After : uint8_t {
        Nothing,
        ActivateEditor,       // the current edit view becomes the active control
        FocusEditor,
        ShowResults,          // the current document's results, the line highlighting
        WrapToo,              // wrapping at the margin turns word wrap on too
    };

    const char* action;       // the item's name; several rows of one item change several bits
    uint32_t& (*word)();
    uint32_t bit;
    Change change;
    Refresh refresh;
    unsigned rebuild = 0;
    bool afterStartup = false;   // nothing before start-up has finished
    After after = After::Nothing;
};

std::span<const ViewToggle> viewToggleTable();

class ViewToggles {
public:
    explicit ViewToggles(TZorpQEForm& window) : w(window) {}

    // The item's command: its rows change their bits, then the window follows.
    void toggle(const QAction* item);
    // Every toggle item of the menu and its submenus is checked by its bit.
    void showChecks(const QMenu* menu) const;

private:
    TZorpQEForm& w;
};
