/*
 * Holds the constant data from which the editor options dialog is built: one table of tree pages
 * and one of check boxes, handed out as read-only spans. A check box row names its page by caption
 * and its setting by a word index and a bit, so the dialog can load, show and store an option
 * without code of its own for it. The same word index passed to editorOptionDefault gives the
 * built-in value in which that bit can be looked up. The tables refer to each other by text, so a
 * caption changed in one has to be changed in the other.
 */
#include "editortools/editoroptionstable.h"

#include "app/interfaceclass.h"
#include "app/prgconfigclass.h"

namespace {

namespace W = EditorOptionWord;

// The node caption doubles as a key: child rows name their parent by it, check box rows name their
// page by it, and code such as pageLayout("File Types") asks for a page by it. Each parent row
// stands before its children, and the children follow it directly, so keep a new child inside its
// group. The two rows that show a blank page are the two that have children. A page without check
// box rows, such as "Fonts and Colors", gets its controls from code.
constexpr EditorOptionsPage Pages[] = {
    {"Editor", nullptr, u"editor_options.htm", true},
    {"Document Tabs", "Editor", u"editor_document_tabs_node.htm", false},
    {"Fonts and Colors", "Editor", u"editor_fonts_and_colors_node.htm", false},
    {"HTML/Autotype", "Editor", u"editor_html_node.htm", false},
    {"Line Highlighting", "Editor", u"editor_line_highlighting_node.htm", false},
    {"Other Editor", "Editor", u"editor_other_editor_node.htm", false},
    {"Spell Checking", "Editor", u"editor_spelling_node.htm", false},
    {"Files", nullptr, u"editor_options.htm", true},
    {"File Associations", "Files", u"editor_file_associations_node.htm", false},
    {"File Options", "Files", u"editor_file_options_node.htm", false},
    {"File Types", "Files", u"editor_file_types_node.htm", false},
    {"Firefox", nullptr, u"editor_ie_node.htm", false},
    {"Link Checking", nullptr, u"editor_link_checking_node.htm", false},
    {"Miscellaneous", nullptr, u"editor_miscellaneous_node.htm", false},
    {"Results Window", nullptr, u"editor_results_window_node.htm", false},
    {"Startup", nullptr, u"editor_startup_node.htm", false},
    {"Web Browser", nullptr, u"editor_web_browser_node.htm", false},
};

// Each row owns one bit of one word, and no pair of word and bit occurs twice; a repeated pair
// would tie two boxes to one setting. The bit means nothing without its word: 0x100000 is the
// message line colour in Options, the current line in Flags4 and browser validation in Flags2V45.
// The rows of a page stand together in the order of the table. Names are looked up elsewhere, as
// offerHighlighting does with "HighlightFocusLineCheckBox", so renaming a box means changing those
// callers too. An & in a caption marks the mnemonic.
constexpr EditorOptionsCheck Checks[] = {
    {"Document Tabs", "ColorTabsErrorsWarningsCheckBox", u"&Color tabs based on validation errors and warnings", W::Flags5, 0x20000},
    {"Document Tabs", "MultilineTabsCheckBox", u"Use &multi-line tabs", W::Flags5, 0x4000},
    {"HTML/Autotype", "InsertHTMLUppercase", u"&Insert HTML tags in uppercase (may not change case in XHTML documents)", W::Options, 0x400},
    {"HTML/Autotype", "UseStrongAndEmCheckBox", u"&Use Ctrl+B for <strong> (instead of <b>) and Ctrl+I for <em> (instead of <i>)", W::Flags3, 0x4000000},
    {"HTML/Autotype", "EndTagCompletion2CheckBox", u"Auto-&complete end tags (example: automatically type \"p>\" when \"</\" is typed)", W::Flags4, 0x10000000},
    {"HTML/Autotype", "EndTagCompletionCheckBox", u"Auto-&type end tags (example: automatically type \"</p>\" when \"<p>\" is typed)", W::Flags3, 0x400},
    {"Line Highlighting", "HighlightErrorLinesCheckBox", u"&Error lines in maroon", W::Options, 0x1000000},
    {"Line Highlighting", "HighlightWarningLinesCheckBox", u"&Warnings lines in yellow", W::Options, 0x2000000},
    {"Line Highlighting", "HighlightMessageLinesCheckBox", u"&Message (not errors or warnings) lines in blue", W::Options, 0x100000},
    {"Line Highlighting", "HighlightLinesWithResultsWindowCheckBox", u"&Highlight validator message lines only when showing the Results Window", W::Flags5, 0x10000},
    {"Line Highlighting", "HighlightCurrentLineCheckBox", u"C&urrent line - highlight line that cursor is on", W::Flags4, 0x100000},
    {"Line Highlighting", "HighlightFocusLineCheckBox", u"F&ocus line - highlight line that cursor is moving to (makes the line easier to find)", W::Flags4, 0x400000},
    {"Other Editor", "AutoIndentCheckBox", u"&Auto Indent - ENTER puts cursor under first non-whitespace char in previous line", W::Flags40, 0x800000},
    {"Other Editor", "SmartIndentCheckBox", u"&Smart Indent/Unindent - consider previous lines when indenting or unindenting", W::Flags4, 0x4000000},
    {"Other Editor", "BackUnindentsCheckBox", u"&Back Unindents - BACKSPACE aligns the cursor to the previous indentation level", W::Flags40, 0x4000000},
    {"Other Editor", "UseTabCharacterCheckBox", u"&Use Tab Character - TAB uses the actual tab character instead of spaces", W::Flags40, 0x20000000},
    {"Other Editor", "LeaveTrailingSpacesCheckBox", u"L&eave Trailing Spaces - ENTER keeps whitespace at the end of the line", W::Flags3, 0x1},
    {"Other Editor", "CursorBountToCharsCheckBox", u"Cursor B&ound to Chars - cursor passes through tabs and can't go past end of line", W::Flags40, 0x20000},
    {"Other Editor", "WrapAtMarginCheckBox", u"&Wrap at Margin - if word wrap is on, wrap at the right margin", W::Flags40, 0x200000},
    {"Spell Checking", "LiveSpellingCheckBox", u"&Live Spelling - underline misspelled words with a squiggly red line", W::Flags3, 0x80},
    {"File Options", "AutoValidateOnReload", u"&Revalidate documents when reloaded", W::Flags2V45, 0x20000000},
    {"File Options", "AutoSaveBeforeViewingCheckBox", u"&Save documents (don't ask to save) before viewing them with an external viewer", W::Options, 0x800},
    {"File Options", "AutoValidateWhenOpenedCheckBox", u"&Validate documents when opened (recognized document types only)", W::Flags2V45, 0x2},
    {"File Options", "OnFocusCheckAllCheckBox", u"&Check ALL opened documents for changes on disk when receiving focus", W::Flags5, 0x8000},
    {"Link Checking", "SendUPDomainMatchOnlyCheckBox", u"&Send usernames and passwords when only domains match", W::Flags2V45, 0x1},
    {"Link Checking", "AutoLinkCheckCheckBox", u"&Automatically check links in the background", W::Flags2V45, 0x800000},
    {"Miscellaneous", "EnableDynamicRefreshCheckBox", u"Enable &dynamic refresh in the Shell Windows", W::Flags2V45, 0x100},
    {"Miscellaneous", "EnableOneClickStructureCheckBox", u"Enable &one-click focus on editor in Structure Window (hold Ctrl to reverse behavior)", W::Flags5, 0x200},
    {"Miscellaneous", "EnablePasswordSecurityCheckBox", u"Enable &password security (don't store passwords)", W::Flags3, 0x40},
    {"Results Window", "IncludeGroupedMessagesCheckBox", u"Also include &grouped messages in the Message tab", W::Flags2V45, 0x10},
    {"Results Window", "IncludeAccessibilityCheckBox", u"Also include &accessibility messages in the Message tab", W::Flags2V45, 0x1000},
    {"Results Window", "IncludeStyleMessagesCheckBox", u"Also include &style messages in the Message tab", W::Flags2V45, 0x40},
    {"Results Window", "SortByTypeCheckBox", u"So&rt messages in the Message tab by message type", W::Flags2V45, 0x20},
    {"Results Window", "AutoJumpCheckBox", u"Automatically &jump to the first error or warning message after validating", W::Flags2V45, 0x2000000},
    {"Startup", "SplashScreenCheckBox", u"Show &splash/status window (disabling may slightly decrease startup time)", W::Flags5, 0x100},
    {"Startup", "StartUpTipsCheckBox", u"Show startup &tips", W::TipFlags, 0x2},
    {"Startup", "NewVersionCheckBox", u"&Periodically ask to check for a new version", W::Options, 0x8000000},
    {"Startup", "NewInstanceQueryCheckBox", u"&If an instance of Zorp is already running then ask to run a separate instance", W::Flags2V45, 0x10000000},
    {"Startup", "OpenLastCheckBox", u"Re&open documents that were open at the last shutdown", W::Options, 0x400000},
    {"Startup", "LoadScratchPadsCheckBox", u"&Load scratch pads at startup (and save them at shutdown)", W::Options, 0x800000},
    {"Web Browser", "WBAutoRefreshCheckBox", u"&Automatically refresh the web browser", W::Flags2V45, 0x80000},
    {"Web Browser", "WBRefreshWhenSavedCheckBox", u"&Refresh browser when document is saved", W::Flags2V45, 0x200000},
    {"Web Browser", "WBAutoValidateCheckBox", u"When not in preview mode, automatically &validate the web browser source", W::Flags2V45, 0x100000},
    {"Web Browser", "WBHideWBSourceTabCheckBox", u"&Hide WB Source tab when not in use", W::Flags4, 0x20},
};

} // namespace

