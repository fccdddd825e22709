/*
 * Turns the problems the JavaScript parser finds in scripts and event handlers into messages for a
 * result. The two public checks set the options for their piece of text and go through check(),
 * which runs checkJavaScript() and appends one converted message per problem. One checker serves
 * several scripts in turn: messages_ grows across the calls under one shared limit, and once
 * stopped_ is set later calls return without reading their text. Callers should therefore look at
 * complete() after the last script.
 */
#include "engine/jschecker.h"

#include "engine/limits.h"
#include "foundation/numberformat.h"

#include <algorithm>

namespace {

constexpr int32_t jsIdBase = 40000;

std::u16string q(const std::u16string& text)
{
    // The limit counts UTF-16 units before the quotes: 60 units stay whole, while 61 become the
    // first 60 and three dots.
    std::u16string cut = text.size() > 60 ? text.substr(0, 60) + u"..." : text;
    return u"\"" + cut + u"\"";
}

std::u16string textOf(const JsProblem& p)
{
    switch (p.issue) {
    case JsIssue::UnexpectedToken: return u"Syntax error: unexpected " + (p.subject.empty() ? u"token" : q(p.subject)) + u".";
    case JsIssue::UnterminatedString: return u"Unterminated string.";
    case JsIssue::UnterminatedComment: return u"Unterminated comment.";
    case JsIssue::UnterminatedTemplate: return u"Unterminated template literal.";
    case JsIssue::UnterminatedRegExp: return u"Unterminated regular expression.";
    case JsIssue::BadRegExpFlags: return u"Invalid regular expression flags " + q(p.subject) + u".";
    case JsIssue::BadRegExp: return u"Invalid regular expression: " + p.subject + u".";
    case JsIssue::BadNumber: return u"Invalid number.";
    case JsIssue::BadEscape: return u"Invalid escape sequence.";
    case JsIssue::InvalidCharacter: return u"Invalid character " + q(p.subject) + u".";
    case JsIssue::StrictOctal: return u"Octal literals and octal escapes are not allowed in strict mode.";
    case JsIssue::StrictWith: return u"\"with\" is not allowed in strict mode.";
    case JsIssue::StrictDelete: return u"This operand of \"delete\" is not allowed in strict mode or on a private field.";
    case JsIssue::StrictEvalArguments: return q(p.subject) + u" cannot be bound or assigned in strict mode.";
    case JsIssue::DuplicateParameter: return u"Duplicate parameter name " + q(p.subject) + u".";
    case JsIssue::ReservedWord: return q(p.subject) + u" is a reserved word here.";
    case JsIssue::BadAssignmentTarget: return u"Invalid assignment target.";
    case JsIssue::IllegalReturn: return u"\"return\" outside a function.";
    case JsIssue::IllegalBreak: return q(p.subject) + u" outside a loop or switch.";
    case JsIssue::UndefinedLabel: return u"Undefined label " + q(p.subject) + u".";
    case JsIssue::DuplicateLabel: return u"Label " + q(p.subject) + u" has already been declared.";
    case JsIssue::ModuleOnly: return q(p.subject) + u" declarations may only appear at the top level of a module.";
    case JsIssue::UndeclaredPrivateName: return u"Private field " + q(p.subject) + u" must be declared in an enclosing class.";
    case JsIssue::DuplicatePrivateName: return u"Private field " + q(p.subject) + u" has already been declared.";
    case JsIssue::Redeclaration: return u"Identifier " + q(p.subject) + u" has already been declared.";
    case JsIssue::NestingTooDeep:
        return u"Statements or expressions are nested more than " + formatInt(EngineLimits::maxScriptNesting) +
               u" levels deep: checking stopped.";
    case JsIssue::MixedCoalesce: return u"\"??\" cannot be mixed with \"||\" or \"&&\" without parentheses.";
    case JsIssue::UnaryBeforeExponent: return u"A unary operator before \"**\" needs parentheses.";
    case JsIssue::MisplacedKeyword: return q(p.subject) + u" is not allowed here.";
    case JsIssue::DuplicateConstructor: return u"A class may have only one constructor.";
    case JsIssue::BadConstructor: return u"Invalid class member name or kind here.";
    case JsIssue::MissingInitializer: return u"Missing initializer in declaration.";
    case JsIssue::BadParameters: return u"Invalid parameters.";
    case JsIssue::UndeclaredAssignment: return u"Assignment to undeclared variable " + q(p.subject) + u".";
    case JsIssue::UnreachableCode: return u"Unreachable code.";
    // The subject is the operator as written, so one more "=" gives its strict form: "==" yields
    // "===", and "!=" yields "!==".
    case JsIssue::LooseEquality: return u"Use " + q(p.subject + u"=") + u" instead of " + q(p.subject) + u".";
    }
    return {};
}

Message jsMessage(const JsProblem& p)
{
    Message m;
    // These three issues are valid JavaScript and become warnings. The other issues are errors,
    // whether filed under strict mode or syntax.
    bool lint = p.issue == JsIssue::UndeclaredAssignment || p.issue == JsIssue::UnreachableCode ||
                p.issue == JsIssue::LooseEquality;
    bool strictRule = p.issue == JsIssue::StrictOctal || p.issue == JsIssue::StrictWith ||
                      p.issue == JsIssue::StrictDelete || p.issue == JsIssue::StrictEvalArguments;
    m.type = lint ? TypeWarning : TypeError;
    m.category = lint ? u"JavaScript->Lint" : strictRule ? u"JavaScript->Strict mode" : u"JavaScript->Syntax";
    // The ID follows the enumerator's numeric value, so changing the value of an existing issue
    // changes the ID its messages carry.
    m.id = jsIdBase + static_cast<int32_t>(p.issue);
    m.text = textOf(p);
    m.line = std::max(p.line, 0);
    m.character = p.line > 0 ? std::max(p.column, 0) : 0;
    m.length = p.line > 0 ? std::max(p.length, 0) : 0;
    if (p.issue == JsIssue::NestingTooDeep) m.flags = MessageHasNote;
    return m;
}

} // namespace

