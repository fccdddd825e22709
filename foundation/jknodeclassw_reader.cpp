// Reading a node tree from text: the XML declaration, comments, CDATA
// sections, text with character references, tags with attributes and end tags.
// Errors are chained into the reading node's error slot, each failing child's
// errors copied upwards, so the top node describes the whole chain.

#include "foundation/jknodeclassw.h"

#include "foundation/numberformat.h"

#include <string>

namespace {

std::u16string quotedName(std::u16string_view name)
{
    std::u16string text(u"\"");
    text.append(name).append(u"\"");
    return text;
}

std::u16string nearLine(const FileStoreW& input)
{
    return u" near/on line " + formatInt(input.readLine);
}

// A missing name gives an empty view. The view points into the store, so it holds only while that
// store lives and its text stays unchanged.
std::u16string_view nameOf(const StrStoreW* name)
{
    return name ? name->view() : std::u16string_view();
}

// Comments and CDATA sections: the delimiters, the node flag and the error of
// a section the input ends in.
struct Delimited {
    const char16_t* open;
    const char16_t* close;
    unsigned flag;
    int code;
    const char16_t* message;
    int result;
};

constexpr Delimited delimitedTexts[] = {
    {u"<!--", u"-->", JkNodeClassW::Comment, 2004120900, u"JkNodeClassW::loadNodeTree(): missing '-->' after '<!--'",
     JkNodeClassW::UnclosedComment},
    {u"<![CDATA[", u"]]>", JkNodeClassW::CData, 2004120901,
     u"JkNodeClassW::loadNodeTree(): missing ']]>' after '<![CDATA['", JkNodeClassW::UnclosedCData},
};

// The text of a comment or CDATA section, the cursor behind its opening: one
// line when it closes on that line, else the lines up to its closing.
int readDelimited(JkNodeClassW& node, FileStoreW& input, const Delimited& d)
{
    // This replaces the node's flags as a whole. The writer picks the delimiters by this flag and
    // leaves '&', '<' and '>' in such text unencoded.
    node.flags = d.flag;
    if (input.findStringOnLine(d.close)) {
        node.setKind(JkNodeClassW::TextOneLine);
        node.getTextOne()->text = std::make_unique<StrStoreExW>();
        input.readUntilStringOnLine(node.getTextOne()->text.get(), d.close);
        return JkNodeClassW::NodeRead;
    }
    node.setKind(JkNodeClassW::TextMultiLine);
    node.getTextMulti()->text = std::make_unique<FileStoreW>();
    // A negative result means the closing was not found. The node keeps its multi-line kind, and
    // the caller gets the section's own result code.
    if (input.readUntilString(node.getTextMulti()->text.get(), d.close) < 0) {
        node.addError(d.code, d.message);
        return d.result;
    }
    return JkNodeClassW::NodeRead;
}

// Text up to the next '<' with its references decoded: one line when the '<'
// stands on the cursor's line, else the lines up to it. Dropped text is read
// and discarded.
void readText(JkNodeClassW& node, FileStoreW& input, bool drop)
{
    if (input.findCharOnLine(u'<')) {
        if (drop) {
            input.readUntilCharOnLine(nullptr, u'<');
        } else {
            node.setKind(JkNodeClassW::TextOneLine);
            node.getTextOne()->text = std::make_unique<StrStoreExW>();
            input.readUntilCharOnLine(node.getTextOne()->text.get(), u'<');
            // Decoding comes after the search for '<', so a reference such as "&#60;" can become a
            // '<' in the text without ending it.
            node.getTextOne()->text->decodeCharacterReferences(nullptr, nullptr, 0);
        }
    } else if (drop) {
        input.readUntilChar(nullptr, u'<', 0);
    } else {
        node.setKind(JkNodeClassW::TextMultiLine);
        node.getTextMulti()->text = std::make_unique<FileStoreW>();
        input.readUntilChar(node.getTextMulti()->text.get(), u'<', FileStoreW::DecodeReferences);
    }
    // Dropped text is still reported as a node read, so the kind is what tells the callers to
    // discard the node and read on.
    if (drop) node.setKind(JkNodeClassW::DroppedText);
}

} // namespace

