/*
 * Finds the words in a stretch of an edit view and gives each its byte position there, so that
 * callers can select or replace it. WordsOfViewRange fetches the reader's text as UTF-8, decode
 * turns it into UTF-16 with a table back to byte offsets, and the splitter's unit offsets are
 * looked up in that table. WordBoundaryAt runs the same split over one line, so its idea of a word
 * agrees with the check's. Positions hold only until the text is edited.
 */
#include "editortools/spellwords.h"

#include "app/jkspellcheckargsclass.h"
#include "editortools/readertext.h"
#include "platform/spell/spellchecker.h"

#include <Qsci/qsciscintillabase.h>

#include <algorithm>

namespace {

// The UTF-16 text of UTF-8 bytes, with the byte offset of every UTF-16 unit
// (and one past the end). A byte that starts no valid sequence stands for
// U+FFFD.
void decode(std::string_view bytes, std::u16string& text, std::vector<long>& offsets)
{
    text.clear();
    offsets.clear();
    text.reserve(bytes.size());
    offsets.reserve(bytes.size() + 1);
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        // Zero marks a byte that can't begin a sequence: continuation bytes 0x80 to 0xbf, and 0xc0
        // and 0xc1, which could only begin overlong forms.
        std::size_t length = lead < 0x80 ? 1 : lead >= 0xf0 && lead < 0xf5 ? 4 : lead >= 0xe0 ? 3 : lead >= 0xc2 ? 2 : 0;
        char32_t c = length == 1 ? lead : length == 2 ? lead & 0x1f : length == 3 ? lead & 0x0f : lead & 0x07;
        if (length == 0 || i + length > bytes.size()) {
            length = 1;
            c = 0xfffd;
        } else {
            for (std::size_t k = 1; k < length; ++k) {
                const auto next = static_cast<unsigned char>(bytes[i + k]);
                if ((next & 0xc0) != 0x80) {
                    // Only the lead byte is given up; decoding resumes at the very next byte, so a
                    // valid character after a broken one is kept.
                    length = 1;
                    c = 0xfffd;
                    break;
                }
                c = (c << 6) | (next & 0x3f);
            }
        }
        if (c >= 0x10000) {
            // U+1F600 leaves 0xf600, which splits into d83d and de00. Both units get the same byte
            // offset, keeping one table entry for each unit.
            c -= 0x10000;
            text += static_cast<char16_t>(0xd800 + (c >> 10));
            text += static_cast<char16_t>(0xdc00 + (c & 0x3ff));
            offsets.push_back(static_cast<long>(i));
            offsets.push_back(static_cast<long>(i));
        } else {
            text += static_cast<char16_t>(c);
            offsets.push_back(static_cast<long>(i));
        }
        i += length;
    }
    // The extra entry lets a word that ends the text look up its end.
    offsets.push_back(static_cast<long>(bytes.size()));
}

} // namespace

std::vector<ViewWord> WordsOfViewRange(QsciScintillaBase* view, long from, long to, uint32_t ignoreRules)
{
    std::vector<ViewWord> words;
    const long length = view->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    from = std::clamp(from, 0L, length);
    // Clamped against the corrected `from`, so a reversed range becomes empty rather than
    // negative.
    to = std::clamp(to, from, length);
    const std::string bytes = ReaderTextOfViewRange(view, from, to);
    if (bytes.empty()) return words;
    std::u16string text;
    std::vector<long> offsets;
    decode(bytes, text, offsets);

    JkSpellCheckArgsClass splitter;
    if (splitter.start(text.c_str(), false, ignoreRules) != 1) return words;
    for (const char16_t* word = splitter.nextWord(); word && *word; word = splitter.nextWord()) {
        ViewWord found;
        found.text = word;
        // The table counts from the start of the fetched bytes, hence the added `from`. For "é is"
        // fetched at 100 the table is 0, 2, 3, 4, 5; "is" begins at unit 2 and ends at unit 4,
        // which gives 103 to 105.
        found.start = from + offsets[splitter.wordOffset];
        found.end = from + offsets[splitter.wordOffset + found.text.size()];
        words.push_back(std::move(found));
    }
    return words;
}

long WordBoundaryAt(QsciScintillaBase* view, long position, uint32_t ignoreRules, bool toStart)
{
    const auto line = static_cast<unsigned long>(view->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION,
                                                                     static_cast<unsigned long>(position)));
    const long from = view->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, line);
    const long to = view->SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, line);
    for (const ViewWord& word : WordsOfViewRange(view, from, to, ignoreRules))
        if (word.start < position && position < word.end) return toStart ? word.start : word.end;
    return position;
}

bool IsMisspelled(SpellChecker& checker, std::u16string_view word)
{
    return !checker.wordAcceptable(word) && !checker.isIgnored(word);
}
