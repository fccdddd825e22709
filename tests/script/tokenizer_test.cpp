/*
 * Runs short scripts through JkProgramStore and checks the tokens, errors and function table that
 * come out. Building a Tokenized does all the loading: its constructor tokenizes the source, and
 * the tests then read the stored program and the error store beside it. The tests that walk a
 * table make a new Tokenized for each case, so no token or error carries over. The cursor test
 * instead keeps one program and moves through it, so its steps depend on their order.
 */
#include "scripttest.h"

#include "script/jkprogramstore.h"

#include <gtest/gtest.h>

using namespace JkToken;

namespace {

struct Tokenized {
    explicit Tokenized(const std::u16string& source)
    {
        // This buffer lives only until the constructor returns, while the tests read tokens and
        // excerpts later, through program and errors.
        StrStoreExW text;
        text.setStringAndStringLength(source.c_str(), static_cast<int>(source.size()));
        program.tokenize(text, JkProgramStore::BuildFunctionTable);
    }
    // The pointer is dereferenced unchecked, so i must be below program.count.
    JkTokenClass& at(unsigned i) { return *program.getToken(i); }
    std::string error()
    {
        StrStoreW text(std::u16string_view{});
        // Without an error code the text stays empty, so comparing error() with "" asserts that
        // loading succeeded.
        if (errors.code) errors.getErrorText(text);
        return toUtf8(text.view());
    }
    // The token texts joined by spaces, for checking what folding left.
    std::string texts()
    {
        std::string out;
        for (unsigned i = 0; i < program.count; ++i) out += (i ? " " : "") + toUtf8(at(i).view());
        return out;
    }

    // Must stay declared before program: members are built in this order and program is given this
    // address. Destruction runs in reverse, so the store also outlives the program.
    ErrorStoreW errors;
    JkProgramStore program{&errors, false};
};

} // namespace

