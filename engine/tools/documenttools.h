#pragma once
// The document tools as jobs: kinds 1 and 2 (tag case), 3 (strip tags),
// 4 (template), 5 (convert the file format), 11 (quote attribute values),
// 12 and 13 (HTML Tidy) and 16 (path mapping of a preview copy). A tool's
// output is the whole text as lines; a job on a file rewrites the file.

#include <cstdint>

class Configuration;
class Job;
struct DocumentText;
struct JobInput;

bool isDocumentTool(int32_t kind);

// Runs a tool job: a result handle, or a negative number with the reason in
// the job's 8007 (-1 unreadable or unwritable file, -2 refused input, -10 a
// tool this engine cannot show). The input is read into `document`.
int32_t runDocumentTool(Job& job, Configuration& configuration, JobInput& input, DocumentText& document);
