// Built-in dispatch: the evaluator hands a built-in name to its handler and
// treats the answer by the kind of result the name has.

#include "script/builtins.h"

#include <unordered_map>

using namespace JkToken;

namespace {

// Turns a built-in name's token into a table row and runs that row's handler. The lookup goes by
// token kind. processBuiltin then packs the program, the token, the row's mode and the value to
// fill into a BuiltinCall, from which the handler reads any arguments. Integer and floating
// answers travel back in the call and are copied into the value afterwards, while text and filled
// values are written by the handler directly. A false return tells the evaluator that no handler
// ran, so it can try the token as an ordinary called name.
constexpr BuiltinResult Int = BuiltinResult::Integer;
constexpr BuiltinResult Text = BuiltinResult::Text;
constexpr BuiltinResult Fills = BuiltinResult::FillsValue;
constexpr BuiltinResult Unchanged = BuiltinResult::Unchanged;

// The result column must agree with what the handler writes: in an Int row, whatever the handler
// puts into the value is overwritten by intAnswer. Names that share a handler differ by mode, and
// the meaning of mode belongs to the handler: for processStrcmp the "i" names carry bit 1 and the
// "n" names bit 2, so strnicmp gets 3. For processBeginsWith the NoCase name gets 1, but for
// processReplaceString the Case name does.
const BuiltinEntry Builtins[] = {
    {BI_beginsWithCase, Int, 0, &InterpreterW::processBeginsWith},
    {BI_beginsWithNoCase, Int, 1, &InterpreterW::processBeginsWith},
    {BI_endsWithCase, Int, 0, &InterpreterW::processEndsWith},
    {BI_endsWithNoCase, Int, 1, &InterpreterW::processEndsWith},
    {BI_matchCase, Int, 0, &InterpreterW::processMatchCase},
    {BI_matchNoCase, Int, 0, &InterpreterW::processMatchNoCase},
    {BI_matchNumber, Int, 0, &InterpreterW::processMatchNumber},
    {BI_strcmp, Int, 0, &InterpreterW::processStrcmp},
    {BI_stricmp, Int, 1, &InterpreterW::processStrcmp},
    {BI_strncmp, Int, 2, &InterpreterW::processStrcmp},
    {BI_strnicmp, Int, 3, &InterpreterW::processStrcmp},
    {BI_strpos, Int, 0, &InterpreterW::processStrpos},
    {BI_stripos, Int, 0, &InterpreterW::processStripos},
    {BI_strlen, Int, 0, &InterpreterW::processStrlen},
    {BI_checkVersion, Int, 0, &InterpreterW::processCheckVersion},
    {BI_isDefined, Int, 0, &InterpreterW::processIsDefined},
    {BI_isSet, Int, 0, &InterpreterW::processIsSet},
    {BI_playSound, Int, 0, &InterpreterW::processPlaySound},
    {BI_random, Int, 0, &InterpreterW::processRandom},
    {BI_setInt, Int, 0, &InterpreterW::processSetInt},
    {BI_matchRegEx, Int, 0, &InterpreterW::processMatchRegEx},
    {BI_ShellExecute, Int, 0, &InterpreterW::processShellExecute},
    {BI_getValueInt, Int, 0, &InterpreterW::processGetValueInt},
    {BI_writeFile, Int, 0, &InterpreterW::processWriteFile},
    {BI_checkArray, Int, 0, &InterpreterW::processCheckArray},
    {BI_checkString, Int, 0, &InterpreterW::processCheckString},
    {BI_checkStringEx, Int, 0, &InterpreterW::processCheckStringEx},

    {BI_getValueFloat, BuiltinResult::Floating, 0, &InterpreterW::processGetValueFloat},

    {BI_getMidString, Text, 0, &InterpreterW::processGetMidString},
    {BI_decodeUrl, Text, 0, &InterpreterW::processDecodeUrl},
    {BI_encodeUrl, Text, 0, &InterpreterW::processEncodeUrl},
    {BI_pluralize, Text, 0, &InterpreterW::processPluralize},
    {BI_replaceStringCase, Text, 1, &InterpreterW::processReplaceString},
    {BI_replaceStringNoCase, Text, 0, &InterpreterW::processReplaceString},
    {BI_getValueString, Text, 0, &InterpreterW::processGetValueString},
    {BI_convertString, Text, 0, &InterpreterW::processConvertString},
    {BI_convertStringEx, Text, 0, &InterpreterW::processConvertStringEx},

    {BI_ltrim, Fills, 0, &InterpreterW::processLtrim},
    {BI_rtrim, Fills, 0, &InterpreterW::processRtrim},
    {BI_trim, Fills, 0, &InterpreterW::processTrim},
    {BI_toLower, Fills, 0, &InterpreterW::processToLower},
    {BI_toUpper, Fills, 0, &InterpreterW::processToUpper},
    {BI_date, Fills, 0, &InterpreterW::processDate},
    {BI_time, Fills, 0, &InterpreterW::processTime},
    {BI_json_decode, Fills, 0, &InterpreterW::processJsonDecode},
    {BI_json_encode, Fills, 0, &InterpreterW::processJsonEncode},
    {BI_toInt, Fills, 0, &InterpreterW::processToInt},
    {BI_toString, Fills, 0, &InterpreterW::processToString},
    {BI_toStringF, Fills, 0, &InterpreterW::processToStringF},
    {BI_replaceRegEx, Fills, 0, &InterpreterW::processReplaceRegEx},
    {BI_readFile, Fills, 0, &InterpreterW::processReadFile},
    {BI_existsFile, Fills, 0, &InterpreterW::processExistsFile},
    {BI_deleteFile, Fills, 0, &InterpreterW::processDeleteFile},
    {BI_getFileInfo, Fills, 0, &InterpreterW::processGetFileInfo},
    {BI_getSourceLine, Fills, 0, &InterpreterW::processGetSourceLine},
    {BI_dissect, Fills, 0, &InterpreterW::processDissect},

    {BI_setPriority, Unchanged, 0, &InterpreterW::processSetPriority},
    {BI_unDefine, Unchanged, 0, &InterpreterW::processUnDefine},
    {BI_unset, Unchanged, 0, &InterpreterW::processUnset},
    {BI_clearCookies, Unchanged, 0, &InterpreterW::processClearCookies},
    {BI_ProgressMessage, Unchanged, 0, &InterpreterW::processProgressMessage},
    {BI_addTarget, Unchanged, 0, &InterpreterW::processAddTarget},
    {BI_addTarget_ASync, Unchanged, 1, &InterpreterW::processAddTarget},
};

} // namespace

