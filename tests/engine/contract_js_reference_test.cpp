/*
 * Holds the engine's JavaScript validation against node: both must agree on which scripts have
 * syntax errors. The files are the package corpus plus a table of short snippets written out as
 * temporary files. Node judges the whole list first, in one process, and its verdicts are kept by
 * path; the engine then runs file by file and its error count is compared with the verdict.
 * Disagreements are gathered into one text, so a failing run lists them together instead of ending
 * at the first.
 */
#include "tests/engine/checkerfixtures.h"
#include "tests/engine/filejob.h"
#include "tests/engine/scriptcorpus.h"

#include <map>

namespace {

// The scripts of the corpus up to this size; the largest go to the benchmark only.
constexpr std::uintmax_t maxSampleBytes = 300 * 1024;

// Node's verdict on each file, from its own compiler as "node --check" uses
// it: a .mjs file or a .js file of a package of "type" module as a module, a
// .cjs file as CommonJS, any other .js file as CommonJS or, when that fails,
// as a module (node's detection of module syntax).
const char* const nodeScript = R"(
const vm = require('vm');
const fs = require('fs');
const path = require('path');
function packageType(file) {
  for (let dir = path.dirname(file); dir !== path.dirname(dir); dir = path.dirname(dir)) {
    const p = path.join(dir, 'package.json');
    if (fs.existsSync(p)) { try { return JSON.parse(fs.readFileSync(p, 'utf8')).type || 'commonjs'; } catch (e) { return 'commonjs'; } }
  }
  return 'commonjs';
}
function asModule(src) { try { new vm.SourceTextModule(src); return true; } catch (e) { return false; } }
function asCommonJs(src) {
  try { vm.compileFunction(src, ['exports', 'require', 'module', '__filename', '__dirname']); return true; } catch (e) { return false; }
}
const out = [];
for (const file of process.argv.slice(2)) {
  let src = fs.readFileSync(file, 'utf8');
  if (src.startsWith('#!')) src = '//' + src.slice(2);
  let ok;
  if (file.endsWith('.mjs')) ok = asModule(src);
  else if (file.endsWith('.cjs')) ok = asCommonJs(src);
  else if (packageType(file) === 'module') ok = asModule(src);
  else ok = asCommonJs(src) || asModule(src);
  out.push((ok ? 'ok' : 'bad') + '\t' + file);
}
process.stdout.write(out.join('\n') + '\n');
)";

// Gives node's verdict by path, true for accepted. One process serves the whole list, which saves
// a start of node per file. Paths go into single quotes for the shell, so they must hold no single
// quote.
std::map<std::string, bool> nodeVerdicts(const std::vector<std::string>& files)
{
    std::string script = writeTempFile("js_reference.js", nodeScript);
    // vm.SourceTextModule exists only under this flag. Without it asModule would catch the
    // exception and answer false for everything, and scripts with import or export would count as
    // rejected.
    std::string command = "node --experimental-vm-modules '" + script + "'";
    for (const auto& f : files) command += " '" + f + "'";
    command += " 2>/dev/null";
    std::map<std::string, bool> verdicts;
    // A verdict line is "ok" or "bad", a tab and the path, hence two fields. Anything else is
    // skipped, and the shortfall shows when the caller compares sizes.
    for (const auto& fields : commandOutputFields(command))
        if (fields.size() == 2) verdicts[fields[1]] = fields[0] == "ok";
    return verdicts;
}

