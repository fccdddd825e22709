// The menu table: the Tags menu, whose insertions come with the insertion
// engine. Ctrl+B and Ctrl+I move to "strong" and "em" by option (RebuildMenus).
#include "mainwindow/menutablerows.h"

namespace {

constexpr MenuRow rows[] = {
    topMenu("TagsMenu", "T&ags"),
    item("TagsInsertAutoEndTag", "TagsMenu", "Insert Aut&o End Tag").withKey("Ctrl+."),
    item("TagsColor", "TagsMenu", "Insert &Color").withKey("Alt+I"),
    menu("TagsInsertTimeDateSubmenu", "TagsMenu", "Insert Time&/Date"),
    item("TagsDateTimeDate", "TagsInsertTimeDateSubmenu", "Date Only"),
    item("TagsDateTimeTime", "TagsInsertTimeDateSubmenu", "Time Only"),
    separator("TagsInsertTimeDateSubmenu"),
    item("TagsDateTimeDateTime", "TagsInsertTimeDateSubmenu", "Date then Time").withKey("Ctrl+Shift+D"),
    item("TagsDateTimeTimeDate", "TagsInsertTimeDateSubmenu", "Time then Date").withKey("Ctrl+D"),
    separator("TagsInsertTimeDateSubmenu"),
    item("TagsDateTimeSetFormat", "TagsInsertTimeDateSubmenu", "Cu&stomize Time/Date Formats for Above Formats..."),
    separator("TagsInsertTimeDateSubmenu"),
    item("TagsDateTimeDate2", "TagsInsertTimeDateSubmenu", "Month/Day/Year"),
    item("TagsDateTimeDate3", "TagsInsertTimeDateSubmenu", "Date with Full Names"),
    separator("TagsInsertTimeDateSubmenu"),
    item("TagsDateTimeDateTime2", "TagsInsertTimeDateSubmenu", "Month/Day/Year Time"),
    item("TagsDateTimeDateTime3", "TagsInsertTimeDateSubmenu", "Date (full names) Time"),
    item("TagsRepeatLast", "TagsMenu", "Repeat Last").withKey("F4"),
    separator("TagsMenu"),
    menu("TagsDeclarations", "TagsMenu", "&Declarations"),
    item("TagsHTML5", "TagsDeclarations", "HTML5"),
    separator("TagsDeclarations"),
    item("TagsHTML401Strict", "TagsDeclarations", "HTML 4.01 &Strict"),
    item("TagsHTML401Transitional", "TagsDeclarations", "HTML 4.01 &Transitional"),
    item("TagsHTML401Frameset", "TagsDeclarations", "HTML 4.01 &Frameset"),
    separator("TagsDeclarations"),
    item("TagsXHTML10Strict", "TagsDeclarations", "XHTML 1.0 Strict"),
    item("TagsXHTML10Transitional", "TagsDeclarations", "XHTML 1.0 Transitional"),
    item("TagsXHTML10Frameset", "TagsDeclarations", "XHTML 1.0 Frameset"),
    separator("TagsDeclarations"),
    item("TagsXHTMLBasic10", "TagsDeclarations", "XHTML Basic 1.0 Declaration"),
    item("TagsXHTMLBasic11", "TagsDeclarations", "XHTML Basic 1.1 Declaration"),
    separator("TagsDeclarations"),
    item("XHTML111", "TagsDeclarations", "XHTML 1.1"),
    separator("TagsDeclarations"),
    item("TagsXMLDeclaration", "TagsDeclarations", "X&ML 1.0 Declaration"),
    item("TagsXMLUTF8Declaration", "TagsDeclarations", "&XML 1.0 Declaration (UTF-8)"),
    separator("TagsDeclarations"),
    item("TagsWMLPrologue", "TagsDeclarations", "&WML 1.2 Prologue"),
    menu("TagsEntities", "TagsMenu", "&Entities"),
    item("TagsEntitiesSpace", "TagsEntities", "&Non-breaking Space").withKey("Shift+Alt+N"),
    item("TagsEntitiesDoubleQuote", "TagsEntities", "&Double Quote").withKey("Shift+Alt+'"),
    item("TagsEntitiesLessThan", "TagsEntities", "&Less Than").withKey("Shift+Alt+,"),
    item("TagsEntitiesGreaterThan", "TagsEntities", "&Greater Than").withKey("Shift+Alt+."),
    item("TagsEntitiesAmpersand", "TagsEntities", "&Ampersand").withKey("Shift+Alt+7"),
    item("TagsEntitiesCopyright", "TagsEntities", "&Copyright").withKey("Shift+Alt+C"),
    item("TagsEntitiesTrademark", "TagsEntities", "&Trademark").withKey("Shift+Alt+T"),
    menu("TagsForms", "TagsMenu", "&Forms"),
    item("TagsFormsFORM", "TagsForms", "&form")
        .withHint("Use to contain an interactive form. HTML 4.01 requires \"action\" attribute."),
    item("TagsFormsINPUT", "TagsForms", "&input")
        .withHint("Specify a field (usually in a form), such as a textbox, checkbox, or radio button field."),
    item("TagsFormsOPTION", "TagsForms", "&option")
        .withHint("Specify a selectable choice in a \"select\" tag. Insert with optional end tag."),
    item("TagsFormsSELECT", "TagsForms", "&select")
        .withHint("Option selector. Must contain at least one \"option\" element."),
    item("TagsFormsTEXTAREA", "TagsForms", "&textarea")
        .withHint("Multi-line text field."),
    menu("TagsFrames", "TagsMenu", "F&rames"),
    item("TagsFramesFRAMESET", "TagsFrames", "&frameset")
        .withHint("Specify the layout of frames in the main user window in terms of rectangular subspaces."),
    item("TagsFramesFRAME", "TagsFrames", "&frame")
        .withHint("Define the contents and appearance of a single frame in a frameset."),
    item("TagsFramesIFRAME", "TagsFrames", "&iframe")
        .withHint("Inline subwindow (floating frame)."),
    item("TagsFramesNOFRAMES", "TagsFrames", "&noframes").withKey("Alt+N")
        .withHint("Specify content to display when frames are not used or available."),
    menu("TagsHeadings", "TagsMenu", "&Headings"),
    item("TagsHeadingsH1", "TagsHeadings", "&h1").withKey("Shift+Alt+1")
        .withHint("Heading 1. Most important heading (largest heading font)."),
    item("TagsHeadingsH2", "TagsHeadings", "&h2").withKey("Shift+Alt+2")
        .withHint("Heading 2."),
    item("TagsHeadingsH3", "TagsHeadings", "&h3").withKey("Shift+Alt+3")
        .withHint("Heading 3."),
    item("TagsHeadingsH4", "TagsHeadings", "&h4").withKey("Shift+Alt+4")
        .withHint("Heading 4."),
    item("TagsHeadingsH5", "TagsHeadings", "&h5").withKey("Shift+Alt+5")
        .withHint("Heading 5."),
    item("TagsHeadingsH6", "TagsHeadings", "&h6").withKey("Shift+Alt+6")
        .withHint("Heading 6. Least important heading (smallest heading font)."),
    menu("TagsLists", "TagsMenu", "&Lists"),
    item("TagsListsOL", "TagsLists", "&ol").withKey("Ctrl+Shift+Alt+O")
        .withHint("Ordered (numbered) list."),
    item("TagsListsUL", "TagsLists", "&ul").withKey("Ctrl+Shift+Alt+U")
        .withHint("Unordered (bulleted) list."),
    item("TagsListsLI", "TagsLists", "&li").withKey("Ctrl+Shift+L")
        .withHint("Specify a list item in a list. Insert with optional end tag."),
    item("TagsListsDD", "TagsLists", "&dd")
        .withHint("Definition description."),
    item("TagsListsDT", "TagsLists", "&dt")
        .withHint("Definition term."),
    item("TagsListsMENU", "TagsLists", "&menu")
        .withHint("Deprecated in HTML 4.01. Consider using a &quot;ul&quot; list instead."),
    menu("TagsMediaEmbedding", "TagsMenu", "&Media Embedding"),
    item("TagsMediaAPPLET", "TagsMediaEmbedding", "&applet")
        .withHint("Deprecated in HTML 4.01. Insert Java applet."),
    item("TagsMediaEMBED", "TagsMediaEmbedding", "&embed")
        .withHint("Embed an object (not an HTML 4.01 element)."),
    item("TagsMediaIMG", "TagsMediaEmbedding", "&img")
        .withHint("Embed an image."),
    item("TagsMediaOBJECT", "TagsMediaEmbedding", "&object")
        .withHint("Insert a generic embedded object."),
    menu("TagsMetaTags", "TagsMenu", "Meta Ta&gs"),
    item("TagsMetaAuthor", "TagsMetaTags", "&Author")
        .withHint("Author metainformation."),
    item("TagsMetaCopyright", "TagsMetaTags", "&Copyright")
        .withHint("Copyright metainformation."),
    item("TagsMetaCSS1", "TagsMetaTags", "CSS1")
        .withHint("Specify the default style sheet language as text/css."),
    item("TagsMetaCSS2", "TagsMetaTags", "CSS2")
        .withHint("Specify the default style sheet language as text/css2."),
    item("TagsMetaDescription", "TagsMetaTags", "&Description")
        .withHint("Description metainformation. Used by many search engines when indexing a site."),
    item("TagsMetaKeywords", "TagsMetaTags", "&Keywords")
        .withHint("Keyword metainformation. Used by many search engines when indexing a site."),
    item("TagsMetaRSACiRating", "TagsMetaTags", "&RSACi Rating")
        .withHint("Content rating metainformation. Used to rate a document's content (see the rating organisation's web site)."),
    menu("TagsTables", "TagsMenu", "&Tables"),
    item("TagsTablesTABLE", "TagsTables", "&table")
        .withHint("Insert a table."),
    item("TagsTablesTR", "TagsTables", "&tr")
        .withHint("Specify a table row to contain table cells."),
    item("TagsTablesTH", "TagsTables", "&th")
        .withHint("Table header cell. Usually rendered in bold with a center alignment."),
    item("TagsTablesTD", "TagsTables", "&td")
        .withHint("Table data cell."),
    item("TagsTablesCAPTION", "TagsTables", "&caption")
        .withHint("Describe the nature of a table. Use immediately after the \"table\" start tag."),
    item("TagsTablesTHEAD", "TagsTables", "&thead")
        .withHint("Use to contain table header rows."),
    item("TagsTablesTBODY", "TagsTables", "&tbody")
        .withHint("Use to contain table body rows."),
    item("TagsTablesTFOOT", "TagsTables", "&tfoot")
        .withHint("Use to contain table footer rows."),
    menu("TagsTextFormatting", "TagsMenu", "Te&xt Formatting"),
    item("TagsTextACRONYM", "TagsTextFormatting", "&acronym")
        .withHint("Indicate an acronym (e.g., WAC, radar, etc.)."),
    item("TagsTextCITE", "TagsTextFormatting", "&cite")
        .withHint("Specify a citation or a reference to other sources."),
    item("TagsTextCODE", "TagsTextFormatting", "&code")
        .withHint("Specify a fragment of computer code."),
    item("TagsTextDEL", "TagsTextFormatting", "&del")
        .withHint("Specify deleted text."),
    item("TagsTextDFN", "TagsTextFormatting", "&dfn")
        .withHint("Indicate that this is the defining instance of the enclosed term."),
    item("TagsTextEM", "TagsTextFormatting", "&em")
        .withHint("Indicate emphasis. Use \"strong\" to indicate stronger emphasis."),
    item("TagsTextFONT", "TagsTextFormatting", "&font")
        .withHint("Deprecated in HTML 4.01. Change font."),
    item("TagsTextINS", "TagsTextFormatting", "&ins")
        .withHint("Specify inserted text."),
    item("TagsTextKBD", "TagsTextFormatting", "&kbd")
        .withHint("Specify text to be entered by the user."),
    item("TagsTextQ", "TagsTextFormatting", "&q")
        .withHint("Specify a short inline quotation. Use \"blockquote\" for a long quotation."),
    item("TagsTextS", "TagsTextFormatting", "&s")
        .withHint("Deprecated in HTML 4.01. Render strike-through style text (same as \"strike\")."),
    item("TagsTextSAMP", "TagsTextFormatting", "&samp")
        .withHint("Specify sample output from programs, scripts, etc."),
    item("TagsTextSMALL", "TagsTextFormatting", "&small")
        .withHint("Render text in a \"small\" text style."),
    item("TagsTextSTRIKE", "TagsTextFormatting", "&strike")
        .withHint("Deprecated in HTML 4.01. Render strike-through style text (same as \"s\")."),
    item("TagsTextSTRONG", "TagsTextFormatting", "&strong")
        .withHint("Indicate stronger emphasis. Use \"em\" to indicate weaker emphasis."),
    item("TagsTextSUB", "TagsTextFormatting", "&sub")
        .withHint("Render text as subscript (smaller and slightly lowered)."),
    item("TagsTextSUP", "TagsTextFormatting", "&sup")
        .withHint("Render text as superscript (smaller and slightly raised)."),
    item("TagsTextTT", "TagsTextFormatting", "&tt")
        .withHint("Render as teletype or monospaced font. For example, use for computer output."),
    item("TagsTextVAR", "TagsTextFormatting", "&var")
        .withHint("Specify an instance of a variable or program argument."),
    separator("TagsMenu"),
    item("TagsEndTag", "TagsMenu", "E&nd Tag </>").withKey("Alt+.")
        .withHint("Close/end tag."),
    item("TagsStartTag", "TagsMenu", "&Start Tag <>").withKey("Alt+,")
        .withHint("Start tag."),
    separator("TagsMenu"),
    item("TagsBold", "TagsMenu", "&Bold").withKey("Ctrl+B")
        .withHint("Render as bold text style."),
    item("TagsItalic", "TagsMenu", "&Italic").withKey("Ctrl+I")
        .withHint("Render as italic text style."),
    item("TagsUnderline", "TagsMenu", "&Underline").withKey("Ctrl+U")
        .withHint("Deprecated in HTML 4.01. Render underlined text."),
    separator("TagsMenu"),
    item("TagsA", "TagsMenu", "&a").withKey("Ctrl+Shift+A")
        .withHint("Anchor."),
    item("TagsBlockquote", "TagsMenu", "blockquote").withKey("Alt+Q")
        .withHint("Specify a long block-level quotation. Use \"q\" for a short inline quotation."),
    item("TagsBreak", "TagsMenu", "br").withKey("Alt+B")
        .withHint("Forcibly break (end) the current line of text."),
    item("TagsBreakAndNewline", "TagsMenu", "br+Ne&wline").withKey("Ctrl+Return")
        .withHint("Forcibly break (end) the current line of text."),
    item("TagsCenter", "TagsMenu", "center").withKey("Alt+C")
        .withHint("Deprecated in HTML 4.01. Center text."),
    item("TagsComment", "TagsMenu", "<!-- -->").withKey("Alt+M")
        .withHint("Enclose comment text that is not rendered."),
    item("TagsHorizontalRule", "TagsMenu", "hr").withKey("Alt+R")
        .withHint("Horizontal rule."),
    item("TagsParagraph", "TagsMenu", "p").withKey("Alt+P")
        .withHint("Start a new paragraph. Insert with optional end tag."),
};

} // namespace

std::span<const MenuRow> tagsMenuRows()
{
    return rows;
}
