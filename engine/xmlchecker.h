#pragma once
// XML checking on libxml2: well-formedness, and validity against the document's
// DTD when the DTD is on this machine. Nothing is fetched from the network.

#include "engine/resultdata.h"

#include <string>
#include <vector>

// `name` is the document's path (relative DTD names resolve against it);
// `utf8` is what libxml2 reads: `lines` joined with "\n", or a copy with the
// same lines and columns.
std::vector<Message> checkXml(const std::vector<std::u16string>& lines, const std::string& utf8,
                              const std::u16string& name);
