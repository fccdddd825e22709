#pragma once
// JkSpellCheckArgsClass: the word splitter the engine's spell-check service
// runs over a text. Each thread that calls the service has its own, so two
// texts split at once never mix their words.
//
// A word is a run of letters (an apostrophe between two letters belongs to
// it, "&" never does). The ignore rules given at the start skip what is no
// word to check: markup and character references, internet and mail
// addresses (the whole run of non-white characters), words that touch a
// digit. With character counting on, every character passed over outside a
// word is examined (onInlineIgnore): white space ends a run of joiners,
// anything else but a letter counts as an other character, and "-" and "_"
// count as joiners too.

#include "foundation/strstorew.h"

#include <cstdint>
#include <string>

class JkSpellCheckArgsClass {
public:
    // Starts splitting the text; the ignore rules are the spell checker's
    // options. 1, or -1 when the splitter cannot be made.
    int start(const char16_t* text, bool countCharacters, uint32_t ignoreRules);
    // The next word; an empty text after the last one; null when no text was
    // started (or the splitter was released).
    const char16_t* nextWord();
    // Examines one character passed over; never asks to ignore it.
    void onInlineIgnore(char16_t ch);
    // Ends the splitting; the next word is null until a new start.
    void release();

    int32_t otherCharacters = 0;   // neither letters nor white space, met while finding the last word
    int32_t joinersBefore = 0;     // the joiners as they stood when the last word was asked for
    int32_t joiners = 0;           // "-" and "_" since the last white space
    std::size_t wordOffset = 0;    // where the last word starts in the text (UTF-16 units)

private:
    // Passes over the character at the position (examining it when counting).
    void passOver(std::size_t count);
    // The word starting at the position: its length.
    std::size_t wordLength() const;
    // Whether the run of non-white characters holding the position is an
    // internet or mail address.
    bool inInternetAddress();
    // The length of the markup or character reference at the position, 0 none.
    std::size_t markupLength();
    bool skipsWord(std::size_t length) const;

    bool started = false;
    bool counting = false;
    uint32_t rules = 0;
    std::u16string text;
    std::size_t position = 0;
    std::size_t tokenEnd = 0;        // end of the run last judged as an address or not
    bool tokenIsAddress = false;
    std::size_t closeAt = std::u16string::npos;   // the first ">" behind the last "<" looked at; the size: none
    StrStoreW word;
};
