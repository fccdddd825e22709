/*
 * Checks a JavaScript text by recursive descent and reports syntax problems and a few lint
 * findings, without building a tree. Statement methods call expression methods, and both look at
 * tok_, the token at hand, which advance() replaces and peek() looks beyond. Expression methods
 * answer an Expr, a short summary from which their callers judge whether what was read can be a
 * target, a pattern or a parameter. Stacks of function contexts, scopes and class scopes hold the
 * rules in force, and guard objects pop them even when an exception passes. A syntax error gives
 * up one statement; too much nesting or a full problem list ends the check.
 */
#include "engine/jsparser.h"

#include "engine/jsregexp.h"
#include "engine/jstokenizer.h"
#include "engine/limits.h"

#include <algorithm>
#include <array>
#include <deque>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

// Thrown at a syntax error: the statement is given up and checking goes on
// at the next one.
struct SyntaxStop {};
// Thrown when the nesting bound is passed: checking stops.
struct NestingStop {};

// These words are ordinary names in sloppy code, so isReserved() does not know them.
// checkIdentifier() reports them in strict code and lets the parsing go on, whereas a word of
// isReserved() ends the statement.
constexpr std::array<std::u16string_view, 9> strictReservedWords = {
    u"implements", u"interface", u"let", u"package", u"private", u"protected", u"public", u"static", u"yield",
};

template <std::size_t N>
bool listed(std::u16string_view word, const std::array<std::u16string_view, N>& list)
{
    return std::find(list.begin(), list.end(), word) != list.end();
}

// The reserved words, by length.
bool isReserved(std::u16string_view w)
{
    // Only words of the same length are compared. "await", "yield", "let", "async" and "of" are
    // absent because they can be names, depending on the place; the code that reads them decides.
    switch (w.size()) {
    case 2: return jsTextIsOneOf(w, u"do", u"if", u"in");
    case 3: return jsTextIsOneOf(w, u"for", u"new", u"try", u"var");
    case 4:
        return jsTextIsOneOf(w, u"case", u"else", u"enum", u"null", u"this", u"true", u"void", u"with");
    case 5:
        return jsTextIsOneOf(w, u"break", u"catch", u"class", u"const", u"false", u"super", u"throw", u"while");
    case 6:
        return jsTextIsOneOf(w, u"delete", u"export", u"import", u"return", u"switch", u"typeof");
    case 7: return jsTextIsOneOf(w, u"default", u"extends", u"finally");
    case 8: return jsTextIsOneOf(w, u"continue", u"debugger", u"function");
    case 10: return jsTextIs(w, u"instanceof");
    default: return false;
    }
}

// What an expression is, as far as the checks after it need to know.
struct Expr {
    // Call also stands for "new" expressions and tagged templates, and Optional for a chain from
    // its "?." onwards; neither can be assigned to. Other covers results of operators, literals
    // such as numbers, and finished functions.
    enum Kind : uint8_t { Other, Name, Member, Call, Object, Array, Assign, Optional };
    Kind kind = Other;
    bool pattern = false;       // an object or array literal that reads as a destructuring pattern
    bool coverInit = false;     // holds "{ a = 1 }", valid only as a pattern
    bool parenthesized = false;
    bool defaultTarget = false; // an Assign whose target may stand in a pattern
    bool hasMember = false;     // a pattern holding member expressions (not a binding pattern)
    bool privateMember = false; // ends in ".#name"
    bool mixedLogical = false;  // "||" or "&&" outside parentheses
    bool mixedCoalesce = false; // "??" outside parentheses
    std::u16string_view name;   // of a Name
    // The token at which problems with the expression are reported. A binary expression takes over
    // that of its left operand, so in "a + b = 1" the bad target is reported at "a".
    JsToken at;
};

// Names are views of the tokens' texts, which live as long as the parser.
struct Scope {
    // Names bound by let, const, class, import and catch, and functions declared inside a block. A
    // second one of the same name in the same scope is a redeclaration, except for the sloppy
    // functions noted below.
    std::set<std::u16string_view> lexical;
    // A var is entered in each scope between its own block and the function's top, not just in the
    // top one. That is how "{ var a; let a; }" is found to clash whichever of the two comes first.
    std::set<std::u16string_view> vars;
    std::set<std::u16string_view> functions;         // declared in this block (may repeat in sloppy code)
    std::set<std::u16string_view> catchParameters;   // a simple catch parameter: a var may redeclare it
    // Marks the outermost scope of a script, function or static block: the walk that hoists a var
    // ends here, and functions declared here count as vars.
    bool functionTop = false;
};

// The rules that change at a function's border. A fresh context starts without loops, breakables
// or labels, so a "break" in an inner function cannot reach a loop around that function.
struct FunctionContext {
    bool strict = false;
    bool async = false;
    bool generator = false;
    bool function = false;          // a function body (return is allowed)
    bool superProperty = false;
    bool superCall = false;
    bool newTarget = false;
    bool classField = false;        // a field initializer or static block: no await, no arguments
    bool parameters = false;        // reading the parameters: no await or yield expressions
    // The labels around the statement at hand, by name: whether each labels a
    // loop, innermost last (a repeated label is reported, and kept).
    std::unordered_map<std::u16string_view, std::vector<bool>> labels;
    // "continue" needs a loop, "break" a loop or a switch. In a switch outside loops, loops is 0
    // and breakables is 1, so "break" passes and "continue" is reported.
    int loops = 0;
    int breakables = 0;
};

// A private name may be used above its declaration, so uses are collected here and compared with
// the declared names at the end of the class body.
struct ClassScope {
    std::set<std::u16string_view> declared;
    std::vector<JsToken> references;
};

class Parser {
public:
    Parser(std::u16string_view text, int32_t line, int32_t column, const JsCheckOptions& options, JsProblems& problems)
        : tokenizer_(text, line, column, problems, options.module), problems_(problems), options_(options)
    {
    }

    // The outermost context and scope stay on their stacks until the parser goes, so ctx() and
    // scope() have an element to answer from the first token on.
    void program()
    {
        FunctionContext top;
        top.strict = options_.module;
        // An event handler's text is checked as a function body without its braces, which is why
        // "return" and "new.target" are allowed at its top.
        top.function = options_.functionBody;
        top.newTarget = options_.functionBody;
        contexts_.push_back(top);
        scopes_.push_back({});
        scopes_.back().functionTop = true;
        try {
            advance();
            directives();
            statementList(true);
        } catch (const NestingStop&) {
        }
        // The lint check waits for the end because a declaration may follow the assignment it
        // covers. It also runs after the checking broke off.
        if (options_.lint && !contexts_.empty()) reportUndeclared();
    }

private:
    // ---- tokens ------------------------------------------------------------
    // The token after the current one is read once: what peek() read is
    // taken by advance(), its problems reported then.
    void advance()
    {
        // The token read ahead is used only if the tokenizer still stands where peek() left it.
        // After a jump, such as reading a regular expression or a template part anew, the states
        // differ and the token is read afresh.
        if (peeked_ && tokenizer_.state() == peekedFrom_) {
            peeked_ = false;
            tok_ = peekedToken_;
            tokenizer_.restore(peekedTo_);
            // Problems of a token read ahead wait until the token becomes the current one. Were
            // they reported by peek(), a token later read in another way could leave a false
            // report behind.
            for (JsProblem& p : peekedProblems_.list) problems_.add(std::move(p));
            return;
        }
        tok_ = tokenizer_.next();
    }

    const JsToken& peek()
    {
        JsTokenizer::State s = tokenizer_.state();
        if (peeked_ && s == peekedFrom_) return peekedToken_;
        bool quiet = tokenizer_.quiet();
        peekedProblems_.list.clear();
        // Reading ahead collects problems even while the tokenizer is quiet, as the token may be
        // kept and handed out by a later advance(). The earlier quiet setting is put back
        // afterwards.
        tokenizer_.quiet(false);
        tokenizer_.reportTo(peekedProblems_);
        peekedToken_ = tokenizer_.next();
        tokenizer_.reportTo(problems_);
        tokenizer_.quiet(quiet);
        peekedTo_ = tokenizer_.state();
        peekedFrom_ = s;
        peeked_ = true;
        // Only the peeked members keep the result; the tokenizer goes back to just after tok_, so
        // peeking changes nothing for the caller.
        tokenizer_.restore(s);
        return peekedToken_;
    }

    // Whether the token after the next one is the punctuator `p`: read
    // quietly, as it is read again in its turn.
    template <std::size_t N>
    bool secondAheadIs(const char16_t (&p)[N])
    {
        JsTokenizer::State s = tokenizer_.state();
        peek();
        // peek() leaves the tokenizer at the first token ahead, so reading starts from the end of
        // that one. At "async x => 1" the token at hand is "async", peek() gives "x", and this
        // call sees "=>".
        tokenizer_.restore(peekedTo_);
        bool quiet = tokenizer_.quiet();
        tokenizer_.quiet(true);
        bool is = tokenizer_.next().is(p);
        tokenizer_.quiet(quiet);
        tokenizer_.restore(s);
        return is;
    }

    template <std::size_t N>
    bool at(const char16_t (&p)[N]) const { return tok_.is(p); }
    bool at(std::u16string_view p) const { return tok_.type == JsTokenType::Punctuator && tok_.text == p; }
    template <std::size_t N>
    bool atName(const char16_t (&n)[N]) const { return tok_.isName(n); }
    template <std::size_t N>
    bool eat(const char16_t (&p)[N])
    {
        if (!at(p)) return false;
        advance();
        return true;
    }

    // Reports the token as unexpected and gives up the statement. The exception is caught where
    // the parser can pick up the thread again: in a statement list, a switch case, or around
    // parentheses whose end skipPastClose() can find.
    [[noreturn]] void fail(const JsToken& t)
    {
        // Names and punctuators are shown as written, but a string or template is only named by
        // its type, so that its contents do not fill the message. A number 12 reads "number 12".
        std::u16string subject(t.text);
        if (t.type == JsTokenType::Eof) subject = u"end of script";
        else if (t.type == JsTokenType::String) subject = u"string";
        else if (t.type == JsTokenType::Template) subject = u"template";
        else if (t.type == JsTokenType::Number || t.type == JsTokenType::BigInt) subject.insert(0, u"number ");
        else if (t.type == JsTokenType::PrivateName) subject.insert(0, u"#");
        report(JsIssue::UnexpectedToken, t, subject);
        throw SyntaxStop{};
    }
    [[noreturn]] void fail() { fail(tok_); }

    template <std::size_t N>
    void expect(const char16_t (&p)[N])
    {
        if (!eat(p)) fail();
    }

    // Records a problem and lets parsing continue, unlike fail(). Use it where the grammar still
    // holds and the following tokens can be read as usual. A token without length is given length
    // 1, so that there is something to mark.
    void report(JsIssue issue, const JsToken& t, std::u16string_view subject = {})
    {
        problems_.add({issue, t.line, t.column, static_cast<int32_t>(std::max<std::size_t>(t.length, 1)),
                       std::u16string(subject)});
    }
    void report(JsIssue issue, const Expr& e, std::u16string_view subject = {}) { report(issue, e.at, subject); }
    // A private name as written.
    static std::u16string privateName(std::u16string_view name) { return u"#" + std::u16string(name); }

    // Applies automatic semicolon insertion: a missing ";" is accepted before "}", at the end of
    // the script and after a line break. "a b" on one line fails at "b", while the same two names
    // on two lines are two statements.
    void semicolon()
    {
        if (eat(u";")) return;
        if (at(u"}") || tok_.type == JsTokenType::Eof || tok_.newlineBefore) return;
        fail();
    }

    // ---- contexts ----------------------------------------------------------
    FunctionContext& ctx() { return contexts_.back(); }
    bool strict() { return ctx().strict; }

