// The dynamic-help look-up on a 1 MB single-line document: the caret in the
// middle of a line that holds no help word, so the search runs outward to
// both ends (colons past semicolons, one engine look-up), once per tick.
#include "benchhome.h"

#include "app/editviewcaret.h"
#include "app/tipform.h"
#include "mainwindow/dynamichelp.h"
#include "mainwindow/zorpqeform.h"
#include "platform/editdoc/editdocument.h"

#include <memory>
#include <string>

namespace {

constexpr int LineLength = 1 << 20;

void DynamicHelpOnOneMegabyteLine(benchmark::State& state)
{
    BenchHome home(state);
    if (!home.ready()) return;
    std::unique_ptr<prgclass> program = home.makeProgram();
    auto window = std::make_unique<TZorpQEForm>();
    EditDocument document;
    std::u16string line;
    const std::u16string piece = u"lorem ipsum; a:b ";
    while (line.size() < LineLength) line += piece;
    line.resize(LineLength);
    document.setText(line);
    document.attachView(window->LMDEdit1);
    window->currentEditView = window->LMDEdit1;
    GotoLineColumn(window->LMDEdit1, 0, LineLength / 2, GotoNoFocus);
    DynamicHelp& help = *window->dynamicHelp;
    for (auto _ : state) {
        help.forgetCaret();
        help.DynamicHelpTimer();
    }
    if (help.helpWordKind != HelpWordKind::None) state.SkipWithError("a help word was found");
    state.SetBytesProcessed(state.iterations() * LineLength * 2);
    document.detachView(window->LMDEdit1);
    window.reset();
    delete tipForm;
}

} // namespace

BENCHMARK(DynamicHelpOnOneMegabyteLine)->Unit(benchmark::kMillisecond);