int JkNodeClassW::loadNodeTree(FileStoreW& input, unsigned readFlags)
{
    return readNode(input, readFlags, 0);
}

int JkNodeClassW::loadNodeTreeAsChildren(FileStoreW& input, unsigned readFlags)
{
    return readChildren(input, readFlags, 0);
}

int JkNodeClassW::loadNodeTreeFromFile(const char16_t* fileName, unsigned readFlags)
{
    FileStoreW file;
    if (file.loadFileEx(fileName, "rb", FileStoreW::DetectCodePage, FileStoreW::SniffCharset) < 0) {
        // readNode(), which otherwise clears old errors, is not reached on this path. The file's
        // errors are copied because the file object ends with this call.
        errorSlot.reset();
        if (file.errorSlot) addErrorFrom(*file.errorSlot);
        return FileFailed;
    }
    return loadNodeTree(file, readFlags | FromStart);
}

// Reads siblings until a child yields something other than NodeRead and returns that result, so
// input read to its end gives InputExhausted, not NodeRead. Each child is attached before it is
// read and removed again if it was dropped text or no complete node.
int JkNodeClassW::readChildren(FileStoreW& input, unsigned readFlags, int depth)
{
    // With AsChildren left set, readNode() would call this method again for the child and recurse
    // without reading anything.
    unsigned childFlags = readFlags & ~AsChildren;
    for (;;) {
        JkNodeClassW* child = addChildTag(nullptr, 0);
        const int result = child->readNode(input, childFlags, depth);
        // FromStart is for the first child only. If it stayed set, each child would move the
        // cursor back to the start and read the same node again.
        childFlags &= ~FromStart;
        // No element is open at this level, so an end tag is an error here too. The errors are
        // copied before deleteChild() removes the child that holds them.
        if (result == AtEndTag || result < 0) {
            if (child->errorSlot) addErrorFrom(*child->errorSlot);
            addError(2004120702, u"loadNodeTreeAsChildren(): error loading child");
        }
        if (result != NodeRead || child->kind == DroppedText) deleteChild(child);
        if (result != NodeRead) return result;
    }
}

// Reads one node at the cursor and picks its kind by the characters found there. AtEndTag leaves
// the end tag unread, because readEndTag() of the enclosing element reads its '<' and '/' itself.
int JkNodeClassW::readNode(FileStoreW& input, unsigned readFlags, int depth)
{
    errorSlot.reset();
    if (readFlags & AsChildren) return readChildren(input, readFlags, depth);
    if (readFlags & FromStart) {
        input.setCursor(1, -1);
        input.skipWhitespace();
        if (input.matchAt(u"<?xml", 0)) {
            if (!input.readUntilStringOnLine(nullptr, u"?>")) return UnclosedDeclaration;
            input.skipWhitespace();
        }
        // readTag() passes these flags on to its children, and a child with FromStart would rewind
        // the input.
        readFlags &= ~FromStart;
    }
    if (input.atEnd()) return InputExhausted;

    // These are tested before tags because both openings begin with '<' and would otherwise go to
    // readTag().
    for (const Delimited& d : delimitedTexts)
        if (input.matchAt(d.open, FileStoreW::MoveBehind)) return readDelimited(*this, input, d);
    if (input.peekChar() != u'<') {
        readText(*this, input, (readFlags & DropText) != 0);
        return NodeRead;
    }
    if (input.peekNextNonSpace() == u'/') return AtEndTag;
    return readTag(input, readFlags, depth);
}

