#pragma once
// Roles that need a context: a tab inside a tab list, an option inside a list
// box, a row inside a table and so on, found among the element's ancestors or
// in an element that claims it with "aria-owns"; a selected tab's panel; the
// roles a list item may take inside a list, a list box or a menu; and no role
// on a label of a form control.

#include "engine/htmlproblems.h"

#include <gumbo.h>

#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace HtmlRoleContext {

struct RoleNeed;

class ContextCheck {
public:
    // One element of the document, in document order, HTML or not.
    void element(const GumboNode* node, HtmlProblems& problems);
    // After the last element: what no ancestor and no owner contains, and
    // selected tabs without a panel.
    void finish(HtmlProblems& problems);

private:
    // What an element and its ancestors give the elements inside it, found
    // once per element however many descendants ask.
    uint32_t ancestry(const GumboNode* node);
    void checkLabel(const GumboNode* label, HtmlProblems& problems);
    void checkListItem(const GumboNode* item, const GumboAttribute& role, HtmlProblems& problems);

    struct Uncontained {
        const RoleNeed* need;
        std::string_view id;
        GumboSourcePosition at;
    };
    struct Owner {
        std::string_view role;
        std::string_view owns;   // the "aria-owns" ids, space-separated
    };
    // A tab shown as selected; of tabs and of tab panels one of each id (""
    // for none): a later one with the same id stands for both.
    struct ActiveTab {
        std::string_view id;
        const char* controls;   // "aria-controls", nullptr without
        GumboSourcePosition at;
    };
    std::unordered_map<const GumboNode*, uint32_t> ancestry_;
    std::vector<Uncontained> uncontained_;
    std::vector<Owner> owners_;
    std::vector<ActiveTab> activeTabs_;
    std::unordered_map<std::string_view, std::size_t> activeTabIds_;   // into activeTabs_
    std::unordered_map<std::string_view, const char*> panels_;         // "aria-labelledby" by id
    std::unordered_set<std::string_view> labelableIds_;
    std::vector<std::pair<std::string_view, GumboSourcePosition>> labelsFor_;   // labels with a role, by "for"
};

} // namespace HtmlRoleContext
