// The menu table: the Drag and Drop, Tools, Validate, Options and Help menus
// and the hidden developer menu.
#include "mainwindow/menutablerows.h"

#include "app/enginebinding.h"
#include "app/prgclass.h"
#include "app/tipform.h"
#include "mainwindow/engineoptioncommands.h"
#include "mainwindow/externalprograms.h"
#include "mainwindow/helplinks.h"
#include "mainwindow/spellcommands.h"
#include "mainwindow/tidyprofilemenus.h"
#include "mainwindow/unicoderange.h"

namespace {

// Shared by the seven rows that load, save, clean, export, import or reload configuration. They
// differ in name, caption, key and flags but not in handler, so the handler has to tell them apart
// by the item it is given; a new row needs a matching case there, not just a line in the table. It
// runs on the window's engineOptionCommands object and not on the window itself.
// SettingsHTMLConfigReset1 stands among these rows but has a handler of its own, so a change to
// the shared one does not reach it.
#define CONFIGURATION_COMMAND RUN_ITEM_ON(engineOptionCommands, ConfigurationCommandClick)
// Shared by the three rows that open an engine configuration file for editing: the HTML Tidy
// profiles, the link checker's and the message ID's, the last of them hidden. A row holds no file
// name, so the choice of file rests with the handler and depends on which item was picked. The
// inserters' Edit Configuration rows look alike but run OptionsInserterEditClick on the window, so
// they do not belong under this macro.
#define EDIT_FILE RUN_ITEM_ON(engineOptionCommands, EditConfigurationFileClick)
// Shared by the seven Enable rows of the validator engine menu, from accessibility checking to PHP
// messages. Each of them is also flagged Checkable, and a new one must be too: Qt flips the state
// of a checkable action before it emits triggered, while an action that is not checkable never
// reports itself checked. The handler gets the item, which is how one function can serve seven
// separate settings.
#define ENGINE_CHECK RUN_ITEM_ON(engineOptionCommands, EngineCheckToggleClick)
// Written out in full where the other macros go through RUN_ITEM_ON. The lambda captures nothing,
// so the unary plus can turn it into a plain function pointer, which fits in a constexpr row; a
// lambda with a capture would not compile here. The window comes in as an argument at the time of
// the click, so the table needs no window when it is built, but engineOptionCommands must be set
// by the time the item can be picked. The outer parentheses keep the expansion a single expression
// wherever it is used.
#define OFFLINE_MODE (+[](TZorpQEForm& w, QAction* a) { w.engineOptionCommands->OptionsOfflineModeClick(a); })

// Six top-level menus follow one another, each with its submenus and items below it. Handlers live
// in several places: RUN and RUN_ITEM name the window's own, while the ON forms name a helper
// object such as spellCommands or tidyProfileMenus first. A handler on a menu row belongs to its
// opening, not to a command. Names carry meaning where handlers are shared: ToolsTidy and
// ToolsTidyNoDialog both run ToolsTidyClick, and the Help links share HelpLinkClick, so the item
// decides the result. Toolbar rows also refer to these names, as TidyNoDialogBtn does to
// ToolsTidyNoDialog. Hidden rows stay in the table and keep their place.
constexpr MenuRow rows[] = {
    // Drag and Drop (shown by option; its keys work while it is hidden)
    topMenu("DragAndDropMenu", "Dra&g and Drop", RUN(DragAndDropMenuPopup)),
    item("DragDropViewDragDropWindow", "DragAndDropMenu", "Vie&w Drag and Drop Window", RUN(DragDropViewDragDropWindowClick)).withFlags(Checkable),
    separator("DragAndDropMenu"),
    item("DragDropUseTool", "DragAndDropMenu", "Use Selected &Tool on Dropped Files", RUN(DragDropUseToolClick)).withFlags(Checkable),
    item("DragDropUseValidator", "DragAndDropMenu", "Use &Validator on Dropped Files", RUN(DragDropUseValidatorClick)).withKey("Ctrl+F2")
        .withFlags(Checkable),
    separator("DragAndDropMenu"),
    item("RevalidateLastDocument1", "DragAndDropMenu", "&Revalidate Last Document", RUN(RevalidateLastDocument1Click))
        .withKey("F12").withHint("Validate the last document validated by drag and drop again.")
        .field(&TZorpQEForm::RevalidateLastDocument1),
    separator("DragAndDropMenu"),
    item("DragDropOptions", "DragAndDropMenu", "&Drag and Drop Options...", RUN_ITEM(DragDropOptionsClick)).withImage(Img::Options),

    // Tools
    topMenu("Tools1", "&Tools", RUN(Tools1Popup)),
    item("ToolsSpellCheck", "Tools1", "S&pell Check...", RUN_ON(spellCommands, ToolsSpellCheckClick)).withKey("F7").withHint("Check the spelling of the document.")
        .withImage(Img::SpellCheck),
    item("ToolsSpellCheckAll", "Tools1", "Spell Check All...", RUN_ON(spellCommands, ToolsSpellCheckAllClick))
        .withKey("Shift+F7")
        .withHint("Check the spelling of all open documents."),
    separator("Tools1"),
    item("ToolsTidy", "Tools1", "Pretty Print/Fix Dialog...", RUN_ITEM(ToolsTidyClick)).withKey("Ctrl+F11")
        .withHint("Pretty print and fix the document with HTML Tidy, choosing the options first.").withImage(Img::Tidy),
    item("ToolsTidyNoDialog", "Tools1", "Pretty Print/Fix", RUN_ITEM(ToolsTidyClick)).withKey("Ctrl+F12")
        .withHint("Pretty print and fix the document with HTML Tidy and the current profile."),
    menu("ToolsTidyProfilesSubmenu", "Tools1", "Select Current Profile",
         RUN_ON(tidyProfileMenus, ToolsTidyProfilesSubmenuPopup)),
    separator("Tools1"),
    item("ToolsConvert", "Tools1", "&Convert Text File Format...", RUN(ToolsConvertClick)).withKey("Ctrl+F9"),
    item("ToolsLowercase", "Tools1", "Quick &Lowercase Tags", RUN(ToolsLowercaseClick)).withKey("Ctrl+F6"),
    item("ToolsQuote", "Tools1", "Quick &Quote Attribute Values", RUN(ToolsQuoteClick)).withKey("Ctrl+F10"),
    item("ToolsStrip", "Tools1", "Quick &Remove Tags/Extract Text", RUN(ToolsStripClick)).withKey("Ctrl+F8"),
    item("ToolsUppercase", "Tools1", "Quick &Uppercase Tags", RUN(ToolsUppercaseClick)),
    item("ToolsTemplate", "Tools1", "&Template", RUN(ToolsTemplateClick)).withKey("Ctrl+F7"),
    separator("Tools1"),
    item("EditWithUltraEdit", "Tools1", "Edit with UEStudio/UltraEdit", RUN_ON(externalPrograms, EditWithUltraEditClick)),
    separator("Tools1"),
    item("ToolsToolsOptions", "Tools1", "Tools &Options...", RUN(ToolsToolsOptionsClick)).withImage(Img::Options),
    separator("Tools1"),
    item("ToolsBatchWizard", "Tools1", "&Batch Wizard", RUN(ToolsBatchWizardClick))
        .withKey("F2").withHint("Open the Batch Wizard.").withImage(Img::Wizard).field(&TZorpQEForm::ToolsBatchWizard),
    separator("Tools1"),
    item("ToolsHelp", "Tools1", "&Help with Tools", RUN_ITEM(HelpLinkClick)).withImage(Img::Help),

    // Validate: the items of the Validate drop-down, built when it opens; F6
    // is its "Validate Current Document" item's.
    topMenu("ValidateMenu", "Vali&date", RUN(ValidateBigBtnPopup)).withKey("F6").withFlags(KeyShown)
        .field(&TZorpQEForm::ValidateMenu),

    // Options
    topMenu("Options", "&Options", RUN_ON(engineOptionCommands, OptionsPopup)),
    item("OptionsBeginnerMode", "Options", "&Beginner Mode", RUN_ON(engineOptionCommands, OptionsBeginnerModeClick)).withFlags(Checkable),
    item("OptionsLiveSpell", "Options", "Live Spelling", RUN_ON(spellCommands, OptionsLiveSpellClick))
        .withFlags(Checkable),
    item("OptionsOfflineMode", "Options", "O&ffline Mode", OFFLINE_MODE).withFlags(Checkable),
    item("OptionsSyntaxHighlighting", "Options", "&Syntax Highlighting", RUN(OptionsSyntaxHighlightingClick))
        .withFlags(Checkable),
    separator("Options"),
    twin("OptionsWordWrap", "Options", "&Word Wrap", "ViewWordWrap"),
    twin("OptionsWrapAtMargin", "Options", "Wrap at Right &Margin Line", "ViewWordWrapAtMargin"),
    separator("Options"),
    item("OptionsEditorOptions", "Options", "&Editor Options...", RUN(OptionsEditorOptionsClick)).withKey("Ctrl+F3")
        .withImage(Img::Options),
    item("OptionsSpellChecker", "Options", "S&pelling Options...", RUN_ON(spellCommands, OptionsSpellCheckerClick))
        .withFlags(Hidden),
    menu("OptionsValidatorEngineOptions", "Options", "&Validator Engine Options",
         RUN_ON(engineOptionCommands, OptionsValidatorEngineOptionsPopup))
        .withHint("Options of the validator engine.").withImage(Img::Options),
    item("OptionsValidatorEngineOptions2", "OptionsValidatorEngineOptions", "&Options...",
         RUN_ON(engineOptionCommands, OptionsValidatorEngineOptionsClick)).withKey("Ctrl+F4"),
    separator("OptionsValidatorEngineOptions"),
    menu("OptionsEditConfigurationFiles", "OptionsValidatorEngineOptions", "Edit Configuration &Files"),
    item("OptionsValidatorEngineOptionsEditHTMLTidyProfiles", "OptionsEditConfigurationFiles", "&HTML Tidy Profiles",
         EDIT_FILE),
    item("OptionsValidatorEngineOptionsEditLinkCheckerConfig", "OptionsEditConfigurationFiles", "&Link Checker",
         EDIT_FILE),
    separator("OptionsEditConfigurationFiles"),
    item("OptionsValidatorEngineOptionsEditMessageIDConfig", "OptionsEditConfigurationFiles", "&Message ID",
         EDIT_FILE)
        .withFlags(Hidden),
    item("OptionsValidatorEngineOptionsReloadMessageIDConfig", "OptionsEditConfigurationFiles",
         "&Reload Message ID Config", CONFIGURATION_COMMAND).withFlags(Hidden),
    separator("OptionsValidatorEngineOptions"),
    item("OptionsEnableAccessibilityChecking", "OptionsValidatorEngineOptions", "Enable &Accessibility Checking", ENGINE_CHECK)
        .withFlags(Checkable),
    item("OptionsEnableCSSChecking", "OptionsValidatorEngineOptions", "Enable &CSS Syntax Checking", ENGINE_CHECK).withFlags(Checkable),
    item("OptionsEnableHTMLTidy", "OptionsValidatorEngineOptions", "Enable &HTML Tidy Messages", ENGINE_CHECK).withFlags(Checkable),
    item("OptionsEnableJavaScript", "OptionsValidatorEngineOptions", "Enable Ja&vaScript Lint Messages", ENGINE_CHECK)
        .withFlags(Checkable),
    item("OptionsEnableJSLint", "OptionsValidatorEngineOptions", "Enable &JSLint Messages", ENGINE_CHECK).withFlags(Checkable),
    item("OptionsEnableNsgmls", "OptionsValidatorEngineOptions", "Enable &Nsgmls Messages", ENGINE_CHECK).withFlags(Checkable),
    item("OptionsEnablePHP", "OptionsValidatorEngineOptions", "Enable &PHP Syntax Messages", ENGINE_CHECK).withFlags(Checkable),
    menu("OptionsHTMLConfigurationEditor", "Options", "C&onfiguration Editor",
         RUN_ON(engineOptionCommands, OptionsHTMLConfigurationEditorPopup)),
    item("TBXItem3", "OptionsHTMLConfigurationEditor", "&Edit Configuration...",
         RUN_ON(engineOptionCommands, OptionsHTMLConfigurationEditorClick)).withKey("Ctrl+F5"),
    separator("OptionsHTMLConfigurationEditor"),
    item("SettingsHTMLConfigLoad1", "OptionsHTMLConfigurationEditor", "&Load...", CONFIGURATION_COMMAND).withKey("Ctrl+Shift+Alt+L"),
    item("SettingsHTMLConfigSave1", "OptionsHTMLConfigurationEditor", "&Save", CONFIGURATION_COMMAND),
    item("SettingsHTMLConfigSaveAs1", "OptionsHTMLConfigurationEditor", "Save &As...", CONFIGURATION_COMMAND),
    item("SettingsHTMLConfigClean1", "OptionsHTMLConfigurationEditor", "&Clean", CONFIGURATION_COMMAND).withFlags(Hidden),
    item("SettingsHTMLConfigReset1", "OptionsHTMLConfigurationEditor", "&Reset",
         RUN_ON(engineOptionCommands, SettingsHTMLConfigReset1Click)).withFlags(Hidden),
    separator("OptionsHTMLConfigurationEditor"),
    item("OptionsConfigurationShowAdvanced", "OptionsHTMLConfigurationEditor", "Show Advanced Options",
         RUN_ON(engineOptionCommands, OptionsConfigurationShowAdvancedClick))
        .withFlags(Checkable),
    item("OptionsHTMLConfigExportPrograms", "OptionsHTMLConfigurationEditor", "Export programs to file",
         CONFIGURATION_COMMAND),
    item("OptionsHTMLConfigImportPrograms", "OptionsHTMLConfigurationEditor", "Import programs from file",
         CONFIGURATION_COMMAND),
    separator("Options"),
    menu("OptionsLogging", "Options", "&Logging", RUN(OptionsLoggingPopup)),
    item("OptionsLoggingEnable", "OptionsLogging", "&Enable Logging",
         RUN_ON(engineOptionCommands, OptionsLoggingEnableClick)).withKey("Alt+F5").withFlags(Checkable),
    item("OptionsLoggingView", "OptionsLogging", "&View Log", RUN_ON(engineOptionCommands, OptionsLoggingViewClick)),
    item("OptionsLoggingDelete", "OptionsLogging", "&Delete Log",
         RUN_ON(engineOptionCommands, OptionsLoggingDeleteClick)),
    menu("TBSubmenuItem7", "Options", "&Inserters"),
    menu("OptionsCSSInserter", "TBSubmenuItem7", "&CSS"),
    item("OptionsCSSInserterEdit", "OptionsCSSInserter", "&Edit Configuration", RUN_ITEM(OptionsInserterEditClick)),
    item("OptionsCSSInserterReload", "OptionsCSSInserter", "&Reload Configuration", RUN_ITEM(OptionsInserterReloadClick)),
    menu("OptionsTagInserter", "TBSubmenuItem7", "&HTML"),
    item("OptionsTagInserterEdit", "OptionsTagInserter", "&Edit Configuration", RUN_ITEM(OptionsInserterEditClick))
        .withHint("Edit the inserter configuration file to customize it. NOTE: We recommend only customizing the "
                  "'User' inserter."),
    item("OptionsTagInserterReload", "OptionsTagInserter", "&Reload Configuration", RUN_ITEM(OptionsInserterReloadClick))
        .withHint("Reread the configuration file and recreate the inserter toolbar."),
    menu("OptionsJavaScriptInserter", "TBSubmenuItem7", "&JavaScript"),
    item("OptionsJavaScriptInserterEdit", "OptionsJavaScriptInserter", "&Edit Configuration", RUN_ITEM(OptionsInserterEditClick)),
    item("OptionsJavaScriptInserterReload", "OptionsJavaScriptInserter", "&Reload Configuration", RUN_ITEM(OptionsInserterReloadClick)),
    menu("OptionsPHPInserter", "TBSubmenuItem7", "&PHP"),
    item("OptionsPHPInserterEdit", "OptionsPHPInserter", "&Edit Configuration", RUN_ITEM(OptionsInserterEditClick)),
    item("OptionsPHPInserterReload", "OptionsPHPInserter", "&Reload Configuration", RUN_ITEM(OptionsInserterReloadClick)),
    menu("OptionsUserInserter", "TBSubmenuItem7", "&User"),
    item("OptionsUserInserterEdit", "OptionsUserInserter", "&Edit Configuration", RUN_ITEM(OptionsInserterEditClick)),
    item("OptionsUserInserterReload", "OptionsUserInserter", "&Reload Configuration", RUN_ITEM(OptionsInserterReloadClick)),

    // Help
    topMenu("HelpAbout", "&Help"),
    item("HelpContents", "HelpAbout", "&Help Contents", RUN_ITEM(HelpLinkClick)).withKey("Ctrl+F1").withHint("Show the help contents.")
        .withImage(Img::Help),
    item("HelpOnline", "HelpAbout", "O&nline Help Contents", RUN_ITEM(HelpLinkClick)),
    item("HelpTavriskItem", "HelpAbout", ZORP_ONLINE_SERVICE_ADDRESS, RUN_ITEM(HelpLinkClick))
        .withHint("Try the online edition of Zorp, based on Zorp Vantor."),
    separator("HelpAbout"),
    item("HelpGettingStarted", "HelpAbout", "&Getting Started", RUN_ITEM(HelpLinkClick)),
    separator("HelpAbout"),
    item("HelpStartupTips", "HelpAbout", "Startup Tips",
         +[](TZorpQEForm&, QAction*) { ShowStartupTips(TipFlags::Force | TipFlags::Modal); }),
    separator("HelpAbout"),
    item("HelpCheckVersion", "HelpAbout", "Check for &Updates", RUN_ITEM(HelpCheckVersionClick)).withImage(Img::Update),
    item("CopyProgramInfoToClipboard", "HelpAbout", "Copy Program Info to Clipboard", RUN(CopyProgramInfoToClipboardClick)),
    separator("HelpAbout"),
    menu("Links", "HelpAbout", "&Links"),
    item("LinksZorpHome", "Links", "&Zorp Home Page", RUN_ITEM(HelpLinkClick)),
    item("LinksSupport", "Links", "&Support Page", RUN_ITEM(HelpLinkClick)),
    item("LinksSupportForum", "Links", "Support &Forum", RUN_ITEM(HelpLinkClick)),
    item("LinksWhatsNew", "Links", "&What's New?", RUN_ITEM(HelpLinkClick)),
    separator("Links"),
    item("LinksWorldWideWebConsortium", "Links", "World Wide We&b Consortium", RUN_ITEM(HelpLinkClick)),
    item("LinksRecommendedResources", "Links", "&Recommended Resources", RUN_ITEM(HelpLinkClick)),
    separator("Links"),
    item("LinksReference", "Links", "HTML and CSS Reference", RUN_ITEM(HelpLinkClick)).withFlags(Hidden),
    separator("Links"),
    menu("TBSubmenuItem9", "Links", "&Accessibility"),
    item("LinksSection508Accessibility", "TBSubmenuItem9", "Section 508 Accessibility", RUN_ITEM(HelpLinkClick)),
    item("LinksWCAG10", "TBSubmenuItem9", "Web Content Accessibility Guidelines 1.0 (WCAG)", RUN_ITEM(HelpLinkClick)),
    item("LinksWCAG20", "TBSubmenuItem9", "Web Content Accessibility Guidelines 2.0 (WCAG)", RUN_ITEM(HelpLinkClick)),
    menu("LinksSpecifications", "Links", "S&pecifications"),
    item("LinksSpecsCSS3", "LinksSpecifications", "CSS", RUN_ITEM(HelpLinkClick)),
    item("LinksSpecsCSS1", "LinksSpecifications", "CSS1", RUN_ITEM(HelpLinkClick)),
    item("LinksSpecsCSS21", "LinksSpecifications", "CSS2.1", RUN_ITEM(HelpLinkClick)),
    item("LinksSpecsHTML401", "LinksSpecifications", "HTML 4.01", RUN_ITEM(HelpLinkClick)),
    item("LinksSpecsHTML5", "LinksSpecifications", "HTML5", RUN_ITEM(HelpLinkClick)),
    item("LinksSpecsXHTML10", "LinksSpecifications", "XHTML 1.0", RUN_ITEM(HelpLinkClick)),
    item("LinksSpecsXHTML11", "LinksSpecifications", "XHTML 1.1", RUN_ITEM(HelpLinkClick)),
    separator("HelpAbout"),
    item("HelpAboutZorp", "HelpAbout", "&About Zorp", RUN_ITEM(HelpAboutZorpClick)).withImage(Img::About),
    item("HelpDebugging", "HelpAbout", "Debugging").withFlags(Hidden),

    // The developer menu, hidden and disabled by the window's construction.
    topMenu("OrvoSubmenu", "Orvo").withFlags(Hidden | Disabled),
    item("CrashItem", "OrvoSubmenu", "Crash"),
    item("OrvoUnicodeDataProcess", "OrvoSubmenu", "Unicode",
         +[](TZorpQEForm&, QAction*) { convertUnicodeDataFile(prg->folders.perUserDataFolder); }),
    item("OrvoGeneratePHPInserterConfig", "OrvoSubmenu", "Create PHP Inserter"),
    item("OrvoProcessSomething", "OrvoSubmenu", "Process Something"),
    item("TBXItem4", "OrvoSubmenu", "Blank Line Bug?"),
    item("SpTBXItem3", "OrvoSubmenu", "Customize Toolbar"),
};

} // namespace

// Returns the rows of all six menus as one view, in the order they are listed, starting with Drag
// and Drop and ending with the developer menu. Hidden and disabled rows are included, since those
// flags are data in the row and nothing is filtered here; whoever builds the menus has to apply
// them. The same goes for ValidateMenu, which comes through as a single row with no children,
// because its items are made when it opens.
std::span<const MenuRow> menuBarToolsRows()
{
    // Returning the array by its name copies no rows: the span is just a pointer and a count,
    // cheap to pass by value. The function pointers and captions in the rows are shared with each
    // caller in the same way, and const keeps callers from changing them.
    return rows;
}
