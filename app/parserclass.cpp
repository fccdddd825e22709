/*
 * Keeps a list of syntax and colour schemes and their registry records.
 * CreateDefaultParserSchemes() appends the built-in rows, then has LoadParserSchemeRecords() read
 * stored values over them; SaveParserSchemeRecords() writes the current values out. Loading and
 * saving both go through forEachRecordKey(), which opens one key per scheme. The Find functions
 * walk the list forward and answer with the first match, so the order of the rows decides between
 * equals.
 */
#include "app/parserclass.h"

#include "app/prgclass.h"
#include "app/registrykeys.h"
#include "foundation/char16.h"
#include "foundation/pathjoin.h"

#include <filesystem>

const char16_t* const DefaultParserDelimiters = u"{}+-*()=,;><$[]^|'\"";
const char16_t* const FileTypesAndParsersKey = u"Software\\Morvane\\Zorp v4\\FileTypesAndParsers";

namespace {

bool fileExists(const StrStoreW& path)
{
    std::error_code error;
    // The error_code overload turns a failed lookup into false instead of an exception.
    return !path.isEmpty() && std::filesystem::is_regular_file(toUtf8(path.view()), error);
}

// For the root "A" and a syntax scheme with the short name "HTML" this gives "\A\V9_SYNTAX_HTML".
// Two schemes of one kind with the same short name would share one record.
StrStoreW recordKeyPath(const char16_t* rootKey, const parserclass& scheme)
{
    StrStoreW path(u"\\");
    path.append(rootKey);
    path.append(scheme.isColourScheme() ? u"\\V9_COLOR_" : u"\\V9_SYNTAX_");
    path.append(scheme.shortName);
    return path;
}

} // namespace

parserclass::parserclass() : delimiters(DefaultParserDelimiters) {}

// Null means that this scheme has no answer, which lets FindParserSchemeText() try the next one.
// Only column 1 looks at type, where -1 accepts every scheme.
const char16_t* parserclass::getColumnText(int column, int type) const
{
    switch (column) {
    case 1: return type == -1 || type == fileType ? extensions.getText() : nullptr;
    case 2: return description.getText();
    case 3: return (flags & SwitchedOn) ? u"On" : u"Off";
    default: return nullptr;
    }
}

StrStoreW BuiltInSchemeFilePath(const StrStoreW& fileName, bool colourScheme)
{
    // The conditional makes a temporary, which the reference keeps alive until the function
    // returns. Without prg the folder is empty.
    const StrStoreW& programFolder = prg ? prg->folders.programFolder : StrStoreW();
    return joinPath(programFolder.view(), u"ParserSchemes", colourScheme ? u"color" : u"syntax", fileName.view());
}

parserclass* AddParserScheme(ParserSchemeList* list, const char16_t* description, const char16_t* shortName,
                             int type, const char16_t* extensions, const char16_t* schemeFileName,
                             const char16_t* delimiters, uint32_t flags)
{
    if (!list) return nullptr;
    auto* scheme = new parserclass();
    list->addPointer(scheme);
    scheme->flags += flags;
    scheme->fileType = type;
    scheme->description.setString(description);
    scheme->shortName.setString(shortName);
    scheme->extensions.setString(extensions);
    // Without a file name both schemeFileName and schemeFilePath are left untouched, as for the
    // "Text File" row.
    if (schemeFileName && *schemeFileName) {
        scheme->schemeFileName.setString(schemeFileName);
        scheme->schemeFilePath = BuiltInSchemeFilePath(scheme->schemeFileName, scheme->isColourScheme());
    }
    // Null keeps the default delimiters set by the constructor.
    if (delimiters) scheme->delimiters.setString(delimiters);
    return scheme;
}

