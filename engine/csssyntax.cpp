/*
 * Turns the value syntaxes of properties, named types and descriptors, written in the CSS value
 * definition notation, into linked nodes. A syntax is cut into tokens and parsed by recursive
 * descent into nodes of one deque shared by the whole grammar. Once the tables have been read, the
 * names in the nodes are linked to built-in types or to the roots parsed for them, so this step
 * has to come last. Roots and links are plain pointers into the deque. A syntax that cannot be
 * read is counted and leaves no nodes behind.
 */
#include "engine/csssyntax.h"

#include "engine/csstables.h"

#include <algorithm>
#include <charconv>
#include <string>

namespace {

// Means "no upper limit" in a node's max. Being the largest count, it also passes the max >= min
// test in applyRange().
constexpr uint32_t unbounded = std::numeric_limits<uint32_t>::max();

// Digits and "-" belong to words, so "100" and "ease-in" are one word each. "+" does not: outside
// quotes it is a multiplier.
bool isWordChar(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'-' ||
           c == u'_';
}

bool isSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; }

// `text` is what stands between the delimiters: "length" for "<length>", "2,4" for "{2,4}". Quotes
// tell a character of the value from a sign of the notation: a bare "[" is Open, a quoted one is a
// Literal.
struct SyntaxToken {
    enum Kind { Word, Type, FunctionStart, Open, Close, OpenParen, CloseParen, Bar, DoubleBar, DoubleAmp,
                Multiplier, Range, Literal, End } type = End;
    std::u16string text;
};

// The constructor reads the tokens, then parse() is called once. `at_` just moves forward, and
// `ok_` stays false once it is false. After a failure the loops wind down while the methods still
// return nodes, so callers need no null checks on the way out.
class SyntaxReader {
public:
    SyntaxReader(std::u16string_view text, std::deque<CssSyntaxNode>& nodes) : text_(text), nodes_(nodes) { read(); }

    const CssSyntaxNode* parse()
    {
        const CssSyntaxNode* root = oneOf();
        // Leftover tokens are a failure too: in "a ]" the sequence ends at the bracket, which no
        // group has opened.
        if (!ok_ || peek().type != SyntaxToken::End) return nullptr;
        return root;
    }

private:
    void read()
    {
        std::size_t i = 0;
        while (i < text_.size()) {
            char16_t c = text_[i];
            if (isSpace(c)) {
                ++i;
                continue;
            }
            SyntaxToken t;
            // Tested before the other characters, so "<'color'>" becomes one Type token whose text
            // keeps the inner quotes; typeNode() looks for them. An opening sign without its
            // partner makes the syntax unreadable.
            char16_t closing = c == u'<' ? u'>' : c == u'{' ? u'}' : c == u'\'' ? u'\'' : 0;
            if (closing) {
                // "<type>", "{m,n}", "'literal'": the text up to the closing character.
                std::size_t close = text_.find(closing, i + 1);
                if (close == std::u16string_view::npos) {
                    ok_ = false;
                    return;
                }
                t.type = c == u'<' ? SyntaxToken::Type : c == u'{' ? SyntaxToken::Range : SyntaxToken::Literal;
                t.text = text_.substr(i + 1, close - i - 1);
                i = close + 1;
            } else if (isWordChar(c)) {
                std::size_t j = i;
                while (j < text_.size() && isWordChar(text_[j])) ++j;
                t.text = text_.substr(i, j - i);
                t.type = SyntaxToken::Word;
                // The parenthesis must touch the word: "rgb(" is a FunctionStart with the text
                // "rgb", while "a (" gives a Word and an OpenParen.
                if (j < text_.size() && text_[j] == u'(') {
                    t.type = SyntaxToken::FunctionStart;
                    ++j;
                }
                i = j;
            } else if (c == u'|' || c == u'&') {
                bool twice = i + 1 < text_.size() && text_[i + 1] == c;
                // A lone "|" separates alternatives, but a lone "&" has no meaning in the
                // notation.
                if (c == u'&' && !twice) {
                    ok_ = false;
                    return;
                }
                t.type = c == u'&' ? SyntaxToken::DoubleAmp : twice ? SyntaxToken::DoubleBar : SyntaxToken::Bar;
                i += twice ? 2 : 1;
            } else {
                switch (c) {
                case u'[': t.type = SyntaxToken::Open; break;
                case u']': t.type = SyntaxToken::Close; break;
                case u'(': t.type = SyntaxToken::OpenParen; break;
                case u')': t.type = SyntaxToken::CloseParen; break;
                case u'*':
                case u'+':
                case u'?':
                case u'#':
                case u'!': t.type = SyntaxToken::Multiplier; break;
                default: t.type = SyntaxToken::Literal; break;
                }
                // multipliers() tells its signs apart by this character.
                t.text.assign(1, c);
                ++i;
            }
            tokens_.push_back(std::move(t));
        }
    }

