/*
 * Checks how settings travel between the registry and the program object's fields. A test puts
 * values into the user's hive or the default profile, start() builds a program and loads, and the
 * results are read both from the fields and from the stored values. Two tests walk
 * settings::table(), so a new row is covered without a new test. The rest deal with default
 * values, limits, refused writes, deleted credentials and an early read of the flags.
 */
#include "programfixture.h"
#include "tests/support/registryvalues.h"

#include "app/editorfont.h"
#include "app/interfaceclass.h"
#include "app/parserclass.h"
#include "app/prgconfigclass.h"
#include "app/registrykeys.h"
#include "app/registrysettings.h"
#include "app/settingstable.h"
#include "app/toolsclass.h"
#include "app/volatileclass.h"
#include "foundation/char16.h"
#include "foundation_qt/qtext.h"
#include "platform/registry/registryhive.h"
#include "platform/registry/registrykey.h"
#include "platform/registry/registrylocation.h"
#include "platform/registry/registryvalue.h"

#include <QFontDatabase>

#include <cstring>
#include <optional>
#include <string>

using registry::Access;
using registry::Key;
using registry::Root;
using registry::Status;
using registry::Value;

namespace {

Value stored(const char16_t* key, const char16_t* name)
{
    return storedValue(key, name);
}

// Gives nothing for a missing value or one that is no number, so a comparison then fails instead
// of passing as 0. The cast keeps the bits: a stored 0xffffffff comes out as -1.
std::optional<int32_t> storedInteger(const char16_t* key, const char16_t* name)
{
    const auto n = registry::dwordOf(stored(key, name));
    if (!n) return std::nullopt;
    return static_cast<int32_t>(*n);
}

// Fractions are stored as the eight raw bytes of a double, although the fields they load into are
// floats.
Value fraction(double d)
{
    return registry::makeBinary(&d, sizeof d);
}

// The names a row stands for in its key.
std::vector<std::u16string> namesOf(const settings::Value& row)
{
    // A font row covers three registry values and has no single name of its own; the other kinds
    // map to one value each.
    if (row.kind == settings::Kind::EditorFont) return {u"EditorFontName", u"EditorFontSize", u"EditorFontStyle"};
    return {row.name};
}

class RegistrySettings : public ProgramFixture {
protected:
    // A program object as at a start: made, then its settings loaded.
    bool start()
    {
        // Assigning in makeProgram() builds the new object before the old one is destroyed. The
        // old destructor would then run last and leave prg null, so the old object has to go
        // first.
        program.reset();
        makeProgram();
        return LoadSettings();
    }
};

TEST_F(RegistrySettings, FirstLoadWritesTheFullSetOnce)
{
    ASSERT_TRUE(start());
    for (const settings::Value& row : settings::table()) {
        for (const std::u16string& name : namesOf(row)) {
            SCOPED_TRACE(toUtf8(name));
            // Read from the user's hive after the load, so this shows what loading wrote and not
            // what the fields hold.
            const Value v = stored(row.key, name.c_str());
            switch (row.kind) {
            case settings::Kind::Integer:
            case settings::Kind::Unsigned: EXPECT_EQ(v.type, registry::TypeDword); break;
            case settings::Kind::Fraction:
                EXPECT_EQ(v.type, registry::TypeNone) << "fractions are never written";
                break;
            case settings::Kind::Text:
                EXPECT_EQ(v.type, row.writeBack == settings::WriteBack::Yes ? registry::TypeSz : registry::TypeNone);
                break;
            case settings::Kind::EditorFont:
                EXPECT_EQ(v.type, name == u"EditorFontName" ? registry::TypeSz : registry::TypeDword);
                break;
            }
        }
    }
    // The defaults themselves.
    EXPECT_EQ(storedInteger(InterfaceRegistryKey, u"Flags40"), 0x2dc2018f);
    // Stored as an unsigned number and turned back to -1 by storedInteger().
    EXPECT_EQ(storedInteger(InterfaceRegistryKey, u"TipCurrentIndex"), -1);
    EXPECT_EQ(storedInteger(InterfaceRegistryKey, u"EditorFontSize"), 10);
    EXPECT_EQ(storedInteger(OptionsRegistryKey, u"Flags40"), 0x3ff003fd);
    EXPECT_EQ(storedInteger(ToolsRegistryKey, u"Flags40"), 0x3fff0001);
    EXPECT_EQ(storedInteger(EditorRegistryKey, u"ProgramRuns"), 0);
    EXPECT_EQ(registry::stringOf(stored(InterfaceRegistryKey, u"BatchWizardFormPosition")), u"1,4,40,40,650,600,");
    EXPECT_EQ(registry::stringOf(stored(OptionsRegistryKey, u"DefaultFileExtension")), u"html");
    // The editor font's default is a family the machine has.
    const std::optional<std::u16string> fontName = registry::stringOf(stored(InterfaceRegistryKey, u"EditorFontName"));
    // Stops here when the value is missing, since the lines below dereference it.
    ASSERT_TRUE(fontName);
    EXPECT_EQ(*fontName, defaultEditorFontName().view());
    EXPECT_TRUE(QFontDatabase::hasFamily(toQString(*fontName)));
    EXPECT_EQ(program->editorOptions->editorFont.family(), toQString(*fontName));
    EXPECT_EQ(registry::stringOf(stored(ProgramRegistryKey, u"InstallDirV140")),
              std::u16string(program->folders.programFolder.view()));

    // The first start after installation.
    EXPECT_EQ(storedInteger(ProgramRegistryKey, u"FirstTimeAfterInstallEditorV140"), 0);
    // The flag is set although the stored marker is already 0: this load saw the marker missing,
    // set the flag and wrote 0 for the next start.
    EXPECT_NE(program->runState->stateFlags & volatileclass::FirstStart, 0u);
    EXPECT_EQ(program->interfaceSettings->flags3 & 0x2000u, 0u);

    // Folders and bounds that follow from the settings.
    const std::u16string perUser(program->folders.perUserDataFolder.view());
    EXPECT_EQ(program->editorOptions->scratchPad1File.view(), perUser + u"/scratchpad1.txt");
    EXPECT_EQ(program->editorOptions->scratchPad2File.view(), perUser + u"/scratchpad2.txt");
    EXPECT_EQ(program->runState->userTemplatesFolder.view(), perUser + u"/NewTemplates");
    const interfaceclass& ui = *program->interfaceSettings;
    const volatileclass& state = *program->runState;
    EXPECT_EQ(state.normalBoundsValid, 1);
    // Order of the four bounds: left, top, width, height.
    EXPECT_EQ(std::vector<int32_t>(state.normalBounds, state.normalBounds + 4),
              (std::vector<int32_t>{ui.mainFormLeft, ui.mainFormTop, ui.mainFormWidth, ui.mainFormHeight}));

    // Same hive as before, so the marker written by the first load is found.
    ASSERT_TRUE(start());
    EXPECT_EQ(program->runState->stateFlags & volatileclass::FirstStart, 0u) << "the next start is no first start";
}

// Every field changed, saved and loaded into fresh objects comes back, except
// the values that only loading writes: they stay as stored.
TEST_F(RegistrySettings, SavedFieldsComeBack)
{
    ASSERT_TRUE(start());
    std::vector<std::u16string> texts;
    int n = 0;
    for (const settings::Value& row : settings::table()) {
        // The table hands out an untyped pointer and the kind alone decides the cast, so a row's
        // kind must agree with the real type of its field.
        void* field = row.field(*program);
        // A running number gives each row a value of its own, so two rows that share a field or a
        // registry name by mistake do not both come back right.
        ++n;
        switch (row.kind) {
        case settings::Kind::Integer: *static_cast<int32_t*>(field) = 1000 + n; break;
        // Values from 0x80000000 up have the top bit set, which a detour through a signed or
        // clamped number could damage.
        case settings::Kind::Unsigned: *static_cast<uint32_t*>(field) = 0x80000000u + n; break;
        // Sums of 1/4 and n/1024 have an exact binary form, so the float survives the trip through
        // a double and can be compared with ==. For n = 3 it is 0.2529296875.
        case settings::Kind::Fraction: *static_cast<float*>(field) = 0.25f + n / 1024.0f; break;
        case settings::Kind::Text:
            static_cast<StrStoreW*>(field)->setString((u"text " + fromUtf8(std::to_string(n))).c_str());
            break;
        case settings::Kind::EditorFont: {
            QFont font(QStringLiteral("Zorp Test Mono"));
            font.setPointSize(13);
            font.setItalic(true);
            font.setStrikeOut(true);
            *static_cast<QFont*>(field) = font;
            break;
        }
        }
    }
    ASSERT_TRUE(SaveSettings());

    // Builds new objects, so the values below can only have come from the registry.
    ASSERT_TRUE(start());
    // Starts again from zero and relies on the table keeping its order, so each row meets the
    // number it was given above.
    n = 0;
    for (const settings::Value& row : settings::table()) {
        SCOPED_TRACE(toUtf8(row.name ? row.name : u"editor font"));
        void* field = row.field(*program);
        ++n;
        switch (row.kind) {
        case settings::Kind::Integer:
            // Rows that saving passes over must not show the changed number; loading brings back
            // what was stored before.
            if (row.saved) EXPECT_EQ(*static_cast<int32_t*>(field), 1000 + n);
            else EXPECT_NE(*static_cast<int32_t*>(field), 1000 + n);
            break;
        case settings::Kind::Unsigned: EXPECT_EQ(*static_cast<uint32_t*>(field), 0x80000000u + n); break;
        case settings::Kind::Fraction: EXPECT_EQ(*static_cast<float*>(field), 0.25f + n / 1024.0f); break;
        case settings::Kind::Text:
            EXPECT_EQ(static_cast<StrStoreW*>(field)->view(), u"text " + fromUtf8(std::to_string(n)));
            break;
        case settings::Kind::EditorFont: {
            const QFont& font = *static_cast<QFont*>(field);
            EXPECT_EQ(font.family(), QStringLiteral("Zorp Test Mono"));
            EXPECT_EQ(font.pointSize(), 13);
            EXPECT_TRUE(font.italic() && font.strikeOut() && !font.bold() && !font.underline());
            // Italic and strikeout together make 0x2 | 0x8 = 10, with the two other styles absent.
            EXPECT_EQ(storedInteger(InterfaceRegistryKey, u"EditorFontStyle"), 0x2 | 0x8);
            break;
        }
        }
    }
    // Two of the fields that are loaded but not saved: the changes made above are gone and the
    // stored numbers are back.
    EXPECT_EQ(program->interfaceSettings->quickUpdateCheckDays, 7);
    EXPECT_EQ(program->interfaceSettings->editorPreciseScrollbarsMaxSize, 200000);
    EXPECT_EQ(storedInteger(ProgramRegistryKey, u"FirstTimeAfterInstallEditorV140"), 0);
}

TEST_F(RegistrySettings, SchemeRecordsAreSavedWithTheSettings)
{
    ASSERT_TRUE(start());
    ParserSchemeList& schemes = *program->runState->schemes;
    // The schemes are created explicitly before one is looked up and changed; 0 means success.
    ASSERT_EQ(CreateDefaultParserSchemes(&schemes), 0);
    parserclass* html = FindParserScheme(&schemes, 1, 0, u"html");
    ASSERT_NE(html, nullptr);
    html->extensions.setString(u"htm");
    ASSERT_TRUE(SaveSettings());
    // Each scheme record has a subkey of its own below the common key, and SaveSettings() writes
    // it without a separate call.
    const std::u16string key = std::u16string(FileTypesAndParsersKey) + u"\\V9_SYNTAX_HTML";
    EXPECT_EQ(registry::stringOf(stored(key.c_str(), u"FileExtensions")), u"htm");
}

// A value only in the default profile is taken; the values written back are
// copied into the user's key, the others ("no", fractions) are not.
TEST_F(RegistrySettings, DefaultProfileValues)
{
    presetDefaultValue(InterfaceRegistryKey, u"RightMargin", registry::makeDword(120));
    // 0.75 has an exact float form, so the comparison after narrowing from double needs no
    // tolerance.
    presetDefaultValue(InterfaceRegistryKey, u"EditorSplitPosition", fraction(0.75));
    presetDefaultValue(InterfaceRegistryKey, u"SelectedFolder", registry::makeString(u"/srv/www"));
    presetDefaultValue(OptionsRegistryKey, u"DefaultFileExtension", registry::makeString(u"xhtml"));
    ASSERT_TRUE(start());
    EXPECT_EQ(program->editorOptions->rightMargin, 120);
    EXPECT_EQ(program->interfaceSettings->editorSplitPosition, 0.75f);
    EXPECT_EQ(program->interfaceSettings->selectedFolder.view(), u"/srv/www");
    EXPECT_EQ(program->editorOptions->defaultExtension.view(), u"xhtml");
    EXPECT_EQ(storedInteger(InterfaceRegistryKey, u"RightMargin"), 120);
    EXPECT_EQ(registry::stringOf(stored(OptionsRegistryKey, u"DefaultFileExtension")), u"xhtml");
    EXPECT_EQ(stored(InterfaceRegistryKey, u"EditorSplitPosition").type, registry::TypeNone);
    EXPECT_EQ(stored(InterfaceRegistryKey, u"SelectedFolder").type, registry::TypeNone);
}

TEST_F(RegistrySettings, IntegerStoredAsTextIsSavedAsDword)
{
    // The value lies under the interface key although the field belongs to editorOptions: the
    // registry key does not tell which object holds a setting.
    storeValue(InterfaceRegistryKey, u"TabWidth", registry::makeString(u"25"));
    ASSERT_TRUE(start());
    EXPECT_EQ(program->editorOptions->tabWidth, 25);
    EXPECT_EQ(stored(InterfaceRegistryKey, u"TabWidth").type, registry::TypeSz) << "a stored value is not rewritten";
    // Only saving changes the type, because it writes the number held in the field.
    ASSERT_TRUE(SaveSettings());
    EXPECT_EQ(storedInteger(InterfaceRegistryKey, u"TabWidth"), 25);
}

TEST_F(RegistrySettings, Clamps)
{
    struct Case {
        const char16_t* name;
        int32_t storedValue;
        int32_t loaded;
        int32_t interfaceclass::*field;
    };
    // Lower limits on loading: 3 and 9 become 10 while 10 stays, 100 becomes 256 while 300 stays,
    // and -5 days become 0. VertSplit1Position has no such limit and keeps its -5.
    const Case cases[] = {
        {u"HorzSplit2Position", 3, 10, &interfaceclass::horzSplit2Position},
        {u"HorzSplit2Position2", 9, 10, &interfaceclass::horzSplit2Position2},
        {u"HorzSplit2Position2", 10, 10, &interfaceclass::horzSplit2Position2},
        {u"EditorMaxLineLengthToParse", 100, 256, &interfaceclass::editorMaxLineLengthToParse},
        {u"EditorMaxLineLengthToParse", 300, 300, &interfaceclass::editorMaxLineLengthToParse},
        {u"QuickUpdateCheckDays", -5, 0, &interfaceclass::quickUpdateCheckDays},
        {u"QuickUpdateCheckDays", 0, 0, &interfaceclass::quickUpdateCheckDays},
        {u"VertSplit1Position", -5, -5, &interfaceclass::vertSplit1Position},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(toUtf8(c.name) + " = " + std::to_string(c.storedValue));
        // All cases share one hive, so a second case for the same name overwrites the first. A
        // negative number is stored by its bits, -5 as 0xfffffffb.
        storeValue(InterfaceRegistryKey, c.name, registry::makeDword(static_cast<uint32_t>(c.storedValue)));
        ASSERT_TRUE(start());
        EXPECT_EQ(program->interfaceSettings.get()->*c.field, c.loaded);
    }
}

// A user hive that refuses every write: loading and saving answer false, and
// every value is still read.
TEST_F(RegistrySettings, RefusedWritesFailWhileEveryValueIsRead)
{
    // A normal start first, so the hive is filled before writing is blocked.
    ASSERT_TRUE(start());
    storeValue(InterfaceRegistryKey, u"TabWidth", registry::makeDword(7));
    storeValue(ToolsRegistryKey, u"DefaultDragAndDropTool", registry::makeDword(3));
    Key k;
    ASSERT_EQ(Key::open(Root::CurrentUser, ProgramRegistryKey, false, Access::ReadWrite, k), Status::Ok);
    // Removing the marker and the install folder makes the next load want to write them, as on a
    // first start.
    ASSERT_EQ(k.deleteValue(u"FirstTimeAfterInstallEditorV140"), Status::Ok);
    ASSERT_EQ(k.deleteValue(u"InstallDirV140"), Status::Ok);
    Key ui;
    ASSERT_EQ(Key::open(Root::CurrentUser, InterfaceRegistryKey, false, Access::ReadWrite, ui), Status::Ok);
    ASSERT_EQ(ui.deleteValue(u"RightMargin"), Status::Ok);
    presetDefaultValue(InterfaceRegistryKey, u"RightMargin", registry::makeDword(99));
    // Gives the deletion at the end of the test something to be refused on.
    storeValue(OpenFromWebPasswordsRegistryKey, u"String0", registry::makeString(u"sealed"));
    auto hive = registry::Hive::open(registry::userHivePath(), registry::Hive::Mode::ReadWrite);
    ASSERT_TRUE(hive);
    // Six triggers, three kinds of change on each of two tables, abort each statement that would
    // alter a row. They are part of the database, so they also bind the connections the program
    // opens. They must come after all preparation, as they would refuse the test's own writes too.
    for (const char* table : {"keys", "vals"})
        for (const char* change : {"INSERT", "UPDATE", "DELETE"})
            ASSERT_TRUE(hive->execute((std::string("CREATE TRIGGER refuse_") + change + "_" + table + " BEFORE " +
                                       change + " ON " + table + " BEGIN SELECT RAISE(ABORT, 'read-only'); END")
                                          .c_str()));

    program.reset();
    makeProgram();
    EXPECT_FALSE(LoadSettings());
    EXPECT_EQ(program->editorOptions->tabWidth, 7);
    EXPECT_EQ(program->toolSettings->defaultDragAndDropTool, 3);
    EXPECT_EQ(program->editorOptions->rightMargin, 99) << "taken from the default profile, not copied";
    // The marker is missing here too, but since it could not be written the load does not report a
    // first start.
    EXPECT_EQ(program->runState->stateFlags & volatileclass::FirstStart, 0u) << "no first start after a failure";
    EXPECT_FALSE(SaveSettings());
    // Building the program on this hive may already have shown a box; only the one from the
    // deletion is to be counted.
    boxes.shown.clear();
    EXPECT_FALSE(DeleteOpenFromWebCredentials(nullptr, DeleteUserNamesAndPasswords, 1));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.last().instruction, u"Delete failed.");
    EXPECT_EQ(boxes.last().title, u"Zorp: Error Occurred");
}

