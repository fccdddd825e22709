// The file-type schemes: the built-in rows, their records in the registry,
// loading the scheme files into an edit document, and the lookups.
#include "programfixture.h"

#include "app/parserclass.h"
#include "app/volatileclass.h"
#include "foundation/char16.h"
#include "foundation/jkregistryexw.h"
#include "platform/editdoc/editdocument.h"

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// Copies the stored text into a standard string, which can be compared with literals and joined to
// other strings.
std::u16string text(const StrStoreW& s)
{
    return std::u16string(s.view());
}

// The schemes of the fixture's program, made from the scheme files of a
// program folder of its own.
class ParserSchemes : public ProgramFixture {
protected:
    // The program has to exist first, because useProgramFolder writes the folder into it.
    ParserSchemes()
    {
        makeProgram();
        useProgramFolder("program");
    }

    // A program folder below the config home holding a copy of the built scheme files.
    fs::path useProgramFolder(const std::string& name)
    {
        const fs::path folder = fs::path(configHome.folder()) / name;
        fs::create_directories(folder);
        // A copy and not the built folder itself, so tests may overwrite or delete scheme files
        // without touching the build.
        fs::copy(fs::path(ZORP_PROGRAM_DIR) / "ParserSchemes", folder / "ParserSchemes", fs::copy_options::recursive);
        // This changes the program's setting and nothing else. A list made earlier keeps its old
        // paths until createDefaults runs again.
        program->folders.programFolder = StrStoreW(std::u16string_view(fromUtf8(folder.string())));
        return folder;
    }

    ParserSchemeList& createDefaults()
    {
        // Replaces the previous list, so pointers obtained from byName before this call are no
        // longer valid. The registry is left alone, which is why a second call shows what was
        // stored in between.
        list = std::make_unique<ParserSchemeList>();
        EXPECT_EQ(CreateDefaultParserSchemes(list.get()), 0);
        return *list;
    }

    // Searches the current list by short name. The result points into that list and is null when
    // no row has the name.
    parserclass* byName(const char16_t* shortName) { return FindParserScheme(list.get(), 1, 0, shortName); }

    // Opens the key read-only, so asking for a record is not meant to create it. The tests are
    // chained: an absent key or value gives false without an attempt to read.
    static bool readStored(const char16_t* record, const char16_t* name, StrStoreW& value)
    {
        JkRegistryExW reg(0);
        const std::u16string key = std::u16string(u"\\") + FileTypesAndParsersKey + u"\\" + record;
        return reg.openKeyReadOnly(key.c_str()) && reg.valueExists(name) && reg.readString(name, value);
    }

    // Puts a value into a record as if an earlier run had saved it. It takes effect at the next
    // createDefaults, not on a list that already exists.
    static void store(const char16_t* record, const char16_t* name, const char16_t* value)
    {
        JkRegistryExW reg(0);
        const std::u16string key = std::u16string(u"\\") + FileTypesAndParsersKey + u"\\" + record;
        ASSERT_TRUE(reg.openKey(key.c_str(), true));
        ASSERT_TRUE(reg.writeString(name, value));
    }

    std::unique_ptr<ParserSchemeList> list;
};

} // namespace

TEST_F(ParserSchemes, TheBuiltInRowsAndTheirFlagsRoundTripThroughTheRegistry)
{
    ParserSchemeList& schemes = createDefaults();
    // The rows have indexes 0 to 17, with XML last.
    ASSERT_EQ(schemes.getCount(), 18u);
    struct Row {
        const char16_t* shortName;
        int type;
        uint32_t flags;
        const char16_t* file;
    };
    // A sample of the rows. A null file means that the row has no scheme file and its path must be
    // empty; the other paths are expected below the program folder in use.
    const Row rows[] = {
        {u"default", -1, 0x7fff000b, u"/ParserSchemes/color/default.xml"},
        {u"HTML", 1, 0x7fff0007, u"/ParserSchemes/syntax/HTML.xml"},
        {u"DELPHI", 3, 0x7fff0003, u"/ParserSchemes/syntax/Pascal.xml"},
        {u"TEXTFILE", 8, 0x7fff0007, nullptr},
        {u"XML", 22, 0x7fff0003, u"/ParserSchemes/syntax/xml.xml"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(toUtf8(r.shortName)));
        const parserclass* s = byName(r.shortName);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->fileType, r.type);
        EXPECT_EQ(s->flags, r.flags);
        EXPECT_EQ(text(s->delimiters), u"{}+-*()=,;><$[]^|'\"");
        if (r.file)
            EXPECT_EQ(text(s->schemeFilePath), text(program->folders.programFolder) + r.file);
        else
            EXPECT_TRUE(s->schemeFilePath.isEmpty());
    }
    EXPECT_EQ(text(schemes.getPointer(12)->extensions), u"pw,pyw");
    EXPECT_EQ(text(schemes.getPointer(17)->description), u"XML");

    // Written back on the first start, except the scheme path.
    StrStoreW stored;
    EXPECT_TRUE(readStored(u"V9_COLOR_default", u"Description", stored));
    EXPECT_EQ(text(stored), u"Default Color Scheme");
    // Creating the list writes the description but not the path. The path gets into the record
    // once SaveParserSchemeRecords has run, as the same query shows a few lines further down.
    EXPECT_FALSE(readStored(u"V9_SYNTAX_HTML", u"SchemeFileV140", stored));

    // Changes one flag and one text in memory, saves them and builds the list anew. Both have to
    // come back from the registry, with the flags at exactly 0x7fff0002.
    byName(u"CSS")->flags &= ~parserclass::SwitchedOn;
    byName(u"CSS")->description.setString(u"Style Sheets");
    ASSERT_EQ(SaveParserSchemeRecords(list.get(), FileTypesAndParsersKey), 0);
    EXPECT_TRUE(readStored(u"V9_SYNTAX_HTML", u"SchemeFileV140", stored));

    createDefaults();
    EXPECT_EQ(byName(u"CSS")->flags, 0x7fff0002u);
    EXPECT_EQ(text(byName(u"CSS")->description), u"Style Sheets");
    EXPECT_STREQ(reinterpret_cast<const char*>(byName(u"CSS")->getColumnText(3, 0)),
                 reinterpret_cast<const char*>(u"Off"));
}

