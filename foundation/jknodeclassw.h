#pragma once
// JkNodeClassW: a node of the tree behind the program's structured files
// (target lists, inserter configurations, the node form of web requests). A
// node is empty, a one-line text, a multi-line text, a tag with attributes, or
// a dropped text that the reader removes. Text nodes may be comments or CDATA
// sections. Each node owns its children and its payload.
//
// The trees are read from and written to text in a small subset of XML:
// jknodeclassw_reader.cpp and jknodeclassw_writer.cpp.

#include "foundation/errorstorew.h"
#include "foundation/filestorew.h"
#include "foundation/jknodeattributestorew.h"
#include "foundation/pointerarraymanagert.h"
#include "foundation/strstoreexw.h"

#include <memory>
#include <string_view>
#include <variant>

class JkNodeClassW {
public:
    // Kinds.
    static constexpr int Empty = 0;
    static constexpr int TextOneLine = 1;
    static constexpr int TextMultiLine = 2;
    static constexpr int Tag = 3;
    static constexpr int DroppedText = 4;

    // Node flags: a text node is a comment or a CDATA section; the children of
    // a tag (and their subtrees) are written without indentation, the text
    // nodes read with them giving the layout.
    static constexpr unsigned ChildrenNotIndented = 0x1;
    static constexpr unsigned Comment = 0x2;
    static constexpr unsigned CData = 0x4;

    // clear flags (0 counts as ClearContent).
    static constexpr unsigned ClearContent = 0x2;
    static constexpr unsigned ClearAll = 0x4;

    // addAttribute name forms and value flags.
    static constexpr int NameIsText = 0;
    static constexpr int NameIsStrStoreExW = 1;
    static constexpr int NameIsStrStoreW = 2;
    static constexpr unsigned NoValue = 0x1;
    static constexpr unsigned ValueIsStrStoreW = 0x2;
    static constexpr unsigned ValueIsStrStoreExW = 0x4;
    static constexpr unsigned ValueIsDecoded = 0x8;

    // Lookup flags: findAttribute and getAttributeValue skip the tag name;
    // addChildTag returns an existing child; setAttribute adds a missing one;
    // findChildTag compares with case (and a null name matches any tag).
    static constexpr unsigned SkipTagName = 0x1;
    static constexpr unsigned ReuseExisting = 0x1;
    static constexpr unsigned AddMissing = 0x1;
    static constexpr unsigned CaseSensitive = 0x1;

    // getNodeText parts and flag.
    static constexpr int PartTagName = 1;
    static constexpr int PartAttributeName = 2;
    static constexpr int PartAttributeValue = 3;
    static constexpr unsigned InQuotes = 0x1;

    // loadNodeTree flags and results.
    static constexpr unsigned FromStart = 0x1;    // cursor to the start; skip an XML declaration
    static constexpr unsigned AsChildren = 0x2;   // read every remaining node as a child
    static constexpr unsigned DropText = 0x4;     // text is read and discarded
    static constexpr int NodeRead = 0;
    static constexpr int AtEndTag = 1;
    static constexpr int InputExhausted = 2;
    static constexpr int ChildFailed = -2;
    static constexpr int EndTagError = -3;
    static constexpr int UnclosedDeclaration = -4;
    static constexpr int EndOfInputInElement = -6;
    static constexpr int AttributeWithoutEquals = -7;
    static constexpr int UnclosedComment = -8;
    static constexpr int UnclosedCData = -9;
    static constexpr int NestedTooDeeply = -10;
    static constexpr int FileFailed = -100;
    // The deepest nesting of elements the reader accepts.
    static constexpr int MaxNestingDepth = 1000;

    // printNodeTree / saveNodeTreeToFile flags.
    static constexpr unsigned WriteDeclaration = 0x1;
    // Characters the ANSI code page cannot hold are written as numeric
    // character references (saveNodeTreeToFile sets it).
    static constexpr unsigned ReferencesForAnsi = 0x100;
    // Every character outside ASCII is written as a numeric character
    // reference, so that no reader takes the file's bytes for UTF-8.
    static constexpr unsigned ReferencesForNonAscii = 0x200;

    struct JkNodeStuff_Text_One {
        std::unique_ptr<StrStoreExW> text;   // made by whoever fills the node
    };
    struct JkNodeStuff_Text_Multi {
        std::unique_ptr<FileStoreW> text;    // last line open when the text runs on into markup
    };
    struct JkNodeStuff_Tag {
        PointerArrayManagerT<JkNodeAttributeStoreW> attributes;   // entry 0 is the tag's name
        StrStoreW* tagName = nullptr;                             // entry 0's text
    };