    const SyntaxToken& peek() const
    {
        // Past the last token this answers End however often it is asked, so the parser may step
        // over a missing token without checking bounds.
        static const SyntaxToken end;
        return at_ < tokens_.size() ? tokens_[at_] : end;
    }

    CssSyntaxNode* make(CssSyntaxNode::Kind kind, std::u16string name = {})
    {
        // Growing a deque at its end moves none of its elements, so node pointers handed out
        // earlier stay valid. A vector would break them.
        CssSyntaxNode& node = nodes_.emplace_back();
        node.kind = kind;
        node.name = std::move(name);
        return &node;
    }

    const CssSyntaxNode* combine(CssSyntaxNode::Combinator combinator, std::vector<const CssSyntaxNode*> terms)
    {
        // A single term is passed up as it is, so a plain keyword comes through the four levels
        // without groups around it.
        if (terms.size() == 1) return terms.front();
        CssSyntaxNode* group = make(CssSyntaxNode::Kind::Group);
        group->combinator = combinator;
        group->terms = std::move(terms);
        return group;
    }

    // Reads terms of the next tighter level for as long as `separator` stands between them. The
    // chain starts at the loosest: "a b | c || d && e" becomes a OneOf of the sequence "a b" and
    // an any-order group, which holds c and the AllInAnyOrder group of d and e.
    template <typename Next>
    const CssSyntaxNode* joined(SyntaxToken::Kind separator, CssSyntaxNode::Combinator combinator, Next next)
    {
        std::vector<const CssSyntaxNode*> terms{(this->*next)()};
        while (ok_ && peek().type == separator) {
            ++at_;
            terms.push_back((this->*next)());
        }
        return combine(combinator, std::move(terms));
    }

    const CssSyntaxNode* oneOf() { return joined(SyntaxToken::Bar, CssSyntaxNode::Combinator::OneOf, &SyntaxReader::anyOrder); }
    const CssSyntaxNode* anyOrder()
    {
        return joined(SyntaxToken::DoubleBar, CssSyntaxNode::Combinator::OneOrMoreAnyOrder, &SyntaxReader::allInAnyOrder);
    }
    const CssSyntaxNode* allInAnyOrder()
    {
        return joined(SyntaxToken::DoubleAmp, CssSyntaxNode::Combinator::AllInAnyOrder, &SyntaxReader::sequence);
    }

    bool endsSequence(const SyntaxToken& t) const
    {
        switch (t.type) {
        case SyntaxToken::End:
        case SyntaxToken::Bar:
        case SyntaxToken::DoubleBar:
        case SyntaxToken::DoubleAmp:
        case SyntaxToken::Close:
        case SyntaxToken::CloseParen: return true;
        // A quoted "]" closes the block that a quoted "[" opened. Taken as an ordinary term it
        // would be swallowed as a literal, and the block would find no end.
        case SyntaxToken::Literal: return t.text == u"]";
        default: return false;
        }
    }

    const CssSyntaxNode* sequence()
    {
        std::vector<const CssSyntaxNode*> terms;
        while (ok_ && !endsSequence(peek())) terms.push_back(term());
        // Nothing between separators or brackets, as in "[ ]", makes the syntax unreadable. The
        // empty group is there to give callers a node until parse() answers null.
        if (terms.empty()) {
            ok_ = false;
            return make(CssSyntaxNode::Kind::Group);
        }
        return combine(CssSyntaxNode::Combinator::Sequence, std::move(terms));
    }