// The returned pointer refers to a row of the static table, so callers may keep it but must not
// free it.
const BuiltinEntry* findBuiltin(TokenKind kind)
{
    // Built on the first call and only read afterwards. Initialization of a local static is
    // thread-safe in C++.
    static const std::unordered_map<int, const BuiltinEntry*> byKind = [] {
        std::unordered_map<int, const BuiltinEntry*> m;
        // The loop variable is a reference, so the stored address is that of the table row and not
        // of a copy. emplace keeps an existing key, so a second row with the same kind would be
        // ignored.
        for (const BuiltinEntry& e : Builtins) m.emplace(e.kind, &e);
        return m;
    }();
    auto it = byKind.find(kind);
    return it == byKind.end() ? nullptr : it->second;
}

// True means that a handler ran, not that it succeeded: errors stay in the program store, where
// the caller has to look for them.
bool InterpreterW::processBuiltin(VariableStore& result, JkProgramStore& p, Token& token)
{
    const BuiltinEntry* entry = findBuiltin(token.kind);
    // Leaves before the value or the cursor is touched, so the evaluator can still treat the same
    // token as a function call.
    if (!entry || !entry->handler) return false;
    // intAnswer and floatAnswer start at 0, which is therefore the answer of a handler that
    // returns early without setting its own.
    BuiltinCall call{p, token, entry->mode, result};
    // A value that is already a string is handed over with its old content, so a text handler must
    // clear or overwrite it, as processConversion does.
    if (entry->result == BuiltinResult::Text)
        call.text = result.type == VariableStore::TypeString ? result.getString() : result.setEmptyString();
    (this->*entry->handler)(call);
    // Runs after a failed handler too, so an Int name gives the value an integer in either case.
    // Text, FillsValue and Unchanged rows need nothing more here.
    if (entry->result == BuiltinResult::Integer) result.setInt(call.intAnswer);
    else if (entry->result == BuiltinResult::Floating) result.setDouble(call.floatAnswer);
    return true;
}
