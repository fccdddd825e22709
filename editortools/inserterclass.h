#pragma once
// inserterclass: one inserter (a toolbar of snippet menus built from its
// configuration file), and the reader of those files.
//
// A configuration file is a node tree (a subset of XML): the first top-level
// element named "zorptaginserterconfiguration" (exact case) is the root; each
// of its "tag" children is one item, read from its attributes only (exact
// names; a repeated attribute: the later value; a valueless one ignored).
// Everything else is ignored.

#include "editortools/ticlass.h"

#include <QPointer>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class ErrorStoreW;
class JkNodeClassW;
class QToolBar;

using InserterItemList = std::vector<std::unique_ptr<ticlass>>;

class inserterclass {
public:
    // Results of loadConfiguration.
    static constexpr int Loaded = 0;
    static constexpr int NoList = -1;
    static constexpr int Unreadable = -2;   // unreadable or not well-formed: the tree's error
    static constexpr int NoRoot = -3;       // error 2004120701
    static constexpr int NoRootError = 2004120701;

    inserterclass(int32_t id, const char16_t* registryName, const char16_t* caption, const char16_t* toolbarName,
                  const char16_t* defaultFile, int32_t top, int32_t left);
    ~inserterclass();
    inserterclass(const inserterclass&) = delete;
    inserterclass& operator=(const inserterclass&) = delete;

    // Reads the file into the list (made when missing, emptied first).
    static int loadConfiguration(std::unique_ptr<InserterItemList>& items, const char16_t* fileName,
                                 ErrorStoreW& error);
    static void addItemFromNode(InserterItemList& items, const JkNodeClassW& element);

    int32_t top;
    int32_t left;
    int32_t width = 300;
    std::u16string configFile;
    std::u16string registryName;
    std::u16string caption;
    std::u16string toolbarName;
    std::u16string defaultFile;
    int32_t id = -1;
    std::unique_ptr<InserterItemList> items;
    // The toolbar while the inserter is built; the inserter destroys it.
    QPointer<QToolBar> toolbar;
};

using InserterList = std::vector<std::unique_ptr<inserterclass>>;

// The five inserters in their fixed order: HTML, CSS, User, JavaScript, PHP.
std::unique_ptr<InserterList> makeInserterSet();
// Their ids together (the bits of "TextInserterFlags").
inline constexpr uint32_t AllInserterBits = 0x7003;
inserterclass* findInserterById(const InserterList* inserters, int32_t id);
// "command", "flags" and "image": blanks, a sign, then digits up to the
// first other character; no digits read as 0.
int32_t readInserterNumber(std::u16string_view text);