int CreateDefaultParserSchemes(ParserSchemeList* list)
{
    if (!list) return -1;
    struct Row {
        const char16_t* description;
        const char16_t* shortName;
        int type;
        const char16_t* extensions;
        const char16_t* file;
        uint32_t flags;
    };
    static const Row rows[] = {
        {u"Default Color Scheme", u"default", -1, nullptr, u"default.xml", 0x8},
        {u"HTML", u"HTML", 1,
         u"htm,html,shtm,shtml,asa,asp,aspx,cfm,cfml,dwt,inc,jsp,php,php3,php4,rt,sgml,sgm,smi,smil,tpl,vtm,vtml,"
         u"wml,xhtml",
         u"HTML.xml", 0x4},
        {u"JavaScript", u"JavaScript", 13, u"js", u"JavaScript.xml", 0},
        {u"VBScript", u"VB", 6, u"vb,vbs", u"VB.xml", 0},
        {u"PHP", u"PHP", 33, nullptr, u"PHP.xml", 0},
        {u"CSS", u"CSS", 11, u"css,less,scss", u"CSS.xml", 0},
        {u"C", u"C", 2, u"c", u"C.xml", 0},
        {u"C++", u"CPP", 34, u"cpp,h,hpp", u"CPP.xml", 0},
        {u"Delphi", u"DELPHI", 3, u"pas", u"Pascal.xml", 0},
        {u"DFM Files", u"DFM", 25, u"dfm", u"DFM.xml", 0},
        {u"Lua", u"Lua", 35, u"lua", u"Lua.xml", 0},
        {u"Perl", u"Perl", 4, u"perl,pl,pls,plx,pm,cgi", u"Perl.xml", 0},
        {u"Python", u"Python", 16, u"pw,pyw", u"Python.xml", 0},
        {u"Rexx", u"Rexx", 36, u"rex", u"Rexx.xml", 0},
        {u"SQL", u"SQL", 9, u"sql", u"SQL.xml", 0},
        {u"Tcl/Tk", u"TCL", 29, u"tcl,tk", u"TCL.xml", 0},
        {u"Text File", u"TEXTFILE", 8, u"txt,bak,bat,cmd,val,htaccess", nullptr, 0x4},
        {u"XML", u"XML", 22, u"xml,xsd,xsl", u"xml.xml", 0},
    };
    for (const Row& r : rows) AddParserScheme(list, r.description, r.shortName, r.type, r.extensions, r.file, nullptr, r.flags);
    // A failed load gives -2, but the built-in rows stay in the list.
    return LoadParserSchemeRecords(list, FileTypesAndParsersKey) < 0 ? -2 : 0;
}

namespace {

// Opens the record key of every row (creating it) and hands it to the visitor,
// which answers false when a read or write failed; -2 when an open or a visit
// failed (every row is still visited), else 0.
template <typename Visit>
int forEachRecordKey(ParserSchemeList* list, const char16_t* rootKey, Visit visit)
{
    if (!list) return -1;
    if (!prg || !prg->folders.registry) return -2;
    JkRegistryExW& reg = *prg->folders.registry;
    reg.reset(false);
    reg.setRootKey(registry::Root::CurrentUser);
    bool failed = false;
    for (unsigned i = 0; i < list->getCount(); ++i) {
        parserclass* scheme = list->getPointer(i);
        if (!scheme) continue;
        if (!reg.openKey(recordKeyPath(rootKey, *scheme).getText(), true)) {
            failed = true;
            continue;
        }
        // The |= makes the visit even after an earlier failure, where || would leave it out.
        failed |= !visit(reg, *scheme);
        reg.closeKey();
    }
    reg.close();
    return failed ? -2 : 0;
}

} // namespace

int LoadParserSchemeRecords(ParserSchemeList* list, const char16_t* rootKey)
{
    return forEachRecordKey(list, rootKey, [](JkRegistryExW& reg, parserclass& scheme) {
        constexpr int WriteBack = JkRegistryExW::WriteBackMissing;
        bool ok = reg.readInteger(u"ParserFlags", scheme.flags, WriteBack);
        // The &= runs each read even when one before it failed, so one bad value does not keep the
        // rest from loading.
        ok &= reg.readInteger(u"FileType", scheme.fileType, WriteBack);
        ok &= reg.readString(u"Delimiters", scheme.delimiters, WriteBack);
        ok &= reg.readString(u"Description", scheme.description, WriteBack);
        ok &= reg.readString(u"FileExtensions", scheme.extensions, WriteBack);
        // Read without WriteBack, unlike the values above; a path replaced below changes in memory
        // only, until SaveParserSchemeRecords() writes it.
        ok &= reg.readString(u"SchemeFileV140", scheme.schemeFilePath);
        // A stored path left behind by a moved program folder.
        if (!scheme.schemeFilePath.isEmpty() && !scheme.schemeFileName.isEmpty()
            && !fileExists(scheme.schemeFilePath)) {
            // Reached only when the stored path is no regular file and the scheme has a file name.
            // If the built-in file is missing too, the stored path is kept.
            StrStoreW builtIn = BuiltInSchemeFilePath(scheme.schemeFileName, scheme.isColourScheme());
            if (fileExists(builtIn)) scheme.schemeFilePath = std::move(builtIn);
        }
        return ok;
    });
}