TEST(Tokenizer, LexemesTakeTheirKinds)
{
    struct Case {
        std::u16string source;
        unsigned index;
        TokenKind kind;
    };
    // A kind can depend on the neighbours, hence the index. In "x; $a = 1" token 2 is the marker,
    // and the = after the name makes it TK_VARIABLE_ASSIGN; before a semicolon it becomes
    // TK_VARIABLE_READ, before + it stays TK_VARIABLE. Case matters for keywords: "if" gives
    // TK_IF, "If" a plain name. A number needs a digit before its point, so ".5" starts with
    // TK_DOT.
    const Case cases[] = {
        {u"=", 0, TK_ASSIGN},        {u"&=", 0, TK_AND_ASSIGN},       {u"<<=", 0, TK_SHL_ASSIGN},
        {u"|=", 0, TK_OR_ASSIGN},    {u">>=", 0, TK_SHR_ASSIGN},      {u"^=", 0, TK_XOR_ASSIGN},
        {u"/=", 0, TK_DIV_ASSIGN},   {u"-=", 0, TK_MINUS_ASSIGN},     {u"%=", 0, TK_MOD_ASSIGN},
        {u"*=", 0, TK_MUL_ASSIGN},   {u"+=", 0, TK_PLUS_ASSIGN},      {u"*", 0, TK_MUL},
        {u"&", 0, TK_BITAND},        {u"<<", 0, TK_SHL},              {u"|", 0, TK_BITOR},
        {u">>", 0, TK_SHR},          {u"^", 0, TK_XOR},               {u",", 0, TK_COMMA},
        {u"--", 0, TK_DECREMENT},    {u"==", 0, TK_EQUAL},            {u"=>", 0, TK_ARROW},
        {u"!", 0, TK_NOT},           {u"/", 0, TK_DIV},               {u">", 0, TK_GREATER},
        {u">=", 0, TK_GREATER_EQUAL}, {u"===", 0, TK_IDENTICAL},      {u"!==", 0, TK_NOT_IDENTICAL},
        {u"++", 0, TK_INCREMENT},    {u"!=", 0, TK_NOT_EQUAL},        {u"<>", 0, TK_NOT_EQUAL},
        {u"{ }", 0, TK_LBRACE},      {u"{ }", 1, TK_RBRACE},          {u"( )", 0, TK_LPAREN},
        {u"( )", 1, TK_RPAREN},      {u"[", 0, TK_LBRACKET},          {u"]", 0, TK_RBRACKET},
        {u"<", 0, TK_LESS},          {u"<=", 0, TK_LESS_EQUAL},       {u"&&", 0, TK_AND},
        {u"||", 0, TK_OR},           {u"-", 0, TK_MINUS},             {u"%", 0, TK_MOD},
        {u"a.b", 1, TK_DOT},         {u"a.b()", 1, TK_METHOD_DOT},    {u".5", 0, TK_DOT},
        {u"+", 0, TK_PLUS},          {u"'s'", 0, TK_STRING},          {u"\"s\"", 0, TK_STRING},
        {u";", 0, TK_SEMICOLON},     {u"$", 0, TK_VARIABLE},          {u"#", 0, TK_VARIABLE},
        {u":", 0, TK_NAME},          {u"name", 0, TK_NAME},           {u"function", 0, TK_NAME},
        {u"Function", 0, TK_NAME},   {u"If", 0, TK_NAME},             {u"if", 0, TK_IF},
        {u"else", 0, TK_ELSE},       {u"do", 0, TK_DO},               {u"for", 0, TK_FOR},
        {u"while", 0, TK_WHILE},     {u"return", 0, TK_RETURN},       {u"strlen", 0, BI_strlen},
        {u"getStringStartIndex", 0, BI_stripos}, {u"isEmpty2", 0, BI_isEmpty2}, {u"array", 0, BI_array},
        {u"CurrentTarget", 0, BI_CurrentTarget}, {u"addTarget_ASync", 0, BI_addTarget_ASync},
        {u"x; $a;", 2, TK_VARIABLE_READ}, {u"x; $a = 1", 2, TK_VARIABLE_ASSIGN}, {u"x; $a + 1", 2, TK_VARIABLE},
        {u"$a;", 0, TK_VARIABLE},   // marking begins at the second token
    };
    for (const Case& c : cases) {
        Tokenized t(c.source);
        // A failure here leaves the whole test, not just this case, because at() must not be asked
        // for a token past the end.
        ASSERT_LT(c.index, t.program.count) << toUtf8(c.source);
        EXPECT_EQ(t.at(c.index).kind, c.kind) << toUtf8(c.source);
    }
    // The table compares enumerators by name and would still pass if they were renumbered; these
    // lines pin the numbers themselves.
    EXPECT_EQ(BI_CurrentTarget, 20001);
    EXPECT_EQ(BI_addTarget_ASync, 20005);
    EXPECT_EQ(TK_DO, 53);
}

