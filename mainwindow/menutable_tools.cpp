// The menu table: the Drag and Drop, Tools, Validate, Options and Help menus
// and the hidden developer menu.
#include "mainwindow/menutablerows.h"

#include "mainwindow/externalprograms.h"
#include "mainwindow/helplinks.h"

namespace {

constexpr MenuRow rows[] = {
    // Drag and Drop (shown by option; its keys work while it is hidden)
    topMenu("DragAndDropMenu", "&Drag and Drop", RUN(DragAndDropMenuPopup)),
    item("DragDropViewDragDropWindow", "DragAndDropMenu", "Vie&w Drag and Drop Window").withFlags(Checkable),
    separator("DragAndDropMenu"),
    item("DragDropUseTool", "DragAndDropMenu", "Use Selected &Tool on Dropped Files").withFlags(Checkable),
    item("DragDropUseValidator", "DragAndDropMenu", "Use &Validator on Dropped Files").withKey("Ctrl+F2")
        .withFlags(Checkable),
    separator("DragAndDropMenu"),
    item("RevalidateLastDocument1", "DragAndDropMenu", "&Revalidate Last Document", RUN(RevalidateLastDocument1Click))
        .withKey("F12").withHint("Validate the last document validated by drag and drop again.")
        .field(&TZorpQEForm::RevalidateLastDocument1),
    separator("DragAndDropMenu"),
    item("DragDropOptions", "DragAndDropMenu", "&Drag and Drop Options...").withImage(Img::Options),

    // Tools
    topMenu("Tools1", "&Tools"),
    item("ToolsSpellCheck", "Tools1", "S&pell Check...").withKey("F7").withHint("Check the spelling of the document.")
        .withImage(Img::SpellCheck),
    item("ToolsSpellCheckAll", "Tools1", "Spell Check All...").withKey("Shift+F7")
        .withHint("Check the spelling of all open documents."),
    separator("Tools1"),
    item("ToolsTidy", "Tools1", "Pretty Print/Fix Dialog...").withKey("Ctrl+F11")
        .withHint("Pretty print and fix the document with HTML Tidy, choosing the options first.").withImage(Img::Tidy),
    item("ToolsTidyNoDialog", "Tools1", "Pretty Print/Fix").withKey("Ctrl+F12")
        .withHint("Pretty print and fix the document with HTML Tidy and the current profile."),
    menu("ToolsTidyProfilesSubmenu", "Tools1", "Select Current Profile"),
    separator("Tools1"),
    item("ToolsConvert", "Tools1", "&Convert Text File Format...").withKey("Ctrl+F9"),
    item("ToolsLowercase", "Tools1", "Quick &Lowercase Tags").withKey("Ctrl+F6"),
    item("ToolsQuote", "Tools1", "Quick &Quote Attribute Values").withKey("Ctrl+F10"),
    item("ToolsStrip", "Tools1", "Quick &Remove Tags/Extract Text").withKey("Ctrl+F8"),
    item("ToolsUppercase", "Tools1", "Quick &Uppercase Tags"),
    item("ToolsTemplate", "Tools1", "&Template").withKey("Ctrl+F7"),
    separator("Tools1"),
    item("EditWithUltraEdit", "Tools1", "Edit with UEStudio/UltraEdit", RUN_ON(externalPrograms, EditWithUltraEditClick)),
    separator("Tools1"),
    item("ToolsToolsOptions", "Tools1", "Tools &Options...").withImage(Img::Options),
    separator("Tools1"),
    item("ToolsBatchWizard", "Tools1", "&Batch Wizard", RUN(ToolsBatchWizardClick))
        .withKey("F2").withHint("Open the Batch Wizard.").withImage(Img::Wizard).field(&TZorpQEForm::ToolsBatchWizard),
    separator("Tools1"),
    item("ToolsHelp", "Tools1", "&Help with Tools", RUN_ITEM(HelpLinkClick)).withImage(Img::Help),

    // Validate: the items of the Validate drop-down, built when it opens; F6
    // is its "Validate Current Document" item's.
    topMenu("ValidateMenu", "&Validate", RUN(ValidateBigBtnPopup)).withKey("F6").withFlags(KeyShown)
        .field(&TZorpQEForm::ValidateMenu),

    // Options
    topMenu("Options", "&Options"),
    item("OptionsBeginnerMode", "Options", "&Beginner Mode").withFlags(Checkable),
    item("OptionsLiveSpell", "Options", "Live Spelling").withFlags(Checkable),
    item("OptionsOfflineMode", "Options", "O&ffline Mode").withFlags(Checkable),
    item("OptionsSyntaxHighlighting", "Options", "&Syntax Highlighting", RUN(OptionsSyntaxHighlightingClick))
        .withFlags(Checkable),
    separator("Options"),
    twin("OptionsWordWrap", "Options", "&Word Wrap", "ViewWordWrap"),
    twin("OptionsWrapAtMargin", "Options", "Wrap at Right &Margin Line", "ViewWordWrapAtMargin"),
    separator("Options"),
    item("OptionsEditorOptions", "Options", "&Editor Options...").withKey("Ctrl+F3").withImage(Img::Options),
    item("OptionsSpellChecker", "Options", "S&pelling Options...").withFlags(Hidden),
    menu("OptionsValidatorEngineOptions", "Options", "&Validator Engine Options")
        .withHint("Options of the validator engine.").withImage(Img::Options),
    item("OptionsValidatorEngineOptions2", "OptionsValidatorEngineOptions", "&Options...").withKey("Ctrl+F4"),
    separator("OptionsValidatorEngineOptions"),
    menu("OptionsEditConfigurationFiles", "OptionsValidatorEngineOptions", "Edit Configuration &Files"),
    item("OptionsValidatorEngineOptionsEditHTMLTidyProfiles", "OptionsEditConfigurationFiles", "&HTML Tidy Profiles"),
    item("OptionsValidatorEngineOptionsEditLinkCheckerConfig", "OptionsEditConfigurationFiles", "&Link Checker"),
    separator("OptionsEditConfigurationFiles"),
    item("OptionsValidatorEngineOptionsEditMessageIDConfig", "OptionsEditConfigurationFiles", "&Message ID")
        .withFlags(Hidden),
    item("OptionsValidatorEngineOptionsReloadMessageIDConfig", "OptionsEditConfigurationFiles",
         "&Reload Message ID Config").withFlags(Hidden),
    separator("OptionsValidatorEngineOptions"),
    item("OptionsEnableAccessibilityChecking", "OptionsValidatorEngineOptions", "Enable &Accessibility Checking")
        .withFlags(Checkable),
    item("OptionsEnableCSSChecking", "OptionsValidatorEngineOptions", "Enable &CSS Syntax Checking").withFlags(Checkable),
    item("OptionsEnableHTMLTidy", "OptionsValidatorEngineOptions", "Enable &HTML Tidy Messages").withFlags(Checkable),
    item("OptionsEnableJavaScript", "OptionsValidatorEngineOptions", "Enable Ja&vaScript Lint Messages")
        .withFlags(Checkable),
    item("OptionsEnableJSLint", "OptionsValidatorEngineOptions", "Enable &JSLint Messages").withFlags(Checkable),
    item("OptionsEnableNsgmls", "OptionsValidatorEngineOptions", "Enable &Nsgmls Messages").withFlags(Checkable),
    item("OptionsEnablePHP", "OptionsValidatorEngineOptions", "Enable &PHP Syntax Messages").withFlags(Checkable),
    menu("OptionsHTMLConfigurationEditor", "Options", "C&onfiguration Editor"),
    item("TBXItem3", "OptionsHTMLConfigurationEditor", "&Edit Configuration...").withKey("Ctrl+F5"),
    separator("OptionsHTMLConfigurationEditor"),
    item("SettingsHTMLConfigLoad1", "OptionsHTMLConfigurationEditor", "&Load...").withKey("Ctrl+Shift+Alt+L"),
    item("SettingsHTMLConfigSave1", "OptionsHTMLConfigurationEditor", "&Save"),
    item("SettingsHTMLConfigSaveAs1", "OptionsHTMLConfigurationEditor", "Save &As..."),
    item("SettingsHTMLConfigClean1", "OptionsHTMLConfigurationEditor", "&Clean").withFlags(Hidden),
    item("SettingsHTMLConfigReset1", "OptionsHTMLConfigurationEditor", "&Reset").withFlags(Hidden),
    separator("OptionsHTMLConfigurationEditor"),
    item("OptionsConfigurationShowAdvanced", "OptionsHTMLConfigurationEditor", "Show Advanced Options")
        .withFlags(Checkable),
    item("OptionsHTMLConfigExportPrograms", "OptionsHTMLConfigurationEditor", "Export programs to file"),
    item("OptionsHTMLConfigImportPrograms", "OptionsHTMLConfigurationEditor", "Import programs from file"),
    separator("Options"),
    menu("OptionsLogging", "Options", "&Logging", RUN(OptionsLoggingPopup)),
    item("OptionsLoggingEnable", "OptionsLogging", "&Enable Logging").withKey("Alt+F5").withFlags(Checkable),
    item("OptionsLoggingView", "OptionsLogging", "&View Log"),
    item("OptionsLoggingDelete", "OptionsLogging", "&Delete Log"),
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
    item("HelpStartupTips", "HelpAbout", "Startup Tips"),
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
    item("OrvoUnicodeDataProcess", "OrvoSubmenu", "Unicode"),
    item("OrvoGeneratePHPInserterConfig", "OrvoSubmenu", "Create PHP Inserter"),
    item("OrvoProcessSomething", "OrvoSubmenu", "Process Something"),
    item("TBXItem4", "OrvoSubmenu", "Blank Line Bug?"),
    item("SpTBXItem3", "OrvoSubmenu", "Customize Toolbar"),
};

} // namespace

std::span<const MenuRow> menuBarToolsRows()
{
    return rows;
}
