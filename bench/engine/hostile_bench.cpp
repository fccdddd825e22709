// Pages made to keep the checkers, or the libraries they call, busy far longer
// than any real page (tests/engine/contract_hostile_test.cpp checks what the
// engine says of them): each run through the exports with every checker on,
// as the fuzz harness has them, one row per page, on one thread.

#include "bench/engine/checkerbench.h"

#include "foundation/char16.h"
#include "tests/support/hostilepages.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

using namespace HostilePages;

// The page's lines: `head`, then `line` until the page holds about `bytes`, then `tail`.
std::vector<std::string> filled(const std::string& head, const std::string& line, const std::string& tail,
                                std::size_t bytes = 1000000)
{
    std::vector<std::string> lines = {head};
    // Each line counts one byte more for its line break, so "<p>x</p>" takes 9 bytes and 1 MB
    // holds about 111,000 of them, less what head and tail use. Head and tail go in even when they
    // alone exceed the limit.
    for (std::size_t size = head.size() + tail.size(); size + line.size() < bytes; size += line.size() + 1)
        lines.push_back(line);
    lines.push_back(tail);
    return lines;
}

// One row of the benchmark: what the page is called in the output, how the job is set up for it
// and how its text is made.
struct HostilePage {
    const char* name;
    int32_t kind;
    const char16_t* target;            // the document's name, which gives its type
    bool dtd;                          // configuration flag 1030: checked against its DTD
    // A function and not the text itself, so a page of a megabyte is built only when its row runs
    // and not for the whole table at start-up.
    std::function<std::vector<std::string>()> lines;
};

// The position in this table is the benchmark's argument, so a row put in the middle renumbers
// those after it; the label printed beside the number is the name.
const HostilePage hostilePages[] = {
    {"one element with 20,000 attributes", 6, u"page.html", false,
     [] { return std::vector<std::string>{html5Head, "<p" + attributes(20000, "=\"v\"") + ">x</p>", pageTail}; }},
    {"elements of 2,000 attributes, 1 MB", 6, u"page.html", false,
     [] { return filled(html5Head, "<p" + attributes(2000) + ">x</p>", pageTail); }},
    {"an XML element with 100,000 attributes", 6, u"page.xml", false,
     [] { return std::vector<std::string>{"<?xml version=\"1.0\"?>", "<r" + attributes(100000, "=\"v\"") + "/>"}; }},
    {"XML attribute defaults: 2,000 declared, 50,000 elements", 6, u"page.xml", false,
     [] {
         std::vector<std::string> lines = {"<?xml version=\"1.0\"?>", "<!DOCTYPE top [", "<!ELEMENT top (r*)>",
                                           "<!ELEMENT r EMPTY>"};
         // A parser that fills in defaults has 2,000 of them for each of the 50,000 empty
         // elements: 100 million attributes from a page that writes none on its elements.
         for (int i = 0; i < 2000; ++i) lines.push_back("<!ATTLIST r a" + std::to_string(i) + " CDATA \"v\">");
         lines.push_back("]>");
         lines.push_back("<top>" + repeated("<r/>", 50000) + "</top>");
         return lines;
     }},
    {"20 inline elements of 999 attributes left open, 1,000 paragraphs", 6, u"page.html", false,
     [] {
         // An HTML5 parser reopens formatting elements such as b, i and em in the next paragraph
         // when the last one ended without closing them. With 999 attributes on each, every short
         // "<p>x</p>" that follows makes it copy thousands of attributes.
         std::string open = "<p>";
         for (const char* kind : {"b", "i", "u", "s", "em", "strong", "small", "big", "code", "tt", "sub", "sup",
                                  "kbd", "samp", "var", "cite", "dfn", "abbr", "q", "strike"})
             open += std::string("<") + kind + attributes(999) + ">";
         return filled(html5Head + open + "</p>", "<p>x</p>", pageTail, 110000);
     }},
    {"1,870 formatting elements left open, 1 MB of paragraphs", 6, u"page.html", false,
     [] {
         // Eleven names repeated 170 times give the 1,870 start tags. They nest inside the first
         // paragraph, and nothing closes them but its end tag.
         return filled(html5Head + "<p>" + repeated("<b><i><u><s><em><strong><small><big><font><code><tt>", 170) + "</p>",
                       "<p>x</p>", pageTail);
     }},
    {"1,900 fonts left open, 1 MB of paragraphs", 6, u"page.html", false,
     [] { return filled(html5Head + "<p>" + repeated("<font>", 1900) + "</p>", "<p>x</p>", pageTail); }},
    {"1,990 open divs, 1 MB of definitions", 6, u"page.html", false,
     [] { return filled(html5Head + repeated("<div>", 1990), "<dd>x", pageTail); }},
    {"1,990 open b, 1 MB of links", 6, u"page.html", false,
     [] { return filled(html5Head + repeated("<b>", 1990), "<a>x</a>", pageTail); }},
    {"1,900 emphases left open, 1 MB of paragraphs", 6, u"page.html", false,
     [] {
         std::string emphases = "<p>";
         // The ids must differ. An HTML5 parser keeps at most three identical formatting elements
         // to reopen, so without them only three of the 1,900 would be carried into each later
         // paragraph.
         for (int i = 0; i < 1900; ++i) emphases += "<em id=e" + std::to_string(i) + ">";
         return std::vector<std::string>{html5Head, emphases + "</p>" + repeated("<p>x\n", 120000), pageTail};
     }},
    {"colspan= written 120,000 times", 6, u"page.html", false,
     [] {
         // No space or quote ends the value, so to an HTML5 tokenizer this is one colspan
         // attribute whose value is the other 119,999 copies, 959,992 characters long, with a
         // parse error at each = inside it.
         return std::vector<std::string>{html5Head, "<table><tr><th " + repeated("colspan=", 120000) + ">x</th></tr></table>",
                                         pageTail};
     }},
    {"a srcset of 60,000 candidates", 6, u"page.html", false,
     [] {
         std::string candidates;
         // The widths run from 1w to 60000w without a repeat. The z.png added at the end has 1w
         // again, so the one duplicate pairs the last candidate with the first.
         for (int i = 0; i < 60000; ++i) candidates += "i" + std::to_string(i) + ".png " + std::to_string(i + 1) + "w, ";
         return std::vector<std::string>{html5Head, "<img alt=\"\" sizes=\"100vw\" srcset=\"" + candidates + "z.png 1w\">",
                                         pageTail};
     }},
    {"a valid list of 150,000 items", 6, u"page.html", false,
     [] { return filled(html5Head + "<ul>", "<li>x", "</ul>" + pageTail); }},
    {"entities of ten references, twelve levels deep", 6, u"page.html", true,
     [] {
         std::vector<std::string> page = {"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\" [", "<!ENTITY e0 \"lol\">"};
         // Each entity holds ten references to the one below, so e1 stands for 10 times "lol", e2
         // for 100 and e11 for 10^11, or 300 billion characters if expanded in full. The page
         // refers to e11 twice, in an attribute and in text.
         for (int level = 1; level < 12; ++level)
             page.push_back("<!ENTITY e" + std::to_string(level) + " \"" +
                            repeated("&e" + std::to_string(level - 1) + ";", 10) + "\">");
         page.push_back("]>");
         page.push_back("<html><head><title>t</title></head><body><p title=\"&e11;\">&e11;</p></body></html>");
         return page;
     }},
    {"script labels in runs of 900, 1 MB", 14, u"labels.js", false,
     [] {
         std::string run;
         // Gives "l0: l1: ... l899: ;", 900 labels nested on one empty statement. The semicolon
         // ends their scope, so the next line may use the same names again. A run is 5,291
         // characters, and 188 of them fill the megabyte.
         for (int i = 0; i < 900; ++i) run += "l" + std::to_string(i) + ": ";
         return filled("", run + ";", "");
     }},
    {"Tidy tool: 1,900 fonts left open, 20,000 paragraphs", 13, u"page.html", false,
     [] { return filled(html5Head + "<p>" + repeated("<font>", 1900) + "</p>", "<p>x</p>", pageTail, 200000); }},
};

