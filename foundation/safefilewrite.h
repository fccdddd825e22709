#pragma once
// Writing a file without ever losing the old one. The bytes go to a temporary
// file created exclusively in the target's folder ("~zorp_save_" + random,
// held locked while it is written: foundation/leftoversavefiles.h)
// with the old file's mode (owner and group kept where allowed), which is
// synced and renamed over the target; then the folder is synced. A symbolic
// link is followed: its target is replaced and the link stays. A link whose
// target is gone gets that target written anew where its folder exists, and
// is refused otherwise. Any failure removes the temporary file and leaves the
// old file untouched.
//
// A file without any write permission, or one the user may not write, is
// read-only and refused.
//
// Only when the folder refuses new files while the file itself is writable
// are the bytes written into the file in place, and then only once the space
// for all of them is reserved: a failure up to that point leaves the old file
// untouched, and the old bytes beyond the new end are cut off last.

#include <string>
#include <string_view>

// True when written; otherwise false with the reason (strerror text and the
// step) in `error`, and `opened` (when given) telling whether the file or its
// temporary file was open for writing when the failure came.
bool writeFileSafely(const std::string& path, std::string_view bytes, std::string& error, bool* opened = nullptr);

// A file that must be new: created exclusively, readable and writable by its
// owner only; a file or symbolic link already at the path is never followed
// or replaced (errno EEXIST). The descriptor, or -1 with errno set.
int createNewPrivateFile(const std::string& path);

// A file the program makes for itself in a folder others may write to (report
// pages and their style sheet), never reached through a symbolic link: a link
// or anything else but a regular file or a folder at the path is removed
// first. Fresh then creates the file exclusively, removing a regular file of
// that name too; Append opens a regular file for appending, made when
// missing. The mode of a new file is 0666 less the creation mask. The
// descriptor, or -1 with errno set.
enum class OwnFile { Fresh, Append };
int openOwnFile(const std::string& path, OwnFile how);

// Writes all the bytes to the descriptor and closes it. False with the reason
// (strerror text and the step) in `error`; the descriptor is closed anyway.
bool writeAndClose(int fd, std::string_view bytes, const std::string& path, std::string& error);
