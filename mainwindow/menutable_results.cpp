// The menu table: the results window's context menus.
#include "mainwindow/menutablerows.h"

#include "documents/resultsort.h"

namespace {

// Describes the results window's two context menus as constant data: the large one for the results
// lists and trees, and a short one for the window's background. Rows are joined by name, with each
// submenu or item giving its parent's name, and the short menu borrows the large one's Options
// submenu through a link. Handlers are stored as plain function pointers that receive the form and
// the clicked item, so the table holds no state of its own. Most rows also name a form member,
// which ties them to the code that works with these menus by member instead of by name.
constexpr MenuRow rows[] = {
    // The results lists and trees.
    popup("ResultsPopupMenu", RUN(ResultsPopupMenuPopup)).field(&TZorpQEForm::ResultsPopupMenu),
    menu("ResultsPopupMessageOptions", "ResultsPopupMenu", "&Message Options", RUN(ResultsPopupMessageOptionsPopup))
        .withImage(Img::Options).field(&TZorpQEForm::ResultsPopupMessageOptions),
    menu("ResultsPopupChangeMessageTypeToSubmenu", "ResultsPopupMessageOptions", "Change &Message Type to")
        .field(&TZorpQEForm::ResultsPopupChangeMessageTypeToSubmenu),
    item("ResultsPopupChangeToError", "ResultsPopupChangeMessageTypeToSubmenu", "&Error",
         RUN_ITEM(ResultsPopupChangeToErrorClick))
        .withImage(Img::Error).withFlags(Checkable | Radio).field(&TZorpQEForm::ResultsPopupChangeToError),
    item("ResultsPopupChangeToWarning", "ResultsPopupChangeMessageTypeToSubmenu", "&Warning",
         RUN_ITEM(ResultsPopupChangeToErrorClick))
        .withImage(Img::Warning).withFlags(Checkable | Radio).field(&TZorpQEForm::ResultsPopupChangeToWarning),
    item("ResultsPopupChangeToMessage", "ResultsPopupChangeMessageTypeToSubmenu", "&Message",
         RUN_ITEM(ResultsPopupChangeToErrorClick))
        .withImage(Img::Message).withFlags(Checkable | Radio).field(&TZorpQEForm::ResultsPopupChangeToMessage),
    item("ResultsPopupChangeToComment", "ResultsPopupChangeMessageTypeToSubmenu", "&Comment",
         RUN_ITEM(ResultsPopupChangeToErrorClick))
        .withImage(Img::Comment).withFlags(Checkable | Radio).field(&TZorpQEForm::ResultsPopupChangeToComment),
    separator("ResultsPopupChangeMessageTypeToSubmenu"),
    item("ResultsPopupChangeToDefault", "ResultsPopupChangeMessageTypeToSubmenu", "&Default",
         RUN_ITEM(ResultsPopupChangeToErrorClick))
        .withHint("Remove the message type override and change it back to the default.")
        .withFlags(Checkable | Radio).field(&TZorpQEForm::ResultsPopupChangeToDefault),
    separator("ResultsPopupMessageOptions"),
    item("ResultsPopupDisableMessageUsingID", "ResultsPopupMessageOptions", "&Disable using Message ID",
         RUN_ITEM(ResultsPopupDisableMessageUsingIDClick))
        .withHint("Disable all messages with this message ID.").withFlags(Checkable)
        .field(&TZorpQEForm::ResultsPopupDisableMessageUsingID),
    item("ResultsPopupDisableMessageUsingExactMatch", "ResultsPopupMessageOptions", "Disable using E&xact Text Match",
         RUN_ITEM(ResultsPopupDisableMessageUsingExactMatchClick))
        .withHint("Disable messages with this exact text (case insensitive).").withFlags(Checkable)
        .field(&TZorpQEForm::ResultsPopupDisableMessageUsingExactMatch),
    separator("ResultsPopupMessageOptions"),
    item("ResultsPopupFlagOptions", "ResultsPopupMessageOptions", "&Flag Options", RUN(ResultsPopupFlagOptionsClick))
        .withHint("Open the Flags page in the Validator Engine Options.").withImage(Img::Options)
        .field(&TZorpQEForm::ResultsPopupFlagOptions),
    item("ResultsPopupMessageIDOptions", "ResultsPopupMessageOptions", "Message ID &Options",
         RUN(ResultsPopupMessageIDOptionsClick))
        .withHint("Open the Message ID page in the Validator Engine Options.").field(&TZorpQEForm::ResultsPopupMessageIDOptions),
    separator("ResultsPopupMessageOptions"),
    item("ResultsPopupQuickHelp", "ResultsPopupMessageOptions", "&Quick Help", RUN(ResultsPopupQuickHelpClick))
        .withHint("Help with these options. Explains the message ID feature.").withImage(Img::Help)
        .field(&TZorpQEForm::ResultsPopupQuickHelp),
    separator("ResultsPopupMenu", "ResultsPopupMessageOptionsSeparatorItem")
        .field(&TZorpQEForm::ResultsPopupMessageOptionsSeparatorItem),
    link("ResultsPopupValidateHTML", "ResultsPopupMenu", "&Validate", "ValidateMenu", RUN(ToolsValidateClick))
        .withHint("Validate (check syntax) current document.").withImage(Img::Validate).withFlags(Clickable)
        .field(&TZorpQEForm::ResultsPopupValidateHTML),
    item("ResultsPopupValidateWithWizard", "ResultsPopupMenu", "Validate with Wi&zard",
         +[](TZorpQEForm& w, QAction* a) { w.ValidateWithBatchWizard(a, TZorpQEForm::WizardCurrentDocument); })
        .withKey("Shift+F6").withHint("Validate (check syntax) the current document using the Batch Wizard.")
        .withImage(Img::Wizard).field(&TZorpQEForm::ResultsPopupValidateWithWizard),
    separator("ResultsPopupMenu"),
    menu("ResultsPopupCopyToClipboard", "ResultsPopupMenu", "Copy Messages to Clipboard",
         RUN(ResultsPopupCopyToClipboardClick))
        .withImage(Img::Copy).withFlags(Clickable).field(&TZorpQEForm::ResultsPopupCopyToClipboard),
    item("ResultsPopupCopyToClipboardInText", "ResultsPopupCopyToClipboard", "In &Text Format",
         RUN(ResultsPopupCopyToClipboardClick))
        .field(&TZorpQEForm::ResultsPopupCopyToClipboardInText),
    item("ResultsPopupCopyToClipboardInXML", "ResultsPopupCopyToClipboard", "In &XML Format",
         RUN(ResultsPopupCopyToClipboardInXMLClick))
        .field(&TZorpQEForm::ResultsPopupCopyToClipboardInXML),
    separator("ResultsPopupCopyToClipboard"),
    item("ResultsPopupCopySelectedToClipboardInText", "ResultsPopupCopyToClipboard", "&Selected Message Only",
         RUN(ResultsPopupCopySelectedToClipboardInTextClick))
        .field(&TZorpQEForm::ResultsPopupCopySelectedToClipboardInText),
    separator("ResultsPopupMenu"),
    menu("ResultsPopupLinks", "ResultsPopupMenu", "&Links", RUN(ResultsPopupLinksPopup))
        .withImage(Img::CheckLinks).field(&TZorpQEForm::ResultsPopupLinks),
    item("ResultsPopupCheckLinks", "ResultsPopupLinks", "&Check Links", RUN(LinksPlayBtnClick))
        .withHint("Check document links (must first validate document for links to be extracted).")
        .withImage(Img::CheckLinks).field(&TZorpQEForm::ResultsPopupCheckLinks),
    item("ResultsPopupStopCheckingLinks", "ResultsPopupLinks", "&Stop Checking Links", RUN(LinksStopBtnClick))
        .withHint("Stop checking links (abort any link checking in progress).").withImage(Img::Stop)
        .field(&TZorpQEForm::ResultsPopupStopCheckingLinks),
    separator("ResultsPopupLinks"),
    item("ResultsPopupExportLinksAll", "ResultsPopupLinks", "E&xport Links to Text (all)",
         RUN(ResultsPopupExportLinksAllClick))
        .withImage(Img::Export).field(&TZorpQEForm::ResultsPopupExportLinksAll),
    item("ResultsPopupExportLinksBad", "ResultsPopupLinks", "Export Links to Text (bad)",
         RUN(ResultsPopupExportLinksBadClick))
        .field(&TZorpQEForm::ResultsPopupExportLinksBad),
    item("ResultsPopupExportLinksCSVAll", "ResultsPopupLinks", "Export Links to CSV (all)",
         RUN(ResultsPopupExportLinksCSVAllClick))
        .field(&TZorpQEForm::ResultsPopupExportLinksCSVAll),
    separator("ResultsPopupLinks"),
    item("ResultsPopupShowOnlyBadLinks", "ResultsPopupLinks", "Show Only Bad Links When >500",
         RUN(ResultsPopupShowOnlyBadLinksClick))
        .withFlags(Checkable).field(&TZorpQEForm::ResultsPopupShowOnlyBadLinks),
    separator("ResultsPopupLinks"),
    menu("LinksColumns", "ResultsPopupLinks", "Show C&olumns", RUN(LinksColumnsPopup)).field(&TZorpQEForm::LinksColumns),
    item("LinksColumnsOrder", "LinksColumns", "&Order",
         +[](TZorpQEForm& w, QAction*) { w.LinksColumnsClick(LinksColumn::Order); })
        .withFlags(Checkable).field(&TZorpQEForm::LinksColumnsOrder),
    item("LinksColumnsLink", "LinksColumns", "&Link",
         +[](TZorpQEForm& w, QAction*) { w.LinksColumnsClick(LinksColumn::Link); })
        .withFlags(Checkable).field(&TZorpQEForm::LinksColumnsLink),
    item("LinksColumnsAbsoluteURL", "LinksColumns", "&Absolute URL",
         +[](TZorpQEForm& w, QAction*) { w.LinksColumnsClick(LinksColumn::AbsoluteUrl); })
        .withFlags(Checkable).field(&TZorpQEForm::LinksColumnsAbsoluteURL),
    item("LinksColumnsType", "LinksColumns", "&Type",
         +[](TZorpQEForm& w, QAction*) { w.LinksColumnsClick(LinksColumn::Type); })
        .withFlags(Checkable).field(&TZorpQEForm::LinksColumnsType),
    item("LinksColumnsBytes", "LinksColumns", "&Bytes",
         +[](TZorpQEForm& w, QAction*) { w.LinksColumnsClick(LinksColumn::Bytes); })
        .withFlags(Checkable).field(&TZorpQEForm::LinksColumnsBytes),
    item("LinksColumnsContentType", "LinksColumns", "&Content-Type",
         +[](TZorpQEForm& w, QAction*) { w.LinksColumnsClick(LinksColumn::ContentType); })
        .withFlags(Checkable).field(&TZorpQEForm::LinksColumnsContentType),
    item("LinksColumnsComment", "LinksColumns", "Co&mment",
         +[](TZorpQEForm& w, QAction*) { w.LinksColumnsClick(LinksColumn::Comment); })
        .withFlags(Checkable).field(&TZorpQEForm::LinksColumnsComment),
    separator("LinksColumns"),
    item("LinksColumnsAll", "LinksColumns", "All", RUN(LinksColumnsAllClick))
        .withHint("Show all columns.").field(&TZorpQEForm::LinksColumnsAll),
    item("LinksColumnsDefault", "LinksColumns", "&Default", RUN(LinksColumnsDefaultClick))
        .withHint("Show default columns.").field(&TZorpQEForm::LinksColumnsDefault),
    item("ResultsPopupResetLinkCache", "ResultsPopupLinks", "&Reset Link Cache", RUN(ResultsPopupResetLinkCacheClick))
        .withHint("Causes all links to be rechecked at the next link check.").withImage(Img::Clear)
        .field(&TZorpQEForm::ResultsPopupResetLinkCache),
    item("ResultsPopupNetworkOptions", "ResultsPopupLinks", "&Link Checking Options", RUN(LinksNetworkOptionsBtnClick))
        .withHint("Specify link checking options and link filters.").withImage(Img::NetworkOptions)
        .field(&TZorpQEForm::ResultsPopupNetworkOptions),
    separator("ResultsPopupMenu"),
    // F9 is the Results toggle's; here it is only shown.
    item("HideResultsWindow", "ResultsPopupMenu", "&Hide Results Window", RUN_ITEM(ViewToggleClick))
        .withKey("F9").withFlags(KeyShown).withHint("Hide the results window.").withImage(Img::ResultsWindow),
    menu("ResultsPopupOptions", "ResultsPopupMenu", "&Options", RUN(ResultsPopupOptionsPopup))
        .withImage(Img::Options).field(&TZorpQEForm::ResultsPopupOptions),
    item("ResultsPopupOptionsSelectText", "ResultsPopupOptions", "&Select Text", RUN_ITEM(ViewToggleClick))
        .withFlags(Checkable).field(&TZorpQEForm::ResultsPopupOptionsSelectText),
    item("ResultsPopupOptionsSingleClickFocus", "ResultsPopupOptions", "Single &Click Focus", RUN_ITEM(ViewToggleClick))
        .withFlags(Checkable).field(&TZorpQEForm::ResultsPopupOptionsSingleClickFocus),
    separator("ResultsPopupOptions"),
    item("ResultsPopupOptionsMsgWindowShowsAll", "ResultsPopupOptions", "Message Window Shows All Messages",
         RUN_ITEM(ViewToggleClick))
        .withFlags(Checkable).field(&TZorpQEForm::ResultsPopupOptionsMsgWindowShowsAll),
    item("ResultsPopupOptionsShowMessageWindow", "ResultsPopupOptions", "View &Message Window", RUN(ViewMessageClick))
        .withFlags(Checkable).field(&TZorpQEForm::ResultsPopupOptionsShowMessageWindow),
    separator("ResultsPopupMenu"),
    item("ResultsListRefresh", "ResultsPopupMenu", "&Refresh View", RUN(ResultsListRefreshClick))
        .withHint("Refresh the results views from the document.").withImage(Img::Refresh)
        .field(&TZorpQEForm::ResultsListRefresh),
    item("ResultsListClear", "ResultsPopupMenu", "&Clear Results", RUN(ResultsListClearClick))
        .withHint("Clear the document's validation results.").withImage(Img::Clear).field(&TZorpQEForm::ResultsListClear),

    // The results window's background.
    popup("ResultsPopup").field(&TZorpQEForm::ResultsPopup),
    item("ResultsPopupHideResultsWindow", "ResultsPopup", "&Hide Results Window", RUN(ResultsPopupHideResultsWindowClick))
        .withKey("F9").withFlags(KeyShown).withHint("Hide the results window.").withImage(Img::ResultsWindow),
    separator("ResultsPopup"),
    link("SpTBXSubmenuItem3", "ResultsPopup", "&Options", "ResultsPopupOptions"),
    link("ResultsPopupTabs", "ResultsPopup", "&Tabs", "ViewWindowsResultsWindowTabs"),
};

} // namespace

// Gives callers the results menus as a read-only view, in table order. The array lives as long as
// the program, so the view may be kept, and no ownership passes with it. The array has the same
// name as the one for the other context menus, which does not clash because each is in an unnamed
// namespace and visible in its own file alone; this function is the way to it from outside.
std::span<const MenuRow> resultsPopupRows()
{
    // The array converts to a span of its full length, so this line stays as it is when the table
    // grows or shrinks.
    return rows;
}