    // Counts the nested calls of the recursive methods to keep the call stack bounded. The count
    // is of calls, not of brackets: the statement "1" reaches depth 4 (statement, assignment,
    // unary, leftHandSide), and "(1)" reaches 7, as the parentheses add three more.
    struct Depth {
        explicit Depth(Parser& p) : p(p)
        {
            if (++p.depth_ > EngineLimits::maxScriptNesting) {
                // A constructor that throws gets no destructor call, so the count is taken back
                // here by hand.
                --p.depth_;
                if (!p.problems_.stopped) {
                    p.problems_.list.push_back({JsIssue::NestingTooDeep, p.tok_.line, p.tok_.column, 1});
                    // The flag travels out with the problems and makes JsChecker stop as well.
                    p.problems_.stopped = true;
                }
                throw NestingStop{};
            }
        }
        ~Depth() { --p.depth_; }
        Parser& p;
    };

    // Pushes for the length of a block and pops on leaving it, by exception too. Without that, a
    // syntax error inside a function would leave its context on the stack for the statements after
    // it.
    template <typename T>
    struct Pushed {
        Pushed(std::deque<T>& stack, T value) : stack(stack) { stack.push_back(std::move(value)); }
        ~Pushed() { stack.pop_back(); }
        std::deque<T>& stack;
    };

    // ---- names -------------------------------------------------------------
    bool isIdentifierToken(const JsToken& t)
    {
        if (t.type != JsTokenType::Name) return false;
        if (isReserved(t.text)) return false;
        return true;
    }

    // Checks a name used as an identifier reference or binding.
    void checkIdentifier(const JsToken& t, bool binding)
    {
        // A word reserved everywhere ends the statement; the words that depend on the context are
        // reported and the parsing goes on. The chain of "else if" keeps "yield" in strict code,
        // which fits two of the conditions, to one report.
        std::u16string_view n = t.text;
        if (isReserved(n)) fail(t);
        if (strict() && listed(n, strictReservedWords)) report(JsIssue::ReservedWord, t, n);
        else if (jsTextIs(n, u"yield") && (ctx().generator || strict())) report(JsIssue::ReservedWord, t, n);
        else if (jsTextIs(n, u"await") && (ctx().async || options_.module || ctx().classField))
            report(JsIssue::ReservedWord, t, n);
        // "eval" and "arguments" may be read in strict code but not bound, so this rule needs the
        // caller's word that the name is being declared.
        if (binding && strict() && jsTextIsOneOf(n, u"eval", u"arguments")) report(JsIssue::StrictEvalArguments, t, n);
        // A field initializer or static block has no "arguments" object of its own, so a reference
        // to it is reported there.
        if (jsTextIs(n, u"arguments") && ctx().classField && !binding) report(JsIssue::MisplacedKeyword, t, n);
    }

    Scope& scope() { return scopes_.back(); }

    void declare(const JsToken& name, bool lexical, bool function = false)
    {
        if (options_.lint) declaredEverywhere_.insert(name.text);
        Scope& s = scope();
        bool clash = false;
        if (lexical) {
            // Sloppy code may declare a function twice in one block.
            bool twoFunctions = function && s.functions.count(name.text) && !strict();
            // In sloppy code "{ function f() {} function f() {} }" passes. "{ let f; function f()
            // {} }" clashes, because f is in lexical but not yet in functions.
            clash = s.vars.count(name.text) || (s.lexical.count(name.text) && !twoFunctions);
            s.lexical.insert(name.text);
            if (function) s.functions.insert(name.text);
        } else {
            // A var is declared in every block up to the function's.
            for (auto it = scopes_.rbegin(); it != scopes_.rend(); ++it) {
                // A var collides with a lexical name of any block it is hoisted through, so "let
                // a; { var a; }" clashes in the outer scope. A simple catch parameter is exempt:
                // "catch (e) { var e; }" is valid.
                if (it->lexical.count(name.text) && !it->catchParameters.count(name.text) &&
                    !(it->functionTop && it->functions.count(name.text)))
                    clash = true;
                // Entered even after a clash, so that the scopes outside are also checked and
                // later declarations see the name. The clash itself is reported once, after the
                // walk.
                it->vars.insert(name.text);
                if (it->functionTop) break;
            }
        }
        if (clash) report(JsIssue::Redeclaration, name, name.text);
    }

    // ---- statements ----------------------------------------------------------
    void directives()
    {
        // Directives are the string statements at the start of a body. They must be read before
        // the other statements, as "use strict" changes the rules for everything that follows.
        while (tok_.type == JsTokenType::String) {
            JsToken s = tok_;
            JsToken next = peek();
            // The string is a directive only when it makes up the whole statement. In "\"use
            // strict\" + x" the next token is "+", and the string is left to the ordinary
            // statement parsing.
            bool alone = next.is(u";") || next.is(u"}") || next.type == JsTokenType::Eof || next.newlineBefore;
            if (!alone) return;
            // The source length must be 12: ten characters and two quotes. A string that spells
            // the same text with an escape is longer and does not switch strict mode on.
            if (s.length == 12 && (jsTextIs(s.text, u"use strict"))) ctx().strict = true;
            if (s.legacyOctal && strict()) report(JsIssue::StrictOctal, s);
            statement(true);
        }
    }

    // The statements up to `end` (a punctuator), or to the end of the script.
    void statementList(bool top, std::u16string_view end = {})
    {
        bool unreachable = false, warned = false;
        while (tok_.type != JsTokenType::Eof && !(!end.empty() && at(end))) {
            // A full problem list ends the check through the same exception as excessive nesting,
            // since no further finding could be kept.
            if (problems_.full()) throw NestingStop{};
            JsToken first = tok_;
            try {
                int kind = statement(top && end.empty());
                // A function declaration after "return" is hoisted and still useful, so it is not
                // called unreachable. One warning per list is enough; it points at the first token
                // of the first such statement.
                if (unreachable && !warned && options_.lint && kind != functionDeclaration) {
                    report(JsIssue::UnreachableCode, first);
                    warned = true;
                }
                // Only a jump that stands directly in this list counts. "if (a) return;" answers
                // plain, so the statement after it remains reachable.
                if (kind == jump) unreachable = true;
            } catch (const SyntaxStop&) {
                recover();
                bool atEnd = tok_.type == JsTokenType::Eof || (!end.empty() && at(end));
                // recover() can stop at the very token that caused the error, for example a stray
                // "}" at the top level. Stepping over it ensures progress; without this the loop
                // would meet the same token for ever.
                if (tok_.offset == first.offset && !atEnd) advance();
            }
        }
    }

    // Skips to the next statement after a syntax error.
    void recover()
    {
        // Skips with a count of open brackets, so that a ";" or line break inside them does not
        // end the skip. In "a b; c" the error is at "b"; the skip passes ";" and parsing resumes
        // at "c".
        int depth = 0;
        // The line break before the failing token itself must not end the skip, so line breaks
        // count only once a token has been passed.
        bool moved = false;
        for (;;) {
            if (tok_.type == JsTokenType::Eof) return;
            if (moved && depth == 0 && tok_.newlineBefore) return;
            if (at(u"{") || at(u"(") || at(u"[")) ++depth;
            else if (at(u"}") || at(u")") || at(u"]")) {
                if (depth == 0) {
                    // An unmatched "}" probably closes the block around the statement, so it is
                    // left for that block's own code. An unmatched ")" or "]" is passed over.
                    if (at(u"}")) return;
                } else {
                    --depth;
                }
            } else if (at(u";") && depth == 0) {
                advance();
                return;
            } else if (tok_.type == JsTokenType::Template && !tok_.templateEnd) {
                // Skip a template's substitutions as if balanced.
                ++depth;
            }
            advance();
            moved = true;
        }
    }

    // Whether the token at hand goes on with an expression (an operator, a
    // closing bracket) rather than begin a statement.
    bool continuesExpression() const
    {
        if (tok_.type != JsTokenType::Punctuator) return false;
        // Punctuators that can begin a statement. "+" and "-" could also go on with an expression,
        // but are taken as a beginning here.
        for (std::u16string_view starts : {u"{", u"}", u";", u"(", u"[", u"!", u"~", u"+", u"-", u"++", u"--"})
            if (tok_.text == starts) return false;
        return true;
    }

    // After a syntax error inside parentheses whose "(" was read (a
    // condition, a loop's head, parameters): skips past the ")" that closes
    // them, so that the body after them is checked in its own place. A ")"
    // followed by an operator closed brackets opened before the error, and
    // the skip goes on. False where the parentheses cannot be told closed:
    // at the end of the script, or at a ";" (but in a for loop's head), "{"
    // or "}" outside inner brackets; the statement is then skipped as a whole.
    bool skipPastClose(bool forHead)
    {
        // In "if (f(a b) && c) x;" the error is at "b". The first ")" is followed by "&&", so it
        // closed the inner call; the second is followed by "x", so it closed the condition, and
        // "x" is checked as the body.
        int depth = 0;
        for (;;) {
            if (tok_.type == JsTokenType::Eof) return false;
            if (at(u"(") || at(u"[")) {
                ++depth;
            } else if (at(u")") || at(u"]")) {
                if (depth == 0) {
                    // A "]" with no inner bracket open means that the brackets no longer match, so
                    // the end of the parentheses cannot be trusted to be found.
                    if (!at(u")")) return false;
                    advance();
                    if (!continuesExpression()) return true;
                    continue;
                }
                --depth;
            } else if (depth == 0 && (at(u"{") || at(u"}") || (at(u";") && !forHead))) {
                return false;
            } else if (tok_.type == JsTokenType::Template && !tok_.templateEnd) {
                ++depth;
            } else if (at(u"}")) {
                --depth;
            }
            advance();
        }
    }

    // These three values tell statementList() what kind of statement was read; its unreachable
    // code warning is their one use.
    static constexpr int plain = 0;
    static constexpr int jump = 1;
    static constexpr int functionDeclaration = 2;