TEST_F(ParserSchemes, AStoredExtensionListReplacesTheBuiltInOne)
{
    // Stored before the list is made, since the records are read while it is created.
    store(u"V9_SYNTAX_HTML", u"FileExtensions", u"htm");
    createDefaults();
    EXPECT_EQ(text(byName(u"HTML")->extensions), u"htm");
    // The extension is matched without regard to case. The stored list replaces the built-in one
    // and is not added to it, so html, asked for next, finds no row.
    EXPECT_EQ(FindParserSchemeForExtension(list.get(), u"HTM"), byName(u"HTML"));
    EXPECT_EQ(FindParserSchemeForExtension(list.get(), u"html"), nullptr);
}

TEST_F(ParserSchemes, ADeletedRecordKeyComesBackWithTheBuiltInValues)
{
    // A changed description first, to prove that a stored value wins over the built-in one before
    // the key is deleted.
    store(u"V9_SYNTAX_SQL", u"Description", u"Queries");
    createDefaults();
    EXPECT_EQ(text(byName(u"SQL")->description), u"Queries");

    JkRegistryExW reg(0);
    // Removes the key that holds the records, not just the SQL one. The next creation falls back
    // to the built-in text and writes it to the registry again.
    ASSERT_TRUE(reg.deleteKey((std::u16string(u"\\") + FileTypesAndParsersKey).c_str()));
    createDefaults();
    EXPECT_EQ(text(byName(u"SQL")->description), u"SQL");
    StrStoreW stored;
    EXPECT_TRUE(readStored(u"V9_SYNTAX_SQL", u"Description", stored));
    EXPECT_EQ(text(stored), u"SQL");
}