    // The writer's state.
    struct JkNodeprintNodeTreeArgs {
        FileStoreW* output = nullptr;   // not owned
        int level = 0;                  // 0 for the root
        unsigned flags = 0;             // WriteDeclaration (cleared once written), ReferencesForAnsi
        StrStoreW indent;               // scratch text for the indentation
        bool indentationOff = false;    // inside the subtree of a ChildrenNotIndented tag
    };

    JkNodeClassW();
    JkNodeClassW(const JkNodeClassW&) = delete;
    ~JkNodeClassW();
    // A deep copy; the target loses its parent link and index.
    JkNodeClassW& operator=(const JkNodeClassW& source);

    void setKind(int newKind);
    void deletePayload();
    void clear(unsigned clearFlags = ClearContent);

    // Payloads; null when the node is of another kind.
    JkNodeStuff_Text_One* getTextOne() const;
    JkNodeStuff_Text_Multi* getTextMulti() const;
    JkNodeStuff_Tag* getTagStuff() const;
    // The tag's name; null when the node is not a tag.
    const StrStoreW* getTagName() const;

    // Attributes. `name` and `value` are read by the name form and the value
    // flags: a char16_t text, a StrStoreW or a StrStoreExW. Returns the new attribute.
    JkNodeAttributeStoreW* addAttribute(const void* name, int nameForm, const void* value, unsigned valueFlags);
    // 1 replaced, 2 added (with AddMissing), 0 absent.
    int setAttribute(const char16_t* name, const char16_t* value, unsigned lookupFlags);
    JkNodeAttributeStoreW* findAttribute(std::u16string_view name, unsigned lookupFlags) const;
    // Removes and deletes the first attribute of that name after the tag name;
    // false when there is none.
    bool removeAttribute(std::u16string_view name);
    // The decoded value of the attribute of that name after the tag name (a
    // negative length: the name is NUL-terminated); null when absent or valueless.
    const StrStoreW* getAttributeStore(const char16_t* name, int nameLength = -1) const;
    const char16_t* getAttributeValue(std::u16string_view name, unsigned lookupFlags) const;
    // The value as a decimal number; -1 without a value.
    int getAttributeInt(std::u16string_view name, unsigned lookupFlags) const;

    // Children.
    unsigned getChildCount() const { return children ? children->getCount() : 0; }
    JkNodeClassW* getChild(unsigned i) const { return children ? children->getPointer(i) : nullptr; }
    JkNodeClassW* addChildTag(const char16_t* name, unsigned lookupFlags);
    JkNodeClassW* findChildTag(const char16_t* name, unsigned lookupFlags) const;
    void deleteChild(JkNodeClassW* child);
    void deleteChildTags(const char16_t* name);
    int updateChildIndex(JkNodeClassW* child);

    // Errors, chained behind the ones held.
    ErrorStoreW& error();
    void addError(int code, const char16_t* text);
    void addErrorFrom(const ErrorStoreW& other);

    // The text asked for: 1 the tag name, 2 the name or 3 the encoded value of the attribute
    // at the index: 0, or -2 when a tag has no attribute there.
    int getNodeText(StrStoreW& target, int part, int attributeIndex, unsigned textFlags);

    // Reading (jknodeclassw_reader.cpp): results NodeRead, AtEndTag,
    // InputExhausted or a negative error with the texts in the error slot.
    int loadNodeTree(FileStoreW& input, unsigned readFlags);
    int loadNodeTreeAsChildren(FileStoreW& input, unsigned readFlags);
    int loadNodeTreeFromFile(const char16_t* fileName, unsigned readFlags);

    // Writing (jknodeclassw_writer.cpp).
    void printNodeTree(JkNodeprintNodeTreeArgs& args);
    // 0, or FileFailed with the reason in the error slot. Written in the ANSI
    // code page with CR LF line ends, through the safe write.
    int saveNodeTreeToFile(const char16_t* fileName, int level, unsigned writeFlags);
    static const char16_t* getXmlDeclarationText();
    static void printIndent(JkNodeprintNodeTreeArgs& args);

    bool isTag = false;
    int kind = Empty;
    unsigned flags = 0;
    std::unique_ptr<PointerArrayManagerT<JkNodeClassW>> children;
    JkNodeClassW* parent = nullptr;   // not owned
    int index = -1;                   // position among the parent's children
    std::variant<std::monostate, std::unique_ptr<JkNodeStuff_Text_One>, std::unique_ptr<JkNodeStuff_Text_Multi>,
                 std::unique_ptr<JkNodeStuff_Tag>>
        payload;
    std::unique_ptr<ErrorStoreW> errorSlot;

private:
    JkNodeClassW* appendChild(JkNodeClassW* child);
    int readNode(FileStoreW& input, unsigned readFlags, int depth);
    int readChildren(FileStoreW& input, unsigned readFlags, int depth);
    int readTag(FileStoreW& input, unsigned readFlags, int depth);
    int readEndTag(FileStoreW& input);
};