// Small scripts written for the test, each one statement or two: node must
// give its verdict on faults the package corpus does not hold.
const char* const snippets[] = {
    "var x = 1 2;", "let a; let a;", "var a; let a;", "const c;", "a ?? b || c;", "a ?? (b || c);", "-a ** 2;",
    "(-a) ** 2;", "break;", "x = { a = 1 };", "({ a = 1 } = {});", "(a + b) = 1;", "a?.b = 1;", "new a?.b;",
    "class C { constructor() {} constructor() {} }", "class C { #a; #a; }", "class C { m() { this.#b } }",
    "async function f() { var await; }", "x = /a**/;", "x = /(/;", "x = /a/gg;", "x = 08.5;", "x = 1__0;",
    "x = 1_;", "x = 0x;", "x = 3in[1];", "label: label: x;", "continue;", "foo: { continue foo; }",
    "x = class { get constructor() {} };", "x = { get a(b) {} };", "x = { set a() {} };",
    "x = function(a = 1) { 'use strict' };", "while (1) function f() {}", "if (1) function f() {}", "var [a];",
    "a = ();", "a = (b,);", "(a, ...b, c) => 1;", "({a: 1} = 1);", "[...a, b] = c;", "'use strict'; with (a) {}",
    "'use strict'; var x = 010;", "'use strict'; delete x;", "'use strict'; function f(a, a) {}",
    "'use strict'; eval = 1;", "'use strict'; var interface = 1;", "function f(a, a) {}", "for (let in x) {}",
    "for (async of x) {}", "x = { __proto__: 1, __proto__: 2 };", "x = { __proto__: 1, ['__proto__']: 2 };",
    "class A extends B { constructor() { (() => super())() } }", "class A { m() { super() } }", "x = a?.b`t`;",
    "function* g() { yield\n/re/ }", "x = y\n/foo/g.exec(z)", "a\n++b", "`unterminated", "'unterminated",
    "/* unterminated", "x = 'a\\08';", "x = '\\u{110000}';", "var \\u0061bc = 1;", "import x from 'y';",
    "function f() { import x from 'y'; }", "x = class { static prototype() {} };", "let [a] = [1]; let {b} = {};",
    "try {} catch (e) { var e; }", "try {} catch ([e]) { var e; }", "try {} catch (e) { let e; }",
    "{ function f() {} function f() {} }", "'use strict'; { function f() {} function f() {} }",
    "function f(a) { let a; }", "function f(a) { var a; function a() {} }", "var f; function f() {}",
    "async function f(a = await 1) {}", "function* g(a = yield) {}", "x = /\\u{1F600}/u;", "x = /\\p{L}+/u;",
    "a: b: for (;;) { continue a; }", "x = 0_1;", "x = '\\uFFFD' + '\\u{FFFD}';", "x = '\\u{FFFD';", "x = `\\8`;", "x = tag`\\8`;", "x = y?.5:.6;",
};

// Files on which the two differ for a known reason.
const std::map<std::string, std::string> knownDifferences = {};

} // namespace

TEST_F(JsChecker, ScriptsGetTheVerdictOfNode)
{
    std::vector<std::string> files = scriptCorpus(maxSampleBytes);
    // Counted before the snippets are added, as they alone number more than 20 and would hide an
    // absent corpus.
    ASSERT_GT(files.size(), 20u) << "the script corpus is missing (node-typescript, node-acorn, node-esprima)";
    // The index in the name leads from a reported difference back to its snippet: js_snippet_0.js
    // is "var x = 1 2;".
    for (std::size_t i = 0; i < std::size(snippets); ++i)
        files.push_back(writeTempFile("js_snippet_" + std::to_string(i) + ".js", snippets[i]));
    std::map<std::string, bool> verdicts = nodeVerdicts(files);
    // Equal sizes mean each path has its verdict. The lookup verdicts[file] below relies on this:
    // for an absent key it would insert false, which reads as a rejection.
    ASSERT_EQ(verdicts.size(), files.size()) << "node gave no verdicts (is nodejs installed?)";
    std::string differences;
    int rejected = 0;
    for (const std::string& file : files) {
        int32_t result = runFileJob(e, cfg, 14, u16(file));
        ASSERT_GE(result, 0) << file;
        // Count 6000 holds the errors; warnings are counted under 6001 and do not make a script
        // rejected.
        bool ours = e.ZorpGetIntegerEZ(result, 6000) == 0;
        std::string first = ours ? "" : describe(messagesOf(result)).substr(0, 200);
        e.ZorpFreeHandle(result, 0);
        bool theirs = verdicts[file];
        if (!theirs) ++rejected;
        // A file named in knownDifferences is left out of the report but still counts in rejected.
        if (ours != theirs && !knownDifferences.count(file))
            differences += file + (theirs ? " (node accepts)\n" : " (node rejects)\n") + first;
    }
    std::printf("%zu scripts compared, %d rejected by node\n", files.size(), rejected);
    // If both sides accepted everything there would be no difference to report; this floor makes
    // sure that faulty scripts were among those compared.
    EXPECT_GT(rejected, 30);
    EXPECT_EQ(differences, "");
}