void JsChecker::checkScript(std::u16string_view text, int32_t line, int32_t column, bool module, bool detectModule)
{
    JsCheckOptions o = options_;
    o.module = module;
    o.functionBody = false;
    // Detection matters just for a text not already taken as a module, since a module is parsed
    // with module rules in the first run.
    check(text, line, column, o, detectModule && !module);
}

void JsChecker::checkHandler(std::u16string_view text, int32_t line, int32_t column)
{
    JsCheckOptions o = options_;
    o.module = false;
    // Reading the text as a function body allows "return" and "new.target" at its top level.
    o.functionBody = true;
    check(text, line, column, o, false);
}

void JsChecker::check(std::u16string_view text, int32_t line, int32_t column, JsCheckOptions options,
                      bool detectModule)
{
    if (stopped_) return;
    // The comparison comes first because the sizes are unsigned: subtracting a larger count would
    // wrap round to a huge room. With a limit of 1000 and 990 messages held, the room is 10.
    std::size_t room = messages_.size() < EngineLimits::maxMessages ? EngineLimits::maxMessages - messages_.size() : 0;
    JsProblems problems;
    problems.limit = room;
    checkJavaScript(text, line, column, options, problems);
    // These two problems show module code read as a plain script. The second is matched by the
    // exact subject the parser reports, so both places must use the same text.
    bool moduleSyntax = std::any_of(problems.list.begin(), problems.list.end(),
                                    [](const JsProblem& p) {
                                        return p.issue == JsIssue::ModuleOnly ||
                                               (p.issue == JsIssue::MisplacedKeyword && p.subject == u"import.meta");
                                    });
    if (detectModule && moduleSyntax) {
        // The first run's problems are dropped before they reach messages_, so nothing is reported
        // twice. The second run starts with the same room and also applies strict mode, which
        // modules imply.
        problems = {};
        problems.limit = room;
        options.module = true;
        checkJavaScript(text, line, column, options, problems);
    }
    for (const JsProblem& p : problems.list) messages_.push_back(jsMessage(p));
    // A full list counts as broken off too, as further problems may have gone unrecorded.
    if (problems.stopped || problems.full()) stopped_ = true;
}