TEST(Tokenizer, LiteralsReadTheirValues)
{
    struct Case {
        std::u16string source;
        TokenKind kind;
        // A double holds any 32-bit integer exactly, so one column serves both kinds. Rows
        // expecting TK_NAME are checked by kind alone.
        double value;   // the integer or float value
    };
    // A leading zero does not mean octal: "010" is 10. Decimal integers too large for an int stop
    // at 2147483647, while hexadecimal ones stop at 0xFFFFFFFF and are then read as signed:
    // "0x123456789" gives -1, where dropping the high digits would give 0x23456789. An exponent
    // after a leading "0." turns the literal into a name, but "1.5e3" is 1500.
    const Case cases[] = {
        {u"0xff", TK_INTEGER, 255},     {u"0XFF", TK_INTEGER, 255},      {u"0x1F", TK_INTEGER, 31},
        {u"0x", TK_INTEGER, 0},         {u"010", TK_INTEGER, 10},        {u"0", TK_INTEGER, 0},
        {u"0.5", TK_FLOAT, 0.5},        {u"01.5", TK_FLOAT, 1.5},        {u"0.5e3", TK_NAME, 0},
        {u"0.", TK_NAME, 0},            {u"1.5e3", TK_FLOAT, 1500},      {u"1.2.3", TK_FLOAT, 1.2},
        {u"4294967296", TK_INTEGER, 2147483647}, {u"0xFFFFFFFF", TK_INTEGER, -1},
        {u"0x123456789", TK_INTEGER, -1}, {u"0x7fffffff", TK_INTEGER, 2147483647},
        {u"true", TK_INTEGER, 1},       {u"t", TK_INTEGER, 1},           {u"false", TK_INTEGER, 0},
        {u"MSG_MESSAGE", TK_INTEGER, 64}, {u"MSGBOX_YESNOQUESTION", TK_INTEGER, 128},
        {u"SET_NOVALUEREQUIRED", TK_INTEGER, 8}, {u"$f", TK_INTEGER, 0},
    };
    for (const Case& c : cases) {
        Tokenized t(c.source);
        // A count of one shows that the source was read as a single token, and makes at(0) valid.
        ASSERT_EQ(t.program.count, 1u) << toUtf8(c.source);
        JkTokenClass& token = t.at(0);
        EXPECT_EQ(token.kind, c.kind) << toUtf8(c.source);
        if (c.kind == TK_INTEGER) {
            EXPECT_EQ(token.value, static_cast<int>(c.value)) << toUtf8(c.source);
        } else if (c.kind == TK_FLOAT) {
            // Compared exactly: reading must produce the same double as the C++ literal in the
            // table.
            EXPECT_EQ(token.auxData->floatValue, c.value) << toUtf8(c.source);
        }
    }
}

TEST(Tokenizer, StringsResolveTheirEscapes)
{
    struct Case {
        std::u16string source;
        std::u16string text;
        unsigned flags;
    };
    // The sources are escaped twice, once for C++ and once for the script. Double quotes resolve
    // the control escapes; single quotes resolve only the escaped quote and backslash here, so \n
    // stays two characters. An unknown escape such as \q keeps its backslash. The expected text
    // excludes the enclosing quotes.
    const Case cases[] = {
        {u"\"a\\tb\\n\\\"\\'\\\\\"", u"a\tb\n\"'\\", JkTokenClass::QUOTED | JkTokenClass::DOUBLE_QUOTED},
        {u"\"\\a\\b\\f\\r\"", u"\a\b\f\r", JkTokenClass::QUOTED | JkTokenClass::DOUBLE_QUOTED},
        {u"'a\\nb'", u"a\\nb", JkTokenClass::QUOTED},
        {u"'it\\'s \\\\'", u"it's \\", JkTokenClass::QUOTED},
        {u"\"a\\qb\"", u"a\\qb", JkTokenClass::QUOTED | JkTokenClass::DOUBLE_QUOTED},
        {u"'say \"hi\"'", u"say \"hi\"", JkTokenClass::QUOTED},
    };
    for (const Case& c : cases) {
        Tokenized t(c.source);
        ASSERT_EQ(t.program.count, 1u) << toUtf8(c.source);
        EXPECT_EQ(std::u16string(t.at(0).view()), c.text) << toUtf8(c.source);
        // LAST is masked out so that the comparison covers just the quoting flags.
        EXPECT_EQ(t.at(0).lexicalFlags & ~JkTokenClass::LAST, c.flags) << toUtf8(c.source);
        // For a quoted string this is 0, not the first character of its text.
        EXPECT_EQ(t.at(0).firstChar, 0) << toUtf8(c.source);
    }
}

