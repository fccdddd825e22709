/*
 * Compares the engine's judgement of CSS values with that of css-tree, using real style sheets as
 * the corpus. A Node script prints one verdict per distinct declaration, and the test writes each
 * declaration as a rule of its own line into one generated sheet. The position in the list
 * therefore links both sides: declaration i is judged by the engine's messages on line i + 1.
 * Declarations that cannot be compared fairly are counted by reason and skipped, and the rest must
 * agree on good or bad.
 */
#include "tests/engine/checkerfixtures.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>

namespace {

// Style sheets shipped by packages that scripts/install-deps installs.
const char* const corpusFolders[] = {
    "/usr/share/nodejs/bootstrap/dist/css",          // libjs-bootstrap4
    "/usr/share/qt6/doc/global/template/style",      // qt6-base-dev
    "/usr/lib/python3.11/pydoc_data",                // libpython3.11-stdlib
};

// Reads every declaration of the sheets with the reference's parser and
// prints, once per distinct declaration, the reference lexer's verdict on
// its value ("ok", "bad", or "unknown" for a property it does not know),
// the property and the value.
const char* const referenceScript = R"(
const csstree = require('css-tree');
const fs = require('fs');
const seen = new Set();
const lines = [];
for (const file of process.argv.slice(2)) {
  const text = fs.readFileSync(file, 'utf8');
  const ast = csstree.parse(text, { positions: true, onParseError: () => {} });
  csstree.walk(ast, { visit: 'Declaration', enter(node) {
    if (this.atrule && !/^(media|supports|container|layer)$/i.test(this.atrule.name)) return;
    const prop = node.property.toLowerCase();
    if (prop.startsWith('--') || node.value.type !== 'Value') return;
    const value = text.substring(node.value.loc.start.offset, node.value.loc.end.offset).replace(/\s+/g, ' ').trim();
    if (seen.has(prop + ':' + value)) return;
    seen.add(prop + ':' + value);
    const m = csstree.lexer.matchProperty(prop, node.value);
    const verdict = m.error ? (m.error.name === 'SyntaxReferenceError' ? 'unknown' : 'bad') : 'ok';
    lines.push(verdict + '\t' + prop + '\t' + value);
  }});
}
process.stdout.write(lines.join('\n') + '\n');
)";

// One output line of the script, its tab-separated fields in the order printed. The script folds
// white space in the value to single blanks, so the value holds no tab or line break and fits on
// one line of the generated sheet.
struct Declaration {
    std::string verdict, property, value;
};

std::vector<std::string> corpus()
{
    std::vector<std::string> files;
    for (const char* folder : corpusFolders) {
        std::error_code ec;
        // With an error_code, a folder that cannot be opened gives an empty range instead of an
        // exception, so a machine that has just some of the folders still yields a corpus.
        for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
            if (entry.path().extension() == ".css") files.push_back(entry.path().string());
    }
    // Directory order is unspecified. Sorting fixes the order of the declarations, and with it the
    // line numbers of the generated sheet and the order of reported differences.
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<Declaration> referenceVerdicts(const std::vector<std::string>& files)
{
    std::string script = writeTempFile("css_reference.js", referenceScript);
    // The script runs from a temporary place, so NODE_PATH has to tell require() where the
    // installed css-tree lies.
    std::string command = "NODE_PATH=/usr/share/nodejs node '" + script + "'";
    for (const auto& f : files) command += " '" + f + "'";
    std::vector<Declaration> out;
    // Lines without exactly three fields, such as an empty one, are dropped. If node prints
    // nothing usable the list stays empty, which the caller's minimum count turns into a failure.
    for (const auto& fields : commandOutputFields(command))
        if (fields.size() == 3) out.push_back({fields[0], fields[1], fields[2]});
    return out;
}

// Why a declaration is not compared; empty when it is.
std::string exclusion(const Declaration& d)
{
    // Matches a prefix just where a word of the value starts: "-webkit-box" and "a, -moz-b" match,
    // "x-ms-y" does not.
    static const std::regex vendorPart(R"((^|[\s,(/])-(webkit|moz|ms|o)-)", std::regex::icase);
    if (d.verdict == "unknown") return "the reference does not know the property";
    if (d.property.empty() || !(std::isalpha(static_cast<unsigned char>(d.property[0])) || d.property[0] == '-'))
        return "old browser hack in the property name: a syntax error here";
    if (d.property[0] == '-') return "vendor-prefixed property: warned about here, its value left unchecked";
    if (std::regex_search(d.value, vendorPart))
        return "old vendor-prefixed syntax in the value: the reference's own additions accept some, we warn";
    if (d.value.find("var(") != std::string::npos) return "var(): the reference does not match such values";
    if (d.value.find('\\') != std::string::npos) return "escape hacks (\\9): accepted by the reference only";
    return {};
}

// Declarations on which the two differ for a known reason: our grammar is
// newer or corrects the reference's. None so far.
const std::set<std::pair<std::string, std::string>> knownDifferences = {};

} // namespace

TEST_F(CssChecker, ValuesGetTheVerdictOfTheReferenceLexer)
{
    std::vector<std::string> files = corpus();
    ASSERT_FALSE(files.empty()) << "no style sheets in the corpus folders";
    std::vector<Declaration> declarations = referenceVerdicts(files);
    ASSERT_GT(declarations.size(), 500u) << "the reference gave too few declarations (is node-css-tree installed?)";

    std::vector<std::string> sheet;
    // Exactly one sheet element per declaration, skipped ones included. Filtering here would shift
    // the lines and pair verdicts with the wrong messages.
    for (const auto& d : declarations) sheet.push_back("a{" + d.property + ":" + d.value + "}");
    int32_t result = runLines(cfg, 10, sheet, "corpus.css");
    ASSERT_GE(result, 0);
    std::map<int32_t, std::set<int32_t>> idsByLine;
    for (const auto& m : messagesOf(result)) idsByLine[m.line].insert(m.id);
    e.ZorpFreeHandle(result, 0);

    std::map<std::string, int> excluded;
    std::size_t compared = 0;
    std::string differences;
    for (std::size_t i = 0; i < declarations.size(); ++i) {
        const Declaration& d = declarations[i];
        if (std::string why = exclusion(d); !why.empty()) {
            ++excluded[why];
            continue;
        }
        ++compared;
        // A line without messages gets an empty set from operator[], which then reads as "not
        // bad".
        const std::set<int32_t>& ids = idsByLine[static_cast<int32_t>(i + 1)];
        // Other message ids on the line do not count as a verdict on the value, so a mere warning
        // cannot cause a difference.
        bool oursBad = ids.count(30014) || ids.count(30022) || ids.count(30013);
        bool theirsBad = d.verdict == "bad";
        if (oursBad != theirsBad && !knownDifferences.count({d.property, d.value}))
            differences += d.verdict + "\t" + d.property + ": " + d.value + "\n";
    }
    for (const auto& [why, count] : excluded) std::printf("not compared (%d): %s\n", count, why.c_str());
    std::printf("compared %zu declarations of %zu style sheets\n", compared, files.size());
    // Guards against exclusions that swallow nearly everything: with no declaration compared, the
    // empty list of differences below would pass without proving anything.
    EXPECT_GT(compared, 500u);
    EXPECT_EQ(differences, "");
}
