#pragma once
// What a run produces: messages, named arrays (links and document facts), the
// structure outline, the tag counts, the note and the result flag words.

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

enum MessageType : int32_t { TypeError = 1, TypeWarning = 2, TypeComment = 3, TypeMessage = 4 };

// Message flags (15013).
constexpr uint32_t MessageStyle = 0x1;
constexpr uint32_t MessageAccessibility = 0x2;
constexpr uint32_t MessageHasNote = 0x40;

struct Message {
    int32_t type = TypeError;
    int32_t line = 0;          // 1-based, 0 none
    int32_t character = 0;     // 1-based UTF-16 position in the line, 0 none
    int32_t length = 0;
    uint32_t flags = 0;
    int32_t id = -1;           // message ID, -1 none
    std::u16string text;
    std::u16string category;   // "->" separated group path, empty none
};

// An error saying what part of the checks was left out and why, flagged for
// the result's note ("The document was only partly checked.").
Message partlyCheckedMessage(std::u16string text, std::u16string category = u"Document");

// A named array: texts (20000) or integers (45000).
struct NamedArray {
    std::u16string name;
    std::vector<std::u16string> texts;
    std::vector<int32_t> integers;
    bool numeric = false;
    std::size_t size() const { return numeric ? integers.size() : texts.size(); }
};

struct StructureLine {
    std::u16string text;
    int32_t line = 0;     // source line, 1-based
    int32_t column = 0;   // source column, 1-based
};

struct TagCount {
    std::u16string name;
    int32_t start = 0;
    int32_t end = 0;
    int32_t used = 0;
};

// The output of a document tool: its lines (12000), the code page and
// byte-order mark to write them with (6023, 6024) and what it counted (15016).
struct ToolOutput {
    bool present = false;                    // 6002 answers -1 without output
    std::vector<std::u16string> lines;
    int32_t codePage = -1;                   // negative: keep the document's
    bool byteOrderMark = false;
    int32_t changedCount = 0;
};

struct ResultData {
    std::vector<Message> messages;
    std::deque<NamedArray> arrays;       // stable references while filled
    std::vector<StructureLine> structure;
    std::vector<TagCount> tagCounts;
    ToolOutput output;
    std::u16string note;                     // 9005
    int32_t misspellings = 0;                // 6009
    int32_t repeatedWords = -1;              // 6020, -1: not counted
    uint32_t flags3000 = 0x1;                // no output to take
    uint32_t flags3001 = 0;
    uint32_t flags3002 = 0;

    NamedArray& array(const char16_t* name, bool numeric);
};
