/*
 * Gives the fixed name under which Key::open looks up a root; a value outside the enumeration
 * gives an empty one.
 */
#include "platform/registry/registrytypes.h"

namespace registry {

std::u16string_view rootName(Root root)
{
    switch (root) {
    case Root::CurrentUser: return u"HKEY_CURRENT_USER";
    case Root::LocalMachine: return u"HKEY_LOCAL_MACHINE";
    case Root::ClassesRoot: return u"HKEY_CLASSES_ROOT";
    case Root::Users: return u"HKEY_USERS";
    }
    return {};
}

} // namespace registry
