#pragma once
// The document type declarations whose DTD the engine holds: HTML 2.0, 3.2,
// 4.0 and 4.01 (SGML), XHTML 1.0 and 1.1 (XML), named by their public
// identifier. Finds the declaration at the start of a page and prepares the
// text the SGML parser reads, so that it never reaches beyond the DTDs
// installed with the engine.

#include <cstddef>
#include <string>
#include <string_view>

struct KnownDtd {
    std::u16string_view publicId;   // as the catalog spells it
    std::u16string_view name;       // "HTML 4.01 Strict"
    bool xml = false;               // an XML DTD (XHTML)
};

struct DoctypeFinding {
    const KnownDtd* dtd = nullptr;  // null: no declaration naming a known DTD
    // The text for the parser: the page with the public identifier spelt as
    // the catalog has it and, when the internal subset declares external
    // entities or entities that expand too far, that subset written as
    // spaces. Lines and columns stay.
    std::u16string text;
    bool subsetDropped = false;
    bool entitiesTooLarge = false;       // why it was: its entities expand beyond the parser's budget
    std::size_t declarationOffset = 0;   // where "<!DOCTYPE" starts in the text
};

// `text` is the whole page, lines joined by "\n". A declaration counts only
// where it starts the page (after a byte-order mark, white space, an XML
// declaration and comments).
DoctypeFinding findKnownDoctype(std::u16string text);
