// Writing a node tree as text: the XML declaration, each tag on its own line
// indented one space per level, elements whose children are all one-line texts
// on one line, and end tags of the others at their start tag's indentation.
// The output is a FileStoreW used as a line buffer whose last line stays open
// for whatever follows.

#include "foundation/jknodeclassw.h"

#include "foundation/charclass.h"
#include "foundation/codepage.h"
#include "foundation/numberformat.h"

#include <algorithm>
#include <memory>
#include <string>

namespace {

// Adds a text to the output with FileStoreW::addString flags.
void add(FileStoreW& out, std::u16string_view text, unsigned addFlags)
{
    StrStoreW* piece = new StrStoreW(text);
    out.addString(&piece, addFlags);
}

// Appended to an open last line, else a new line; left open.
void continueWith(FileStoreW& out, std::u16string_view text)
{
    add(out, text, FileStoreW::KeepLastLineOpen);
}

void appendReference(std::u16string& out, char16_t unit)
{
    out.append(u"&#").append(formatUnsigned(unit)).append(u";");
}

// True when the ANSI code page holds the text: it comes back unchanged.
bool ansiHolds(std::u16string_view text)
{
    bool ascii = true;
    for (char16_t c : text) ascii = ascii && c < 0x80;
    if (ascii) return true;
    std::string bytes;
    std::u16string back;
    const int ansi = CodePage::ansi();
    return CodePage::fromUtf16(ansi, text.data(), text.size(), bytes)
           && CodePage::toUtf16(ansi, bytes.data(), bytes.size(), back) && back == text;
}

// Replaces every character the ANSI code page cannot hold (with
// ReferencesForNonAscii in the flags: every character outside ASCII) by
// numeric character references, one per UTF-16 unit (the readers decode
// references of up to four hex digits' value, so a surrogate pair becomes two).
void referencesForAnsi(StrStoreW& text, unsigned writeFlags)
{
    const std::u16string_view view = text.view();
    const bool asciiOnly = (writeFlags & JkNodeClassW::ReferencesForNonAscii) != 0;
    if (asciiOnly ? std::all_of(view.begin(), view.end(), [](char16_t c) { return c < 0x80; }) : ansiHolds(view))
        return;
    std::u16string out;
    CharClass::forEachCodePoint(view.data(), view.size(), [&](char32_t c, std::size_t units, std::size_t at) {
        const std::u16string_view unitsOf = view.substr(at, units);
        if (c < 0x80 || (!asciiOnly && ansiHolds(unitsOf))) {
            out.append(unitsOf);
            return;
        }
        for (char16_t unit : unitsOf) appendReference(out, unit);
    });
    text.setStringAndStringLength(out.data(), static_cast<int>(out.size()));
}

// Line breaks in an attribute value as references, so that they survive the
// reader (which turns a line end inside a value into one space).
void referencesForLineBreaks(StrStoreW& value)
{
    const std::u16string_view view = value.view();
    if (view.find_first_of(u"\r\n") == std::u16string_view::npos) return;
    std::u16string out;
    for (char16_t c : view) {
        if (c == u'\r' || c == u'\n') appendReference(out, c);
        else out += c;
    }
    value.setStringAndStringLength(out.data(), static_cast<int>(out.size()));
}

// A text of a text node as written: comment and CDATA text as it stands,
// other text with '&', '<' and '>' encoded.
void encodeText(StrStoreW& dest, std::u16string_view text, unsigned nodeFlags, unsigned writeFlags)
{
    if (nodeFlags & (JkNodeClassW::Comment | JkNodeClassW::CData)) {
        dest.setStringAndStringLength(text.data(), static_cast<int>(text.size()));
    } else {
        const std::u16string copy(text);
        StrStoreW::htmlEncode(dest, copy.c_str(), nullptr, 4);
    }
    if (writeFlags & JkNodeClassW::ReferencesForAnsi) referencesForAnsi(dest, writeFlags);
}

// The first tag or attribute name in the subtree that the ANSI code page
// cannot hold: names admit no character references, so such a name cannot be
// saved without loss.
const StrStoreW* nameNotInAnsi(const JkNodeClassW& node)
{
    if (const JkNodeClassW::JkNodeStuff_Tag* tag = node.getTagStuff()) {
        for (unsigned i = 0, n = tag->attributes.getCount(); i < n; ++i) {
            const JkNodeAttributeStoreW* attribute = tag->attributes.getPointer(i);
            if (attribute && !ansiHolds(attribute->view())) return attribute;
        }
    }
    for (unsigned i = 0, n = node.getChildCount(); i < n; ++i) {
        const JkNodeClassW* child = node.getChild(i);
        if (const StrStoreW* name = child ? nameNotInAnsi(*child) : nullptr) return name;
    }
    return nullptr;
}

const char16_t* openingOf(unsigned nodeFlags)
{
    return (nodeFlags & JkNodeClassW::Comment) ? u"<!--" : (nodeFlags & JkNodeClassW::CData) ? u"<![CDATA[" : u"";
}

const char16_t* closingOf(unsigned nodeFlags)
{
    return (nodeFlags & JkNodeClassW::Comment) ? u"-->" : (nodeFlags & JkNodeClassW::CData) ? u"]]>" : u"";
}

} // namespace

