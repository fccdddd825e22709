#pragma once
// The input of a run: the lines given to the job, or the file its target
// names, decoded with the input's code page.

#include "engine/documenttext.h"
#include "engine/job.h"

#include <string>

// 0, or -1 (cannot be read) / -2 (refused: past the input limits) with the
// reason in `error`.
int32_t readInput(const JobInput& job, DocumentText& document, std::u16string& error);

// Bytes to lines: the code page when it is 0 or more and available, else a
// byte-order mark, else UTF-8 when the bytes are valid UTF-8, else the ANSI
// code page.
std::vector<std::u16string> decodeLines(const std::string& bytes, int32_t codePage);