// Reads an element up to and including its end tag. For "<a x="1"/>" the tokens are "<", "a", "x",
// "=", the value, "/" and ">". The tag name is stored as the first attribute, ahead of the real
// ones.
int JkNodeClassW::readTag(FileStoreW& input, unsigned readFlags, int depth)
{
    StrStoreExW token;
    input.readToken(token, 0);
    input.readToken(token, 1);
    addAttribute(&token, NameIsStrStoreExW, nullptr, NoValue);
    // Taken from the stored name, not from token, which the loop below overwrites.
    const std::u16string_view tagName = nameOf(getTagName());

    for (;;) {
        input.readToken(token, 1);
        if (token == u"/") {
            input.readToken(token, 0);
            if (!(token == u">"))
                addError(2004120703, (u"JkNodeClassW::loadNodeTree(): missing '>' after '/'" + nearLine(input)).c_str());
            return NodeRead;
        }
        if (token == u">") break;
        StrStoreExW name(token);
        input.readToken(token, 0);
        // In "<a b>" the token after "b" is ">", so the read ends here with
        // AttributeWithoutEquals.
        if (!(token == u"=")) {
            addError(2004120705, (u"JkNodeClassW::loadNodeTree(): missing '=' for attribute " + quotedName(name.view())
                                  + u" for tag " + quotedName(tagName) + nearLine(input))
                                     .c_str());
            return AttributeWithoutEquals;
        }
        input.readToken(token, 0);
        addAttribute(&name, NameIsStrStoreExW, &token, ValueIsStrStoreExW);
    }

    // depth counts the enclosing elements and bounds the recursion between readNode() and
    // readTag(). The test follows the start tag, so an element closed by "/>" is still accepted at
    // the limit; only one that would read children is refused.
    if (depth >= MaxNestingDepth) {
        addError(2026121600, (u"JkNodeClassW::loadNodeTree(): elements nested deeper than "
                              + formatInt(MaxNestingDepth) + u" levels at tag " + quotedName(tagName) + nearLine(input))
                                 .c_str());
        return NestedTooDeeply;
    }
    for (;;) {
        auto child = std::make_unique<JkNodeClassW>();
        const int result = child->readNode(input, readFlags, depth + 1);
        if (result == NodeRead) {
            if (child->kind != DroppedText) appendChild(child.release());
            continue;
        }
        if (child->errorSlot) addErrorFrom(*child->errorSlot);
        // This child was made only to find the end tag, so it is discarded and the tag is checked
        // against this element's name.
        if (result == AtEndTag) {
            child.reset();
            return readEndTag(input);
        }
        if (result == InputExhausted) {
            addError(2004120704, (u"JkNodeClassW::loadNodeTree(): ran into end of file before end tag for "
                                  + quotedName(tagName) + u".")
                                     .c_str());
            return EndOfInputInElement;
        }
        // A failed child that already has children is kept, so the part of the tree read so far
        // stays reachable. One without children is freed here.
        if (child->getChildCount()) appendChild(child.release());
        addError(2002071604, u"JkNodeClassW::loadNodeTree(): failed for a child node");
        return ChildFailed;
    }
}

// Checks the end tag token by token and lets errorSlot decide the result. In "<a><b></a>" the
// element b meets the end tag of a, adds the misplaced tag error and returns EndTagError, which a
// turns into ChildFailed.
int JkNodeClassW::readEndTag(FileStoreW& input)
{
    const std::u16string_view tagName = nameOf(getTagName());
    StrStoreW token;
    input.readToken(token, 0);
    if (!(token == u"<"))
        addError(2002071600, u"JkNodeClassW::loadNodeTree(): '<' for end tag not found where expected");
    input.readToken(token, 0);
    if (!(token == u"/"))
        addError(2002071601, u"JkNodeClassW::loadNodeTree(): '/' for end tag not found where expected");
    input.readToken(token, 1);
    if (token.view() == tagName) {
        input.readToken(token, 0);
        if (!(token == u">"))
            addError(2002071603, u"JkNodeClassW::loadNodeTree(): '>' for end tag not found where expected");
    } else {
        addError(2002071602, (u"JkNodeClassW::loadNodeTree(): found misplaced end tag for " + quotedName(token.view())
                              + nearLine(input) + u" - end tag for " + quotedName(tagName) + u" should come first")
                                 .c_str());
    }
    return errorSlot && errorSlot->hasError ? EndTagError : NodeRead;
}