    // The contents of a group, function or block up to its closing token.
    const CssSyntaxNode* enclosed(SyntaxToken::Kind closing, const char16_t* closingLiteral = nullptr)
    {
        const CssSyntaxNode* inner = oneOf();
        const SyntaxToken& t = peek();
        // With `closingLiteral` a bare "]" does not end the contents, so groups and bracket blocks
        // cannot close one another.
        bool closed = closingLiteral ? t.type == SyntaxToken::Literal && t.text == closingLiteral : t.type == closing;
        if (!closed) ok_ = false;
        ++at_;
        return inner;
    }

    static bool hasMultiplier(const CssSyntaxNode* node)
    {
        return node->min != 1 || node->max != 1 || node->commaSeparated || node->nonEmpty;
    }

    // A node has room for one repetition, so before a second one it is put into a new group that
    // takes the sign. "<x>+#" is thus a comma-separated list of runs of <x>; on a single node the
    // two signs would merge.
    CssSyntaxNode* wrapped(CssSyntaxNode* node)
    {
        if (!hasMultiplier(node)) return node;
        CssSyntaxNode* group = make(CssSyntaxNode::Kind::Group);
        group->terms = {node};
        return group;
    }

    // The whole text must be one number. from_chars skips no spaces and reports overflow, so "", "
    // 4", "4x" and "4294967296" fail.
    static bool readCount(std::u16string_view text, uint32_t& value)
    {
        std::string ascii(text.begin(), text.end());
        auto [end, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
        return error == std::errc() && end == ascii.data() + ascii.size();
    }

    // "2" sets min and max to 2, "2," leaves the top open and "2,4" sets both. "4,2" fails the
    // last test and ",3" has no lower count to read.
    bool applyRange(CssSyntaxNode* node, std::u16string_view range)
    {
        std::size_t comma = range.find(u',');
        if (comma == std::u16string_view::npos) {
            if (!readCount(range, node->min)) return false;
            node->max = node->min;
            return true;
        }
        if (!readCount(range.substr(0, comma), node->min)) return false;
        std::u16string_view upper = range.substr(comma + 1);
        if (upper.empty()) node->max = unbounded;
        else if (!readCount(upper, node->max)) return false;
        return node->max >= node->min;
    }

    CssSyntaxNode* multipliers(CssSyntaxNode* node)
    {
        // Signs are applied from left to right, a later one to the result of those before it.
        for (;;) {
            const SyntaxToken& t = peek();
            if (t.type == SyntaxToken::Range) {
                node = wrapped(node);
                ++at_;
                // `t` still refers to the range although `at_` has moved on, because the tokens do
                // not change after the constructor.
                if (!applyRange(node, t.text)) ok_ = false;
                continue;
            }
            if (t.type != SyntaxToken::Multiplier) return node;
            ++at_;
            char16_t m = t.text[0];
            if (m == u'!') {
                // "!" does not repeat anything, so it is set on the node at hand without a new
                // group.
                node->nonEmpty = true;
                continue;
            }
            node = wrapped(node);
            switch (m) {
            case u'*': node->min = 0; node->max = unbounded; break;
            case u'+': node->max = unbounded; break;
            case u'?': node->min = 0; break;
            default:
                node->commaSeparated = true;
                node->max = unbounded;
                // A range right after "#" counts the items of the list: "<x>#{2,4}" is two to four
                // items with commas. Left to the next round of the loop, it would wrap the node
                // and repeat whole lists.
                if (peek().type == SyntaxToken::Range) {
                    if (!applyRange(node, peek().text)) ok_ = false;
                    ++at_;
                }
                break;
            }
        }
    }

    // NaN stands for a bound that could not be read as a plain number.
    static double bound(std::u16string_view text)
    {
        if (text == u"\u221e" || text == u"+\u221e") return std::numeric_limits<double>::infinity();
        if (text == u"-\u221e") return -std::numeric_limits<double>::infinity();
        std::string ascii(text.begin(), text.end());
        double value = 0;
        auto [end, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
        // A bound with a unit is not checked.
        if (error != std::errc() || end != ascii.data() + ascii.size()) return std::numeric_limits<double>::quiet_NaN();
        return value;
    }

    // "'color'" refers to the syntax of a property. In "length [0,∞]" the bracket is at 7; the
    // last character before it that is not a space is at 5, so the name is "length", and the
    // bounds are read as 0 and infinity.
    CssSyntaxNode* typeNode(std::u16string_view text)
    {
        if (text.size() >= 2 && text.front() == u'\'' && text.back() == u'\'')
            return make(CssSyntaxNode::Kind::Property, std::u16string(text.substr(1, text.size() - 2)));
        std::size_t open = text.find(u'[');
        CssSyntaxNode* node = make(CssSyntaxNode::Kind::Type);
        if (open == std::u16string_view::npos) {
            node->name = text;
            return node;
        }
        std::size_t end = text.find_last_not_of(u' ', open == 0 ? 0 : open - 1);
        node->name = text.substr(0, end == std::u16string_view::npos ? 0 : end + 1);
        std::u16string_view range = text.substr(open + 1);
        std::size_t close = range.find(u']');
        std::size_t comma = range.find(u',');
        if (close == std::u16string_view::npos || comma == std::u16string_view::npos || comma > close) {
            ok_ = false;
            return node;
        }
        double low = bound(range.substr(0, comma));
        double high = bound(range.substr(comma + 1, close - comma - 1));
        // NaN is not equal to itself, so an unread bound leaves the node's initial limit in place.
        if (low == low) node->low = low;
        if (high == high) node->high = high;
        return node;
    }

    const CssSyntaxNode* term()
    {
        SyntaxToken t = peek();
        ++at_;
        CssSyntaxNode* node = nullptr;
        switch (t.type) {
        case SyntaxToken::Word: node = make(CssSyntaxNode::Kind::Keyword, t.text); break;
        case SyntaxToken::Type: node = typeNode(t.text); break;
        case SyntaxToken::FunctionStart:
            node = make(CssSyntaxNode::Kind::Function, t.text);
            // Empty parentheses are handled here, because enclosed() would meet an empty sequence
            // and fail the syntax.
            if (peek().type == SyntaxToken::CloseParen) {
                ++at_;
                node->terms = {make(CssSyntaxNode::Kind::Group)};
            } else {
                node->terms = {enclosed(SyntaxToken::CloseParen)};
            }
            break;
        case SyntaxToken::Open:
            // The brackets get a node of their own, so that a sign after them applies to the
            // whole: in "[ a+ ]#" the "+" stays on a and the "#" goes to the group.
            node = make(CssSyntaxNode::Kind::Group);
            node->terms = {enclosed(SyntaxToken::Close)};
            break;
        case SyntaxToken::OpenParen:
            node = make(CssSyntaxNode::Kind::Block, u"(");
            node->terms = {enclosed(SyntaxToken::CloseParen)};
            break;
        case SyntaxToken::Literal:
            // A quoted "[" begins a block of the value itself, as in "'[' <custom-ident>* ']'",
            // and its contents run to the quoted "]".
            if (t.text == u"[") {
                node = make(CssSyntaxNode::Kind::Block, u"[");
                node->terms = {enclosed(SyntaxToken::Literal, u"]")};
            } else {
                node = make(CssSyntaxNode::Kind::Literal, t.text);
            }
            break;
        // Reached by a multiplier or range with nothing before it to repeat, as in "* a".
        default:
            ok_ = false;
            return make(CssSyntaxNode::Kind::Group);
        }
        return multipliers(node);
    }

    std::u16string_view text_;
    std::deque<CssSyntaxNode>& nodes_;
    std::vector<SyntaxToken> tokens_;
    std::size_t at_ = 0;
    bool ok_ = true;
};

// Names are compared exactly, with several spellings for some types. None tells resolve() to look
// for a syntax of that name instead.
CssBuiltinType builtinType(std::u16string_view name)
{
    static const struct {
        std::u16string_view name;
        CssBuiltinType type;
    } table[] = {
        {u"number", CssBuiltinType::Number},         {u"integer", CssBuiltinType::Integer},
        {u"percentage", CssBuiltinType::Percentage}, {u"length", CssBuiltinType::Length},
        {u"angle", CssBuiltinType::Angle},           {u"time", CssBuiltinType::Time},
        {u"frequency", CssBuiltinType::Frequency},   {u"resolution", CssBuiltinType::Resolution},
        {u"flex", CssBuiltinType::Flex},             {u"dimension", CssBuiltinType::Dimension},
        {u"zero", CssBuiltinType::Zero},             {u"ident", CssBuiltinType::Ident},
        {u"ident-token", CssBuiltinType::Ident},     {u"custom-ident", CssBuiltinType::CustomIdent},
        {u"dashed-ident", CssBuiltinType::DashedIdent}, {u"custom-property-name", CssBuiltinType::DashedIdent},
        {u"string", CssBuiltinType::String},         {u"string-token", CssBuiltinType::String},
        {u"hex-color", CssBuiltinType::HexColor},    {u"hash-token", CssBuiltinType::HashToken},
        {u"function-token", CssBuiltinType::FunctionToken}, {u"an-plus-b", CssBuiltinType::AnPlusB},
        {u"url", CssBuiltinType::Url},               {u"urange", CssBuiltinType::Urange},
        {u"any-value", CssBuiltinType::AnyValue},    {u"declaration-value", CssBuiltinType::AnyValue},
    };
    for (const auto& entry : table)
        if (entry.name == name) return entry.type;
    return CssBuiltinType::None;
}

} // namespace

const CssGrammar& CssGrammar::instance()
{
    // Built on first use; the language makes other threads wait until it is complete. After that
    // it is shared as const.
    static const CssGrammar grammar;
    return grammar;
}

CssGrammar::CssGrammar()
{
    // A null root is stored as well, since property() finds a root by its entry's index in the
    // table. Leaving one out would shift those after it.
    for (const CssPropertyEntry& p : CssTables::properties()) properties_.push_back(parse(p.syntax));
    for (const CssSyntaxEntry& s : CssTables::syntaxes())
        if (const CssSyntaxNode* root = parse(s.syntax)) types_.emplace(s.name, root);
    for (const CssDescriptorEntry& d : CssTables::descriptors())
        if (const CssSyntaxNode* root = parse(d.syntax))
            descriptors_.emplace(std::u16string(d.atRule) + u"/" + d.name, root);
    // Must follow the three loops: a syntax may name a type whose own syntax comes later in the
    // table.
    resolve();
}

// Links names instead of expanding them, so a type may refer to itself, directly or through
// others, without endless growth. A name found nowhere ends up without a target.
void CssGrammar::resolve()
{
    auto table = CssTables::properties();
    for (CssSyntaxNode& node : nodes_) {
        if (node.kind == CssSyntaxNode::Kind::Type) {
            node.builtin = builtinType(node.name);
            if (node.builtin == CssBuiltinType::None) node.resolved = type(node.name);
        } else if (node.kind == CssSyntaxNode::Kind::Property) {
            // The binary search needs the table sorted by name in code unit order. It yields the
            // first entry that is not smaller, so the name still has to be compared.
            auto it = std::lower_bound(table.begin(), table.end(), node.name,
                                       [](const CssPropertyEntry& e, const std::u16string& n) { return e.name < std::u16string_view(n); });
            if (it != table.end() && node.name == it->name) node.resolved = property(&*it);
        }
    }
}

const CssSyntaxNode* CssGrammar::parse(std::u16string_view syntax)
{
    std::size_t before = nodes_.size();
    const CssSyntaxNode* root = SyntaxReader(syntax, nodes_).parse();
    if (!root) {
        // Drops the nodes of the failed attempt, which resolve() would otherwise visit. Shrinking
        // a deque at its end leaves pointers to the earlier nodes valid.
        nodes_.resize(before);
        ++unreadable_;
    }
    return root;
}

const CssSyntaxNode* CssGrammar::property(const CssPropertyEntry* entry) const
{
    // The index is the distance from the start of the table, so `entry` must point into that table
    // and not to a copy. Null means that the property's syntax could not be read.
    auto index = static_cast<std::size_t>(entry - CssTables::properties().data());
    return index < properties_.size() ? properties_[index] : nullptr;
}

const CssSyntaxNode* CssGrammar::type(std::u16string_view name) const
{
    // Null stands for an unknown name as well as for a syntax that could not be read, as the
    // constructor stores readable ones alone.
    auto it = types_.find(std::u16string(name));
    return it == types_.end() ? nullptr : it->second;
}

const CssSyntaxNode* CssGrammar::descriptor(std::u16string_view atRule, std::u16string_view name) const
{
    // The key is built as in the constructor, "font-face/src" for example. Case is not folded
    // here, so both names must be spelled as in the table.
    auto it = descriptors_.find(std::u16string(atRule) + u"/" + std::u16string(name));
    return it == descriptors_.end() ? nullptr : it->second;
}
