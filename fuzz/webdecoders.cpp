// Harness: the decoders of web text, as links and attribute values from pages
// reach them. The first byte picks the decoder (its high bits its flags):
// character references with and without the callback, basic entities, percent
// escapes (and the same bytes encoded as a request target), file URLs,
// dot-segment folding, and the resolution of a reference against a base (base
// and reference split at the first line break).

#include "foundation/pathprocessorw.h"
#include "foundation/requesttarget.h"
#include "foundation/strstorew.h"
#include "fuzz/fuzzinput.h"

#include <string>

namespace {

bool recogniseShortNames(std::u16string_view name, void* asked)
{
    ++*static_cast<int*>(asked);
    return name.size() < 4;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const FuzzInput input(data, size);
    const std::u16string text = input.text();
    const unsigned flags = input.choice >> 3;
    StrStoreW s{std::u16string_view(text)};
    StrStoreW result;
    int status = 0;
    switch (input.choice & 7) {
    case 0:
        s.decodeCharacterReferences(nullptr, nullptr, input.choice & 0xF8);
        break;
    case 1: {
        int asked = 0;
        s.decodeCharacterReferences(recogniseShortNames, &asked, input.choice & 0xF8);
        break;
    }
    case 2: {
        StrStoreW* target = &s;
        StrStoreW::decodeBasicEntities(target, text.c_str(), flags & 0xF);
        break;
    }
    case 3: {
        s.countBadPercentEscapes();
        s.urlDecode(flags & 3);
        // The same bytes as a request target: encoding again changes nothing.
        const std::string target = encodeRequestTarget(input.bytes);
        if (encodeRequestTarget(target) != target) __builtin_trap();
        break;
    }
    case 4:
        PathProcessorW::fileUrlToPath(s);
        break;
    case 5:
        PathProcessorW::foldDotSegments(result, text.c_str(),
                                        (flags & 1) ? PathProcessorW::PathMode : PathProcessorW::UrlMode, &status);
        break;
    default: {
        const std::size_t br = text.find(u'\n');
        const std::u16string base = text.substr(0, br);
        const std::u16string reference = br == std::u16string::npos ? std::u16string() : text.substr(br + 1);
        // Bits 1-5 as the resolution flags; one mode flag is always given.
        unsigned resolveFlags = (input.choice >> 2) & 0x3E;
        if (!(resolveFlags & PathProcessorW::UrlMode)) resolveFlags |= PathProcessorW::PathMode;
        PathProcessorW::resolveRelativeUrl(result, base.c_str(), reference.c_str(), resolveFlags);
        break;
    }
    }
    return 0;
}
