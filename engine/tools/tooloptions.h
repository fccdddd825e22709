#pragma once
// The configuration's settings for the document tools (the options' tools
// page): integers 4100-4104 and the texts they share with the rest of the
// engine. An integer of 0 is the default.

#include <cstdint>
#include <string>

namespace ToolOptionIds {
constexpr int32_t stripKeepsReferences = 4100;   // 1: the strip tool leaves character references as written
constexpr int32_t convertLineBreak = 4101;       // 1 CR, 2 LF (the default), 3 CR LF
constexpr int32_t convertCodePage = 4102;        // the code page to convert to; 0 keeps the file's
constexpr int32_t convertByteOrderMark = 4103;   // 0 keeps the file's, 1 writes one, 2 writes none
constexpr int32_t templateFieldsOff = 4104;      // bits: 0x1 no {{date}}, 0x2 no {{time}}, 0x4 no {{filename}}
}

class Configuration;

struct ToolOptions {
    bool decodeReferences = true;
    int32_t lineBreak = 2;
    int32_t codePage = 0;
    int32_t byteOrderMark = 0;
    uint32_t templateFieldsOff = 0;
    std::u16string timePicture;       // 7013
    std::u16string datePicture;       // 7014
    std::u16string pathMappingFile;   // 7073
    std::u16string tidyProfile;       // 7092

    // The settings of a configuration (taken under its lock).
    static ToolOptions of(Configuration& configuration);
};
