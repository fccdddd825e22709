#pragma once
// The tools that work on the markup as the engine's scanner finds it: the
// case of tag and attribute names, the quoting of attribute values and the
// removal of tags. Text, comments, script and style content and attribute
// values are left as written unless the tool is about them.

#include "engine/tools/toolwork.h"

// Tag and attribute names in ASCII lower (or upper) case.
void changeTagCase(ToolWork& work, bool upper);

// Every unquoted attribute value in double quotes (single quotes when the
// value holds a double quote); the count of values quoted. A value that holds
// "<" (server code written into the tag) is left alone.
void quoteAttributeValues(ToolWork& work);

// The text without tags, comments, declarations, processing instructions and
// the content of script and style; character references decoded when asked.
// The text's own line breaks stay; those inside removed markup go.
void stripTags(ToolWork& work, bool decodeReferences);
