#pragma once
// Setting up edit documents and editor views from the editor options
// (prgconfigclass) and the interface settings (interfaceclass). The main
// window attaches its own menus and handlers to the views it makes.

#include "foundation/strstorew.h"

class EditDocument;
class QsciScintilla;

// Flags of SetupEditDocument.
inline constexpr int SetupDocumentHtmlScheme = 0x1;   // activate "default" and the HTML syntax scheme

// Roles of ConfigureEditView, by the first matching flag; 0 is an editor pane.
inline constexpr int ViewRoleResults = 0x1;
inline constexpr int ViewRoleMessages = 0x2;
inline constexpr int ViewRoleScratchPad1 = 0x4;
inline constexpr int ViewRoleScratchPad2 = 0x8;
inline constexpr int ViewRoleNoHighlighting = 0x10;

// Parts of ApplyGutterAndTabSettings.
inline constexpr int GutterAllParts = 0;
inline constexpr int GutterBars = 1;
inline constexpr int GutterSpecialChars = 2;
inline constexpr int GutterTabs = 3;

// Flags of ApplyEditorFontAndColors.
inline constexpr int FontEditor = 0x1;
inline constexpr int FontResultsLike = 0x4;

// The glyphs of a tab's tail and head and of a space, in the notation of the
// glyph table ("#9472" a decimal, "#$BB" a hexadecimal character).
struct SpecialCharGlyphs {
    const char16_t* tabTail;
    const char16_t* tabHead;
    const char16_t* space;
};

// Shares the master edit document's schemes, applies the longest line to
// parse; SetupDocumentHtmlScheme activates "default" and the HTML record's
// syntax scheme.
void SetupEditDocument(EditDocument* document, int flags);
// The settings of the view's role, then for every role the tab and indent
// widths, colours, font, gutter colours, no completion and precise scroll
// bars; any view but the first pane's takes that view's key bindings.
void ConfigureEditView(QsciScintilla* view, int flags);
// Shows the document in the view, inside one update, at the caret, selection
// and first line the view left it at (the start when new to the view);
// precise scroll bars only for documents up to the interface setting's size.
// The main window is told.
void SetViewDocument(QsciScintilla* view, EditDocument* document);
// Part 1 the gutter bars, 2 the shown special characters, 3 tab and indent
// widths (invalid options go back to 4 and 1); 0 all three.
void ApplyGutterAndTabSettings(QsciScintilla* view, int part);
void ApplyEditorFontAndColors(QsciScintilla* view, int flags);
// The glyph table by font name (no case).
SpecialCharGlyphs SpecialCharGlyphsForFont(const StrStoreW& fontName);
// Applies the font's glyphs as Scintilla draws them: a bar glyph draws the
// tab as a line, an arrow glyph as an arrow; a middle dot draws small spaces.
void ApplySpecialCharGlyphs(QsciScintilla* view, const StrStoreW& fontName);