    // `declarations`: a statement list item (else the body of an if, a loop,
    // a label or with, where declarations may not stand).
    int statement(bool top, bool declarations = true)
    {
        // Reads one statement, choosing by its first token. Keywords that begin a statement are
        // tried first, then labels, and whatever remains is an expression statement.
        Depth depth(*this);
        if (tok_.type == JsTokenType::Punctuator) {
            if (at(u"{")) {
                block();
                return plain;
            }
            if (eat(u";")) return plain;
        }
        // A keyword written with an escape does not act as a keyword, so such a name skips these
        // branches and is judged as part of an expression.
        if (tok_.type == JsTokenType::Name && !tok_.escaped) {
            std::u16string_view w = tok_.text;
            if (jsTextIs(w, u"var")) {
                advance();
                variables(false, false, false);
                semicolon();
                return plain;
            }
            if (!declarations && (jsTextIsOneOf(w, u"const", u"class") ||
                                  (jsTextIs(w, u"function") && !functionStatementAllowed_) ||
                                  (jsTextIs(w, u"async") && peek().isName(u"function") && !peek().newlineBefore) ||
                                  (jsTextIs(w, u"let") && peek().is(u"["))))
                fail();
            if (jsTextIs(w, u"const")) {
                advance();
                variables(true, false, true);
                semicolon();
                return plain;
            }
            // In sloppy code "let" is also an ordinary name. When letDeclaration() says no, the
            // word falls through to the label and expression cases.
            if (jsTextIs(w, u"let") && declarations && letDeclaration()) {
                advance();
                variables(true, false, false);
                semicolon();
                return plain;
            }
            bool isClass = jsTextIs(w, u"class");
            if (functionOrClass(true)) return isClass ? plain : functionDeclaration;
            if (jsTextIs(w, u"if")) return ifStatement();
            if (jsTextIs(w, u"for")) return forStatement();
            if (jsTextIs(w, u"while")) {
                advance();
                parenthesizedCondition();
                loopBody();
                return plain;
            }
            if (jsTextIs(w, u"do")) {
                advance();
                loopBody();
                if (!atName(u"while")) fail();
                advance();
                parenthesizedCondition();
                // The ";" after a do-while loop may be left out even on the same line, hence eat()
                // rather than semicolon(): "do a(); while (b) c();" is valid.
                eat(u";");
                return plain;
            }
            if (jsTextIs(w, u"return")) {
                JsToken r = tok_;
                advance();
                if (!ctx().function) report(JsIssue::IllegalReturn, r);
                // A line break ends a "return", so a value on the next line is a statement of its
                // own and is not read here.
                if (!at(u";") && !at(u"}") && tok_.type != JsTokenType::Eof && !tok_.newlineBefore) expression(true);
                semicolon();
                return jump;
            }
            if (jsTextIsOneOf(w, u"break", u"continue")) return breakOrContinue();
            if (jsTextIs(w, u"throw")) {
                advance();
                // Unlike "return", "throw" needs its expression. A line break after the keyword is
                // therefore an error, not the end of the statement.
                if (tok_.newlineBefore) fail();
                expression(true);
                semicolon();
                return jump;
            }
            if (jsTextIs(w, u"try")) return tryStatement();
            if (jsTextIs(w, u"switch")) return switchStatement();
            if (jsTextIs(w, u"with")) {
                if (strict()) report(JsIssue::StrictWith, tok_);
                advance();
                parenthesizedCondition();
                Pushed<Scope> s(scopes_, {});
                statement(false, false);
                return plain;
            }
            if (jsTextIs(w, u"debugger")) {
                advance();
                semicolon();
                return plain;
            }
            if (jsTextIs(w, u"import")) {
                JsToken next = peek();
                // "import(...)" and "import.meta" are expressions and allowed in scripts too, as
                // far as this point goes; they continue to the expression statement below.
                if (!next.is(u"(") && !next.is(u".")) {
                    if (!options_.module || !top || contexts_.size() > 1) {
                        // JsChecker looks for this issue to decide whether a script should be
                        // checked again as a module. The declaration is then skipped as a whole,
                        // since reading it as anything else would produce follow-on errors.
                        report(JsIssue::ModuleOnly, tok_, u"import");
                        throw SyntaxStop{};
                    }
                    importDeclaration();
                    return plain;
                }
            }
            if (jsTextIs(w, u"export")) {
                if (!options_.module || !top || contexts_.size() > 1) {
                    report(JsIssue::ModuleOnly, tok_, u"export");
                    throw SyntaxStop{};
                }
                exportDeclaration();
                return plain;
            }
            // The token after the name decides: "a: b" is a label, "a ? b : c" is not. Reserved
            // words cannot be labels and do not get this far as identifiers.
            if (isIdentifierToken(tok_) && peek().is(u":")) {
                labelled();
                return plain;
            }
        }
        Expr e = expression(true);
        if (e.coverInit) report(JsIssue::BadAssignmentTarget, e);
        semicolon();
        return plain;
    }

    bool letDeclaration()
    {
        // "let a", "let [" and "let {" declare, while "let = 1" or "let(x)" uses a variable of
        // that name. Before a reserved word, as in "let in o", it is a variable as well.
        JsToken next = peek();
        if (next.is(u"[") || next.is(u"{")) return true;
        if (next.type != JsTokenType::Name) return false;
        if (next.newlineBefore && !strict()) return !isReserved(next.text) || jsTextIs(next.text, u"yield");
        return !isReserved(next.text) || jsTextIsOneOf(next.text, u"await", u"yield");
    }

    void block()
    {
        expect(u"{");
        Pushed<Scope> s(scopes_, {});
        statementList(false, u"}");
        // statementList() handles its own syntax errors and returns just at "}" or at the end of
        // the script, so this fails only for a block left open.
        expect(u"}");
    }

    void parenthesizedCondition()
    {
        // The "(" is read outside the try block: without it there are no parentheses whose end
        // could be sought.
        expect(u"(");
        try {
            expression(true);
            expect(u")");
        } catch (const SyntaxStop&) {
            // Once the ")" is found the error counts as dealt with, and the caller goes on with
            // the body. A "break" in the body of a loop with a faulty condition is thus still
            // judged as inside that loop.
            if (!skipPastClose(false)) throw;
        }
    }

    void loopBody()
    {
        // The counts must go back on an exception too, because statementList() continues in the
        // same function after a syntax error. Left raised, they would let a later "break" outside
        // loops pass.
        ++ctx().loops;
        ++ctx().breakables;
        try {
            statement(false, false);
        } catch (...) {
            --ctx().loops;
            --ctx().breakables;
            throw;
        }
        --ctx().loops;
        --ctx().breakables;
    }

    int ifStatement()
    {
        advance();
        parenthesizedCondition();
        ifBranch();
        if (atName(u"else")) {
            advance();
            ifBranch();
        }
        return plain;
    }

    // Sloppy code may have a function declaration as an if's branch.
    void ifBranch()
    {
        // "if (a) function f() {}" passes in sloppy code and fails in strict code. The flag is how
        // statement(), which refuses declarations here, learns of the exception, and it is cleared
        // on the way out in either case.
        functionStatementAllowed_ = !strict();
        try {
            statement(false, false);
        } catch (...) {
            functionStatementAllowed_ = false;
            throw;
        }
        functionStatementAllowed_ = false;
    }

    // The rest of a for-in or for-of loop's head, from its "in" or "of".
    void forInOfRest()
    {
        const bool of = atName(u"of");
        advance();
        // "of" takes a single assignment expression, "in" a whole comma list. "for (x of a, b)"
        // therefore fails at the comma, where ")" is expected.
        if (of) assignment(true);
        else expression(true);
        expect(u")");
    }

    int forStatement()
    {
        advance();
        bool isAwait = false;
        if (atName(u"await")) {
            // "for await" needs an async function or the top level of a module; a context count of
            // 1 means that no function or class member is open.
            if (!ctx().async && !(options_.module && contexts_.size() == 1)) fail();
            isAwait = true;
            advance();
        }
        expect(u"(");
        // The head has a scope of its own around the body. "for (let i;;) { let i; }" is fine, as
        // the inner block is a new scope, but a "var i" in the body is hoisted through this one
        // and clashes.
        Pushed<Scope> s(scopes_, {});
        try {
            forHead(isAwait);
        } catch (const SyntaxStop&) {
            if (!skipPastClose(true)) throw;
        }
        loopBody();
        return plain;
    }

    // A for loop's head after its "(", up to and with its ")".
    void forHead(bool isAwait)
    {
        if (at(u";")) {
            // no initializer
        } else if (atName(u"var") || atName(u"const") || (atName(u"let") && letDeclaration())) {
            bool lexical = !atName(u"var");
            bool isConst = atName(u"const");
            advance();
            // Being in a for head, the initializers stop before "in", and a pattern or const
            // without initializer is accepted when "of" or "in" follows.
            int count = variables(lexical, true, isConst);
            if (atName(u"of") || atName(u"in")) {
                // Iterating loops bind one target per round, so "for (let a, b of c)" is refused.
                if (count != 1) fail();
                return forInOfRest();
            }
        } else {
            // Both flags are taken before the expression is read, as tok_ has moved on by the time
            // "of" is seen.
            bool startsWithLet = atName(u"let");
            bool startsWithAsync = atName(u"async") && !tok_.escaped;
            // Reading without "in" as an operator leaves "k" alone in "for (k in o)"; otherwise "k
            // in o" would be swallowed as a comparison and the loop never recognized.
            Expr init = expression(false);
            if (atName(u"of") || atName(u"in")) {
                bool of = atName(u"of");
                // "for (async of xs)" is refused, since "async of" could begin an arrow function.
                // "for (async.x of xs)" passes, as its target is a member and not the bare name.
                if (of && (startsWithLet || (startsWithAsync && init.kind == Expr::Name))) fail();
                checkTarget(init, true);
                return forInOfRest();
            }
            if (init.coverInit) report(JsIssue::BadAssignmentTarget, init);
        }
        // Reached for the three-part form, which "for await" does not have.
        if (isAwait) fail();
        expect(u";");
        if (!at(u";")) expression(true);
        expect(u";");
        if (!at(u")")) expression(true);
        expect(u")");
    }

    int breakOrContinue()
    {
        JsToken keyword = tok_;
        bool isBreak = jsTextIs(keyword.text, u"break");
        advance();
        // A label must stand on the same line: after "break" and a line break, the name on the
        // next line begins a new statement.
        if (tok_.type == JsTokenType::Name && !tok_.newlineBefore && !isReserved(tok_.text)) {
            auto it = ctx().labels.find(tok_.text);
            // "continue" also needs its label to belong to a loop, which labelled() stored
            // beforehand; "break" accepts a label on other statements as well. A repeated label is
            // judged by its innermost use.
            if (it == ctx().labels.end() || (!isBreak && !it->second.back()))
                report(JsIssue::UndefinedLabel, tok_, tok_.text);
            advance();
        } else if (isBreak ? ctx().breakables == 0 : ctx().loops == 0) {
            report(JsIssue::IllegalBreak, keyword, keyword.text);
        }
        semicolon();
        return jump;
    }

    int tryStatement()
    {
        advance();
        block();
        bool handled = false;
        if (atName(u"catch")) {
            advance();
            handled = true;
            Pushed<Scope> s(scopes_, {});
            if (eat(u"(")) {
                bool simple = tok_.type == JsTokenType::Name;
                // Noted before bindingTarget() declares the name. A pattern is not noted, so
                // "catch ([e]) { var e; }" is a clash while "catch (e) { var e; }" is not.
                if (simple) scope().catchParameters.insert(tok_.text);
                try {
                    bindingTarget(true);
                    expect(u")");
                } catch (const SyntaxStop&) {
                    if (!skipPastClose(false)) throw;
                }
            }
            // The catch block shares the parameter's scope.
            expect(u"{");
            // Calling statementList() instead of block() avoids a second scope. That makes "catch
            // (e) { let e; }" the redeclaration it should be.
            statementList(false, u"}");
            expect(u"}");
        }
        if (atName(u"finally")) {
            advance();
            handled = true;
            block();
        }
        if (!handled) fail();
        return plain;
    }

    int switchStatement()
    {
        advance();
        parenthesizedCondition();
        expect(u"{");
        // The cases share one scope: "case 1: let a; case 2: let a;" declares a twice.
        Pushed<Scope> s(scopes_, {});
        ++ctx().breakables;
        bool sawDefault = false;
        try {
            while (!at(u"}")) {
                if (atName(u"case")) {
                    advance();
                    expression(true);
                } else if (atName(u"default")) {
                    if (sawDefault) fail();
                    sawDefault = true;
                    advance();
                } else {
                    fail();
                }
                expect(u":");
                // statementList() ends at a punctuator and so cannot stop at "case" or "default";
                // the statements are read here instead. This loop does not look for unreachable
                // code.
                while (!at(u"}") && !atName(u"case") && !atName(u"default") && tok_.type != JsTokenType::Eof) {
                    try {
                        statement(false);
                    } catch (const SyntaxStop&) {
                        // Recovering inside the case keeps the switch open, so the cases after the
                        // faulty statement are still checked in their place.
                        recover();
                    }
                }
                if (tok_.type == JsTokenType::Eof) fail();
            }
        } catch (...) {
            --ctx().breakables;
            throw;
        }
        --ctx().breakables;
        advance();
        return plain;
    }

    // Whether the statement at hand, past any further labels, is a loop. The
    // answer holds for every label of the run, which is read once.
    bool labelsLoop()
    {
        // In "a: b: c: for (;;) {}" the offsets are 0, 3, 6 and 9. After "a" the run is read from
        // 3 up to 9; after "b" the token at 6 falls in that range and the stored answer serves.
        // Without it, long runs of labels would be read over and over.
        if (tok_.offset >= labelRunFrom_ && tok_.offset < labelRunTo_) return labelRunLoop_;
        JsTokenizer::State state = tokenizer_.state();
        JsToken saved = tok_;
        // Quiet: these tokens are read again, and reported then.
        tokenizer_.quiet(true);
        while (isIdentifierToken(tok_) && peek().is(u":")) {
            tok_ = tokenizer_.next();
            tok_ = tokenizer_.next();
        }
        labelRunLoop_ = atName(u"for") || atName(u"while") || atName(u"do");
        labelRunFrom_ = saved.offset;
        labelRunTo_ = tok_.offset;
        tokenizer_.quiet(false);
        // Reading ahead moved both the tokenizer and tok_, so both are put back together;
        // restoring one alone would skip or repeat tokens.
        tokenizer_.restore(state);
        tok_ = saved;
        return labelRunLoop_;
    }

