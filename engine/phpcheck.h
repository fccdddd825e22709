#pragma once
// PHP syntax checking with the PHP command-line interpreter ("php -l"), when
// one is installed on the search path: the document is written to a private
// temporary copy, "php" is started on it with an argument list (no shell),
// and its error report becomes a message on the line it names.

#include "engine/resultdata.h"

#include <string>
#include <vector>

struct PhpCheckOutcome {
    bool checked = false;            // false: no PHP interpreter could be run
    std::vector<Message> messages;   // type error, category "PHP"
};

// `name` stands in the messages where the report names the temporary copy.
PhpCheckOutcome checkPhp(const std::vector<std::u16string>& lines, const std::u16string& name);
