#pragma once
// Roles that need a context: a tab inside a tab list, an option inside a list
// box, a row inside a table and so on, found among the element's ancestors or
// in an element that claims it with "aria-owns"; a selected tab's panel; and
// the roles a list item may take inside a list, a list box or a menu.

#include "engine/htmlproblems.h"

#include <gumbo.h>

#include <string_view>
#include <vector>

namespace HtmlRoleContext {

// The roles a list item (`li`) with a "role" attribute may take where its
// ancestors make it an item of a list, a list box or a menu.
void checkListItem(const GumboNode* item, const GumboAttribute& role, HtmlProblems& problems);

struct RoleNeed;

class ContextCheck {
public:
    // One element of the document, in document order, HTML or not.
    void element(const GumboNode* node);
    // After the last element: what no ancestor and no owner contains, and
    // selected tabs without a panel.
    void finish(HtmlProblems& problems);

private:
    struct Uncontained {
        const RoleNeed* need;
        std::string_view id;
        GumboSourcePosition at;
    };
    struct Owner {
        std::string_view role;
        std::string_view owns;   // the "aria-owns" ids, space-separated
    };
    // A tab shown as selected and a tab panel, one of each id ("" for none):
    // a later one with the same id stands for both.
    struct ActiveTab {
        std::string_view id;
        const char* controls;   // "aria-controls", nullptr without
        GumboSourcePosition at;
    };
    struct Panel {
        std::string_view id;
        const char* labelledBy;   // "aria-labelledby", nullptr without
    };
    std::vector<Uncontained> uncontained_;
    std::vector<Owner> owners_;
    std::vector<ActiveTab> activeTabs_;
    std::vector<Panel> panels_;
};

} // namespace HtmlRoleContext
