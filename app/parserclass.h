#pragma once
// parserclass: one file type the editor knows and the colour or syntax scheme
// it is shown with. The run-time state's scheme list (volatileclass::schemes)
// holds the 18 built-in rows, each overridden by its stored record below
// "FileTypesAndParsers".
//
// Scheme files lie in the program folder under "ParserSchemes/color" (colour
// schemes) or "ParserSchemes/syntax". A stored scheme path that names no file
// while the built-in path under the current program folder does (the program
// folder moved) is replaced by the built-in path when the records are read.

#include "foundation/pointerarraymanagert.h"
#include "foundation/strstorew.h"

#include <cstdint>

class EditDocument;

class parserclass {
public:
    static constexpr uint32_t DefaultFlags = 0x7fff0003;
    static constexpr uint32_t SwitchedOn = 0x1;        // shown as "On"/"Off"
    static constexpr uint32_t LiveSpelling = 0x4;      // its documents are spell checked as the user types
    static constexpr uint32_t ColourScheme = 0x8;      // else a syntax scheme
    static constexpr uint32_t NoExtensionLookup = 0x10;

    parserclass();
    parserclass(const parserclass&) = delete;
    parserclass& operator=(const parserclass&) = delete;

    bool isColourScheme() const { return (flags & ColourScheme) != 0; }
    // Column 1 the extensions (type -1 or the record's type), 2 the
    // description, 3 "On" or "Off"; null otherwise.
    const char16_t* getColumnText(int column, int type) const;

    int32_t fileType = 0;        // the type id documents carry; -1 the default colour scheme
    uint32_t flags = DefaultFlags;
    StrStoreW description;
    StrStoreW shortName;
    StrStoreW extensions;        // comma-separated, without dots
    StrStoreW schemeFilePath;    // empty: no scheme file
    StrStoreW schemeFileName;
    StrStoreW delimiters;        // word separators of the edit documents
};

using ParserSchemeList = PointerArrayManagerT<parserclass>;

// The 20 word separators every scheme starts with.
extern const char16_t* const DefaultParserDelimiters;
// "Software\Morvane\Zorp v4\FileTypesAndParsers" below HKEY_CURRENT_USER.
extern const char16_t* const FileTypesAndParsersKey;

// Appends a record; the flags are added to the default, the scheme file path
// is built from a non-empty file name, null delimiters keep the default.
parserclass* AddParserScheme(ParserSchemeList* list, const char16_t* description, const char16_t* shortName,
                             int type, const char16_t* extensions, const char16_t* schemeFileName,
                             const char16_t* delimiters, uint32_t flags);
// The program folder's path of a scheme file of that kind.
StrStoreW BuiltInSchemeFilePath(const StrStoreW& fileName, bool colourScheme);
// 0; -1 for a null list; -2 when reading the stored records failed.
int CreateDefaultParserSchemes(ParserSchemeList* list);
// 0; -1 for a null list; -2 when any open, read or write of any row failed
// (every row is still processed).
int LoadParserSchemeRecords(ParserSchemeList* list, const char16_t* rootKey);
int SaveParserSchemeRecords(ParserSchemeList* list, const char16_t* rootKey);

// Mode 1 by short name without case (null matches the first record), mode 2
// by type id; any other mode matches nothing.
parserclass* FindParserScheme(ParserSchemeList* list, int mode, int type, const char16_t* shortName);
// The first non-null column text from the start index on (negative counts as 0).
const char16_t* FindParserSchemeText(ParserSchemeList* list, int column, int type, int start);
// Mode 1: the short name of the first record from the start index on whose
// description equals the given one without case (null takes the first record).
const char16_t* FindParserSchemeShortName(ParserSchemeList* list, int mode, const char16_t* description, int start);
// The first record not marked NoExtensionLookup whose extensions list the
// extension (without its dot, no case); null when none.
parserclass* FindParserSchemeForExtension(ParserSchemeList* list, const char16_t* extension);

// Loads the record's scheme file into a new item of the document's colour or
// syntax collection, named by the short name: 0 loaded, 1 no scheme file, -1 a
// null argument, -2 no new item, -3 the file failed to load (after the box).
int LoadParserSchemeFile(EditDocument* document, parserclass* scheme);
// 0; -1 for a null list; -2 at the first record whose file fails to load (the
// rest are not loaded).
int LoadParserSchemes(ParserSchemeList* list, EditDocument* document);
// The box of a scheme that failed to load; kind 2 colour, 3 syntax, others
// show nothing. A reason, when given, is the box's expandable text.
void ShowSchemeLoadError(const parserclass* scheme, int kind, const StrStoreW* reason = nullptr);