    void labelled()
    {
        JsToken label = tok_;
        checkIdentifier(label, false);
        if (ctx().labels.count(label.text)) report(JsIssue::DuplicateLabel, label, label.text);
        advance();
        advance();   // ":"
        // Needed before the statement is read, because a "continue" inside it already asks whether
        // its label names a loop.
        bool loop = labelsLoop();
        // The labelled statement pushes and pops contexts of its own (an arrow
        // body, a class): the label's context is looked up again afterwards.
        ctx().labels[label.text].push_back(loop);
        auto unlabel = [this, &label] {
            auto it = ctx().labels.find(label.text);
            it->second.pop_back();
            if (it->second.empty()) ctx().labels.erase(it);
        };
        try {
            if (atName(u"function")) {
                // A label before a function declaration is tolerated in sloppy code and is an
                // error in strict code.
                if (strict()) fail();
                function(false, true);
            } else {
                statement(false, false);
            }
        } catch (...) {
            unlabel();
            throw;
        }
        unlabel();
    }

    // "a = 1, [b, c] = d": answers how many were declared.
    int variables(bool lexical, bool inFor, bool isConst)
    {
        int count = 0;
        do {
            bool simple = tok_.type == JsTokenType::Name;
            JsToken first = tok_;
            // "let" is refused as a name bound by let or const, even in sloppy code where a var
            // may have it.
            if (lexical && first.isName(u"let")) fail();
            bindingTarget(lexical);
            ++count;
            if (eat(u"=")) {
                value(!inFor);
            } else if (!inFor || !(atName(u"of") || atName(u"in"))) {
                // A plain "let a" or "var a" may go without a value, but a const has to be given
                // one and a pattern needs something to take apart.
                if (!simple || isConst) report(JsIssue::MissingInitializer, first, first.text);
            }
        } while (eat(u","));
        return count;
    }

    // A binding name or destructuring pattern; declares what it binds.
    void bindingTarget(bool lexical)
    {
        // Follows the pattern down recursively, so "[a, { b: [c] }]" binds a and c, and nothing
        // for the key b.
        Depth depth(*this);
        if (at(u"[")) {
            advance();
            while (!at(u"]")) {
                // A comma with nothing before it is a hole: "[, a]" skips the first element and
                // binds the second.
                if (eat(u",")) continue;
                if (eat(u"...")) {
                    bindingTarget(lexical);
                    // A rest element must come last, without so much as a comma after it.
                    if (!at(u"]")) fail();
                    break;
                }
                bindingElement(lexical);
                if (!at(u"]")) expect(u",");
            }
            advance();
            return;
        }
        if (at(u"{")) {
            advance();
            while (!at(u"}")) {
                if (eat(u"...")) {
                    if (tok_.type != JsTokenType::Name) fail();
                    bindingName(lexical);
                    if (!at(u"}")) fail();
                    break;
                }
                // The token after the name tells a shorthand, which binds the name itself, from a
                // key. In "{ a, b: c, d = 1 }" the names a, c and d are bound.
                if (tok_.type == JsTokenType::Name && !isReserved(tok_.text) &&
                    (peek().is(u",") || peek().is(u"}") || peek().is(u"="))) {
                    bindingName(lexical);
                    if (eat(u"=")) assignment(true);
                } else {
                    propertyKey();
                    expect(u":");
                    bindingElement(lexical);
                }
                if (!at(u"}")) expect(u",");
            }
            advance();
            return;
        }
        bindingName(lexical);
    }

    void bindingElement(bool lexical)
    {
        bindingTarget(lexical);
        if (eat(u"=")) assignment(true);
    }

    void bindingName(bool lexical)
    {
        if (tok_.type != JsTokenType::Name) fail();
        checkIdentifier(tok_, true);
        // While parameters() gathers names they are not declared at once: whether duplicates are
        // allowed depends on a "use strict" that stands later, in the body.
        if (bindingNames_) bindingNames_->push_back(tok_);
        else declare(tok_, lexical);
        advance();
    }

    // ---- functions -------------------------------------------------------------
    // "function", "async function" or "class" at the current token: reads it as
    // a declaration or an expression and answers true; false for anything else.
    bool functionOrClass(bool declaration)
    {
        if (atName(u"function")) {
            function(false, declaration);
            return true;
        }
        if (atName(u"async") && peek().isName(u"function") && !peek().newlineBefore) {
            advance();
            function(true, declaration);
            return true;
        }
        if (atName(u"class")) {
            classDefinition(declaration);
            return true;
        }
        return false;
    }

    // At "function"; `async` when "async" came before it.
    void function(bool async, bool declaration)
    {
        advance();
        bool generator = eat(u"*");
        JsToken name;
        bool named = false;
        if (tok_.type == JsTokenType::Name && !at(u"(")) {
            name = tok_;
            named = true;
            // The name of a function expression is checked as inside the function.
            if (declaration) {
                checkIdentifier(name, true);
                // At the top of a script or function the name behaves like a var and may be
                // repeated; inside a block it is lexical.
                declare(name, !scope().functionTop, true);
            }
            advance();
        } else if (declaration && !defaultExport_) {
            // Only "export default" may declare a function without a name.
            fail();
        }
        FunctionContext f;
        f.strict = strict();
        f.async = async;
        f.generator = generator;
        f.function = true;
        f.newTarget = true;
        if (named && !declaration) {
            FunctionContext nameContext = f;
            // The name of a function expression is seen from inside it, so the function's own
            // rules apply. "(function* yield() {})" is reported, whereas the declaration
            // "function* yield() {}" is accepted in sloppy code outside a generator.
            Pushed<FunctionContext> c(contexts_, nameContext);
            checkIdentifier(name, true);
        }
        functionRest(f, named ? &name : nullptr);
    }

    // The parameters and body of a function, method or accessor.
    void functionRest(FunctionContext f, const JsToken* name)
    {
        // Context and scope are opened before the parameters, so default values are read under the
        // function's own rules and the parameters share a scope with the body.
        Pushed<FunctionContext> c(contexts_, f);
        Pushed<Scope> s(scopes_, {});
        scope().functionTop = true;
        std::vector<JsToken> names;
        bool simple = parameters(names);
        expect(u"{");
        bool wasStrict = strict();
        // The checks of the parameters wait for the directives, since a "use strict" in the body
        // applies to the parameters as well.
        directives();
        // A function may not turn strict by itself when its parameters have defaults, patterns or
        // a rest. It is reported at the first name or, without names, at the current token.
        if (strict() && !wasStrict && !simple) report(JsIssue::BadParameters, *(names.empty() ? &tok_ : &names[0]));
        if (strict() && !wasStrict) {
            // The names were first checked under sloppy rules. In "function f(eval) { \"use
            // strict\"; }" the second look is what reports "eval". If the function was strict from
            // the start, the first look was enough.
            for (const JsToken& n : names) checkIdentifier(n, true);
            if (name) checkIdentifier(*name, true);
        }
        // "function f(a, a) {}" is accepted in sloppy code; strict mode, a default, a pattern or a
        // rest makes it an error.
        checkDuplicates(names, !simple || strict());
        for (const JsToken& n : names) declareParameter(n);
        statementList(false, u"}");
        expect(u"}");
    }

    void declareParameter(const JsToken& n)
    {
        // Parameters are entered as vars: a "var a" in the body may repeat the parameter a, and a
        // "let a" there clashes.
        scope().vars.insert(n.text);
        if (options_.lint) declaredEverywhere_.insert(n.text);
    }

    void checkDuplicates(const std::vector<JsToken>& names, bool forbidden)
    {
        if (!forbidden) return;
        std::set<std::u16string_view> seen;
        for (const JsToken& n : names)
            if (!seen.insert(n.text).second) report(JsIssue::DuplicateParameter, n, n.text);
    }

    // "(a, b = 1, ...c)": the names bound; answers whether the list is simple.
    bool parameters(std::vector<JsToken>& names)
    {
        expect(u"(");
        bool simple = true;
        // A default value may contain a function with parameters of its own, so the outer list is
        // kept and put back on every way out.
        std::vector<JsToken>* saved = bindingNames_;
        bindingNames_ = &names;
        // Stops "yield" and "await" from being read as operators here. They are then taken as
        // names, and checkIdentifier() reports them where they are reserved.
        ctx().parameters = true;
        try {
            while (!at(u")")) {
                if (eat(u"...")) {
                    simple = false;
                    bindingTarget(false);
                    if (!at(u")")) fail();
                    break;
                }
                if (tok_.type != JsTokenType::Name) simple = false;
                bindingTarget(false);
                if (eat(u"=")) {
                    simple = false;
                    assignment(true);
                }
                if (!at(u")")) expect(u",");
            }
        } catch (const SyntaxStop&) {
            bindingNames_ = saved;
            ctx().parameters = false;
            if (!skipPastClose(false)) throw;
            // When the ")" was found after an error, the function's body is still checked. The
            // list counts as not simple, and the names read before the error are kept.
            return false;
        } catch (...) {
            bindingNames_ = saved;
            ctx().parameters = false;
            throw;
        }
        bindingNames_ = saved;
        ctx().parameters = false;
        advance();
        return simple;
    }

    // ---- classes -----------------------------------------------------------------
    void classDefinition(bool declaration)
    {
        advance();
        // A class is strict code from its name on, while the other rules of the surrounding
        // function, such as "await" and "super", still hold for its name and the "extends"
        // expression. Copying the context keeps them.
        FunctionContext strictContext = ctx();
        strictContext.strict = true;
        bool derived = false;
        {
            Pushed<FunctionContext> c(contexts_, strictContext);
            if (tok_.type == JsTokenType::Name && !atName(u"extends")) {
                checkIdentifier(tok_, true);
                if (declaration) {
                    JsToken name = tok_;
                    contexts_.pop_back();
                    declare(name, true);
                    contexts_.push_back(strictContext);
                }
                advance();
            } else if (declaration && !defaultExport_) {
                fail();
            }
            if (atName(u"extends")) {
                advance();
                leftHandSide();
                derived = true;
            }
        }
        classBody(derived);
    }

    void classBody(bool derived)
    {
        expect(u"{");
        Pushed<ClassScope> cs(classes_, {});
        // Private accessors seen so far, to tell a getter and setter pair from a duplicate; the
        // entries are tagged in classElement().
        std::set<std::u16string> getters, setters;
        bool constructor = false;
        while (!at(u"}")) {
            if (eat(u";")) continue;
            classElement(derived, constructor, getters, setters);
        }
        advance();
        ClassScope& mine = classes_.back();
        // Resolved once the whole body is known. A name that an inner class does not declare
        // passes to the class around it, so a class nested in a method may use the outer "#x"; the
        // outermost class reports what is left.
        for (const JsToken& ref : mine.references) {
            if (mine.declared.count(ref.text)) continue;
            if (classes_.size() > 1) classes_[classes_.size() - 2].references.push_back(ref);
            else report(JsIssue::UndeclaredPrivateName, ref, privateName(ref.text));
        }
    }