// Goes from the mode that deletes nothing to the one that deletes both keys, checking after each
// call which keys are left.
TEST_F(RegistrySettings, DeleteOpenFromWebCredentials)
{
    makeProgram();
    storeValue(OpenFromWebUsernamesRegistryKey, u"String0", registry::makeString(u"anna"));
    storeValue(OpenFromWebPasswordsRegistryKey, u"String0", registry::makeString(u"sealed"));
    Key k;

    EXPECT_TRUE(DeleteOpenFromWebCredentials(nullptr, 3, 1)) << "another mode deletes nothing";
    EXPECT_EQ(Key::open(Root::CurrentUser, OpenFromWebPasswordsRegistryKey, false, Access::ReadOnly, k), Status::Ok);

    EXPECT_TRUE(DeleteOpenFromWebCredentials(nullptr, DeletePasswordsOnly, 1));
    EXPECT_EQ(Key::open(Root::CurrentUser, OpenFromWebPasswordsRegistryKey, false, Access::ReadOnly, k),
              Status::NotFound);
    EXPECT_EQ(registry::stringOf(stored(OpenFromWebUsernamesRegistryKey, u"String0")), u"anna");
    EXPECT_TRUE(boxes.shown.empty()) << "mode 2 shows nothing";

    // The passwords key is already gone by now, and the call still succeeds: a key that is not
    // there is no failure.
    EXPECT_TRUE(DeleteOpenFromWebCredentials(nullptr, DeleteUserNamesAndPasswords, 1));
    EXPECT_EQ(Key::open(Root::CurrentUser, OpenFromWebUsernamesRegistryKey, false, Access::ReadOnly, k),
              Status::NotFound);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.last().instruction, u"Success!");
    EXPECT_EQ(boxes.last().title, u"Zorp: Success");
    EXPECT_EQ(boxes.last().content, u"The username and password registry keys have been deleted successfully.");
}

// Reads the flags on a program whose settings were not loaded. The stored 0x100 replaces the
// default, the missing Flags2V45 keeps its default, and unlike LoadSettings() this leaves no new
// value in the registry.
TEST_F(RegistrySettings, InterfaceFlagsReadEarlyWithoutWriting)
{
    storeValue(InterfaceRegistryKey, u"Flags5", registry::makeDword(0x100));
    makeProgram();
    ASSERT_TRUE(ReadInterfaceFlags());
    EXPECT_EQ(program->interfaceSettings->flags5, 0x100u);
    EXPECT_EQ(program->interfaceSettings->flags2V45, 0x3ab70010u);
    EXPECT_EQ(stored(InterfaceRegistryKey, u"Flags2V45").type, registry::TypeNone);
}

}  // namespace
