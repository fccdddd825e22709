#pragma once
// InterpreterW: runs the user functions file of one batch run. The run loads
// the file once and calls its functions by name; functions and the run
// exchange data only through the global variables in `symbols`.
//
// Limits that keep a user functions file from taking the program down:
// user function calls nest at most MaxCallDepth deep and evaluation at most
// MaxEvaluationDepth levels; arrays nest at most MaxArrayDepth deep, an array
// stored into another holds at most MaxStoredArrayValues values and array
// slots above VariableStore::MaxArraySlot are refused; "+" makes no text longer
// than MaxTextLength characters; loops and calls end when the host requests a
// stop.
//
// From its first call on, the program reports into the error store of the
// caller of processUserFunction: that store must live as long as the program.

#include "foundation/errorstorew.h"
#include "foundation/intstorew.h"
#include "foundation/pointerarraymanagert.h"
#include "foundation/symbolvaluestorew.h"
#include "foundation/variablestore.h"
#include "script/jkprogramstore.h"

#include <type_traits>

class ScriptHost;
struct BuiltinCall;

class InterpreterW {
public:
    using Token = JkToken::JkTokenClass;

    // Lends one pooled object of the owner for a scope and gives it back on
    // every way out. A pooled value is handed out undefined.
    template <class Owner, class T>
    class ObjectFromPoolClass {
    public:
        explicit ObjectFromPoolClass(Owner& owner);
        ~ObjectFromPoolClass();
        ObjectFromPoolClass(const ObjectFromPoolClass&) = delete;
        ObjectFromPoolClass& operator=(const ObjectFromPoolClass&) = delete;
        T& operator*() const { return *object; }
        T* operator->() const { return object; }

    private:
        JkStackClassT<T>& pool;
        T* object;
    };

    // processUserFunction flags.
    static constexpr unsigned MissingIsNoError = 0x1;
    static constexpr unsigned KeepErrorStore = 0x2;
    static constexpr unsigned LogCall = 0x10;

    static constexpr int MaxCallDepth = 200;
    static constexpr int MaxEvaluationDepth = 2000;
    static constexpr int MaxArrayDepth = 1000;
    static constexpr unsigned MaxStoredArrayValues = 1u << 20;
    static constexpr unsigned MaxTextLength = 1u << 26;
    // Loops ask the host about a stop request once per this many passes.
    static constexpr unsigned StopCheckInterval = 64;
    // A copy that walks at least this many array slots (nested arrays
    // counted) asks the host about a stop request before it starts.
    static constexpr unsigned LongCopySlots = 1u << 16;

    InterpreterW();
    ~InterpreterW();
    InterpreterW(const InterpreterW&) = delete;
    InterpreterW& operator=(const InterpreterW&) = delete;

    // Loading: replaces the program; the outcome is reported through errors.
    void loadFunctionsFile(ErrorStoreW& errors, const char16_t* fileName);
    void loadFunctionsSource(ErrorStoreW& errors, const StrStoreExW& text);

    // User functions.
    int processUserFunction(VariableStore& result, ErrorStoreW& errors, const char16_t* name, int index,
                            unsigned flags);
    void processFunctionCall(VariableStore& result, JkProgramStore& program, const char16_t* name);

    // Statements.
    void processStatement(VariableStore& result, JkProgramStore& program, bool wantValue);
    void processExpressionStatement(JkProgramStore& program);
    void processIf(JkProgramStore& program);
    void processWhile(JkProgramStore& program);
    void processDoWhile(JkProgramStore& program);
    void processFor(JkProgramStore& program);
    bool processMethodCall(VariableStore& result, JkProgramStore& program, VariableStore& target,
                           const Token& nameToken);

    // Expressions and variables.
    void processExpression(VariableStore& result, JkProgramStore& program, bool wantValue);
    void processVariable(VariableStore& result, JkProgramStore& program, bool wantValue);
    VariableStoreWithName* getVariableByName(StrStoreW& name, JkProgramStore& program, bool creating);
    VariableStore* getVariableReference(StrStoreW& name, JkProgramStore& program, bool creating);
    void setUndefinedVariableError(JkProgramStore& program);
    std::int32_t getIntArgument(JkProgramStore& program);
    void getStringArgument(StrStoreW& target, JkProgramStore& program);
    // The comparison text of the next argument: a string unchanged, an
    // integer in decimal, any other value empty.
    void getPlainTextArgument(StrStoreW& target, JkProgramStore& program);