TEST_F(ParserSchemes, AnEmptyStoredPathLoadsAsNoFileWithoutABox)
{
    store(u"V9_SYNTAX_CSS", u"SchemeFileV140", u"");
    createDefaults();
    EditDocument doc;
    // 1 means there is no file to load, for a path stored as empty as well as for a row that has
    // none. It is not an error and shows no box, whereas a null document gives -1.
    EXPECT_EQ(LoadParserSchemeFile(&doc, byName(u"CSS")), 1);
    EXPECT_EQ(LoadParserSchemeFile(&doc, byName(u"TEXTFILE")), 1);
    EXPECT_EQ(LoadParserSchemeFile(nullptr, byName(u"HTML")), -1);
    EXPECT_EQ(doc.syntaxSchemes().count(), 0u);
    EXPECT_TRUE(boxes.shown.empty());
    // Rows without a file are passed over, so loading the whole list still succeeds.
    EXPECT_EQ(LoadParserSchemes(list.get(), &doc), 0);
    EXPECT_EQ(LoadParserSchemes(nullptr, &doc), -1);
    EXPECT_EQ(doc.colourSchemes().count(), 1u);
    // Of 18 rows, one is the colour scheme and TEXTFILE has no file, which leaves 16 syntax files;
    // with the CSS path emptied, 15 remain.
    EXPECT_EQ(doc.syntaxSchemes().count(), 15u);   // 16 syntax files, less the CSS one
    // The name is looked up without regard to case. A scheme may also load with an empty lexer, as
    // the VB one does.
    EXPECT_EQ(doc.syntaxSchemes().find(u"html")->lexer, u"HTML");
    EXPECT_EQ(doc.syntaxSchemes().find(u"VB")->lexer, u"");
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(ParserSchemes, ABrokenSchemeFileStopsTheLoadAtItsRowAfterOneBox)
{
    const fs::path syntax = fs::path(toUtf8(program->folders.programFolder.view())) / "ParserSchemes" / "syntax";
    // Overwrites the test's own copy with XML that breaks off inside a tag. The stream is a
    // temporary, so the file is closed before it is loaded.
    std::ofstream(syntax / "CSS.xml") << "<scheme kind=\"syntax\" lexer=\"CSS\"><style id=\"1\"";
    createDefaults();
    EditDocument doc;
    // Loading the list answers -2 for a bad file, where loading a single scheme answers -3.
    EXPECT_EQ(LoadParserSchemes(list.get(), &doc), -2);
    ASSERT_EQ(boxes.shown.size(), 1u);
    const TaskDialogRequest& box = boxes.last();
    EXPECT_EQ(box.title, u"Zorp: Could Not Load Scheme");
    EXPECT_EQ(box.instruction, u"Can't load scheme.");
    EXPECT_EQ(box.content, u"Could not load the editor parser syntax scheme for CSS.");
    EXPECT_EQ(box.footer, u"File: " + fromUtf8((syntax / "CSS.xml").string()));
    // The rows before CSS are loaded, CSS and those after it are not.
    EXPECT_NE(doc.syntaxSchemes().find(u"PHP"), nullptr);
    EXPECT_EQ(doc.syntaxSchemes().find(u"CSS"), nullptr);
    EXPECT_EQ(doc.syntaxSchemes().find(u"C"), nullptr);
    // Four syntax schemes come before CSS and stay in the document: a failed load does not undo
    // the rows already loaded.
    EXPECT_EQ(doc.syntaxSchemes().count(), 4u);
}

TEST_F(ParserSchemes, AMissingMalformedOrUnknownLexerFileFailsToLoad)
{
    struct Case {
        const char* what;
        const char* content;   // null: no file
        const char* kind;      // in the box
    };
    // The rows range from no file at all, through text that is not XML, to well-formed XML with an
    // unknown lexer or an unreadable colour. They all have to give the same result, -3, and one
    // box.
    const Case cases[] = {
        {"missing", nullptr, "syntax"},
        {"not XML", "just text", "syntax"},
        {"unknown lexer", "<scheme kind=\"syntax\" lexer=\"Cobol\"/>", "syntax"},
        {"bad colour", "<scheme kind=\"syntax\" lexer=\"SQL\"><style id=\"1\" fore=\"red\"/></scheme>", "syntax"},
        {"broken colour scheme", "<scheme kind=\"color\"><default fore=\"#12\"/></scheme>", "color"},
    };
    createDefaults();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        parserclass* scheme = std::string(c.kind) == "color" ? byName(u"default") : byName(u"SQL");
        const fs::path file = fs::path(configHome.folder()) / "case.xml";
        // The passes share one file name, so the previous content has to go, or the row without
        // content would not test an absent file. Removing a file that does not exist is no error.
        fs::remove(file);
        if (c.content) std::ofstream(file) << c.content;
        // Sets the path on the row in memory, which avoids the registry and a new list for each
        // case.
        scheme->schemeFilePath = StrStoreW(std::u16string_view(fromUtf8(file.string())));
        EditDocument doc;
        boxes.shown.clear();
        EXPECT_EQ(LoadParserSchemeFile(&doc, scheme), -3);
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_NE(boxes.last().content.find(fromUtf8(c.kind)), std::u16string::npos);
        // Nothing may be left in the document, not even from the bad colour row, where the lexer
        // is valid and the fault lies in a style inside.
        EXPECT_EQ(doc.syntaxSchemes().count() + doc.colourSchemes().count(), 0u);
    }
}

