#include "foundation/char16.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>

// UTF-8 cut into pieces of any size decodes piece by piece to what the whole
// decodes to: a piece never ends inside a sequence that may be whole.
TEST(Utf8Pieces, PiecesDecodeAsTheWhole)
{
    const std::string texts[] = {
        "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80 end",
        "\xf0\x9f\x98\x80\xf0\x9f\x98\x80\xe2\x82\xac\xc3\xa9",
        "\x80\x80\x80\x80\x80\xc3\xa9",           // stray continuation bytes before a sequence
        "ab\xe2\x82" "cd\xf0\x9f\x98" "e\xc3",    // sequences cut short, one at the very end
        "\xed\xa0\x80\xc0\xaf\xff\xfe",           // malformed: surrogate, overlong, invalid bytes
    };
    for (const std::string& text : texts) {
        const std::u16string whole = fromUtf8(text);
        for (std::size_t size = 1; size <= text.size() + 1; ++size) {
            std::u16string pieces;
            for (std::string_view rest(text); !rest.empty();) {
                const std::size_t length = utf8PieceLength(rest, size);
                ASSERT_GT(length, 0u);
                ASSERT_LE(length, std::max<std::size_t>(size, 4));
                pieces += fromUtf8(rest.substr(0, length));
                rest.remove_prefix(length);
            }
            EXPECT_EQ(pieces, whole) << text << " in pieces of " << size;
        }
    }
}