TEST(Tokenizer, FoldsAtLoadTime)
{
    struct Case {
        std::u16string source;
        std::string texts;
    };
    // Folding depends on what stands around a literal. A minus is absorbed by an integer after a
    // parenthesis, comma, == or !, but not after = or return, nor before a float. In a comparison
    // the string leaves the token list when a right parenthesis follows and stays when a semicolon
    // does. Constant arguments move into the function's token: getValueInt(1, $x) loses its 1 but
    // keeps the rest of the call.
    const Case cases[] = {
        {u"f(-1, -2)", "f ( 1 , 2 )"},              // values negated, the minus tokens gone
        {u"$x == -3", "$ x == 3"},
        {u"!-4", "! 4"},
        {u"$x = -2+3", "$ x = - 2 + 3"},
        {u"return -5", "return - 5"},
        {u"f(-1.5)", "f ( - 1.5 )"},
        {u"-1", "- 1"},
        {u"'a' + 'b' + 'c'", "abc"},
        {u"'a' + @ 'b'", "ab"},
        {u"@ x @", "x"},
        {u"$a + 'b'", "$ a + b"},
        {u"if ($a == 'x') {}", "if ( $ a == ) { }"},
        {u"($a != \"y\")", "( $ a != )"},
        {u"$a == 'x';", "$ a == x ;"},
        {u"getValueInt(1)", "getValueInt"},
        {u"getValueString(1, 2)", "getValueString"},
        {u"getValueInt(1, $x)", "getValueInt ( $ x )"},
        {u"$a.setToVar($b)", "$ a . setToVar ( b )"},
        {u"$t + #false", "t + false"},   // constants; their markers gone
    };
    for (const Case& c : cases) {
        Tokenized t(c.source);
        EXPECT_EQ(t.error(), "") << toUtf8(c.source);
        EXPECT_EQ(t.texts(), c.texts) << toUtf8(c.source);
    }

    Tokenized negative(u"f(-1, -2)");
    // texts() shows "1" and "2" without a sign, so the negation has to be checked on the values.
    EXPECT_EQ(negative.at(2).value, -1);
    EXPECT_EQ(negative.at(4).value, -2);
    // Before folding, the right parenthesis was token 7; removing two minus tokens moves it to 5,
    // and the left one's stored index must follow.
    EXPECT_EQ(negative.at(1).value, 5);   // partner index after compaction

    Tokenized linked(u"if ($a == 'x') {}");
    // Token 4 is the ==. The string removed from the list must remain reachable from it, or the
    // comparison would lose its right side.
    const JkTokenClass& equal = linked.at(4);
    EXPECT_TRUE(equal.has(JkTokenClass::LINKED_LITERAL));
    ASSERT_NE(equal.linkedToken, nullptr);
    EXPECT_EQ(std::u16string(equal.linkedToken->view()), u"x");

    Tokenized joined(u"x; 'a' + 'b'");
    // The joined token keeps the position of its first part: offset 3 is the opening quote of 'a'.
    EXPECT_EQ(joined.at(2).sourcePosition, 3u);

    Tokenized one(u"getValueInt(7)");
    ASSERT_NE(one.at(0).auxData, nullptr);
    ASSERT_NE(one.at(0).auxData->intList, nullptr);
    EXPECT_EQ((*one.at(0).auxData->intList)[0], 7);
    EXPECT_TRUE(one.at(0).has(JkTokenClass::CONSTANT_ARGUMENTS));

    Tokenized partial(u"getValueInt(1, $x)");
    // One constant was stored, but $x remains in the token list, so the call must not be marked as
    // having constant arguments throughout.
    EXPECT_FALSE(partial.at(0).has(JkTokenClass::CONSTANT_ARGUMENTS));
    EXPECT_EQ(partial.at(0).auxData->intList->getCount(), 1u);
}

TEST(Tokenizer, MarksCallsAndLiteralOperands)
{
    // Strings and punctuation count as one token each, so the two literals are tokens 2 and 4, the
    // dot is 9 and trim is 10.
    Tokenized t(u"f('a', 'b') { $x.trim() }");
    EXPECT_TRUE(t.at(0).isCalled);
    EXPECT_TRUE(t.at(2).has(JkTokenClass::LITERAL_OPERAND));
    EXPECT_TRUE(t.at(4).has(JkTokenClass::LITERAL_OPERAND));
    EXPECT_EQ(t.at(9).kind, TK_METHOD_DOT);
    EXPECT_TRUE(t.at(10).isCalled);
}

