#pragma once
// The rules of a style sheet as CSS Syntax Level 3 reads them, with its error
// recovery: a bad declaration is dropped up to the next ";" and reported, a
// rule without a block is dropped, an unclosed block ends with the sheet.
// Style rules may hold nested rules (CSS Nesting). The parser hands what it
// reads to a handler, which checks it; it keeps only the rule or declaration
// at hand, so a sheet of any size is read in bounded memory.

#include "engine/csstokenizer.h"

#include <memory>
#include <vector>

// A component value: a token, or a function or block with its contents.
struct CssNode {
    enum Kind : uint8_t { Token, Function, Block };
    Kind kind = Token;
    CssToken token;                  // the token; the function token; the block's opening token
    std::vector<CssNode> children;   // a function's arguments, a block's contents
    std::size_t end = 0;             // source offset just past the node (past its closing token)
};

struct CssDeclaration {
    CssToken name;
    std::vector<CssNode> value;      // without the leading and trailing whitespace and "!important"
    bool important = false;
};

// How the block of an at-rule is read.
// Declarations: properties and nested rules, as in a style rule; Descriptors:
// the descriptors of the at-rule.
enum class CssBlockContent { Rules, Declarations, Descriptors, Keyframes, Skip };

class CssParserHandler {
public:
    virtual ~CssParserHandler() = default;
    // A style rule's selector (a keyframe's selector inside @keyframes);
    // `block` is the "{" of its block.
    virtual void styleRule(const std::vector<CssNode>& prelude, const CssToken& block, bool nested, bool keyframe) = 0;
    // An at-rule; answers how its block is read (in a style rule, a block
    // of rules holds declarations and rules).
    virtual CssBlockContent atRule(const CssToken& name, const std::vector<CssNode>& prelude, bool hasBlock) = 0;
    // A declaration; `atRule` names the at-rule whose descriptors the block
    // holds ("font-face"...), empty in a style rule.
    virtual void declaration(const CssDeclaration& declaration, const std::u16string& atRule) = 0;
};

class CssParser {
public:
    CssParser(std::u16string_view text, int32_t line, int32_t column, CssProblems& problems,
              CssParserHandler& handler);
    ~CssParser();
    CssParser(const CssParser&) = delete;
    CssParser& operator=(const CssParser&) = delete;

    void parseStyleSheet();
    // The declarations of a style attribute.
    void parseDeclarationList();

private:
    CssToken next();
    void reconsume(CssToken token);
    // One level deeper; false when too deep: the check stops.
    bool enter(const CssToken& at);
    void leave() { --depth_; }
    void report(CssIssue issue, const CssToken& at, std::u16string_view subject = {});

    void consumeAtRule(CssToken name, bool inStyleRule, bool nestedInBlock);
    void consumeQualifiedRule(CssToken first, bool nested, bool keyframe);
    // Reads a block's contents up to its "}" (or the end of the text when
    // `toEnd`); `opening` is where a missing "}" is reported.
    void consumeBlockContents(CssBlockContent content, const std::u16string& atRule, const CssToken& opening,
                              bool toEnd);
    void skipBlock(const CssToken& opening);
    // Reads the component value that starts with `token` onto the end of
    // `into`, unless the rule holds too many already (then it is read and dropped).
    void consumeComponent(std::vector<CssNode>& into, const CssToken& token);
    void consumeDeclarationOrRule(CssToken first, const std::u16string& atRule);
    // Counts one more component value of the rule; false past the limit.
    bool keep();
    // The emptied list for the component values of a rule's prelude or a
    // declaration at the current depth; its room is kept for the next one.
    std::vector<CssNode>& buffer();
    void declaration(std::vector<CssNode>& items, const std::u16string& atRule);
    void unexpected(const CssToken& token);

    CssTokenizer tokenizer_;
    CssProblems& problems_;
    CssParserHandler& handler_;
    CssToken pending_;
    bool hasPending_ = false;
    int depth_ = 0;
    std::size_t nodesLeft_ = 0;   // nodes the current rule prelude or declaration may still hold
    bool truncated_ = false;      // it held more: it is not checked
    using Buffers = std::vector<std::unique_ptr<std::vector<CssNode>>>;
    // By depth; taken over from the thread's last parser and handed on.
    Buffers buffers_;
    static Buffers& spareBuffers();
    CssDeclaration declaration_;                  // the one at hand; its room is kept
};

// The text of a token as written in the source.
std::u16string_view cssSourceOf(std::u16string_view source, const CssToken& token);
// The source text from the first to the last of the nodes.
std::u16string_view cssSourceOf(std::u16string_view source, const std::vector<CssNode>& nodes);
