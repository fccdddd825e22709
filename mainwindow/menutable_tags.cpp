// The menu table: the Tags menu, whose insertions run through the insertion
// engine. Ctrl+B and Ctrl+I move to "strong" and "em" by option (RebuildMenus).
#include "mainwindow/menutablerows.h"
#include "mainwindow/autoendtag.h"

namespace {

// A Tags item whose handler is named after it (the insertions' table).
#define TAG RUN_ITEM(TagHandlerClick)

// Each row gives its own name, its parent's name, a caption and what runs when it is picked, so
// the menu tree is held in names and not in nesting. A menu row stands above the rows that name
// it, and rows of one parent are listed in reading order: TagsEntities comes first, then its seven
// entities. Rows using TAG share one handler and carry no text to insert, so the item itself must
// tell it what to do; the same goes for the eight rows that run TagsDateTimeClick. Renaming a row
// is therefore more than cosmetic. Keys must stay unique, since Qt triggers no action on an
// ambiguous shortcut.
constexpr MenuRow rows[] = {
    topMenu("TagsMenu", "T&ags"),
    item("TagsInsertAutoEndTag", "TagsMenu", "Insert Aut&o End Tag",
         +[](TZorpQEForm& w, QAction* a) { InsertAutoEndTag(w, a, 0); }).withKey("Ctrl+."),
    item("TagsColor", "TagsMenu", "Insert &Color", RUN_ITEM(TagsColorClick)).withKey("Alt+I"),
    menu("TagsInsertTimeDateSubmenu", "TagsMenu", "Insert Time&/Date", RUN(TagsInsertTimeDateSubmenuPopup)),
    item("TagsDateTimeDate", "TagsInsertTimeDateSubmenu", "Date Only", RUN_ITEM(TagsDateTimeClick)),
    item("TagsDateTimeTime", "TagsInsertTimeDateSubmenu", "Time Only", RUN_ITEM(TagsDateTimeClick)),
    separator("TagsInsertTimeDateSubmenu"),
    item("TagsDateTimeDateTime", "TagsInsertTimeDateSubmenu", "Date then Time", RUN_ITEM(TagsDateTimeClick)).withKey("Ctrl+Shift+D"),
    item("TagsDateTimeTimeDate", "TagsInsertTimeDateSubmenu", "Time then Date", RUN_ITEM(TagsDateTimeClick)).withKey("Ctrl+D"),
    separator("TagsInsertTimeDateSubmenu"),
    item("TagsDateTimeSetFormat", "TagsInsertTimeDateSubmenu", "Cu&stomize Time/Date Formats for Above Formats...", RUN(TagsDateTimeSetFormatClick)),
    separator("TagsInsertTimeDateSubmenu"),
    item("TagsDateTimeDate2", "TagsInsertTimeDateSubmenu", "Month/Day/Year", RUN_ITEM(TagsDateTimeClick)),
    item("TagsDateTimeDate3", "TagsInsertTimeDateSubmenu", "Date with Full Names", RUN_ITEM(TagsDateTimeClick)),
    separator("TagsInsertTimeDateSubmenu"),
    item("TagsDateTimeDateTime2", "TagsInsertTimeDateSubmenu", "Month/Day/Year Time", RUN_ITEM(TagsDateTimeClick)),
    item("TagsDateTimeDateTime3", "TagsInsertTimeDateSubmenu", "Date (full names) Time", RUN_ITEM(TagsDateTimeClick)),
    item("TagsRepeatLast", "TagsMenu", "Repeat Last", RUN(TagsRepeatLastClick)).withKey("F4"),
    separator("TagsMenu"),
    menu("TagsDeclarations", "TagsMenu", "&Declarations"),
    item("TagsHTML5", "TagsDeclarations", "HTML5", TAG),
    separator("TagsDeclarations"),
    item("TagsHTML401Strict", "TagsDeclarations", "HTML 4.01 &Strict", TAG),
    item("TagsHTML401Transitional", "TagsDeclarations", "HTML 4.01 &Transitional", TAG),
    item("TagsHTML401Frameset", "TagsDeclarations", "HTML 4.01 &Frameset", TAG),
    separator("TagsDeclarations"),
    item("TagsXHTML10Strict", "TagsDeclarations", "XHTML 1.0 Strict", TAG),
    item("TagsXHTML10Transitional", "TagsDeclarations", "XHTML 1.0 Transitional", TAG),
    item("TagsXHTML10Frameset", "TagsDeclarations", "XHTML 1.0 Frameset", TAG),
    separator("TagsDeclarations"),
    item("TagsXHTMLBasic10", "TagsDeclarations", "XHTML Basic 1.0 Declaration", TAG),
    item("TagsXHTMLBasic11", "TagsDeclarations", "XHTML Basic 1.1 Declaration", TAG),
    separator("TagsDeclarations"),
    item("XHTML111", "TagsDeclarations", "XHTML 1.1", TAG),
    separator("TagsDeclarations"),
    item("TagsXMLDeclaration", "TagsDeclarations", "X&ML 1.0 Declaration", TAG),
    item("TagsXMLUTF8Declaration", "TagsDeclarations", "&XML 1.0 Declaration (UTF-8)", TAG),
    separator("TagsDeclarations"),
    item("TagsWMLPrologue", "TagsDeclarations", "&WML 1.2 Prologue", TAG),
    menu("TagsEntities", "TagsMenu", "&Entities"),
    item("TagsEntitiesSpace", "TagsEntities", "&Non-breaking Space", TAG).withKey("Shift+Alt+N"),
    item("TagsEntitiesDoubleQuote", "TagsEntities", "&Double Quote", TAG).withKey("Shift+Alt+'"),
    item("TagsEntitiesLessThan", "TagsEntities", "&Less Than", TAG).withKey("Shift+Alt+,"),
    item("TagsEntitiesGreaterThan", "TagsEntities", "&Greater Than", TAG).withKey("Shift+Alt+."),
    item("TagsEntitiesAmpersand", "TagsEntities", "&Ampersand", TAG).withKey("Shift+Alt+7"),
    item("TagsEntitiesCopyright", "TagsEntities", "&Copyright", TAG).withKey("Shift+Alt+C"),
    item("TagsEntitiesTrademark", "TagsEntities", "&Trademark", TAG).withKey("Shift+Alt+T"),
    menu("TagsForms", "TagsMenu", "&Forms"),
    item("TagsFormsFORM", "TagsForms", "&form", TAG)
        .withHint("Use to contain an interactive form. HTML 4.01 requires \"action\" attribute."),
    item("TagsFormsINPUT", "TagsForms", "&input", TAG)
        .withHint("Specify a field (usually in a form), such as a textbox, checkbox, or radio button field."),
    item("TagsFormsOPTION", "TagsForms", "&option", TAG)
        .withHint("Specify a selectable choice in a \"select\" tag. Insert with optional end tag."),
    item("TagsFormsSELECT", "TagsForms", "&select", TAG)
        .withHint("Option selector. Must contain at least one \"option\" element."),
    item("TagsFormsTEXTAREA", "TagsForms", "&textarea", TAG)
        .withHint("Multi-line text field."),
    menu("TagsFrames", "TagsMenu", "F&rames"),
    item("TagsFramesFRAMESET", "TagsFrames", "&frameset", TAG)
        .withHint("Specify the layout of frames in the main user window in terms of rectangular subspaces."),
    item("TagsFramesFRAME", "TagsFrames", "&frame", TAG)
        .withHint("Define the contents and appearance of a single frame in a frameset."),
    item("TagsFramesIFRAME", "TagsFrames", "&iframe", TAG)
        .withHint("Inline subwindow (floating frame)."),
    item("TagsFramesNOFRAMES", "TagsFrames", "&noframes", TAG).withKey("Alt+N")
        .withHint("Specify content to display when frames are not used or available."),
    menu("TagsHeadings", "TagsMenu", "&Headings"),
    item("TagsHeadingsH1", "TagsHeadings", "&h1", TAG).withKey("Shift+Alt+1")
        .withHint("Heading 1. Most important heading (largest heading font)."),
    item("TagsHeadingsH2", "TagsHeadings", "&h2", TAG).withKey("Shift+Alt+2")
        .withHint("Heading 2."),
    item("TagsHeadingsH3", "TagsHeadings", "&h3", TAG).withKey("Shift+Alt+3")
        .withHint("Heading 3."),
    item("TagsHeadingsH4", "TagsHeadings", "&h4", TAG).withKey("Shift+Alt+4")
        .withHint("Heading 4."),
    item("TagsHeadingsH5", "TagsHeadings", "&h5", TAG).withKey("Shift+Alt+5")
        .withHint("Heading 5."),
    item("TagsHeadingsH6", "TagsHeadings", "&h6", TAG).withKey("Shift+Alt+6")
        .withHint("Heading 6. Least important heading (smallest heading font)."),
    menu("TagsLists", "TagsMenu", "&Lists"),
    item("TagsListsOL", "TagsLists", "&ol", TAG).withKey("Ctrl+Shift+Alt+O")
        .withHint("Ordered (numbered) list."),
    item("TagsListsUL", "TagsLists", "&ul", TAG).withKey("Ctrl+Shift+Alt+U")
        .withHint("Unordered (bulleted) list."),
    item("TagsListsLI", "TagsLists", "&li", TAG).withKey("Ctrl+Shift+L")
        .withHint("Specify a list item in a list. Insert with optional end tag."),
    item("TagsListsDD", "TagsLists", "&dd", TAG)
        .withHint("Definition description."),
    item("TagsListsDT", "TagsLists", "&dt", TAG)
        .withHint("Definition term."),
    item("TagsListsMENU", "TagsLists", "&menu", TAG)
        .withHint("Deprecated in HTML 4.01. Consider using a &quot;ul&quot; list instead."),
    menu("TagsMediaEmbedding", "TagsMenu", "&Media Embedding"),
    item("TagsMediaAPPLET", "TagsMediaEmbedding", "&applet", TAG)
        .withHint("Deprecated in HTML 4.01. Insert Java applet."),
    item("TagsMediaEMBED", "TagsMediaEmbedding", "&embed", TAG)
        .withHint("Embed an object (not an HTML 4.01 element)."),
    item("TagsMediaIMG", "TagsMediaEmbedding", "&img", TAG)
        .withHint("Embed an image."),
    item("TagsMediaOBJECT", "TagsMediaEmbedding", "&object", TAG)
        .withHint("Insert a generic embedded object."),
    menu("TagsMetaTags", "TagsMenu", "Meta Ta&gs"),
    item("TagsMetaAuthor", "TagsMetaTags", "&Author", TAG)
        .withHint("Author metainformation."),
    item("TagsMetaCopyright", "TagsMetaTags", "&Copyright", TAG)
        .withHint("Copyright metainformation."),
    item("TagsMetaCSS1", "TagsMetaTags", "CSS1", TAG)
        .withHint("Specify the default style sheet language as text/css."),
    item("TagsMetaCSS2", "TagsMetaTags", "CSS2", TAG)
        .withHint("Specify the default style sheet language as text/css2."),
    item("TagsMetaDescription", "TagsMetaTags", "&Description", TAG)
        .withHint("Description metainformation. Used by many search engines when indexing a site."),
    item("TagsMetaKeywords", "TagsMetaTags", "&Keywords", TAG)
        .withHint("Keyword metainformation. Used by many search engines when indexing a site."),
    item("TagsMetaRSACiRating", "TagsMetaTags", "&RSACi Rating", TAG)
        .withHint("Content rating metainformation. Used to rate a document's content (see the rating organisation's web site)."),
    menu("TagsTables", "TagsMenu", "&Tables"),
    item("TagsTablesTABLE", "TagsTables", "&table", TAG)
        .withHint("Insert a table."),
    item("TagsTablesTR", "TagsTables", "&tr", TAG)
        .withHint("Specify a table row to contain table cells."),
    item("TagsTablesTH", "TagsTables", "&th", TAG)
        .withHint("Table header cell. Usually rendered in bold with a center alignment."),
    item("TagsTablesTD", "TagsTables", "&td", TAG)
        .withHint("Table data cell."),
    item("TagsTablesCAPTION", "TagsTables", "&caption", TAG)
        .withHint("Describe the nature of a table. Use immediately after the \"table\" start tag."),
    item("TagsTablesTHEAD", "TagsTables", "&thead", TAG)
        .withHint("Use to contain table header rows."),
    item("TagsTablesTBODY", "TagsTables", "&tbody", TAG)
        .withHint("Use to contain table body rows."),
    item("TagsTablesTFOOT", "TagsTables", "&tfoot", TAG)
        .withHint("Use to contain table footer rows."),
    menu("TagsTextFormatting", "TagsMenu", "Te&xt Formatting"),
    item("TagsTextACRONYM", "TagsTextFormatting", "&acronym", TAG)
        .withHint("Indicate an acronym (e.g., WAC, radar, etc.)."),
    item("TagsTextCITE", "TagsTextFormatting", "&cite", TAG)
        .withHint("Specify a citation or a reference to other sources."),
    item("TagsTextCODE", "TagsTextFormatting", "&code", TAG)
        .withHint("Specify a fragment of computer code."),
    item("TagsTextDEL", "TagsTextFormatting", "&del", TAG)
        .withHint("Specify deleted text."),
    item("TagsTextDFN", "TagsTextFormatting", "&dfn", TAG)
        .withHint("Indicate that this is the defining instance of the enclosed term."),
    item("TagsTextEM", "TagsTextFormatting", "&em", TAG)
        .withHint("Indicate emphasis. Use \"strong\" to indicate stronger emphasis."),
    item("TagsTextFONT", "TagsTextFormatting", "&font", TAG)
        .withHint("Deprecated in HTML 4.01. Change font."),
    item("TagsTextINS", "TagsTextFormatting", "&ins", TAG)
        .withHint("Specify inserted text."),
    item("TagsTextKBD", "TagsTextFormatting", "&kbd", TAG)
        .withHint("Specify text to be entered by the user."),
    item("TagsTextQ", "TagsTextFormatting", "&q", TAG)
        .withHint("Specify a short inline quotation. Use \"blockquote\" for a long quotation."),
    item("TagsTextS", "TagsTextFormatting", "&s", TAG)
        .withHint("Deprecated in HTML 4.01. Render strike-through style text (same as \"strike\")."),
    item("TagsTextSAMP", "TagsTextFormatting", "&samp", TAG)
        .withHint("Specify sample output from programs, scripts, etc."),
    item("TagsTextSMALL", "TagsTextFormatting", "&small", TAG)
        .withHint("Render text in a \"small\" text style."),
    item("TagsTextSTRIKE", "TagsTextFormatting", "&strike", TAG)
        .withHint("Deprecated in HTML 4.01. Render strike-through style text (same as \"s\")."),
    item("TagsTextSTRONG", "TagsTextFormatting", "&strong", TAG)
        .withHint("Indicate stronger emphasis. Use \"em\" to indicate weaker emphasis."),
    item("TagsTextSUB", "TagsTextFormatting", "&sub", TAG)
        .withHint("Render text as subscript (smaller and slightly lowered)."),
    item("TagsTextSUP", "TagsTextFormatting", "&sup", TAG)
        .withHint("Render text as superscript (smaller and slightly raised)."),
    item("TagsTextTT", "TagsTextFormatting", "&tt", TAG)
        .withHint("Render as teletype or monospaced font. For example, use for computer output."),
    item("TagsTextVAR", "TagsTextFormatting", "&var", TAG)
        .withHint("Specify an instance of a variable or program argument."),
    separator("TagsMenu"),
    item("TagsEndTag", "TagsMenu", "E&nd Tag </>", TAG).withKey("Alt+.")
        .withHint("Close/end tag."),
    item("TagsStartTag", "TagsMenu", "&Start Tag <>", TAG).withKey("Alt+,")
        .withHint("Start tag."),
    separator("TagsMenu"),
    item("TagsBold", "TagsMenu", "&Bold", TAG).withKey("Ctrl+B")
        .withHint("Render as bold text style."),
    item("TagsItalic", "TagsMenu", "&Italic", TAG).withKey("Ctrl+I")
        .withHint("Render as italic text style."),
    item("TagsUnderline", "TagsMenu", "&Underline", TAG).withKey("Ctrl+U")
        .withHint("Deprecated in HTML 4.01. Render underlined text."),
    separator("TagsMenu"),
    item("TagsA", "TagsMenu", "&a", TAG).withKey("Ctrl+Shift+A")
        .withHint("Anchor."),
    item("TagsBlockquote", "TagsMenu", "blockquote", TAG).withKey("Alt+Q")
        .withHint("Specify a long block-level quotation. Use \"q\" for a short inline quotation."),
    item("TagsBreak", "TagsMenu", "br", TAG).withKey("Alt+B")
        .withHint("Forcibly break (end) the current line of text."),
    item("TagsBreakAndNewline", "TagsMenu", "br+Ne&wline", TAG).withKey("Ctrl+Return")
        .withHint("Forcibly break (end) the current line of text."),
    item("TagsCenter", "TagsMenu", "center", TAG).withKey("Alt+C")
        .withHint("Deprecated in HTML 4.01. Center text."),
    item("TagsComment", "TagsMenu", "<!-- -->", TAG).withKey("Alt+M")
        .withHint("Enclose comment text that is not rendered."),
    item("TagsHorizontalRule", "TagsMenu", "hr", TAG).withKey("Alt+R")
        .withHint("Horizontal rule."),
    item("TagsParagraph", "TagsMenu", "p", TAG).withKey("Alt+P")
        .withHint("Start a new paragraph. Insert with optional end tag."),
};

} // namespace

// Hands out the whole Tags table as a read-only view. The array sits in an unnamed namespace, so
// this function is the way to it from other source files, and each of them can have its own array
// called rows without a clash at link time. The view owns nothing and copies no row. The array has
// static storage, so the view and pointers into it stay valid for as long as the program runs, and
// repeated calls give the same rows in the same order.
std::span<const MenuRow> tagsMenuRows()
{
    // The span takes its length from the array's type, so a row added or removed above is counted
    // without a number to keep in step. This works because rows is a real array here; a bare
    // pointer would have lost the length.
    return rows;
}