TEST(Tokenizer, ErrorsCarryTheirExcerpts)
{
    struct Case {
        std::u16string source;
        std::string error;
    };
    // Braces are reported before parentheses, as "( {" shows, and each kind is paired separately:
    // in "{ ( }" the braces match across the open parenthesis. Of several unmatched left ones the
    // outermost is marked. The excerpt keeps up to 40 units before the mark: in the last case 39
    // digits and a space. CR LF comes out as one space and the tab as nothing. Unclosed strings
    // and comments report no excerpt.
    const Case cases[] = {
        {u"function f() { $a = 1;",
         "2011062901: mismatched curly braces; found left brace(s) with no matching right brace(s) "
         "(source: ...function f()  [[[ { ]]]  $a = 1;...)"},
        {u"{ { } x",
         "2011062901: mismatched curly braces; found left brace(s) with no matching right brace(s) "
         "(source: ... [[[ { ]]]  { } x...)"},
        {u"( {",
         "2011062901: mismatched curly braces; found left brace(s) with no matching right brace(s) "
         "(source: ...(  [[[ { ]]] ...)"},
        {u"{ ( }",
         "2011070301: mismatched parenthesis; found left parenthesis with no matching right parenthesis "
         "(source: ...{  [[[ ( ]]]  }...)"},
        {u"} {",
         "2011062900: mismatched curly braces; found right brace(s) with no matching left brace(s) "
         "(source: ... [[[ } ]]]  {...)"},
        {u"f(( x",
         "2011070301: mismatched parenthesis; found left parenthesis with no matching right parenthesis "
         "(source: ...f [[[ ( ]]] ( x...)"},
        {u"x /* note */ )",
         "2011070300: mismatched parenthesis; found right parenthesis with no matching left parenthesis(s) "
         "(source: ...x  [[[ / ]]] * note */ )...)"},
        {u"a\r\nb\t)",
         "2011070300: mismatched parenthesis; found right parenthesis with no matching left parenthesis(s) "
         "(source: ...a b [[[ ) ]]] ...)"},
        {u"a ` b", "98012905: cannot determine token type a  [[[ ` ]]]  b"},
        {u"x = 'abc", "98012904: missing closing quotation mark for a string"},
        {u"x /* abc", "98081601: cannot find the end of a comment; looking for '*/'"},
        {u"0123456789012345678901234567890123456789012345 )",
         "2011070300: mismatched parenthesis; found right parenthesis with no matching left parenthesis(s) "
         "(source: ...789012345678901234567890123456789012345  [[[ ) ]]] ...)"},
    };
    for (const Case& c : cases) {
        Tokenized t(c.source);
        EXPECT_EQ(t.error(), c.error) << toUtf8(c.source);
    }
}

TEST(Tokenizer, EmptyProgramsHaveNoTokens)
{
    // The line comment is tried with and without a closing newline, since the end of the source
    // must end it too.
    for (const char16_t* source : {u"", u"   \n\t ", u"// only a comment", u"/* a */ // b\n"}) {
        Tokenized t(source);
        EXPECT_EQ(t.error(), "") << toUtf8(source);
        EXPECT_EQ(t.program.count, 0u) << toUtf8(source);
        EXPECT_EQ(t.program.findFunction(u"f", 0), -1);
    }
}

TEST(Tokenizer, FunctionTableListsEveryDefinition)
{
    Tokenized t(u"function a() {} function b() {} Function c() {} function a() { $x = 1; }");
    // The second argument is the table index to start from, and the result is an index into the
    // same table. Its entries are a, b, a: "Function c" is not listed because the capital makes it
    // no definition. Searching for a from 1 therefore finds 2.
    EXPECT_EQ(t.program.findFunction(u"a", 0), 0);
    EXPECT_EQ(t.program.findFunction(u"a", 1), 2);
    EXPECT_EQ(t.program.findFunction(u"a", 3), -1);
    EXPECT_EQ(t.program.findFunction(u"b", 0), 1);
    EXPECT_EQ(t.program.findFunction(u"c", 0), -1);
    // Each definition before the last a takes six tokens, so that one starts at 18, its name is
    // 19, and the stored 20 is its left parenthesis.
    EXPECT_EQ(t.program.functionTable->getPointer(2)->indexNumber, 20u);
}