// The span views an array that lives as long as the program, so callers may keep it and free
// nothing. Its length comes from the array and follows when a row is added.
std::span<const EditorOptionsPage> editorOptionsPages()
{
    return Pages;
}

// As with the pages, a view of static data. A row's word can be passed straight to
// editorOptionDefault.
std::span<const EditorOptionsCheck> editorOptionsChecks()
{
    return Checks;
}

// Returns the whole word, so the caller masks out its own bit: for StartUpTipsCheckBox that is
// editorOptionDefault(W::TipFlags) & 0x2, and a result other than zero means on by default. A word
// added to EditorOptionWord needs a case here as well, or its options all count as off.
uint32_t editorOptionDefault(int word)
{
    switch (word) {
    case W::Flags40: return interfaceclass::DefaultFlags40;
    case W::Flags2V45: return interfaceclass::DefaultFlags2V45;
    case W::Flags3: return interfaceclass::DefaultFlags3;
    case W::Flags4: return interfaceclass::DefaultFlags4;
    case W::Flags5: return interfaceclass::DefaultFlags5;
    case W::TipFlags: return interfaceclass::DefaultTipFlags;
    // This word has no constant here: a default-constructed prgconfigclass is made for the call
    // and its initial flags are read, so the result follows whatever that constructor sets.
    case W::Options: return prgconfigclass().optionFlags;
    // An index outside the known words, Count included, gives 0, that is, every bit off.
    default: return 0;
    }
}
