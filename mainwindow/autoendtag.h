#pragma once
// Tags > Insert Auto End Tag: the end tag of the innermost element still open
// before the caret of the focused edit view. The engine says which elements
// get an end tag; a script element's content never decides.

class QObject;
class TZorpQEForm;

namespace AutoEndTagMode {
inline constexpr int AfterSlash = 0x1;   // "</" is typed already: only the name and ">" are inserted
} // namespace AutoEndTagMode

// The sender is remembered for Repeat Last as InsertTagPair remembers it.
void InsertAutoEndTag(TZorpQEForm& window, QObject* sender, int mode);
