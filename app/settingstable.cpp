/*
 * Loads and saves the registry settings by walking one constant table, in which each row carries
 * its key, its value name and a function that finds its field. loadKey and saveKey hand forKey a
 * function for a single row; forKey opens the key, applies the function to the rows of that key
 * and closes it again. loadRow and saveRow switch on the row's kind to cast the untyped field
 * pointer and call the matching accessor method. A further setting needs only a row, as long as
 * its type has a kind and its class an ownerOf.
 */
#include "app/settingstable.h"

#include "app/editorfont.h"
#include "foundation/jkregistryexw.h"
#include "foundation_qt/qtext.h"

#include <array>

namespace settings {
namespace {

using W = WriteBack;

// Within a key, rows are read and written in this order. The same value name may appear under
// several keys, as "Flags40" does under three. The key says where a value is stored and the member
// pointer which object holds it, and the two need not go together: "RightMargin" lies under the
// Interface key but fills a field of prgconfigclass. The editor font's row has no name because its
// load and save functions use three fixed names.
constexpr auto rows = std::to_array<Value>({
    row<&volatileclass::programRuns>(EditorRegistryKey, u"ProgramRuns"),

    row<&interfaceclass::shellList1ColumnWidths>(InterfaceRegistryKey, u"ShellList1ColumnWidths"),
    row<&interfaceclass::shellList2ColumnWidths>(InterfaceRegistryKey, u"ShellList2ColumnWidths"),
    row<&interfaceclass::mainFormTop>(InterfaceRegistryKey, u"MainFormTop"),
    row<&interfaceclass::mainFormLeft>(InterfaceRegistryKey, u"MainFormLeft"),
    row<&interfaceclass::mainFormWidth>(InterfaceRegistryKey, u"MainFormWidth"),
    row<&interfaceclass::mainFormHeight>(InterfaceRegistryKey, u"MainFormHeight"),
    row<&interfaceclass::printPreviewFormPosition>(InterfaceRegistryKey, u"PrintPreviewFormPosition"),
    row<&interfaceclass::editorSearchDlgOptions>(InterfaceRegistryKey, u"EditorSearchDlgOptions"),
    row<&interfaceclass::editorOptionsFormPosition>(InterfaceRegistryKey, u"EditorOptionsFormPosition"),
    row<&interfaceclass::batchWizardFormPosition>(InterfaceRegistryKey, u"BatchWizardFormPosition"),
    row<&interfaceclass::batchWizardOptionsFormPosition>(InterfaceRegistryKey, u"BatchWizardOptionsFormPosition"),
    row<&interfaceclass::batchWizardPropertiesFormPosition>(InterfaceRegistryKey, u"BatchWizardPropertiesFormPosition"),
    row<&interfaceclass::openFromWebFormPosition>(InterfaceRegistryKey, u"OpenFromWebFormPosition"),
    row<&interfaceclass::openFromWebProgressFormPosition>(InterfaceRegistryKey, u"OpenFromWebProgressFormPosition"),
    row<&interfaceclass::structureSplitPosition>(InterfaceRegistryKey, u"StructureSplitPosition", W::No),
    row<&interfaceclass::scratchPadSplitPosition>(InterfaceRegistryKey, u"ScratchPadSplitPosition", W::No),
    row<&interfaceclass::editorSplitPosition>(InterfaceRegistryKey, u"EditorSplitPosition", W::No),
    row<&interfaceclass::vertSplit1Position>(InterfaceRegistryKey, u"VertSplit1Position"),
    row<&interfaceclass::horzSplit1Position>(InterfaceRegistryKey, u"HorzSplit1Position"),
    row<&interfaceclass::horzSplit2Position>(InterfaceRegistryKey, u"HorzSplit2Position", W::Yes, 10),
    row<&interfaceclass::horzSplit2Position2>(InterfaceRegistryKey, u"HorzSplit2Position2", W::Yes, 10),
    row<&interfaceclass::openedFilesSortBy>(InterfaceRegistryKey, u"OpenedFilesSortBy"),
    row<&interfaceclass::dragDropWindowTop>(InterfaceRegistryKey, u"DragDropWindowTop"),
    row<&interfaceclass::dragDropWindowLeft>(InterfaceRegistryKey, u"DragDropWindowLeft"),
    row<&interfaceclass::flags40>(InterfaceRegistryKey, u"Flags40"),
    row<&interfaceclass::flags2V45>(InterfaceRegistryKey, u"Flags2V45"),
    row<&interfaceclass::flags3>(InterfaceRegistryKey, u"Flags3"),
    row<&interfaceclass::flags4>(InterfaceRegistryKey, u"Flags4"),
    row<&interfaceclass::flags5>(InterfaceRegistryKey, u"Flags5"),
    row<&interfaceclass::tipFlags>(InterfaceRegistryKey, u"TipFlags"),
    row<&interfaceclass::tipCurrentIndex>(InterfaceRegistryKey, u"TipCurrentIndex"),
    row<&interfaceclass::tipFormPosition>(InterfaceRegistryKey, u"TipFormPosition"),
    row<&interfaceclass::textInserterFlags>(InterfaceRegistryKey, u"TextInserterFlags"),
    row<&interfaceclass::quickUpdateCheckDays>(InterfaceRegistryKey, u"QuickUpdateCheckDays", W::Yes, 0, false),
    row<&interfaceclass::quickUpdateCheckLastDate>(InterfaceRegistryKey, u"QuickUpdateCheckLastDate_vantorV140"),
    row<&interfaceclass::quickUpdateCheckLastMessage>(InterfaceRegistryKey, u"QuickUpdateCheckLastMessage_vantorV140"),
    row<&interfaceclass::selectedFolder>(InterfaceRegistryKey, u"SelectedFolder", W::No),
    row<&interfaceclass::selectedFolder2>(InterfaceRegistryKey, u"SelectedFolder2", W::No),
    row<&prgconfigclass::rightMargin>(InterfaceRegistryKey, u"RightMargin"),
    row<&prgconfigclass::tabWidth>(InterfaceRegistryKey, u"TabWidth"),
    row<&prgconfigclass::indentWidth>(InterfaceRegistryKey, u"IndentWidth"),
    row<&interfaceclass::lastOpenFileFolder>(InterfaceRegistryKey, u"LastOpenFileFolder", W::No),
    row<&interfaceclass::lastSaveFileFolder>(InterfaceRegistryKey, u"LastSaveFileFolder", W::No),
    row<&prgconfigclass::editorFont>(InterfaceRegistryKey, nullptr),
    row<&prgconfigclass::backgroundColor>(InterfaceRegistryKey, u"EditorBackgroundColor"),
    row<&prgconfigclass::selectedLineBgColor>(InterfaceRegistryKey, u"EditorSelectedLineBgColor"),
    row<&prgconfigclass::focusLineBgColor>(InterfaceRegistryKey, u"EditorFocusLineBgColor"),
    row<&prgconfigclass::fontColor>(InterfaceRegistryKey, u"EditorFontColor"),
    row<&prgconfigclass::lineNumberColor>(InterfaceRegistryKey, u"EditorLineNumberColor"),
    row<&prgconfigclass::focusTime>(InterfaceRegistryKey, u"EditorFocusTime"),
    row<&interfaceclass::resultsWindowFontName>(InterfaceRegistryKey, u"ResultsWindowFontName"),
    row<&interfaceclass::editorMaxLineLengthToParse>(InterfaceRegistryKey, u"EditorMaxLineLengthToParse", W::Yes, 256),
    row<&interfaceclass::editorPreciseScrollbarsMaxSize>(InterfaceRegistryKey, u"EditorPreciseScrollbarsMaxSize",
                                                         W::Yes, NoMinimum, false),

    row<&prgconfigclass::optionFlags>(OptionsRegistryKey, u"Flags40"),
    row<&prgconfigclass::printFlags>(OptionsRegistryKey, u"PrintFlags"),
    row<&prgconfigclass::browserPreviewExtensions>(OptionsRegistryKey, u"BrowserPreviewExtensions"),
    row<&prgconfigclass::defaultExtension>(OptionsRegistryKey, u"DefaultFileExtension"),
    row<&prgconfigclass::noExtensionFileTypeId>(OptionsRegistryKey, u"NoExtensionFileTypeID"),
    row<&prgconfigclass::docChangeAction>(OptionsRegistryKey, u"DocChangeAction"),
    row<&prgconfigclass::saveFileFormat>(OptionsRegistryKey, u"SaveFileFormat"),
    row<&prgconfigclass::scratchPad1File>(OptionsRegistryKey, u"ScratchPad1FileV140", W::No),
    row<&prgconfigclass::scratchPad2File>(OptionsRegistryKey, u"ScratchPad2FileV140", W::No),

    row<&toolsclass::toolFlags>(ToolsRegistryKey, u"Flags40"),
    row<&toolsclass::defaultDragAndDropTool>(ToolsRegistryKey, u"DefaultDragAndDropTool"),
    row<&toolsclass::lastToolFile>(ToolsRegistryKey, u"LastToolFile", W::No),
    row<&toolsclass::lastValidateToolFile>(ToolsRegistryKey, u"LastValidateToolFile", W::No),

    row<&interfaceclass::shellListFileFilter>(FileFiltersRegistryKey, u"ShellListFileFilter"),
    row<&interfaceclass::shellListFileFilter2>(FileFiltersRegistryKey, u"ShellListFileFilter2"),
});

// Translates a row's write-back choice into the accessor's read flags. The result serves integers
// and the editor font as well as texts; fractions pass a flag of their own.
int textReadFlags(WriteBack writeBack)
{
    switch (writeBack) {
    case W::Yes: return JkRegistryExW::WriteBackMissing;
    case W::NonEmpty: return JkRegistryExW::WriteBackMissing | JkRegistryExW::NoEmptyWriteBack;
    case W::No: break;
    }
    return 0;
}

// Reads into locals preset with the defaults and builds the font from all three, so a missing
// size, for instance, does not disturb a stored name. Unlike the other kinds, the default does not
// come from the field's current value. The font is set even when a read reports failure.
bool loadEditorFont(JkRegistryExW& registry, QFont& font, int readFlags)
{
    StrStoreW name = defaultEditorFontName();
    int32_t size = DefaultEditorFontSize;
    int32_t style = 0;
    bool ok = registry.readString(u"EditorFontName", name, readFlags);
    ok = registry.readInteger(u"EditorFontSize", size, readFlags) && ok;
    ok = registry.readInteger(u"EditorFontStyle", style, readFlags) && ok;
    font = editorFontOf(name, size, style);
    return ok;
}

bool saveEditorFont(JkRegistryExW& registry, const QFont& font)
{
    bool ok = registry.writeString(u"EditorFontName", viewOf(font.family()));
    // QFont::pointSize gives -1 for a font whose size was set in pixels, so the font has to carry
    // a point size.
    ok = registry.writeInteger(u"EditorFontSize", font.pointSize()) && ok;
    return registry.writeInteger(u"EditorFontStyle", editorFontStyleOf(font)) && ok;
}

// The casts are valid only because row derives both the kind and the field function from the same
// member. A row put together by hand has to keep the two in step.
bool loadRow(JkRegistryExW& registry, prgclass& program, const Value& v)
{
    // ownerOf dereferences the owning object without a test, so the program's settings objects
    // must exist before any row is loaded or saved.
    void* field = v.field(program);
    const int flags = textReadFlags(v.writeBack);
    switch (v.kind) {
    case Kind::Integer: {
        auto& n = *static_cast<int32_t*>(field);
        const bool ok = registry.readInteger(v.name, n, flags);
        // Raises the field after the read: with the minimum 10 of "HorzSplit2Position", a stored 4
        // becomes 10 in memory while the registry keeps its 4 until the next save. NoMinimum is
        // the smallest int32_t, so no value is below it and none is changed.
        if (n < v.minimum) n = v.minimum;
        return ok;
    }
    // The row's minimum is not applied to unsigned values.
    case Kind::Unsigned: return registry.readInteger(v.name, *static_cast<uint32_t*>(field), flags);
    case Kind::Text: return registry.readString(v.name, *static_cast<StrStoreW*>(field), flags);
    case Kind::Fraction:
        return registry.readFloat(v.name, *static_cast<float*>(field), JkRegistryExW::NoWriteBack);
    case Kind::EditorFont: return loadEditorFont(registry, *static_cast<QFont*>(field), flags);
    }
    // Reached only when the kind is none of the enumerators, since each case above returns.
    return false;
}

bool saveRow(JkRegistryExW& registry, prgclass& program, const Value& v)
{
    void* field = v.field(program);
    switch (v.kind) {
    // The minimum plays no part in saving; a value that is too small is stored as it is and raised
    // by the next load.
    case Kind::Integer: return registry.writeInteger(v.name, *static_cast<int32_t*>(field));
    // The cast keeps the 32 bits and changes only how they are read: 0x80000001 is passed on as
    // -2147483647.
    case Kind::Unsigned: return registry.writeInteger(v.name, static_cast<int32_t>(*static_cast<uint32_t*>(field)));
    case Kind::Text: return registry.writeString(v.name, *static_cast<StrStoreW*>(field));
    case Kind::Fraction: return registry.writeFloat(v.name, *static_cast<float*>(field));
    case Kind::EditorFont: return saveEditorFont(registry, *static_cast<QFont*>(field));
    }
    return false;
}

// Closes whatever key the accessor had open and leaves none open, so a caller cannot keep a key
// open across this call. The rows are handled even when the open fails or an earlier row has
// failed: if the second of three rows fails, the third is still handled and the result is false.
template <typename Handle>
bool forKey(JkRegistryExW& registry, const char16_t* key, std::span<const Value> rows, Handle handle)
{
    registry.closeKey();
    bool ok = registry.openKey(key, true);
    // The string view makes the test below compare characters; two bare pointers would be compared
    // by address. It also means that a row's key must not be null.
    for (const Value& v : rows)
        if (std::u16string_view(v.key) == key) ok = handle(v) && ok;
    registry.closeKey();
    return ok;
}

} // namespace

std::span<const Value> table()
{
    // The span refers to a constant array that lives as long as the program, so callers may keep
    // it.
    return rows;
}

bool loadKey(JkRegistryExW& registry, prgclass& program, const char16_t* key, std::span<const Value> rows)
{
    return forKey(registry, key, rows, [&](const Value& v) { return loadRow(registry, program, v); });
}

bool withKey(JkRegistryExW& registry, prgclass& program, const char16_t* key,
             bool (*handler)(JkRegistryExW&, prgclass&))
{
    // Without a handler the accessor is not touched and a key that is open stays open. With one,
    // that key is closed first, and none is open on return.
    if (!handler) return true;
    registry.closeKey();
    bool ok = registry.openKey(key, true);
    ok = handler(registry, program) && ok;
    registry.closeKey();
    return ok;
}

bool saveKey(JkRegistryExW& registry, prgclass& program, const char16_t* key, std::span<const Value> rows)
{
    // A row that is not to be saved counts as a success and never reaches saveRow.
    // "QuickUpdateCheckDays" is such a row, so saving leaves its stored value alone.
    return forKey(registry, key, rows, [&](const Value& v) { return !v.saved || saveRow(registry, program, v); });
}

} // namespace settings
