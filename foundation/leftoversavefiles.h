#pragma once
// The temporary files of safe writes ("~zorp_save_" and six characters,
// foundation/safefilewrite.h) and their leftovers. A writer holds an exclusive
// lock (flock) on its temporary file from its creation until it is closed, so
// a file of that name that nobody holds was left by a write that never ended
// (a crash, a kill) and may go.

#include <string>

// Creates the temporary file of a write in `folder` exclusively (0600) and
// holds it locked; `path` receives its name. The descriptor, or -1 with
// errno set. A file system without locks gives an unheld file, which no
// clean-up removes either.
int createHeldSaveFile(const std::string& folder, std::string& path);

// Removes the leftovers beside `file` (in the folder of the file a link
// names): regular files of this user named as above that no process holds.
// Answers how many went.
int removeLeftoverSaveFiles(const std::string& file);