TEST_F(ParserSchemes, Lookups)
{
    ParserSchemeList& schemes = createDefaults();
    // With 1 the search goes by name, ignoring case, and a null name gives the first row. With 2
    // it goes by the number, and no row answers to 7. Any other kind tried here, 3, finds nothing,
    // as does a null list.
    EXPECT_EQ(FindParserScheme(&schemes, 1, 0, u"html"), byName(u"HTML"));
    EXPECT_EQ(FindParserScheme(&schemes, 2, 7, nullptr), nullptr);
    EXPECT_EQ(FindParserScheme(&schemes, 2, 34, nullptr), byName(u"CPP"));
    EXPECT_EQ(FindParserScheme(&schemes, 1, 0, nullptr), schemes.getPointer(0));
    EXPECT_EQ(FindParserScheme(&schemes, 3, 1, u"HTML"), nullptr);
    EXPECT_EQ(FindParserScheme(nullptr, 1, 0, u"HTML"), nullptr);

    const parserclass* css = byName(u"CSS");
    // In column 1 the second argument acts as a filter: 11 and -1 give the CSS extensions, while
    // 1, the type of HTML in the table above, gives null.
    EXPECT_EQ(std::u16string(css->getColumnText(1, 11)), u"css,less,scss");
    EXPECT_EQ(std::u16string(css->getColumnText(1, -1)), u"css,less,scss");
    EXPECT_EQ(css->getColumnText(1, 1), nullptr);
    EXPECT_EQ(std::u16string(css->getColumnText(2, 0)), u"CSS");
    EXPECT_EQ(std::u16string(css->getColumnText(3, 0)), u"On");
    EXPECT_EQ(css->getColumnText(4, 0), nullptr);

    // Kind 1 finds the row by the number 11 and is not disturbed by the row index -5. Kind 2 uses
    // the index: 17 is the last row, and 18 lies past the end and gives null.
    EXPECT_EQ(std::u16string(FindParserSchemeText(&schemes, 1, 11, -5)), u"css,less,scss");
    EXPECT_EQ(std::u16string(FindParserSchemeText(&schemes, 2, 0, 17)), u"XML");
    EXPECT_EQ(FindParserSchemeText(&schemes, 2, 0, 18), nullptr);
    EXPECT_EQ(FindParserSchemeText(&schemes, 1, 7, 0), nullptr);

    EXPECT_EQ(std::u16string(FindParserSchemeShortName(&schemes, 1, u"c++", 0)), u"CPP");
    // Without a text the last argument selects the row. It is not matched as a file type, since
    // type 3 belongs to DELPHI and the answer is VB.
    EXPECT_EQ(std::u16string(FindParserSchemeShortName(&schemes, 1, nullptr, 3)), u"VB");
    EXPECT_EQ(FindParserSchemeShortName(&schemes, 1, u"HTML", 2), nullptr);
    EXPECT_EQ(FindParserSchemeShortName(&schemes, 2, u"HTML", 0), nullptr);

    EXPECT_EQ(FindParserSchemeForExtension(&schemes, u"SHTML"), byName(u"HTML"));
    EXPECT_EQ(FindParserSchemeForExtension(&schemes, u"htaccess"), byName(u"TEXTFILE"));
    // An extension has to match a whole entry, so ht is not found although htaccess is. An empty
    // extension matches no row.
    EXPECT_EQ(FindParserSchemeForExtension(&schemes, u"ht"), nullptr);
    EXPECT_EQ(FindParserSchemeForExtension(&schemes, u""), nullptr);
    // The flag is read at each lookup, so it works at once without making the list again. It comes
    // last because it takes HTML out of extension lookups.
    byName(u"HTML")->flags |= parserclass::NoExtensionLookup;
    EXPECT_EQ(FindParserSchemeForExtension(&schemes, u"php"), nullptr);
}

TEST_F(ParserSchemes, AMovedProgramFolderStillColours)
{
    // Remembered before useProgramFolder changes the setting, so the old folder can be deleted
    // later.
    const fs::path first = fs::path(toUtf8(program->folders.programFolder.view()));
    createDefaults();
    // Saves the scheme paths, which point into the first folder, to the registry.
    ASSERT_EQ(SaveParserSchemeRecords(list.get(), FileTypesAndParsersKey), 0);

    // A user's own scheme file elsewhere is kept.
    const fs::path own = fs::path(configHome.folder()) / "own.xml";
    std::ofstream(own) << "<scheme kind=\"syntax\" lexer=\"SQL\"/>";
    // Stored after the save, which would otherwise overwrite it with the built-in path.
    store(u"V9_SYNTAX_SQL", u"SchemeFileV140", fromUtf8(own.string()).c_str());

    const fs::path moved = useProgramFolder("moved");
    // With the first folder gone, a path left pointing there would fail to load and show a box.
    fs::remove_all(first);
    createDefaults();
    // The stored path into the old folder gives way to the same file in the new one, while the SQL
    // path, which lies outside the program folder, is kept as stored.
    EXPECT_EQ(text(byName(u"HTML")->schemeFilePath), fromUtf8((moved / "ParserSchemes/syntax/HTML.xml").string()));
    EXPECT_EQ(text(byName(u"SQL")->schemeFilePath), fromUtf8(own.string()));
    EditDocument doc;
    EXPECT_EQ(LoadParserSchemes(list.get(), &doc), 0);
    EXPECT_TRUE(boxes.shown.empty());
    // The full 16 syntax files, with the user's own file counted for SQL.
    EXPECT_EQ(doc.syntaxSchemes().count(), 16u);
}