const char16_t* JkNodeClassW::getXmlDeclarationText()
{
    return u"<?xml version=\"1.0\"?>";
}

void JkNodeClassW::printIndent(JkNodeprintNodeTreeArgs& args)
{
    args.indent.clear();
    args.indent.appendChar(u'\n');
    args.indent.appendRepeated(u' ', args.level);
}

void JkNodeClassW::printNodeTree(JkNodeprintNodeTreeArgs& args)
{
    FileStoreW& out = *args.output;
    if (args.flags & WriteDeclaration) {
        add(out, getXmlDeclarationText(), FileStoreW::StartNewLine);
        args.flags &= ~WriteDeclaration;
    }

    StrStoreW text;
    if (const JkNodeStuff_Text_One* one = getTextOne()) {
        encodeText(text, one->text ? one->text->view() : std::u16string_view(), flags, args.flags);
        std::u16string whole(openingOf(flags));
        whole.append(text.view()).append(closingOf(flags));
        continueWith(out, whole);
    } else if (const JkNodeStuff_Text_Multi* multi = getTextMulti(); multi && multi->text) {
        const FileStoreW& lines = *multi->text;
        for (unsigned i = 0, n = lines.getLineCount(); i < n; ++i) {
            const StrStoreW* line = lines.lines.getPointer(i);
            encodeText(text, line ? line->view() : std::u16string_view(), flags, args.flags);
            const bool last = i + 1 == n;
            std::u16string piece(i == 0 ? openingOf(flags) : u"");
            piece.append(text.view()).append(last && lines.openLastLine ? closingOf(flags) : u"");
            add(out, piece, last && lines.openLastLine ? FileStoreW::KeepLastLineOpen : 0);
        }
        // A section that closed at the start of a line closes on a line of its
        // own, so that its last line break is kept.
        if (lines.getLineCount() && !lines.openLastLine && *closingOf(flags)) continueWith(out, closingOf(flags));
    } else if (const JkNodeStuff_Tag* tag = getTagStuff()) {
        std::u16string start(u"<");
        if (tag->tagName) start.append(tag->tagName->view());
        StrStoreW value;
        for (unsigned i = 1, n = tag->attributes.getCount(); i < n; ++i) {
            const JkNodeAttributeStoreW* attribute = tag->attributes.getPointer(i);
            if (!attribute) continue;
            start.append(u" ").append(attribute->view());
            if (attribute->noValue) continue;
            getNodeText(value, PartAttributeValue, static_cast<int>(i), 0);
            referencesForLineBreaks(value);
            if (args.flags & ReferencesForAnsi) referencesForAnsi(value, args.flags);
            start.append(u"=\"").append(value.view()).append(u"\"");
        }
        start.append(getChildCount() ? u">" : u" />");
        if (out.getLineCount() && args.level > 0 && !args.indentationOff) {
            printIndent(args);
            continueWith(out, args.indent.view());
            continueWith(out, start);
        } else if (out.getLineCount() && args.level == 0 && !args.indentationOff) {
            add(out, start, FileStoreW::KeepLastLineOpen | FileStoreW::StartNewLine);
        } else {
            continueWith(out, start);
        }
    }

    const bool indentationOff = args.indentationOff;
    if (isTag && (flags & ChildrenNotIndented)) args.indentationOff = true;
    bool allOneLine = true;
    for (unsigned i = 0, n = getChildCount(); i < n; ++i) {
        JkNodeClassW* child = getChild(i);
        if (!child) continue;
        allOneLine = allOneLine && child->kind == TextOneLine;
        args.level += isTag ? 1 : 0;
        child->printNodeTree(args);
        args.level -= isTag ? 1 : 0;
    }

    const StrStoreW* tagName = getTagName();
    if (getChildCount() && tagName && !tagName->isEmpty()) {
        const std::u16string end = u"</" + std::u16string(tagName->view()) + u">";
        if (!allOneLine && !args.indentationOff) {
            if (args.level > 0) {
                printIndent(args);
                continueWith(out, args.indent.view());
            } else {
                add(out, u"", 0);
            }
        }
        continueWith(out, end);
    }
    args.indentationOff = indentationOff;
}

int JkNodeClassW::saveNodeTreeToFile(const char16_t* fileName, int level, unsigned writeFlags)
{
    if (const StrStoreW* name = nameNotInAnsi(*this)) {
        addError(2026121609, (u"JkNodeClassW::saveNodeTreeToFile(): the name \"" + std::u16string(name->view())
                              + u"\" cannot be written in the ANSI code page")
                                 .c_str());
        return FileFailed;
    }
    FileStoreW out;
    JkNodeprintNodeTreeArgs args;
    args.output = &out;
    args.level = level;
    args.flags = writeFlags | ReferencesForAnsi;
    printNodeTree(args);
    if (out.saveFile(StrStoreW(fileName), u"\r\n", FileStoreW::WriteAnsi) == 0) return 0;
    if (out.errorSlot && out.errorSlot->hasError) addErrorFrom(*out.errorSlot);
    return FileFailed;
}