    // "async", "*", "get" or "set" before a method's name; `isModifier` tells
    // a modifier from a member so named by the token after it.
    template <typename IsModifier>
    void methodModifiers(IsModifier isModifier, bool& async, bool& generator, int& accessor)
    {
        // A line break after "async" makes it the name of a field, and the method that follows is
        // an ordinary one.
        if (atName(u"async") && isModifier() && !peek().newlineBefore) {
            async = true;
            advance();
        }
        if (eat(u"*")) generator = true;
        // Getters and setters cannot be async or generators, so after either modifier "get" is
        // taken as the member's name.
        if ((atName(u"get") || atName(u"set")) && !async && !generator && isModifier()) {
            accessor = atName(u"get") ? 1 : 2;
            advance();
        }
    }

    void classElement(bool derived, bool& constructor, std::set<std::u16string>& getters,
                      std::set<std::u16string>& setters)
    {
        bool isStatic = false, async = false, generator = false;
        int accessor = 0;   // 1 get, 2 set
        // Tells a modifier from a member of that name by the token after it: "static x" has a
        // modifier, while "static() {}" and "static = 1" define members called static.
        auto modifierFollows = [&] {
            JsToken n = peek();
            return !(n.is(u"(") || n.is(u"=") || n.is(u";") || n.is(u"}") || (n.newlineBefore && !n.is(u"*") && false));
        };
        if (atName(u"static") && modifierFollows()) {
            isStatic = true;
            advance();
            if (at(u"{")) {
                // A static block gets a fresh context, so a "return" in it is reported, and
                // "break" or "continue" cannot reach a loop around the class.
                FunctionContext f;
                f.strict = true;
                f.classField = true;
                f.superProperty = true;
                f.newTarget = true;
                Pushed<FunctionContext> c(contexts_, f);
                Pushed<Scope> s(scopes_, {});
                scope().functionTop = true;
                advance();
                statementList(false, u"}");
                expect(u"}");
                return;
            }
        }
        methodModifiers(modifierFollows, async, generator, accessor);
        JsToken key = tok_;
        bool isPrivate = key.type == JsTokenType::PrivateName;
        bool computed = at(u"[");
        propertyKey();
        // A computed key is known only at run time, so it gets an empty name and is not taken for
        // the constructor, whatever the expression says.
        std::u16string_view keyName = computed ? std::u16string_view() : key.text;
        bool keyIsString = key.type == JsTokenType::Name || key.type == JsTokenType::String;
        if (isPrivate) {
            if (jsTextIs(key.text, u"constructor")) report(JsIssue::BadConstructor, key);
            // The tag keeps static and instance accessors apart. "static get #a" is stored as "sa"
            // and a following "set #a" as "ia", so they do not form a pair and the second is a
            // duplicate.
            std::u16string tagged = (isStatic ? u"s" : u"i") + std::u16string(key.text);
            bool clash = classes_.back().declared.count(key.text) > 0;
            if (clash) {
                // A getter and a setter of one name may pair up.
                bool pair = (accessor == 1 && setters.count(tagged) && !getters.count(tagged)) ||
                            (accessor == 2 && getters.count(tagged) && !setters.count(tagged));
                if (!pair) report(JsIssue::DuplicatePrivateName, key, privateName(key.text));
            }
            classes_.back().declared.insert(key.text);
            if (accessor == 1) getters.insert(tagged);
            if (accessor == 2) setters.insert(tagged);
        }
        if (at(u"(")) {
            // The quoted form \"constructor\" names the constructor as well; a static or computed
            // member of that name does not.
            bool isConstructor = !isStatic && !computed && keyIsString && jsTextIs(keyName, u"constructor");
            if (isConstructor) {
                if (accessor || generator || async) report(JsIssue::BadConstructor, key);
                else if (constructor) report(JsIssue::DuplicateConstructor, key);
                constructor = true;
            }
            if (isStatic && !computed && keyIsString && jsTextIs(keyName, u"prototype"))
                report(JsIssue::BadConstructor, key);
            FunctionContext f;
            f.strict = true;
            f.async = async;
            f.generator = generator;
            f.function = true;
            f.superProperty = true;
            f.newTarget = true;
            // "super(...)" is valid only in the constructor of a class with "extends". Arrow
            // functions in the constructor take this over through arrowContext().
            f.superCall = isConstructor && derived;
            method(f, key, accessor);
            return;
        }
        // Without a "(" the member is a field, and fields take none of these modifiers.
        if (async || generator || accessor) fail();
        if (!computed && keyIsString &&
            (jsTextIs(keyName, u"constructor") || (isStatic && jsTextIs(keyName, u"prototype"))))
            report(JsIssue::BadConstructor, key);
        if (eat(u"=")) {
            // The initializer runs as if in a method of its own, hence strict mode and "super.x",
            // but it is no function body and has no "arguments".
            FunctionContext f;
            f.strict = true;
            f.classField = true;
            f.superProperty = true;
            f.newTarget = true;
            f.function = false;
            Pushed<FunctionContext> c(contexts_, f);
            assignment(true);
        }
        semicolon();
    }

    void method(const FunctionContext& f, const JsToken& key, int accessor)
    {
        std::vector<JsToken> names;
        Pushed<FunctionContext> c(contexts_, f);
        Pushed<Scope> s(scopes_, {});
        scope().functionTop = true;
        bool simple = parameters(names);
        if (accessor == 1 && !names.empty()) report(JsIssue::BadParameters, key);
        if (accessor == 2 && (names.size() != 1 || !simple)) {
            // A setter takes exactly one parameter (which may be a pattern).
            if (names.size() != 1) report(JsIssue::BadParameters, key);
        }
        // Methods refuse duplicate parameters in sloppy code too, where functionRest() lets them
        // pass: "({ m(a, a) {} })" is reported.
        checkDuplicates(names, true);
        for (const JsToken& n : names) declareParameter(n);
        expect(u"{");
        bool wasStrict = strict();
        directives();
        // Applies to methods of object literals in sloppy code. Methods of classes are strict from
        // the start and do not change here.
        if (strict() && !wasStrict && !simple) report(JsIssue::BadParameters, key);
        statementList(false, u"}");
        expect(u"}");
    }

    // A property name: identifier or word, string, number, computed, private.
    void propertyKey()
    {
        // Only the token's type is looked at, so reserved words are valid keys: "{ if: 1 }"
        // passes. A caller that uses the key as a variable must check it itself.
        if (tok_.type == JsTokenType::Name || tok_.type == JsTokenType::String || tok_.type == JsTokenType::Number ||
            tok_.type == JsTokenType::BigInt || tok_.type == JsTokenType::PrivateName) {
            if (tok_.type == JsTokenType::Number && tok_.legacyOctal && strict()) report(JsIssue::StrictOctal, tok_);
            if (tok_.type == JsTokenType::String && tok_.legacyOctal && strict()) report(JsIssue::StrictOctal, tok_);
            advance();
            return;
        }
        if (eat(u"[")) {
            assignment(true);
            expect(u"]");
            return;
        }
        fail();
    }

    // ---- modules -------------------------------------------------------------------
    void moduleSpecifierName()
    {
        // Accepts strings and reserved words, as in "import { default as a }". Where the name also
        // becomes a local one, the caller checks it.
        if (tok_.type == JsTokenType::String) {
            advance();
            return;
        }
        if (tok_.type != JsTokenType::Name) fail();
        advance();
    }

    void fromClause()
    {
        if (!atName(u"from")) fail();
        advance();
        if (tok_.type != JsTokenType::String) fail();
        advance();
        importAttributes();
    }

    void importAttributes()
    {
        // "assert" must be on the same line, because on the next one it could begin a statement of
        // its own, such as a call. "with" is accepted after a line break as well.
        if ((atName(u"assert") && !tok_.newlineBefore) || atName(u"with")) {
            advance();
            expect(u"{");
            while (!at(u"}")) {
                moduleSpecifierName();
                expect(u":");
                if (tok_.type != JsTokenType::String) fail();
                advance();
                if (!at(u"}")) expect(u",");
            }
            advance();
        }
    }

    void importBinding()
    {
        if (tok_.type != JsTokenType::Name) fail();
        checkIdentifier(tok_, true);
        // Imports are lexical, so importing a name twice, or importing it and declaring it with
        // let, is a redeclaration.
        declare(tok_, true);
        advance();
    }

    void importDeclaration()
    {
        advance();
        if (tok_.type == JsTokenType::String) {
            advance();
            importAttributes();
            semicolon();
            return;
        }
        bool needMore = true;
        if (tok_.type == JsTokenType::Name && !at(u"{")) {
            importBinding();
            // After a default import, a comma demands more: "import a, { b } from \"m\"" is
            // complete, and "import a, from \"m\"" fails below.
            needMore = eat(u",");
            if (!needMore) {
                fromClause();
                semicolon();
                return;
            }
        }
        if (eat(u"*")) {
            if (!atName(u"as")) fail();
            advance();
            importBinding();
        } else if (eat(u"{")) {
            while (!at(u"}")) {
                JsToken imported = tok_;
                moduleSpecifierName();
                if (atName(u"as")) {
                    advance();
                    importBinding();
                } else {
                    // Without "as" the imported name is bound as it stands, so it has to be usable
                    // as a variable: a string or a reserved word such as "default" is refused.
                    if (imported.type != JsTokenType::Name) fail(imported);
                    checkIdentifier(imported, true);
                    declare(imported, true);
                }
                if (!at(u"}")) expect(u",");
            }
            advance();
        } else {
            fail();
        }
        fromClause();
        semicolon();
    }

    void exportDeclaration()
    {
        advance();
        if (eat(u"*")) {
            if (atName(u"as")) {
                advance();
                moduleSpecifierName();
            }
            fromClause();
            semicolon();
            return;
        }
        if (atName(u"default")) {
            advance();
            // Lets the function or class that follows do without a name. Cleared before an
            // exported expression is read and on every way out, as later declarations need their
            // names.
            defaultExport_ = true;
            try {
                if (!functionOrClass(true)) {
                    defaultExport_ = false;
                    assignment(true);
                    semicolon();
                }
            } catch (...) {
                defaultExport_ = false;
                throw;
            }
            defaultExport_ = false;
            return;
        }
        if (eat(u"{")) {
            // Kept because the rule depends on what follows the braces. "export { default } from
            // \"m\"" names something in the other module, while "export { default };" would name a
            // local variable, which a reserved word cannot be.
            std::vector<JsToken> locals;
            while (!at(u"}")) {
                locals.push_back(tok_);
                moduleSpecifierName();
                if (atName(u"as")) {
                    advance();
                    moduleSpecifierName();
                }
                if (!at(u"}")) expect(u",");
            }
            advance();
            if (atName(u"from")) {
                fromClause();
            } else {
                for (const JsToken& l : locals)
                    if (l.type != JsTokenType::Name || isReserved(l.text)) report(JsIssue::UnexpectedToken, l, l.text);
            }
            semicolon();
            return;
        }
        if (atName(u"var") || atName(u"let") || atName(u"const") || atName(u"function") || atName(u"class") ||
            atName(u"async")) {
            statement(true);
            return;
        }
        fail();
    }

    // ---- expressions -------------------------------------------------------------
    Expr expression(bool allowIn)
    {
        Expr e = assignment(allowIn);
        if (at(u",")) {
            // In a comma list no part can become a pattern any more, so a pending "{ a = 1 }" is
            // an error now. A single expression is returned with its mark, as "=" or "of" may
            // still follow.
            if (e.coverInit) report(JsIssue::BadAssignmentTarget, e);
            while (eat(u",")) {
                Expr next = assignment(allowIn);
                if (next.coverInit) report(JsIssue::BadAssignmentTarget, next);
            }
            Expr seq;
            seq.at = e.at;
            return seq;
        }
        return e;
    }

    bool startsExpression() const
    {
        // Tells yieldExpression() whether an operand follows. The words "in", "of" and
        // "instanceof" go on with the expression around the "yield" instead of beginning one.
        if (tok_.type == JsTokenType::Eof) return false;
        if (tok_.type != JsTokenType::Punctuator) return !(tok_.type == JsTokenType::Name && jsTextIsOneOf(tok_.text, u"in", u"of", u"instanceof"));
        static constexpr std::array<std::u16string_view, 14> starts = {u"(", u"[", u"{", u"+", u"-", u"!", u"~",
                                                                        u"++", u"--", u"/", u"/=", u"<", u"...", u"`"};
        return std::find(starts.begin(), starts.end(), std::u16string_view(tok_.text)) != starts.end();
    }

