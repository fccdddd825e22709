// Harness: a page's text in an edit view coloured by the HTML lexer (first
// byte odd) or the XML lexer, split into the words spell checking looks at:
// the whole text, and a stretch starting and ending at places the first byte
// picks. Every word must lie inside its stretch and hold only bytes the page's
// reader sees.

#include "editortools/readertext.h"
#include "editortools/spellwords.h"
#include "fuzz/fuzzinput.h"

#include <Qsci/qscilexerhtml.h>
#include <Qsci/qscilexerxml.h>
#include <Qsci/qsciscintilla.h>

#include <QApplication>

#include <cstdlib>

namespace {

// Lives to the end of the process: Qt is not torn down at exit.
QApplication* application = nullptr;

void checkStretch(QsciScintilla& view, long from, long to)
{
    const std::string seen = ReaderTextOfViewRange(&view, from, to);
    for (const ViewWord& word : WordsOfViewRange(&view, from, to, 0)) {
        if (word.start < from || word.end > to || word.end <= word.start) std::abort();
        for (long at = word.start; at < word.end; ++at)
            if (seen[static_cast<std::size_t>(at - from)] == ' ') std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    application = new QApplication(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const FuzzInput input(data, size);
    QsciScintilla view;
    if (input.choice & 1) view.setLexer(new QsciLexerHTML(&view));
    else view.setLexer(new QsciLexerXML(&view));
    view.setText(QString::fromUtf8(input.bytes.data(), static_cast<qsizetype>(input.bytes.size())));
    const long length = view.SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    checkStretch(view, 0, length);
    const long from = length * (input.choice >> 4) / 16;
    checkStretch(view, from, from + (length - from) * ((input.choice >> 1) & 7) / 8);
    return 0;
}