    // Built-in handlers: each reads its own argument list from the cursor.
    // Text.
    void processBeginsWith(BuiltinCall& call);
    void processEndsWith(BuiltinCall& call);
    void processMatchCase(BuiltinCall& call);
    void processMatchNoCase(BuiltinCall& call);
    void processMatchNumber(BuiltinCall& call);
    void processStrcmp(BuiltinCall& call);
    void processStrpos(BuiltinCall& call);
    void processStripos(BuiltinCall& call);
    void processStrlen(BuiltinCall& call);
    void processGetMidString(BuiltinCall& call);
    void processReplaceString(BuiltinCall& call);
    void processLtrim(BuiltinCall& call);
    void processRtrim(BuiltinCall& call);
    void processTrim(BuiltinCall& call);
    void processToLower(BuiltinCall& call);
    void processToUpper(BuiltinCall& call);
    void processDecodeUrl(BuiltinCall& call);
    void processEncodeUrl(BuiltinCall& call);
    void processPluralize(BuiltinCall& call);
    // Values and variables.
    void processIsDefined(BuiltinCall& call);
    void processIsSet(BuiltinCall& call);
    void processUnset(BuiltinCall& call);
    void processUnDefine(BuiltinCall& call);
    void processSetInt(BuiltinCall& call);
    void processToInt(BuiltinCall& call);
    void processToString(BuiltinCall& call);
    void processToStringF(BuiltinCall& call);
    void processCheckVersion(BuiltinCall& call);
    // The clock and the program.
    void processDate(BuiltinCall& call);
    void processTime(BuiltinCall& call);
    void processRandom(BuiltinCall& call);
    void processSetPriority(BuiltinCall& call);
    // JSON.
    void processJsonEncode(BuiltinCall& call);
    void processJsonDecode(BuiltinCall& call);
    // Conversion and dissection.
    void processConvertString(BuiltinCall& call);
    void processConvertStringEx(BuiltinCall& call);
    void processDissect(BuiltinCall& call);
    // The worker of dissect() for the modes 1 to 4: `result` becomes the array
    // of the pieces of `text`.
    void dissectRP(VariableStore& result, std::int32_t n, const StrStoreW& text);
    // Regular expressions.
    void processMatchRegEx(BuiltinCall& call);
    void processReplaceRegEx(BuiltinCall& call);
    // The batch run.
    void processProgressMessage(BuiltinCall& call);
    void processAddTarget(BuiltinCall& call);
    void processGetValueInt(BuiltinCall& call);
    void processGetValueString(BuiltinCall& call);
    void processGetValueFloat(BuiltinCall& call);
    void processClearCookies(BuiltinCall& call);
    std::int32_t getValueIntRP(std::int32_t id);
    void getValueStringRP(std::int32_t id, StrStoreW& text);
    // Files, commands and sounds.
    void processShellExecute(BuiltinCall& call);
    void processReadFile(BuiltinCall& call);
    void processGetFileInfo(BuiltinCall& call);
    void processGetSourceLine(BuiltinCall& call);
    void processExistsFile(BuiltinCall& call);
    void processDeleteFile(BuiltinCall& call);
    void processWriteFile(BuiltinCall& call);
    void processPlaySound(BuiltinCall& call);
    // Checks.
    void processCheckArray(BuiltinCall& call);
    void processCheckString(BuiltinCall& call);
    void processCheckStringEx(BuiltinCall& call);
    // The workers of the checks; some write result variables with fixed names.
    std::int32_t checkArrayRP(JkProgramStore& program, std::int32_t flags, std::int32_t n, VariableStore& x);
    std::int32_t checkStringRP(std::int32_t flags, const StrStoreW& text);
    std::int32_t checkStringExRP(std::int32_t flags, std::int32_t n, const StrStoreW& text);
    // The worker of playSound(): 1 when the sound played or the player
    // started, else 0.
    std::int32_t playSoundRP(const StrStoreW& file, std::int32_t flags);
    // The worker of random(): 0 to bound - 1 from a generator seeded by the
    // host before every call; 0 for 0; a negative bound is an error.
    std::int32_t randomRP(JkProgramStore& program, std::int32_t bound);

    IntStoreW counter{1, 0};
    ScriptHost* job = nullptr;   // the run, through its host interface; not owned
    JkProgramStore* program = nullptr;
    JkStackClassT<StrStoreW> stringPool;
    JkStackClassT<VariableStore> valuePool;
    unsigned char engineOption = 0;
    SymbolValueStoreW symbols;

private:
    // A resolved variable reference: the symbol it starts at and the value or
    // element it names. Elements can be released by what runs while the
    // reference is held, so `stillValid` is asked before it is used again.
    struct Reference {
        const StrStoreW* name = nullptr;
        VariableStoreWithName* root = nullptr;
        VariableStore* value = nullptr;
        unsigned long long epoch = 0;
        int indexParts = 0;
    };

    class DepthGuard;