    // "=" and the compound assignments: the punctuators ending in "=" but the comparisons.
    static bool isAssignOperator(const JsToken& t)
    {
        if (t.type != JsTokenType::Punctuator || t.text.back() != u'=') return false;
        std::u16string_view op = t.text;
        return !jsTextIsOneOf(op, u"==", u"===", u"!=", u"!==", u"<=", u">=");
    }

    // Checks an expression used as the target of an assignment ("=" when
    // `destructuring`, else a compound assignment or update).
    void checkTarget(const Expr& e, bool destructuring)
    {
        // Parentheses are allowed round a name or member but not round a pattern: "(a) = 1"
        // passes, "({ a }) = 1" does not. Calls, optional chains and results of operators are
        // refused in each case.
        if (e.kind == Expr::Name) {
            if (strict() && jsTextIsOneOf(e.name, u"eval", u"arguments"))
                report(JsIssue::StrictEvalArguments, e, e.name);
            return;
        }
        if (e.kind == Expr::Member) return;
        if (destructuring && !e.parenthesized && (e.kind == Expr::Object || e.kind == Expr::Array) && e.pattern) return;
        report(JsIssue::BadAssignmentTarget, e);
    }

    Expr assignment(bool allowIn)
    {
        Depth depth(*this);
        // In the parameters of a generator "yield" is no operator; it goes on as a name and is
        // reported by checkIdentifier().
        if (atName(u"yield") && ctx().generator && !ctx().parameters) return yieldExpression(allowIn);
        // Arrow functions: "x =>", "async x =>", "async (...) =>", "(...) =>".
        if (tok_.type == JsTokenType::Name && !isReserved(tok_.text)) {
            // A name before "=>" has to be recognized before conditional() reads it as an operand;
            // parenthesized parameters are sorted out later, in arrowFromList().
            JsToken next = peek();
            if (next.is(u"=>") && !next.newlineBefore) return arrowFromName(false);
            if (atName(u"async") && next.type == JsTokenType::Name && !next.newlineBefore && !isReserved(next.text)) {
                // "async x => ..."
                if (secondAheadIs(u"=>")) {
                    advance();
                    return arrowFromName(true);
                }
            }
        }
        JsToken start = tok_;
        Expr left = conditional(allowIn);
        // An arrow function came up from inside the operand. It is complete, so an "=" after it is
        // not taken as an assignment, and the statement fails at that token: "(a) => {} = 1".
        if (left.kind == Expr::Other && arrowPending_) {
            arrowPending_ = false;
            return left;
        }
        if (isAssignOperator(tok_)) {
            bool plainAssign = at(u"=");
            checkTarget(left, plainAssign);
            // Only recorded here: reportUndeclared() decides at the end, when all declarations are
            // known. Strict code is left out, since there such an assignment raises an error by
            // itself when it runs.
            if (options_.lint && plainAssign && left.kind == Expr::Name && !strict())
                assignments_.push_back(left.at);
            advance();
            // The right side calls assignment() again, which makes the operator right-associative:
            // in "a = b = 1" the inner assignment is read first.
            value(allowIn);
            Expr e;
            e.kind = Expr::Assign;
            e.at = start;
            // "a = 1" inside a pattern is an element with a default.
            e.defaultTarget = plainAssign && !left.parenthesized &&
                              (left.kind == Expr::Name || left.kind == Expr::Member ||
                               ((left.kind == Expr::Object || left.kind == Expr::Array) && left.pattern));
            // "[o.p = 1] = x" is a valid assignment, but the same text cannot be a parameter. This
            // mark lets asParameters() tell the difference.
            e.hasMember = left.kind == Expr::Member || left.hasMember;
            return e;
        }
        return left;
    }

    // An expression whose value is taken (not a pattern).
    Expr value(bool allowIn)
    {
        Expr e = assignment(allowIn);
        // "x = { a = 1 }" is reported, but "x = { a = 1 } = y" is not: there the literal became
        // the target of the inner assignment, whose result carries no such mark.
        if (e.coverInit) report(JsIssue::BadAssignmentTarget, e);
        return e;
    }

    Expr yieldExpression(bool allowIn)
    {
        JsToken y = tok_;
        if (ctx().classField) report(JsIssue::MisplacedKeyword, y, u"yield");
        advance();
        bool delegate = false;
        if (!tok_.newlineBefore && eat(u"*")) delegate = true;
        // The operand is optional: "yield;", "[yield]" and a "yield" at the end of a line have
        // none. After "yield *" it is required, so it is read whatever the next token is.
        if (delegate || (!tok_.newlineBefore && startsExpression() && !at(u")") && !at(u"]") && !at(u"}") &&
                         !at(u",") && !at(u";") && !at(u":")))
            assignment(allowIn);
        Expr e;
        e.at = y;
        return e;
    }

    Expr arrowFromName(bool async)
    {
        JsToken name = tok_;
        FunctionContext f = arrowContext(async);
        {
            // The parameter is checked under the arrow function's own rules, so "async await => 1"
            // is reported even where "await" is a plain name outside.
            Pushed<FunctionContext> c(contexts_, f);
            checkIdentifier(name, true);
        }
        advance();   // the name
        advance();   // "=>"
        std::vector<JsToken> names{name};
        arrowBody(f, names, true);
        Expr e;
        e.at = name;
        return e;
    }

    FunctionContext arrowContext(bool async)
    {
        // An arrow function has no "super" or "new.target" of its own and takes over what the
        // surrounding code may use. Labels, loops and the generator flag are not taken over:
        // neither "break" nor "yield" reaches through it.
        FunctionContext f;
        const FunctionContext& outer = ctx();
        f.strict = outer.strict;
        f.async = async;
        f.function = true;
        f.superProperty = outer.superProperty;
        f.superCall = outer.superCall;
        f.newTarget = outer.newTarget;
        f.classField = outer.classField && !async;
        return f;
    }

    void arrowBody(const FunctionContext& f, const std::vector<JsToken>& names, bool simple)
    {
        Pushed<FunctionContext> c(contexts_, f);
        Pushed<Scope> s(scopes_, {});
        scope().functionTop = true;
        // Arrow functions refuse duplicate parameters in sloppy code too.
        checkDuplicates(names, true);
        for (const JsToken& n : names) declareParameter(n);
        // A "{" here opens the body and is not an object literal; that would need parentheses, as
        // in "() => ({})".
        if (at(u"{")) {
            advance();
            bool wasStrict = strict();
            directives();
            if (strict() && !wasStrict && !simple) report(JsIssue::BadParameters, names.empty() ? tok_ : names[0]);
            if (strict() && !wasStrict)
                for (const JsToken& n : names) checkIdentifier(n, true);
            statementList(false, u"}");
            expect(u"}");
        } else {
            assignment(true);
        }
    }

    Expr conditional(bool allowIn)
    {
        Expr test = binary(0, allowIn);
        if (!at(u"?")) return test;
        if (test.coverInit) report(JsIssue::BadAssignmentTarget, test);
        advance();
        // Between "?" and ":" an "in" cannot be that of a for loop, so it is allowed as an
        // operator there; the last part keeps the caller's rule.
        assignment(true);
        expect(u":");
        assignment(allowIn);
        Expr e;
        e.at = test.at;
        return e;
    }

    static int precedence(const JsToken& t, bool allowIn)
    {
        // 0 means that the token is no binary operator here and ends the loop in binary(). In a
        // for head "in" gets 0 too, and compound assignments such as "|=" get 0 so that
        // assignment() finds them.
        if (t.type == JsTokenType::Name) {
            if (t.escaped) return 0;
            if (jsTextIs(t.text, u"instanceof")) return 8;
            if (jsTextIs(t.text, u"in")) return allowIn ? 8 : 0;
            return 0;
        }
        if (t.type != JsTokenType::Punctuator) return 0;
        std::u16string_view op = t.text;
        switch (op[0]) {
        case u'?': return jsTextIs(op, u"??") ? 1 : 0;
        case u'|': return jsTextIs(op, u"||") ? 2 : jsTextIs(op, u"|") ? 4 : 0;
        case u'&': return jsTextIs(op, u"&&") ? 3 : jsTextIs(op, u"&") ? 6 : 0;
        case u'^': return jsTextIs(op, u"^") ? 5 : 0;
        case u'=': return jsTextIsOneOf(op, u"==", u"===") ? 7 : 0;
        case u'!': return jsTextIsOneOf(op, u"!=", u"!==") ? 7 : 0;
        case u'<': return jsTextIsOneOf(op, u"<", u"<=") ? 8 : jsTextIs(op, u"<<") ? 9 : 0;
        case u'>': return jsTextIsOneOf(op, u">", u">=") ? 8 : jsTextIsOneOf(op, u">>", u">>>") ? 9 : 0;
        case u'+': return jsTextIs(op, u"+") ? 10 : 0;
        case u'-': return jsTextIs(op, u"-") ? 10 : 0;
        case u'*': return jsTextIs(op, u"*") ? 11 : jsTextIs(op, u"**") ? 12 : 0;
        case u'/': return jsTextIs(op, u"/") ? 11 : 0;
        case u'%': return jsTextIs(op, u"%") ? 11 : 0;
        default: return 0;
        }
    }

    // Binary operators by precedence climbing; "??" does not mix with "||"
    // and "&&" without parentheses, "**" is right-associative.
    Expr binary(int minPrec, bool allowIn)
    {
        // Takes operators that bind more tightly than minPrec. In "a + b * c" the right side of
        // "+" is read with minPrec 10, and "*" with 11 is drawn into it. In "a - b - c" the second
        // "-" has 10, which is not above 10, so it is left for the outer loop and groups to the
        // left.
        Expr left;
        // "#x in obj"
        if (tok_.type == JsTokenType::PrivateName) {
            JsToken name = tok_;
            advance();
            // A bare "#x" stands only to the left of "in", whose precedence is 8. In "1 + #x in o"
            // it would be read with minPrec 10 as the operand of "+", and is refused.
            if (!atName(u"in") || !allowIn || minPrec >= 8) fail(name);
            privateReference(name);
            left.at = name;
        } else {
            left = unary();
        }
        enum { noChain, coalesceChain, logicalChain } chainKind = noChain;   // "??" or "||", "&&" seen at this level
        for (;;) {
            int prec = precedence(tok_, allowIn);
            if (prec == 0 || prec <= minPrec) break;
            JsToken op = tok_;
            if (left.coverInit) report(JsIssue::BadAssignmentTarget, left);
            // "-a ** 2" is an error, and "(-a) ** 2" is fine because reading the parentheses as an
            // operand clears the flag again.
            if (jsTextIs(op.text, u"**") && unaryBeforeExponent_) {
                report(JsIssue::UnaryBeforeExponent, op);
                unaryBeforeExponent_ = false;
            }
            bool coalesce = jsTextIs(op.text, u"??");
            bool logical = jsTextIsOneOf(op.text, u"||", u"&&");
            if ((coalesce && chainKind == logicalChain) || (logical && chainKind == coalesceChain))
                report(JsIssue::MixedCoalesce, op);
            if (coalesce) chainKind = coalesceChain;
            else if (logical && chainKind == noChain) chainKind = logicalChain;
            if (options_.lint && options_.strictComparison && jsTextIsOneOf(op.text, u"==", u"!="))
                report(JsIssue::LooseEquality, op, op.text);
            advance();
            // "**" passes its own precedence less one, 11, so a second "**" with 12 belongs to the
            // right operand: "a ** b ** c" groups as "a ** (b ** c)".
            Expr right = jsTextIs(op.text, u"**") ? binary(prec - 1, allowIn) : binary(prec, allowIn);
            if (right.coverInit) report(JsIssue::BadAssignmentTarget, right);
            if (coalesce && right.mixedLogical) report(JsIssue::MixedCoalesce, op);
            if (logical && right.mixedCoalesce) report(JsIssue::MixedCoalesce, op);
            // The result is a fresh Expr of kind Other, so "a + b = 1" is refused as a target.
            // Only the position and the two mixing flags are carried on.
            Expr combined;
            combined.at = left.at;
            combined.mixedLogical = logical || left.mixedLogical;
            combined.mixedCoalesce = coalesce || left.mixedCoalesce;
            left = combined;
        }
        return left;
    }

