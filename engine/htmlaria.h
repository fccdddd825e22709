#pragma once
// The ARIA side of HTML checking: the roles an author may write, the
// "aria-" attributes, and the role an element has without one.

#include <string_view>

namespace HtmlAria {

// A non-abstract role of WAI-ARIA 1.2, the digital publishing roles or the
// graphics roles, as written (roles are case-sensitive); not "generic", which
// is for browsers only.
bool isRole(std::string_view role);
bool isAriaAttribute(std::string_view name);
// An "aria-" attribute every element may take, whatever its role.
bool isGlobalAriaAttribute(std::string_view name);

// The role a browser takes from a "role" value: its first role token; ""
// for none.
std::string_view firstRole(std::string_view value);

// What an element says about itself that decides its implicit role.
struct ElementFacts {
    std::string_view name;        // lower-case element name
    std::string_view inputType;   // "type" of an input, lower-case
    bool hasHref = false;
    bool hasNonEmptyAlt = false;
};

// The role the element has without a "role" attribute, where writing that
// role is redundant; "" where none or where it depends on the context.
std::string_view implicitRole(const ElementFacts& element);

// Whether the element may take the role (the ARIA in HTML rules); true
// where the element takes any role.
bool roleAllowed(std::string_view element, std::string_view role);

// Whether an element of the role may take the attribute: the ARIA states
// and properties that belong to some roles only are checked, any other
// attribute is taken.
bool roleTakesAttribute(std::string_view role, std::string_view attribute);

// The state attribute a role cannot go without on an element that does not
// have it natively ("aria-level" for "heading"); "" for none.
std::string_view requiredState(std::string_view role);

} // namespace HtmlAria
