#pragma once
// The input of a run: the lines given to the job, or the file its target
// names, decoded with the code page the job names (5008, else the charset
// 8006), else the one its content shows (byte-order mark, XML declaration,
// meta charset, UTF-8), else the ANSI code page.

#include "engine/documenttext.h"
#include "engine/job.h"

#include <string>

// 0, or -1 (cannot be read) / -2 (refused: past the input limits) with the
// reason in `error`.
// The job's lines move into the document.
int32_t readInput(JobInput& job, DocumentText& document, std::u16string& error);
