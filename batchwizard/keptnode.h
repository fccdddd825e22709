#pragma once
// The kept copies of the nodes a target list was read from: the list options
// and each target keep the node they were read from, so that attributes and
// children the program does not know are written again when the list is
// saved. These helpers make the copies and write the known attributes.

#include "foundation/jknodeclassw.h"

#include <memory>
#include <string>
#include <string_view>

namespace KeptNode {

// A deep copy of the node, its children written without indentation (the
// text nodes read with them keep their layout).
inline std::unique_ptr<JkNodeClassW> copyOf(const JkNodeClassW& node)
{
    auto copy = std::make_unique<JkNodeClassW>();
    *copy = node;
    copy->flags |= JkNodeClassW::ChildrenNotIndented;
    return copy;
}

// The node becomes a deep copy of the kept one and keeps its place among its
// parent's children.
inline void restoreInto(JkNodeClassW& node, const JkNodeClassW& kept)
{
    JkNodeClassW* const parent = node.parent;
    const int index = node.index;
    node = kept;
    node.parent = parent;
    node.index = index;
}

// The attribute is set to the value when wanted, else removed.
inline void setOrRemove(JkNodeClassW& node, const char16_t* name, std::u16string_view value, bool wanted)
{
    if (wanted) node.setAttribute(name, std::u16string(value).c_str(), JkNodeClassW::AddMissing);
    else node.removeAttribute(name);
}

} // namespace KeptNode
