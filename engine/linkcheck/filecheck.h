#pragma once
// The check of a file: link on disk: good when the file or folder is there
// and readable, bad otherwise; a fragment is looked for in an HTML file.

#include "engine/linkcheck/linkcheckoutcome.h"

LinkCheckOutcome checkFileLink(const std::u16string& url);
