#pragma once
// The table of the program's registry settings: one row per value, naming its
// key, its name, the field it fills and how it is read and saved. Loading and
// saving both walk this table, so the two stay mirror images.
//
// Reading a row (its key open, the default-profile fallback on): a missing
// value keeps the field's current value, which is its default. Write-back
// Yes writes that value (or the one taken from the default profile) into the
// user's key, NonEmpty only a non-empty text, No nothing. Fractions are never
// written back. Integers are read from REG_DWORD or from the digits of a
// REG_SZ value; a value below the row's minimum is raised to it. Saving writes
// every row marked saved: integers as REG_DWORD, texts as REG_SZ, fractions as
// 8-byte doubles.

#include "app/interfaceclass.h"
#include "app/prgclass.h"
#include "app/prgconfigclass.h"
#include "app/registrykeys.h"
#include "app/toolsclass.h"
#include "app/volatileclass.h"
#include "foundation/strstorew.h"

#include <QFont>

#include <climits>
#include <cstdint>
#include <span>
#include <type_traits>

class JkRegistryExW;

namespace settings {

enum class Kind {
    Integer,      // int32_t
    Unsigned,     // uint32_t
    Text,         // StrStoreW (also StrStoreExW)
    Fraction,     // float
    EditorFont,   // QFont: "EditorFontName", "EditorFontSize", "EditorFontStyle"
};

enum class WriteBack { Yes, NonEmpty, No };

inline constexpr int32_t NoMinimum = INT32_MIN;

struct Value {
    const char16_t* key;
    const char16_t* name;
    Kind kind;
    void* (*field)(prgclass&);   // the field of the row's kind; text fields as StrStoreW*
    WriteBack writeBack;
    int32_t minimum;
    bool saved;
};

// The object of the program object that holds the fields of that class.
template <typename Owner>
Owner& ownerOf(prgclass& program);
template <>
inline interfaceclass& ownerOf<interfaceclass>(prgclass& program) { return *program.interfaceSettings; }
template <>
inline prgconfigclass& ownerOf<prgconfigclass>(prgclass& program) { return *program.editorOptions; }
template <>
inline toolsclass& ownerOf<toolsclass>(prgclass& program) { return *program.toolSettings; }
template <>
inline volatileclass& ownerOf<volatileclass>(prgclass& program) { return *program.runState; }

template <typename Member>
struct MemberOf;
template <typename Owner, typename Field>
struct MemberOf<Field Owner::*> {
    using OwnerType = Owner;
    using FieldType = Field;
};

template <auto Member>
void* fieldOf(prgclass& program)
{
    using M = MemberOf<decltype(Member)>;
    auto& field = ownerOf<typename M::OwnerType>(program).*Member;
    if constexpr (std::is_base_of_v<StrStoreW, typename M::FieldType>)
        return static_cast<StrStoreW*>(&field);
    else
        return &field;
}

template <typename Field>
constexpr Kind kindOf()
{
    if constexpr (std::is_same_v<Field, int32_t>) return Kind::Integer;
    else if constexpr (std::is_same_v<Field, uint32_t>) return Kind::Unsigned;
    else if constexpr (std::is_same_v<Field, float>) return Kind::Fraction;
    else if constexpr (std::is_same_v<Field, QFont>) return Kind::EditorFont;
    else {
        static_assert(std::is_base_of_v<StrStoreW, Field>,
                      "a settings field is an integer, a text, a fraction or the editor font");
        return Kind::Text;
    }
}

// A row for the member; the kind follows from the member's type.
template <auto Member>
constexpr Value row(const char16_t* key, const char16_t* name, WriteBack writeBack = WriteBack::Yes,
                    int32_t minimum = NoMinimum, bool saved = true)
{
    return {key, name, kindOf<typename MemberOf<decltype(Member)>::FieldType>(), &fieldOf<Member>, writeBack,
            minimum, saved};
}

// Every row of the program's own objects, grouped by key in the order the
// keys are read and written.
std::span<const Value> table();

// Reads or writes the rows of the table that belong to one key into or from
// the program object: opens the key (created when missing), then every row;
// false when the open or any read's write-back or write failed, every row
// being handled all the same.
bool loadKey(JkRegistryExW& registry, prgclass& program, const char16_t* key, std::span<const Value> rows);
bool saveKey(JkRegistryExW& registry, prgclass& program, const char16_t* key, std::span<const Value> rows);

// The key of the batch wizard options ("Editor\BatchWizard"), read after
// "Editor\Options" and before "Editor\Tools". The batch wizard sets both
// functions when the program links it, and walks rows of its own; without
// them the key is left alone. Each returns false when an open, a write-back
// or a write failed.
struct KeyHandlers {
    bool (*load)(JkRegistryExW& registry, prgclass& program) = nullptr;
    bool (*save)(JkRegistryExW& registry, prgclass& program) = nullptr;
};
inline KeyHandlers batchWizardKey;

// The inserters' values, named by each inserter's registry name: "...Top",
// "...Left" and "...Width" under "Editor\Interface" (read after the key's
// table, written for the inserters that exist) and "...ConfigFileV140" under
// "Editor\Options" (read with write-back, also when empty; never saved).
// The editor tools set the functions; without them nothing is read. The key
// is open when they run; defaultFiles gives an inserter without a file the
// default one in the per-user data folder.
struct InserterHandlers {
    bool (*loadPositions)(JkRegistryExW& registry, prgclass& program) = nullptr;
    bool (*savePositions)(JkRegistryExW& registry, prgclass& program) = nullptr;
    bool (*loadFiles)(JkRegistryExW& registry, prgclass& program) = nullptr;
    void (*defaultFiles)(prgclass& program) = nullptr;
};
inline InserterHandlers inserterValues;

// Runs a handler with the key open; true without a handler.
bool withKey(JkRegistryExW& registry, prgclass& program, const char16_t* key,
             bool (*handler)(JkRegistryExW&, prgclass&));

} // namespace settings