    enum class CandidateTest { Prefix, Suffix, Equal, Number };
    // The candidate lists of beginsWith, endsWith and match: the 1-based index
    // of the first candidate that passes, 0 when none does or on an error.
    // "(", a, ",", b: both read as plain text; false on an error.
    bool readPlainTextPair(JkProgramStore& program, const char16_t* context, StrStoreW& a, StrStoreW& b);
    std::int32_t processCandidates(JkProgramStore& program, CandidateTest test, bool noCase,
                                   const char16_t* context);
    // isSet and unset: "(", then variable references looked up without
    // creating anything, "," between them, ")". isSet answers 1 when every
    // one exists and is defined; unset makes each existing one undefined.
    std::int32_t processReferenceList(JkProgramStore& program, bool unsetting, const char16_t* context,
                                      const char16_t* required);
    // date() and time(): the current local time by the picture argument or
    // the default picture.
    void processDateOrTime(BuiltinCall& call, bool date);
    // "(", the argument evaluated into the result, ")"; false on an error.
    bool readArgumentIntoValue(BuiltinCall& call, const char16_t* context);
    // convertString (flags, text) and convertStringEx (n, text).
    void processConversion(BuiltinCall& call, bool numbered);
    // ltrim, rtrim, trim, toLower, toUpper: the argument evaluated into the
    // result and changed there as the value method of that name does.
    void processChangedArgument(BuiltinCall& call, JkToken::TokenKind method, const char16_t* context);

    // A "$" reference to an existing array, looked up without creating
    // anything; null after setting the error for a missing marker or for a
    // reference that names no array.
    VariableStore* requireArrayReference(JkProgramStore& program, int markerCode, const char16_t* markerText,
                                         int arrayCode, const char16_t* arrayText);
    // getValueInt and getValueString: the id from the name's constant
    // argument, or "(", an integer, ")".
    bool readValueId(BuiltinCall& call, const char16_t* context, std::int32_t& id);
    // "(", then `count` integers each followed by ","; false on an error.
    bool readLeadingIntegers(JkProgramStore& program, const char16_t* context, std::int32_t* values, int count);
    // "(", a path, with `optionalNumber` perhaps "," and an integer, ")".
    bool readPathArguments(BuiltinCall& call, const char16_t* context, bool optionalNumber);

    Reference resolveReference(StrStoreW& name, JkProgramStore& program, bool creating);
    // One "[...]" or ".key" part applied to the current value (which may be null).
    VariableStore* processVariable_ProcessIndex(VariableStore* current, JkToken::TokenKind kind,
                                                JkProgramStore& program, bool creating, const Reference& reference);
    bool stillValid(const Reference& reference, JkProgramStore& program);
    // False with an error when storing the value at the reference would nest
    // arrays deeper than MaxArrayDepth or store a too large array into another.
    bool storingAllowed(const Reference& reference, const VariableStore& value, JkProgramStore& program);
    // Called before a variable's value may be replaced: releasing an array
    // can release elements that a held reference names.
    void aboutToChange(const VariableStore& variable);

    void evaluatePrimary(VariableStore& result, JkProgramStore& program, bool wantValue, Token& token,
                         bool& endsExpression);
    void processBlock(VariableStore& result, JkProgramStore& program, bool wantValue, const Token& brace);
    void processPlainRead(VariableStore& result, JkProgramStore& program);
    void processPlainAssignment(VariableStore& result, JkProgramStore& program);
    bool processBuiltin(VariableStore& result, JkProgramStore& program, Token& token);
    void applyOperator(VariableStore& left, VariableStore& right, JkToken::TokenKind op, JkProgramStore& program);
    void applyLinkedLiteral(VariableStore& left, const Token& op);
    bool methodCall(VariableStore& result, JkProgramStore& program, VariableStore& target, const Token& nameToken,
                    const Reference* receiver);
    void methodWithArgument(VariableStore& result, JkProgramStore& program, VariableStore& target,
                            const Token& nameToken, const Reference* receiver);
    bool stopRequested(JkProgramStore& program, unsigned pass);
    // target.copyFrom(source), unless a long copy finds a stop request: false.
    bool copyValue(VariableStore& target, const VariableStore& source, JkProgramStore& program);
    bool conditionHolds(JkProgramStore& program);

    int callDepth = 0;
    int evaluationDepth = 0;
    unsigned long long releaseEpoch = 0;
};

template <class Owner, class T>
InterpreterW::ObjectFromPoolClass<Owner, T>::ObjectFromPoolClass(Owner& owner)
    : pool([&owner]() -> JkStackClassT<T>& {
          if constexpr (std::is_same_v<T, StrStoreW>) return owner.stringPool;
          else return owner.valuePool;
      }()),
      object(pool.take())
{
    if constexpr (std::is_same_v<T, VariableStore>) object->setType(VariableStore::TypeUndefined);
}

template <class Owner, class T>
InterpreterW::ObjectFromPoolClass<Owner, T>::~ObjectFromPoolClass()
{
    if constexpr (std::is_same_v<T, VariableStore>) object->setType(VariableStore::TypeUndefined);
    pool.giveBack();
}

using PooledString = InterpreterW::ObjectFromPoolClass<InterpreterW, StrStoreW>;
using PooledValue = InterpreterW::ObjectFromPoolClass<InterpreterW, VariableStore>;
