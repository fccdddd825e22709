#pragma once
// Private files of the user that appear once, complete: the registry hive and
// the protection key beside it.

#include <string>
#include <string_view>

namespace registry {

// Makes the file at `path` (mode 0600) holding `contents`, unless a file lies
// there already. The contents are written under a temporary name beside it
// and linked into place, so the file appears only whole, and a file already
// there is never opened: closing any descriptor of a file that SQLite holds
// would drop every lock the process has on it. Answers 0 when made, EEXIST
// when a file was there first (left as it is), else the errno of the failure.
int makePrivateFileOnce(const std::string& path, std::string_view contents);

} // namespace registry