// Runs the table row chosen by the argument. The page is built, converted and counted before the
// loop, so the time covers filling the job, running it, reading one number from the result and
// freeing both handles.
void RunHostilePage(benchmark::State& state)
{
    const HostilePage& page = hostilePages[state.range(0)];
    state.SetLabel(page.name);
    EngineEntryPoints& e = benchEngine();
    if (!e.ZorpGetNewHandle) {
        state.SkipWithError("the engine library cannot be loaded");
        return;
    }
    std::vector<std::u16string> lines;
    std::size_t bytes = 0;
    for (const std::string& line : page.lines()) {
        bytes += line.size() + 1;
        lines.push_back(fromUtf8(line));
    }
    int32_t cfg = e.ZorpGetNewHandle(1);
    e.ZorpHTMLConfiguration(0, cfg, 1);
    // These flags and the next are set once on the configuration, which every iteration's job then
    // uses.
    for (auto [id, mask] : {std::pair{1021, 0x100000u}, {1022, 0x1u}, {1029, 0x1u}, {1032, 0x10000u}, {1037, 0x1u}})
        e.ZorpSetFlag(cfg, id, mask, 1);
    // Written for both cases, so a row without the DTD check does not depend on the value
    // ZorpHTMLConfiguration left.
    e.ZorpSetFlag(cfg, 1030, 0x1, page.dtd ? 1 : 0);
    for (auto _ : state) {
        int32_t job = e.ZorpGetNewHandle(2);
        e.ZorpSetInteger(job, 5001, page.kind);
        e.ZorpSetInteger(job, 5003, 0);
        for (const auto& line : lines) e.ZorpSetStringW(job, 8002, line.c_str());
        e.ZorpSetStringW(job, 8000, page.target);
        int32_t result = e.ZorpRunJob(0, cfg, job, 0);
        benchmark::DoNotOptimize(e.ZorpGetIntegerEZ(result, 6003));
        // Freed in each iteration, so results of large pages do not pile up while the benchmark
        // repeats.
        e.ZorpFreeHandle(result, 0);
        e.ZorpFreeHandle(job, 0);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
    e.ZorpFreeHandle(cfg, 0);
}

} // namespace

// DenseRange includes its upper end, hence the - 1. MeasureProcessCPUTime counts the processor
// time of all threads, so work the engine might do on a thread of its own is not lost.
BENCHMARK(RunHostilePage)->DenseRange(0, std::size(hostilePages) - 1)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