    Expr unary()
    {
        Depth depth(*this);
        JsToken op = tok_;
        unaryBeforeExponent_ = false;
        if (tok_.type == JsTokenType::Punctuator &&
            (at(u"!") || at(u"~") || at(u"+") || at(u"-"))) {
            advance();
            Expr operand = unary();
            if (operand.coverInit) report(JsIssue::BadAssignmentTarget, operand);
            unaryBeforeExponent_ = true;
            Expr e;
            e.at = op;
            return e;
        }
        if (at(u"++") || at(u"--")) {
            advance();
            Expr operand = unary();
            // "++a" and "++a.b" pass, and "++f()" is reported. checkTarget() then adds the strict
            // rule about "eval" and "arguments".
            if (operand.kind != Expr::Name && operand.kind != Expr::Member) report(JsIssue::BadAssignmentTarget, operand);
            else checkTarget(operand, false);
            Expr e;
            e.at = op;
            return e;
        }
        if (tok_.type == JsTokenType::Name && !tok_.escaped &&
            jsTextIsOneOf(tok_.text, u"typeof", u"void", u"delete")) {
            bool isDelete = jsTextIs(tok_.text, u"delete");
            advance();
            Expr operand = unary();
            if (isDelete && strict() && operand.kind == Expr::Name) report(JsIssue::StrictDelete, operand);
            // Deleting a private field is an error in sloppy code too, unlike deleting a variable,
            // which only strict code forbids.
            if (isDelete && operand.privateMember) report(JsIssue::StrictDelete, operand);
            unaryBeforeExponent_ = true;
            Expr e;
            e.at = op;
            return e;
        }
        if (atName(u"await") && awaitAllowed()) {
            if (ctx().classField) report(JsIssue::MisplacedKeyword, tok_, u"await");
            advance();
            unary();
            unaryBeforeExponent_ = true;
            Expr e;
            e.at = op;
            return e;
        }
        Expr e = postfix();
        // Cleared after the operand has been read, because an expression nested in it, as in
        // "f(-a) ** 2", may have set the flag.
        unaryBeforeExponent_ = false;
        return e;
    }

    bool awaitAllowed()
    {
        // "await" is an operator in async functions and at the top level of a module, but not in
        // parameters. Elsewhere it stays a name, to be judged by checkIdentifier().
        return !ctx().parameters && (ctx().async || (options_.module && !ctx().function && !ctx().classField));
    }

    Expr postfix()
    {
        Expr e = leftHandSide();
        // A line break separates: "a" followed by "++b" on the next line is two statements, so the
        // "++" is left alone here.
        if ((at(u"++") || at(u"--")) && !tok_.newlineBefore) {
            if (e.kind != Expr::Name && e.kind != Expr::Member) report(JsIssue::BadAssignmentTarget, e);
            else checkTarget(e, false);
            advance();
            Expr r;
            r.at = e.at;
            return r;
        }
        return e;
    }

    // Member access, calls, optional chains, tagged templates and "new".
    Expr leftHandSide()
    {
        Depth depth(*this);
        Expr e;
        JsToken start = tok_;
        if (atName(u"new")) {
            advance();
            if (eat(u".")) {
                if (!atName(u"target")) fail();
                if (!ctx().newTarget) report(JsIssue::MisplacedKeyword, start, u"new.target");
                advance();
                e.at = start;
            } else {
                if (atName(u"import") && peek().is(u"(")) fail();
                // The callee is read without calls, so that the first pair of parentheses belongs
                // to "new": "new a.b(c)" constructs a.b with c, and later links apply to the new
                // object.
                leftHandSideNoCall();
                if (at(u"?.")) fail();
                if (at(u"(")) arguments();
                e.at = start;
            }
            e.kind = Expr::Call;
        } else {
            e = primary();
        }
        return chain(e, true);
    }

    // "new X.y" without the call's arguments.
    Expr leftHandSideNoCall()
    {
        Depth depth(*this);
        Expr e;
        if (atName(u"new")) {
            JsToken start = tok_;
            advance();
            if (eat(u".")) {
                if (!atName(u"target")) fail();
                if (!ctx().newTarget) report(JsIssue::MisplacedKeyword, start, u"new.target");
                advance();
            } else {
                // Each "new" takes one argument list. In "new new A()()" the inner one takes the
                // first pair and the outer one the second.
                leftHandSideNoCall();
                if (at(u"(")) arguments();
            }
            e.at = start;
        } else {
            e = primary();
        }
        return chain(e, false);
    }

    Expr chain(Expr e, bool calls)
    {
        // Stays set to the end of the chain: in "a?.b.c = 1" the later ".c" is still optional, so
        // the target is refused.
        bool optional = false;
        for (;;) {
            if (at(u".")) {
                advance();
                if (tok_.type == JsTokenType::PrivateName) {
                    privateReference(tok_);
                    e.privateMember = true;
                } else if (tok_.type != JsTokenType::Name) {
                    fail();
                } else {
                    // The mark describes the last link alone: "delete o.#p.q" removes an ordinary
                    // property and is allowed.
                    e.privateMember = false;
                }
                advance();
                e.kind = optional ? Expr::Optional : Expr::Member;
            } else if (at(u"?.")) {
                // Under "new" the chain stops before "?.", and leftHandSide() then reports it.
                if (!calls) break;
                advance();
                optional = true;
                e.kind = Expr::Optional;
                if (at(u"(")) {
                    arguments();
                } else if (eat(u"[")) {
                    expression(true);
                    expect(u"]");
                } else if (tok_.type == JsTokenType::PrivateName) {
                    privateReference(tok_);
                    advance();
                } else if (tok_.type == JsTokenType::Name) {
                    advance();
                } else {
                    fail();
                }
                e.privateMember = false;
            } else if (at(u"[")) {
                advance();
                expression(true);
                expect(u"]");
                e.kind = optional ? Expr::Optional : Expr::Member;
                e.privateMember = false;
            } else if (at(u"(") && calls) {
                arguments();
                e.kind = optional ? Expr::Optional : Expr::Call;
                e.privateMember = false;
            } else if (tok_.type == JsTokenType::Template) {
                // A template may not be attached to an optional chain as a tag.
                if (optional) fail();
                templateLiteral(true);
                e.kind = Expr::Call;
            } else {
                break;
            }
            // After a link the expression is a member or call and no longer the literal or
            // parentheses it began with, so "(a).b = 1" is judged as a plain member.
            e.parenthesized = false;
            e.pattern = false;
            e.coverInit = false;
        }
        return e;
    }

    void arguments()
    {
        expect(u"(");
        while (!at(u")")) {
            eat(u"...");
            Expr a = assignment(true);
            if (a.coverInit) report(JsIssue::BadAssignmentTarget, a);
            if (!at(u")")) expect(u",");
        }
        advance();
    }

    // Outside classes there is nowhere to look, so the name is reported at once; inside, the
    // decision waits for classBody().
    void privateReference(const JsToken& name)
    {
        if (classes_.empty()) report(JsIssue::UndeclaredPrivateName, name, privateName(name.text));
        else classes_.back().references.push_back(name);
    }

    // At a template's first part; an untagged template may not hold malformed escapes.
    void templateLiteral(bool tagged)
    {
        for (;;) {
            // A tag function can read the raw text, so malformed escapes are allowed in a tagged
            // template.
            if (tok_.badEscape && !tagged) report(JsIssue::BadEscape, tok_);
            if (tok_.templateEnd) break;
            advance();
            expression(true);
            if (!at(u"}")) fail();
            // The "}" after a substitution was read as a punctuator. The tokenizer goes on from it
            // as template text, up to the next substitution or the end of the template, and the
            // loop looks at the new part.
            tok_ = tokenizer_.templateAt(tok_);
        }
        advance();
    }

    Expr primary()
    {
        Expr e;
        e.at = tok_;
        switch (tok_.type) {
        case JsTokenType::Number:
        case JsTokenType::BigInt:
        case JsTokenType::String:
            if (tok_.legacyOctal && strict()) report(JsIssue::StrictOctal, tok_);
            advance();
            return e;
        case JsTokenType::Template: templateLiteral(false); return e;
        case JsTokenType::Punctuator:
            if (at(u"(")) return parenthesized();
            if (at(u"[")) return arrayLiteral();
            if (at(u"{")) return objectLiteral();
            if (at(u"/") || at(u"/=")) {
                // Where an operand is expected, "/" cannot be a division. The tokenizer cannot
                // tell the two apart, so the parser has it read the token again as a regular
                // expression; this must come before the next advance().
                tok_ = tokenizer_.regExpAt(tok_);
                checkRegExp(tok_);
                advance();
                return e;
            }
            fail();
        case JsTokenType::Name: break;
        default: fail();
        }
        std::u16string_view w = tok_.text;
        if (!tok_.escaped) {
            if (functionOrClass(false)) return e;
            if (jsTextIsOneOf(w, u"this", u"null", u"true", u"false")) {
                advance();
                return e;
            }
            if (jsTextIs(w, u"super")) {
                JsToken s = tok_;
                advance();
                if (at(u"(")) {
                    // "super(...)" and "super.x" have separate permissions: a method may use the
                    // second, but only the constructor of a derived class the first. The word
                    // alone is an error.
                    if (!ctx().superCall) report(JsIssue::MisplacedKeyword, s, u"super");
                } else if (at(u".") || at(u"[")) {
                    if (!ctx().superProperty) report(JsIssue::MisplacedKeyword, s, u"super");
                } else {
                    fail();
                }
                e.kind = Expr::Member;
                return e;
            }
            if (jsTextIs(w, u"import")) {
                JsToken i = tok_;
                advance();
                if (eat(u".")) {
                    if (!atName(u"meta")) fail();
                    // JsChecker compares this subject text to recognize module code, so it must
                    // stay as it is in both places.
                    if (!options_.module) report(JsIssue::MisplacedKeyword, i, u"import.meta");
                    advance();
                    return e;
                }
                if (!at(u"(")) fail();
                advance();
                assignment(true);
                // A second argument and a comma after it are optional: "import(a)", "import(a,)"
                // and "import(a, b,)" are read.
                if (eat(u",") && !at(u")")) {
                    assignment(true);
                    eat(u",");
                }
                expect(u")");
                e.kind = Expr::Call;
                return e;
            }
            if (jsTextIs(w, u"new")) fail();
        }
        if (isReserved(w) && !tok_.escaped) fail();
        if (tok_.escaped && isReserved(w)) fail();
        checkIdentifier(tok_, false);
        // "async (a) => ..." and "async(...)" calls.
        if (jsTextIs(w, u"async") && !tok_.escaped && peek().is(u"(") && !peek().newlineBefore) {
            JsToken name = tok_;
            advance();
            // "async (a)" may be a call or the start of an arrow function, which shows only after
            // the closing parenthesis.
            return parenthesizedOrAsyncArrow(name);
        }
        e.kind = Expr::Name;
        e.name = w;
        e.pattern = true;
        advance();
        return e;
    }

    void checkRegExp(const JsToken& t)
    {
        // The last slash ends the body, as flags contain none: "/a\\/b/gi" splits into "a\\/b" and
        // "gi".
        std::size_t slash = t.text.rfind(u'/');
        std::u16string_view body = t.text.substr(0, slash);
        std::u16string_view flags = t.text.substr(slash + 1);
        // Either flag selects the stricter Unicode syntax, so the flags must be known before the
        // body is checked.
        bool unicode = flags.find(u'u') != std::u16string_view::npos || flags.find(u'v') != std::u16string_view::npos;
        std::u16string problem = regExpSyntaxProblem(body, unicode);
        if (!problem.empty()) report(JsIssue::BadRegExp, t, problem);
    }

