/*
 * Turns the level and key of a Tidy message into the rule by which it is reported. The key first
 * picks a category by the words in it; then the level sets the type, where a listed key raises a
 * warning to an error. Last, some keys are silenced whatever their level.
 */
#include "engine/tidymessages.h"

#include "engine/resultdata.h"

#include <tidy/tidy.h>

#include <string_view>

namespace {

// Faults of the document that Tidy reports as warnings: the engine counts them
// as errors.
constexpr std::string_view errorKeys[] = {
    "ANCHOR_NOT_UNIQUE",      "ANCHOR_DUPLICATED",   "BAD_ATTRIBUTE_VALUE",  "DISCARDING_UNEXPECTED",
    "ELEMENT_NOT_EMPTY",      "MISSING_ATTRIBUTE",   "MISSING_ENDTAG_BEFORE", "MISSING_ENDTAG_FOR",
    "MISSING_QUOTEMARK",      "MISSING_TITLE_ELEMENT", "NON_MATCHING_ENDTAG", "PROPRIETARY_ATTRIBUTE",
    "PROPRIETARY_ELEMENT",    "REPEATED_ATTRIBUTE",  "UNEXPECTED_END_OF_FILE", "UNEXPECTED_ENDTAG",
    "UNEXPECTED_ENDTAG_IN",   "UNKNOWN_ELEMENT",     "MISSING_IMAGEMAP",     "DUPLICATE_FRAMESET",
};

// Tidy's notes on its own repairs of the tree, not on the document.
constexpr std::string_view silentKeys[] = {"TRIM_EMPTY_ELEMENT", "INSERTING_TAG"};

template <std::size_t N>
bool listed(const std::string_view (&keys)[N], std::string_view key)
{
    for (std::string_view k : keys)
        if (k == key) return true;
    return false;
}

bool has(std::string_view key, std::string_view part) { return key.find(part) != std::string_view::npos; }

std::u16string categoryOf(std::string_view key)
{
    // The first match wins, so the order matters: a key with both "ATTR" and "ENTITY" in it goes
    // to the attributes, and one that matches nothing counts as an element message.
    if (has(key, "ANCHOR") || key.starts_with("ID_") || has(key, "_ID_")) return u"HTML->Identifiers";
    if (has(key, "ATTR")) return u"HTML->Attributes";
    if (has(key, "ENTITY") || has(key, "CHARACTER") || has(key, "ENCODING") || has(key, "UNICODE") ||
        has(key, "NUMERIC"))
        return u"HTML->Characters";
    if (has(key, "DOCTYPE") || has(key, "CONTENT_LOOKS")) return u"HTML->Document type";
    if (has(key, "TITLE") || has(key, "HEAD")) return u"HTML->Document head";
    return u"HTML->Elements";
}

} // namespace

TidyMessageRule tidyMessageRule(int level, const char* keyText)
{
    // A string_view must not be built from a null pointer.
    std::string_view key = keyText ? keyText : "";
    TidyMessageRule rule;
    rule.category = categoryOf(key);
    switch (level) {
    case TidyInfo: rule.type = TypeMessage; break;
    // PROPRIETARY_ELEMENT becomes an error here, but stays a plain message at level TidyInfo.
    case TidyWarning: rule.type = listed(errorKeys, key) ? TypeError : TypeWarning; break;
    case TidyAccess:
        rule.type = TypeWarning;
        rule.flags = MessageAccessibility;
        // Replaces the category found from the key.
        rule.category = u"Accessibility";
        break;
    case TidyError:
    case TidyBadDocument:
    case TidyFatal: rule.type = TypeError; break;
    default: rule.report = false; break;
    }
    // Comes after the switch, so that it silences a key at any level. STRING_CONTENT_LOOKS is kept
    // and stands under the document type.
    if (listed(silentKeys, key) || (key.starts_with("STRING_") && key != "STRING_CONTENT_LOOKS")) rule.report = false;
    return rule;
}
