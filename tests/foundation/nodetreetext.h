#pragma once
// Helpers of the node-tree tests: an input store from a text, and a short
// description of a tree to compare against.
//
// Description: a tag is "<name a=v b>" (b without a value) followed, when it
// has children, by "(child,child)"; a one-line text is 'text', a multi-line
// text "line\nline" with "+" behind when its last line is open; "!" in front
// marks a comment, "#" a CDATA section; an empty node is "_".

#include "foundation/jknodeclassw.h"

#include <string>

inline void setInputText(FileStoreW& input, std::u16string_view text)
{
    input.clear();
    StrStoreW* piece = new StrStoreW(text);
    input.addString(&piece, 0);
}

// Reads the text into the node with the reader's flags; the reader's result.
inline int readText(JkNodeClassW& node, std::u16string_view text, unsigned flags)
{
    FileStoreW input;
    setInputText(input, text);
    return node.loadNodeTree(input, flags);
}

// The writer's output for the node, its lines joined by LF. The writer's
// flags are left in `flags`.
inline std::u16string printed(JkNodeClassW& node, int level, unsigned& flags)
{
    FileStoreW out;
    JkNodeClassW::JkNodeprintNodeTreeArgs args;
    args.output = &out;
    args.level = level;
    args.flags = flags;
    node.printNodeTree(args);
    flags = args.flags;
    StrStoreW written;
    out.getAsString(written, 0);
    return std::u16string(written.view());
}

inline std::u16string describeNode(const JkNodeClassW& node)
{
    std::u16string out;
    if (node.flags & JkNodeClassW::Comment) out += u'!';
    if (node.flags & JkNodeClassW::CData) out += u'#';
    if (const auto* one = node.getTextOne()) {
        out.append(u"'").append(one->text ? one->text->view() : u"").append(u"'");
    } else if (const auto* multi = node.getTextMulti()) {
        StrStoreW joined;
        if (multi->text) multi->text->getAsString(joined, 0);
        out.append(u"\"").append(joined.view()).append(u"\"");
        if (multi->text && multi->text->openLastLine) out += u'+';
    } else if (const auto* tag = node.getTagStuff()) {
        out += u'<';
        for (unsigned i = 0; i < tag->attributes.getCount(); ++i) {
            JkNodeAttributeStoreW* attribute = tag->attributes.getPointer(i);
            if (i) out += u' ';
            out.append(attribute->view());
            if (const StrStoreW* value = attribute->getValue()) out.append(u"=").append(value->view());
        }
        out += u'>';
    } else {
        out += u'_';
    }
    if (node.getChildCount()) {
        out += u'(';
        for (unsigned i = 0; i < node.getChildCount(); ++i) {
            if (i) out += u',';
            out += describeNode(*node.getChild(i));
        }
        out += u')';
    }
    return out;
}

// The description of the children only (the root of a read file is unnamed).
inline std::u16string describeChildren(const JkNodeClassW& root)
{
    std::u16string out;
    for (unsigned i = 0; i < root.getChildCount(); ++i) {
        if (i) out += u',';
        out += describeNode(*root.getChild(i));
    }
    return out;
}

inline std::u16string errorTextOf(const JkNodeClassW& node)
{
    StrStoreW text;
    if (node.errorSlot && node.errorSlot->hasError) node.errorSlot->getErrorText(text);
    return std::u16string(text.view());
}