    // A parenthesized list: an expression, or an arrow function's parameters.
    struct ParenList {
        std::vector<Expr> items;
        bool rest = false;
        bool trailingComma = false;
        bool empty = false;
        // The token to blame if no "=>" follows: the "...", or the ")" of an empty list or after a
        // trailing comma.
        JsToken restAt;
    };

    // Nothing before the ")" tells parameters from an expression, so the items are read as
    // expressions and judged afterwards. Patterns appear as literals and defaults as assignments.
    ParenList parenList()
    {
        ParenList list;
        expect(u"(");
        if (at(u")")) {
            list.empty = true;
            list.restAt = tok_;
        }
        while (!at(u")")) {
            if (at(u"...")) {
                list.rest = true;
                list.restAt = tok_;
                advance();
                list.items.push_back(assignment(true));
                if (!at(u")")) fail();
                break;
            }
            list.items.push_back(assignment(true));
            if (at(u")")) break;
            expect(u",");
            if (at(u")")) {
                list.trailingComma = true;
                list.restAt = tok_;
            }
        }
        advance();
        return list;
    }

    // Each item of a parenthesized list read as a parameter; their names.
    bool asParameters(const ParenList& list, std::vector<JsToken>& names)
    {
        // Turns the expressions read into parameters. "(a, [b], c = 1)" is accepted but not
        // simple, while an item such as "a + 1" or a parenthesized name cannot be a parameter and
        // ends the statement.
        bool simple = !list.rest;
        for (const Expr& item : list.items) {
            bool ok = false;
            if (item.kind == Expr::Name && !item.parenthesized) {
                ok = true;
                names.push_back(item.at);
            } else if ((item.kind == Expr::Object || item.kind == Expr::Array) && item.pattern && !item.parenthesized) {
                // A parameter must create variables, so "([o.p]) => 1" is refused, although "[o.p]
                // = x" is a valid assignment.
                ok = !item.hasMember;
                simple = false;
            } else if (item.kind == Expr::Assign && !item.parenthesized && item.defaultTarget) {
                ok = !item.hasMember;
                simple = false;
            }
            if (!ok) {
                report(JsIssue::BadParameters, item);
                throw SyntaxStop{};
            }
        }
        return simple;
    }

    // After a parenthesized list: an arrow function when "=>" follows; else
    // no expression (answers false).
    bool arrowFromList(const ParenList& list, bool async, const JsToken& start, Expr& e)
    {
        // On false nothing has been consumed, so the caller can treat the list as an expression or
        // as arguments. A line break before "=>" is not allowed.
        if (!at(u"=>") || tok_.newlineBefore) return false;
        advance();
        std::vector<JsToken> names;
        FunctionContext f = arrowContext(async);
        bool simple;
        {
            Pushed<FunctionContext> c(contexts_, f);
            simple = asParameters(list, names);
            // Checked once the list is known to be parameters, and within the arrow function's
            // context: "async (await) => 1" is reported although "async(await)" may be a valid
            // call.
            for (const JsToken& n : names) checkIdentifier(n, true);
        }
        arrowBody(f, names, simple);
        // Set after the body, since arrow functions nested in the body pass through assignment(),
        // which clears the flag.
        arrowPending_ = true;
        e = Expr{};
        e.at = start;
        return true;
    }

    Expr parenthesized()
    {
        JsToken open = tok_;
        ParenList list = parenList();
        Expr e;
        if (arrowFromList(list, false, open, e)) return e;
        // "()", "(...a)" and "(a,)" make sense only before "=>", and no arrow followed.
        if (list.empty || list.rest || list.trailingComma) fail(list.restAt);
        for (const Expr& item : list.items)
            if (item.coverInit) report(JsIssue::BadAssignmentTarget, item);
        // A single item keeps its kind, so "(a) = 1" and "(a.b)++" still see a name or member. A
        // comma list becomes a plain value.
        e = list.items.size() == 1 ? list.items[0] : Expr{};
        if (list.items.size() != 1) e.at = open;
        e.parenthesized = true;
        e.pattern = false;
        e.mixedLogical = e.mixedCoalesce = false;
        return e;
    }

    // "async(...)": a call, or an async arrow function's parameters.
    Expr parenthesizedOrAsyncArrow(const JsToken& name)
    {
        ParenList list = parenList();
        Expr e;
        if (arrowFromList(list, true, name, e)) return e;
        for (const Expr& item : list.items)
            if (item.coverInit) report(JsIssue::BadAssignmentTarget, item);
        if (list.trailingComma && list.items.empty()) fail(list.restAt);
        e.kind = Expr::Call;
        e.at = name;
        return e;
    }

    // At the "[" or "{" of a literal: reads past it; the literal reads as a
    // pattern until an element says otherwise.
    Expr literalOpened(Expr::Kind kind)
    {
        Expr e;
        e.kind = kind;
        e.at = tok_;
        e.pattern = true;
        advance();
        return e;
    }

    Expr arrayLiteral()
    {
        Expr e = literalOpened(Expr::Array);
        while (!at(u"]")) {
            if (eat(u",")) continue;
            bool spread = eat(u"...");
            Expr item = assignment(true);
            absorb(e, item, spread);
            // After "...a" a further element may follow in a literal but not in a pattern.
            if (spread && !at(u"]")) e.pattern = false;   // a rest element comes last
            if (!at(u"]")) expect(u",");
        }
        advance();
        return e;
    }

    // What an element brings to its literal's reading as a pattern.
    void absorb(Expr& literal, const Expr& item, bool spread)
    {
        // Passed outward because the outer literal may still become a pattern: in "[{ a = 1 }] =
        // x" the inner default is valid, and without the "=" the whole is reported once at the
        // array.
        if (item.coverInit) literal.coverInit = true;
        if (item.hasMember || item.kind == Expr::Member) literal.hasMember = true;
        // An element must itself be something that can be assigned to. "[a, f()]" is a fine array,
        // but the call ends its reading as a pattern, so "[a, f()] = x" is a bad target.
        bool target = (item.kind == Expr::Name || item.kind == Expr::Member ||
                       ((item.kind == Expr::Object || item.kind == Expr::Array) && item.pattern)) &&
                      !item.parenthesized;
        // A rest element takes no default: "[...a = 1] = x" is refused.
        bool withDefault = item.kind == Expr::Assign && item.defaultTarget && !spread;
        if (item.parenthesized && (item.kind == Expr::Name || item.kind == Expr::Member)) target = true;
        if (!target && !withDefault) literal.pattern = false;
    }

    Expr objectLiteral()
    {
        Expr e = literalOpened(Expr::Object);
        bool proto = false;
        while (!at(u"}")) {
            if (eat(u"...")) {
                Expr item = assignment(true);
                absorb(e, item, true);
                // The rest of an object pattern must be a name or member; nested patterns, which
                // an array's rest allows, are not accepted.
                if (item.kind != Expr::Name && item.kind != Expr::Member) e.pattern = false;
                if (!at(u"}")) {
                    e.pattern = false;
                    expect(u",");
                }
                continue;
            }
            objectProperty(e, proto);
            if (!at(u"}")) expect(u",");
        }
        advance();
        return e;
    }

    void objectProperty(Expr& literal, bool& proto)
    {
        bool async = false, generator = false;
        int accessor = 0;
        auto modifierFollows = [&] {
            JsToken n = peek();
            // "{ get: 1 }", "{ async }" and "{ set() {} }" use these words as ordinary names, and
            // the token after each shows it.
            return !(n.is(u",") || n.is(u":") || n.is(u"(") || n.is(u"}") || n.is(u"="));
        };
        methodModifiers(modifierFollows, async, generator, accessor);
        JsToken key = tok_;
        if (key.type == JsTokenType::PrivateName) fail();
        bool computed = at(u"[");
        propertyKey();
        if (at(u"(")) {
            FunctionContext f;
            f.strict = strict();
            f.async = async;
            f.generator = generator;
            f.function = true;
            // Methods of literals may use "super.x" but not "super(...)". Strictness is that of
            // the surrounding code, unlike in classes.
            f.superProperty = true;
            f.newTarget = true;
            method(f, key, accessor);
            literal.pattern = false;
            return;
        }
        if (async || generator || accessor) fail();
        if (eat(u":")) {
            if (!computed && (key.type == JsTokenType::Name || key.type == JsTokenType::String) && jsTextIs(key.text, u"__proto__")) {
                // Only the form "__proto__: value" sets the prototype, so only its repetition is
                // an error; a computed key, a shorthand or a method of that name does not count.
                if (proto) report(JsIssue::Redeclaration, key, u"__proto__");
                proto = true;
            }
            Expr value = assignment(true);
            absorb(literal, value, false);
            return;
        }
        // Shorthand "a" or "a = 1".
        if (key.type != JsTokenType::Name || computed) fail(key);
        if (isReserved(key.text)) fail(key);
        // In shorthand the key is also a variable, so it must meet the rules for names that other
        // keys escape: "{ if: 1 }" is valid, "{ if }" is not.
        checkIdentifier(key, false);
        if (at(u"=")) {
            advance();
            assignment(true);
            // "{ a = 1 }" is valid only if the literal turns out to be a pattern, which shows
            // later. The mark travels with the Expr until an assignment uses the literal or a
            // caller reports it.
            literal.coverInit = true;
        }
    }

    JsTokenizer tokenizer_;
    JsProblems& problems_;
    JsCheckOptions options_;
    JsToken tok_;
    // Stacks whose elements stay in place while deeper ones come and go.
    std::deque<FunctionContext> contexts_;
    std::deque<Scope> scopes_;
    std::deque<ClassScope> classes_;
    // Where names being bound are collected; null means that bindingName() declares them straight
    // away.
    std::vector<JsToken>* bindingNames_ = nullptr;
    int depth_ = 0;
    bool defaultExport_ = false;
    bool functionStatementAllowed_ = false;
    bool arrowPending_ = false;
    // Set by unary() when its result is a prefix operator's, and read by binary() right after, so
    // nothing may read another operand in between.
    bool unaryBeforeExponent_ = false;
    // The last run of labels read ahead: the offsets of the statement after its
    // first label and of the statement after them all, and whether that is a loop.
    std::size_t labelRunFrom_ = 0, labelRunTo_ = 0;
    bool labelRunLoop_ = false;
    // Lint: names declared anywhere, and plain assignments in sloppy code.
    std::unordered_set<std::u16string_view> declaredEverywhere_;
    std::vector<JsToken> assignments_;
    // The token after the current one, once peek() read it: read from the
    // state peekedFrom_, leaving the tokenizer at peekedTo_.
    bool peeked_ = false;
    JsToken peekedToken_;
    JsTokenizer::State peekedFrom_{};
    JsTokenizer::State peekedTo_{};
    JsProblems peekedProblems_;

    void reportUndeclared()
    {
        for (const JsToken& a : assignments_) {
            if (declaredEverywhere_.count(a.text)) continue;
            // Browsers define these names on the global object, and those beginning with "on" are
            // typically event handlers, so assigning to them without a declaration is normal in a
            // page.
            if (jsTextIsOneOf(a.text, u"location", u"name", u"status") || a.text.starts_with(u"on")) continue;
            report(JsIssue::UndeclaredAssignment, a, a.text);
        }
    }
};

} // namespace

// Each call builds its own parser, so no declaration, label or strict mode carries over from one
// script to the next. The text has to stay in place until the call ends, and problems are added to
// the caller's list as they are found.
void checkJavaScript(std::u16string_view text, int32_t line, int32_t column, const JsCheckOptions& options,
                     JsProblems& problems)
{
    Parser(text, line, column, options, problems).program();
}