int SaveParserSchemeRecords(ParserSchemeList* list, const char16_t* rootKey)
{
    return forEachRecordKey(list, rootKey, [](JkRegistryExW& reg, const parserclass& scheme) {
        // The value names must stay the same as in LoadParserSchemeRecords(), or a saved value
        // would not be found again.
        bool ok = reg.writeInteger(u"ParserFlags", static_cast<int>(scheme.flags));
        ok &= reg.writeInteger(u"FileType", scheme.fileType);
        ok &= reg.writeString(u"Delimiters", scheme.delimiters);
        ok &= reg.writeString(u"Description", scheme.description);
        ok &= reg.writeString(u"FileExtensions", scheme.extensions);
        ok &= reg.writeString(u"SchemeFileV140", scheme.schemeFilePath);
        return ok;
    });
}

// Mode 1 compares the short name without regard to case, and a null name accepts the first scheme.
// Mode 2 compares only the type, so 11 finds the "CSS" row of the unchanged defaults. Any other
// mode gives null.
parserclass* FindParserScheme(ParserSchemeList* list, int mode, int type, const char16_t* shortName)
{
    if (!list || (mode != 1 && mode != 2)) return nullptr;
    for (unsigned i = 0; i < list->getCount(); ++i) {
        parserclass* scheme = list->getPointer(i);
        if (!scheme) continue;
        if (mode == 1 && (!shortName || scheme->shortName.equalsNoCase(shortName))) return scheme;
        if (mode == 2 && scheme->fileType == type) return scheme;
    }
    return nullptr;
}

const char16_t* FindParserSchemeText(ParserSchemeList* list, int column, int type, int start)
{
    if (!list) return nullptr;
    // A negative start counts as 0, and one past the end gives null. With the default rows
    // unchanged, column 1 and type 11 pass five schemes that answer null and reach
    // "css,less,scss".
    for (unsigned i = static_cast<unsigned>(std::max(start, 0)); i < list->getCount(); ++i)
        if (const parserclass* scheme = list->getPointer(i))
            if (const char16_t* text = scheme->getColumnText(column, type)) return text;
    return nullptr;
}

// The whole description must match apart from case; a null description takes the first scheme at
// or behind start, and a mode other than 1 gives null.
const char16_t* FindParserSchemeShortName(ParserSchemeList* list, int mode, const char16_t* description, int start)
{
    if (!list || mode != 1) return nullptr;
    for (unsigned i = static_cast<unsigned>(std::max(start, 0)); i < list->getCount(); ++i) {
        const parserclass* scheme = list->getPointer(i);
        if (scheme && (!description || scheme->description.equalsNoCase(description)))
            return scheme->shortName.getText();
    }
    return nullptr;
}

parserclass* FindParserSchemeForExtension(ParserSchemeList* list, const char16_t* extension)
{
    if (!list || !extension || !*extension) return nullptr;
    const StrStoreW wanted(extension);
    for (unsigned i = 0; i < list->getCount(); ++i) {
        parserclass* scheme = list->getPointer(i);
        // An index of 0 is a hit too, hence the test for >= 0. Schemes marked NoExtensionLookup
        // are passed over even when they list the extension.
        if (scheme && !(scheme->flags & parserclass::NoExtensionLookup)
            && wanted.findInCommaList(scheme->extensions.getText(), 1) >= 0)
            return scheme;
    }
    return nullptr;
}
