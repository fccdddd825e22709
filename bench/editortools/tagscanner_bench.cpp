// The tag scanner walking from an outer start tag to its end tag across
// 200,000 lines of nested markup, counting depth as Find Matching Tag does.
#include "editortools/jkfindtagclass.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

class Lines : public TagLines {
public:
    int lineCount() const override { return static_cast<int>(lines.size()); }
    std::u16string line(int index) const override { return lines[static_cast<std::size_t>(index)]; }
    std::vector<std::u16string> lines;
};

void MatchingEndTagAcross200000Lines(benchmark::State& state)
{
    Lines document;
    document.lines.push_back(u"<div id=\"outer\">");
    for (int i = 0; document.lines.size() < 199'999; ++i) {
        // Each pair of lines opens one real div and closes it. The div in the comment must be
        // passed over: counted, it would raise the depth for good and the outer end tag would
        // never be met at depth 0.
        document.lines.push_back(u"  <div class=\"row\"> <p title='a > b'>text " + std::u16string(1, u'a' + i % 26));
        document.lines.push_back(u"  <!-- <div> --> <br /></p></div>");
    }
    document.lines.push_back(u"</div>");
    for (auto _ : state) {
        JkFindTagClass atCaret(document, 0, 2);
        if (!atCaret.findTagAtCaret(0) || !atCaret.findTagEnd()) state.SkipWithError("no start tag");
        // Starts just past the outer start tag, which is therefore not counted: an end tag met at
        // depth 0 is its match.
        JkFindTagClass walk(document, atCaret.line(), atCaret.tagEndColumn() + 1);
        int depth = 0;
        bool found = false;
        while (!found && walk.nextTag()) {
            if (walk.elementName() != u"div") continue;
            if (!walk.isEndTag())
                ++depth;
            else if (depth == 0)
                found = true;
            else
                --depth;
        }
        if (!found || walk.line() != 199'999) state.SkipWithError("end tag not found on the last line");
    }
}
BENCHMARK(MatchingEndTagAcross200000Lines)->Unit(benchmark::kMillisecond);

} // namespace