TEST(Tokenizer, CursorTakesExpectsAcceptsAndSkips)
{
    Tokenized t(u"( a , $ b ; ) x.m(1) ( ')' ) y");
    JkProgramStore& p = t.program;
    TokenKind taken = TK_NAME;
    EXPECT_TRUE(p.expectLeftParenthesis(u" for test"));
    // A failed accept leaves the cursor in place, so the name is still there for nextToken below.
    EXPECT_FALSE(p.acceptComma());
    EXPECT_FALSE(p.acceptEitherToken(TK_COMMA, TK_SEMICOLON, taken));
    EXPECT_EQ(p.nextToken()->kind, TK_NAME);
    EXPECT_TRUE(p.acceptEitherToken(TK_COMMA, TK_SEMICOLON, taken));
    EXPECT_EQ(taken, TK_COMMA);
    EXPECT_TRUE(p.acceptVariableMarker());
    EXPECT_FALSE(p.acceptRightParenthesis());
    EXPECT_EQ(p.nextToken()->kind, TK_NAME);
    EXPECT_TRUE(p.acceptSemicolon());
    EXPECT_TRUE(p.acceptRightParenthesis());
    EXPECT_EQ(p.nextToken()->kind, TK_NAME);   // x
    const JkTokenClass* method = p.acceptMethodCall();
    ASSERT_NE(method, nullptr);
    EXPECT_EQ(std::u16string(method->view()), u"m");
    p.skipCallParentheses();
    // The call's own left parenthesis would pass this check too; it is the right parenthesis found
    // after skipBlock that proves the call was skipped.
    EXPECT_EQ(p.peekToken()->kind, TK_LPAREN);
    // skipBlock starts inside a block, so the opening parenthesis has to be taken first.
    p.nextToken();
    p.skipBlock(u')', u'(');   // the quoted ")" closes the block
    EXPECT_EQ(p.peekToken()->kind, TK_RPAREN);
    EXPECT_EQ(t.error(), "");

    EXPECT_FALSE(p.expectComma(u" for test"));
    EXPECT_EQ(t.error(), "98081402: misplaced or missing comma where token ')' found for test "
                         "(source: ...( a , $ b ; ) x.m(1) ( ')'  [[[ ) ]]]  y...)");
    EXPECT_FALSE(p.expectRightParenthesis(u" for test"));   // nothing is taken after an error
    t.errors.clear();
    // Puts the cursor just past the last token, where nextToken records an error as well as
    // returning null.
    p.cursor = p.count;
    EXPECT_EQ(p.nextToken(), nullptr);
    EXPECT_EQ(t.error(), "2011062800: no more program tokens");
    t.errors.clear();
    EXPECT_FALSE(p.expectSemicolon(u" for test"));
    // With no token at the cursor the message names "(na)" and the excerpt marks the last token
    // instead.
    EXPECT_EQ(t.error(), "98081401: misplaced or missing semicolon where token '(na)' found for test "
                         "(source: ...( a , $ b ; ) x.m(1) ( ')' )  [[[ y ]]] ...)");
    t.errors.clear();
    p.cursor = 0;
    p.nextToken();
    // The program holds no braces, so the search runs off the end.
    p.skipBlock(u'}', u'{');
    EXPECT_EQ(t.error(), "98081707: ran out of tokens trying to skip a block looking for '}'");
    try {
        // This path throws instead of recording, and the exception carries the same text as the
        // recorded error.
        p.throwNoMoreTokens();
        ADD_FAILURE() << "no exception";
    } catch (const JkPrgStore_NoMoreTokens_Exception& e) {
        EXPECT_EQ(e.message(), u"2011062800: no more program tokens");
    }
}
