#pragma once
// The two view tests of the spell-check commands: which edit view a check
// command checks, and whether it can be checked. The Tools menu and the idle
// pass enable the spell-check commands with CanSpellCheckView(window,
// nullptr, SpellTestChosenView).

class QsciScintilla;
class TZorpQEForm;

// Flags of the two tests.
inline constexpr int SpellTestView = 0x1;         // test (or choose) a view
inline constexpr int SpellTestChosenView = 0x2;   // test the view GetSpellCheckView chooses
// Bits of the reason.
inline constexpr int SpellReasonBlank = 0x1;      // no line holds more than white space
inline constexpr int SpellReasonReadOnly = 0x2;

// Null without SpellTestView. With it: a focused edit view other than the
// current pane's whose document is writable (a scratch pad), else the current
// pane's view.
QsciScintilla* GetSpellCheckView(TZorpQEForm& window, int flags);

// With SpellTestView: true when the view has a document that is neither
// blank nor read-only. With SpellTestChosenView: that test of the view
// GetSpellCheckView chooses. The reason (when asked for) is always the
// passed view's: 0, or its reason bits when it has a document.
bool CanSpellCheckView(TZorpQEForm& window, QsciScintilla* view, int flags, int* reason);
