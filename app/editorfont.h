#pragma once
// The editor font as the settings keep it: a family name, a size in points
// and a style word (0x1 bold, 0x2 italic, 0x4 underline, 0x8 strike-out).

#include "foundation/strstorew.h"

#include <QFont>

#include <cstdint>

inline constexpr int32_t EditorFontBold = 0x1;
inline constexpr int32_t EditorFontItalic = 0x2;
inline constexpr int32_t EditorFontUnderline = 0x4;
inline constexpr int32_t EditorFontStrikeOut = 0x8;
inline constexpr int32_t DefaultEditorFontSize = 10;

// "Consolas" when the font database has it, else "Courier New" when it has
// that, else the system's fixed-width family.
StrStoreW defaultEditorFontName();
QFont editorFontOf(const StrStoreW& name, int32_t size, int32_t style);
int32_t editorFontStyleOf(const QFont& font);
