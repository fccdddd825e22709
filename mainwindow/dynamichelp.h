#pragma once
// Dynamic help: an item on the menu bar whose caption follows the tag name or
// CSS property near the caret of the current edit view, looked up once a
// second while the caret moves, and opened in the online help with F1. Owned
// by the window.

#include "foundation/strstorew.h"

#include <cstdint>
#include <QPointer>

#include <functional>
#include <string>
#include <string_view>

class QAction;
class QTimer;
class TZorpQEForm;

// Kinds of help word.
namespace HelpWordKind {
inline constexpr int32_t None = -1;
inline constexpr int32_t CssProperty = 1;
inline constexpr int32_t Element = 2;
inline constexpr int32_t OtherCssProperty = 4;
} // namespace HelpWordKind

// The engine's word lists: true when it knows the word under the look-up id
// (21006 and 21008 CSS properties, 21007 elements).
using HelpWordLookup = std::function<bool(int32_t id, std::u16string_view word)>;

struct HelpWordFind {
    std::u16string word;
    int32_t kind = HelpWordKind::None;
};

// Flags of findHelpWordAt: what lies between the caret and the index.
inline constexpr int HelpPastSemicolon = 0x1;   // a ";": a ":" there is not used
inline constexpr int HelpPastTagEnd = 0x2;      // a ">": a "<" there is not used

// Looks only at the character at the index: a ":" takes the CSS property
// before it, a "<" the tag name after it. True when found (then stored).
bool findHelpWordAt(std::u16string_view line, int index, int flags, const HelpWordLookup& known, HelpWordFind& found);
// The caret's character first, then outward from it, one step back and one
// forward at a time, until a word is found or both ends of the line are
// reached (false; found is left alone).
bool searchHelpWord(std::u16string_view line, int caret, const HelpWordLookup& known, HelpWordFind& found);

class DynamicHelp {
public:
    explicit DynamicHelp(TZorpQEForm& window) : w(window) {}

    // The item, appended once to the menu bar after a separator.
    void createItem();
    // Visible exactly while the option is on.
    void UpdateDynamicHelpItem();
    // The word with " (F1)", or "Dynamic Help" while there is none.
    void SetDynamicHelpCaption();
    // The timer runs while the option is on; turning it off forgets the word.
    void UpdateDynamicHelpTimer();
    void DynamicHelpTimer();
    void DynamicHelpItemClick();
    // A document was attached to a view: the next tick looks again.
    void forgetCaret();
    // At exit: the timer stops and goes.
    void deleteTimer();

    QAction* item = nullptr;
    QTimer* timer = nullptr;
    StrStoreW helpWord;
    int32_t helpWordKind = HelpWordKind::None;
    StrStoreW helpLineText;
    int32_t helpCaretColumn = -1;
    int32_t helpCaretLine = -1;

private:
    TZorpQEForm& w;
};

// The dynamic-help timer stops while the exit query or the closing of every
// document runs, and runs again afterwards when it ran before.
class DynamicHelpPause {
public:
    explicit DynamicHelpPause(const DynamicHelp* help);
    ~DynamicHelpPause();
    DynamicHelpPause(const DynamicHelpPause&) = delete;
    DynamicHelpPause& operator=(const DynamicHelpPause&) = delete;
    // The program closes: the timer stays stopped.
    void keepStopped() { wasRunning = false; }

private:
    QPointer<QTimer> timer;
    bool wasRunning = false;
};
