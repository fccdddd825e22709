/*
 * Carries out the menu commands that change the validation engine's settings, files and
 * configuration, and a few options of the editor itself. Most work goes through function pointers
 * of the engine's library, called with the configuration handle of the program's run state; a
 * pointer that is null makes its command do less or nothing. Tables tie menu items to engine calls
 * by the item's object name, so a click handler shared by several items finds its row from the
 * item clicked. Engine flags are not copied here: clicks write them to the engine, and the popup
 * handlers read them back to set the check marks before a menu is used.
 */
#include "mainwindow/engineoptioncommands.h"

#include "app/enginebinding.h"
#include "app/enginewrappers.h"
#include "app/interfaceclass.h"
#include "app/prgclass.h"
#include "app/prgconfigclass.h"
#include "app/taskmessagebox.h"
#include "app/tipform.h"
#include "app/volatileclass.h"
#include "batchwizard/batchwizardservices.h"
#include "mainwindow/addnewfiletabparmclass.h"
#include "mainwindow/menutree.h"
#include "mainwindow/viewoptions.h"
#include "mainwindow/zorpqeform.h"

#include <QAction>
#include <QFile>
#include <QWidget>


namespace {

// The engine's flags these commands read and write.
constexpr int32_t NetworkWord = 1004;
constexpr uint32_t OfflineMode = 0x20000;
constexpr int32_t LoggingWord = 1006;
constexpr uint32_t LoggingEnabled = 0x8;
// The engine's files.
constexpr int32_t LogFileName = 7008;
constexpr int32_t LinkCheckerConfigurationFile = 7073;
constexpr int32_t TidyProfilesFile = 7080;
constexpr int32_t MessageIdConfigurationFile = 7090;
// Commands of the engine's configuration.
constexpr int32_t ConfigurationReset = 0x40004;
constexpr int32_t MakeLinkCheckerConfiguration = 0x400000;   // with its settings explained, when missing
constexpr int32_t MakeTidyProfile = 0x800000;                // the example profile, when there is none
constexpr int32_t MakeMessageIdConfiguration = 0x1000000;    // with its settings explained, when missing
// Interface options.
constexpr uint32_t ShowAdvancedConfiguration = 0x4000;   // "Flags2V45"
constexpr uint32_t AutomaticLinkCheck = 0x800000;        // "Flags2V45"
// The editor options' syntax highlighting.
constexpr uint32_t SyntaxHighlighting = 0x200000;

// The item name serves both ways: the popup finds the action by it, and a click finds the row by
// it. Renaming a menu item means renaming it here too.
constexpr EngineCheckToggle toggles[] = {
    {"OptionsEnableAccessibilityChecking", 1021, 0x100000},
    {"OptionsEnableCSSChecking", 1022, 0x1},
    {"OptionsEnableHTMLTidy", 1029, 0x1},
    {"OptionsEnableJavaScript", 1032, 0x10000},
    {"OptionsEnableJSLint", 1037, 0x1},
    {"OptionsEnableNsgmls", 1030, 0x1},
    {"OptionsEnablePHP", 1031, 0x1},
};

// One menu item that amounts to a single configuration call of the engine.
struct ConfigurationCommand {
    // Must equal the action's object name exactly, including case.
    const char* item;
    int32_t command;
    bool findsValidationModes;   // the configuration changed: the modes are looked up again
};

// The rows that load or import set the last field, since they can replace what the modes were
// looked up from; saving and exporting leave it off.
constexpr ConfigurationCommand configurationCommands[] = {
    {"SettingsHTMLConfigLoad1", 128, true},
    {"SettingsHTMLConfigSave1", 32, false},
    {"SettingsHTMLConfigSaveAs1", 16, false},
    {"SettingsHTMLConfigClean1", 64, false},
    {"OptionsHTMLConfigExportPrograms", 0x8000, false},
    {"OptionsHTMLConfigImportPrograms", 0x10000, true},
    {"OptionsValidatorEngineOptionsReloadMessageIDConfig", 0x100000, false},
};

// One menu item that opens a configuration file of the engine in an editor tab.
struct ConfigurationFile {
    const char* item;
    int32_t id;
    int32_t makeCommand;   // the engine's command that makes the file when missing, 0 none
};

constexpr ConfigurationFile configurationFiles[] = {
    {"OptionsValidatorEngineOptionsEditLinkCheckerConfig", LinkCheckerConfigurationFile, MakeLinkCheckerConfiguration},
    {"OptionsValidatorEngineOptionsEditHTMLTidyProfiles", TidyProfilesFile, MakeTidyProfile},
    {"OptionsValidatorEngineOptionsEditMessageIDConfig", MessageIdConfigurationFile, MakeMessageIdConfiguration},
};

// Asked for again at each call and not stored. The program object and its run state must exist.
int32_t configuration()
{
    return prg->runState->getConfigHandle();
}

// Only a result above zero counts as set, so a zero, a negative result or a missing library
// function reads as off.
bool engineFlag(int32_t id, uint32_t bit)
{
    return zorpDll.ZorpGetFlag && zorpDll.ZorpGetFlag(configuration(), id, bit) > 0;
}

// Does nothing when the library function is missing; engineFlag then goes on telling what the
// engine holds.
void setEngineFlag(int32_t id, uint32_t bit, bool on)
{
    if (zorpDll.ZorpSetFlag) zorpDll.ZorpSetFlag(configuration(), id, bit, on ? 1 : 0);
}

// The engine's file name of that id; empty when it gives none.
StrStoreW engineFileName(int32_t id)
{
    // A null from the engine becomes an empty text, so callers can test for emptiness alone.
    const char16_t* name = zorpDll.ZorpGetStringW ? zorpDll.ZorpGetStringW(configuration(), id) : nullptr;
    return StrStoreW(name ? name : u"");
}

// Works for any table whose rows have an item field. Null comes back for no action and for an
// action that no row names, and the callers then do nothing.
template <typename Row, std::size_t N>
const Row* rowOf(const Row (&table)[N], const QAction* item)
{
    if (!item) return nullptr;
    for (const Row& row : table)
        if (item->objectName() == QLatin1String(row.item)) return &row;
    return nullptr;
}

// The engine's own files are text whatever their extension: no question about their type.
void openEngineFile(TZorpQEForm& window, const StrStoreW& name)
{
    AddNewFileTabParmClass open;
    open.name = name.getText();
    open.flags = AddNewFileTabParmClass::NoFileTypeQuestion;
    window.AddNewFileTab(&open);
}

// Requires the program object and its interface options to exist; nothing is tested here.
interfaceclass& settings()
{
    return *prg->interfaceSettings;
}

} // namespace

// The span refers to the constant table itself, so it stays valid as long as the program runs.
std::span<const EngineCheckToggle> engineCheckToggles()
{
    return toggles;
}

// Commands that open dialogs or log tabs, or reset the configuration, ask this first and do
// nothing until startup has finished.
bool EngineOptionCommands::afterStartup() const
{
    return prg && prg->runState && prg->runState->startupFinished;
}

// The new state is the opposite of what the engine reports now, not of a check mark, so it stays
// right when the flag was changed elsewhere.
void EngineOptionCommands::OptionsLoggingEnableClick()
{
    setEngineFlag(LoggingWord, LoggingEnabled, !engineFlag(LoggingWord, LoggingEnabled));
    w.UpdateViewButtons();
}

// The tip comes before the test for the file, so it also reaches a user who has no log yet, which
// is the case it explains.
void EngineOptionCommands::OptionsLoggingViewClick()
{
    if (!afterStartup()) return;
    ::ShowTip(nullptr,
              u"To enable or disable logging, go to the 'Logging' page in the Validator Engine Options. If logging has "
              u"never been enabled, then the log file will not contain any logging information.\n\nLogging can be "
              u"used to keep a record of validation activity in a text-based log file. The log file can include the "
              u"number of errors and warnings generated for each document validated as well as the time and date of "
              u"each validation (and more).",
              &settings().tipFlags, 0, 0x80);
    const StrStoreW name = engineFileName(LogFileName);
    if (!CheckLogFileExists(&w, name.getText())) return;
    openEngineFile(w, name);
}

// Goes from question to deletion in an order that lets the user back out: the file must exist, the
// deletion is confirmed, an open tab is closed, and only then is the file removed.
void EngineOptionCommands::OptionsLoggingDeleteClick()
{
    const StrStoreW name = engineFileName(LogFileName);
    if (!CheckLogFileExists(&w, name.getText())) return;
    // Any answer but 6 leaves the file and its tab untouched.
    if (TaskMessageBox(&w, u"Are you sure you want to delete the log file?", u"Zorp: Delete Log File?", 0x10024,
                       u"Delete log file?") != 6)
        return;
    // Filled in by the search with the tab row that holds the document, and passed on to the
    // closing call.
    QTabBar* row = nullptr;
    if (fileinfoclass* open = w.FindOpenDocument(name.getText(), &row)) {
        if (TaskMessageBox(&w, u"The log file is currently open in the editor. Deleting the log file will close it.",
                           u"Zorp: Log File Will Close", 0x10021, u"The log file will close when deleted.") == 2)
            return;
        // The tab is closed without saving, as its file is about to go. A result other than 0
        // means it was not closed, and the file is then kept.
        if (w.CloseFileTab(row, open, TZorpQEForm::CloseOffersCancel | TZorpQEForm::CloseDiscard) != 0) return;
    }
    // Success ends without a message; what follows is for a file that could not be removed.
    if (QFile::remove(QString::fromUtf16(name.getText()))) return;
    w.ShowMessageDialog(u"An error occurred while attempting to delete the log file. The log file could not be "
                        u"deleted.",
                        u"Zorp: Error Deleting Log File", MainWindowServices::MessageError, u"Can't delete log file.",
                        nullptr);
}

void EngineOptionCommands::OptionsHTMLConfigurationEditorClick()
{
    if (afterStartup()) ShowConfigurationEditor(nullptr, 0, 0);
}

// Serves all rows of configurationCommands. An action without a row, or an engine library without
// the function, makes the click do nothing.
void EngineOptionCommands::ConfigurationCommandClick(const QAction* item)
{
    const ConfigurationCommand* row = rowOf(configurationCommands, item);
    if (!row || !zorpDll.ZorpHTMLConfiguration) return;
    zorpDll.ZorpHTMLConfiguration(engineOwner(&w), configuration(), row->command);
    // Runs after the engine call, so that the lookup sees the new configuration. It runs whatever
    // the call returned.
    if (row->findsValidationModes) prg->runState->findErrorsAndWarningsOnlyIndex();
}

void EngineOptionCommands::SettingsHTMLConfigReset1Click()
{
    if (!afterStartup() || !zorpDll.ZorpHTMLConfiguration) return;
    // Zero is taken as the user's cancel: the modes are then left as they are and only the status
    // text tells of it.
    if (zorpDll.ZorpHTMLConfiguration(engineOwner(&w), configuration(), ConfigurationReset) != 0) {
        prg->runState->findErrorsAndWarningsOnlyIndex();
        w.ShowStatusText(u"The configuration has been reset.", MainWindowServices::StatusGreen);
    } else {
        w.ShowStatusText(u"The configuration reset has been cancelled.", MainWindowServices::StatusGreen);
    }
}

// Flips the one bit and leaves the menu alone; the popup handler shows the change when the menu
// opens next.
void EngineOptionCommands::OptionsConfigurationShowAdvancedClick()
{
    settings().flags2V45 ^= ShowAdvancedConfiguration;
}

// The two program items are hidden, not disabled, while the advanced option is off. The names must
// be items of the menu tree, as the actions found are used directly.
void EngineOptionCommands::OptionsHTMLConfigurationEditorPopup()
{
    const bool advanced = (settings().flags2V45 & ShowAdvancedConfiguration) != 0;
    w.menuTree->action("OptionsConfigurationShowAdvanced")->setChecked(advanced);
    w.menuTree->action("OptionsHTMLConfigExportPrograms")->setVisible(advanced);
    w.menuTree->action("OptionsHTMLConfigImportPrograms")->setVisible(advanced);
}

void EngineOptionCommands::OptionsValidatorEngineOptionsClick()
{
    if (afterStartup()) ShowValidatorEngineOptions(&w, 0);
}

// Has the engine make the file first, then asks for its name, and opens it. The make commands act
// only when the file or the example is missing, so an edited file is not replaced.
void EngineOptionCommands::EditConfigurationFileClick(const QAction* item)
{
    const ConfigurationFile* row = rowOf(configurationFiles, item);
    if (!row) return;
    // A file that cannot be made is reported by the opening that follows.
    if (row->makeCommand && zorpDll.ZorpHTMLConfiguration)
        zorpDll.ZorpHTMLConfiguration(engineOwner(&w), configuration(), row->makeCommand);
    const StrStoreW name = engineFileName(row->id);
    // With no name from the engine there is nothing to open, and the tip is not shown either.
    if (name.isEmpty()) return;
    // Only this file gets the tip, because the engine takes up its changes through a separate
    // reload command.
    if (row->id == MessageIdConfigurationFile)
        ::ShowTip(nullptr,
                  u"If changes are made to the message ID configuration file then be sure to save the file and then "
                  u"reload it by choosing 'Options->Validator Engine Options->Edit Configuration Files->Reload "
                  u"Message ID Config'.",
                  &settings().tipFlags, 0, 0x20000);
    openEngineFile(w, name);
}

// Reads all flags from the engine anew, so the marks are right even after a configuration was
// loaded or reset.
void EngineOptionCommands::OptionsValidatorEngineOptionsPopup()
{
    for (const EngineCheckToggle& toggle : toggles)
        w.menuTree->action(toggle.item)->setChecked(engineFlag(toggle.id, toggle.bit));
}

// A checkable action has already changed its mark when its click arrives, so the mark is written
// as it stands. Flipping the engine's flag instead could leave the two opposed.
void EngineOptionCommands::EngineCheckToggleClick(const QAction* item)
{
    if (const EngineCheckToggle* toggle = rowOf(toggles, item)) setEngineFlag(toggle->id, toggle->bit, item->isChecked());
}

// The old state is read before the flag is written, because it decides what follows. Going from
// offline to online starts a link check if the automatic check is on; going offline only sets the
// flag.
void EngineOptionCommands::OptionsOfflineModeClick(QObject* sender)
{
    const bool wasOffline = engineFlag(NetworkWord, OfflineMode);
    setEngineFlag(NetworkWord, OfflineMode, !wasOffline);
    if (wasOffline && (settings().flags2V45 & AutomaticLinkCheck))
        w.CheckLinks(sender, TZorpQEForm::CheckLinksStayOnPage | TZorpQEForm::CheckLinksAutomatic |
                                 TZorpQEForm::CheckLinksIgnoreStopped);
}

// Turning the mode on also brings up the Message Window if it is off. Turning the mode off leaves
// that window as it is.
void EngineOptionCommands::OptionsBeginnerModeClick()
{
    interfaceclass& options = settings();
    ViewOption::BeginnerMode.set(options, !ViewOption::BeginnerMode.isOn(options));
    if (ViewOption::BeginnerMode.isOn(options) && !ViewOption::MessageWindow.isOn(options)) {
        w.ShowStatusText(u"Showing the Message Window because beginner mode is being turned on.",
                         MainWindowServices::StatusGreen);
        // Reached only while the window's option is off, after the mode itself was switched.
        w.ViewMessageClick();
    }
    w.UpdateViewButtons();
}

// Sets the check marks from three sources: the interface options, the engine's offline flag and
// the editor options. The program object, its interface options and its editor options must exist
// by then.
void EngineOptionCommands::OptionsPopup()
{
    const interfaceclass& options = settings();
    const bool offline = engineFlag(NetworkWord, OfflineMode);
    w.menuTree->action("OptionsBeginnerMode")->setChecked(ViewOption::BeginnerMode.isOn(options));
    w.menuTree->action("OptionsLiveSpell")->setChecked(ViewOption::LiveSpelling.isOn(options));
    w.menuTree->action("OptionsOfflineMode")->setChecked(offline);
    w.menuTree->action("OptionsSyntaxHighlighting")->setChecked(prg->editorOptions->optionFlags & SyntaxHighlighting);
    w.menuTree->action("OptionsWordWrap")->setChecked(ViewOption::WordWrap.isOn(options));
    w.menuTree->action("OptionsWrapAtMargin")->setChecked(ViewOption::WrapAtMargin.isOn(options));
    // The batch wizard has an offline item of the same name among its own actions. It gets the
    // same state, read once above, so the two menus agree.
    if (batchWizardServices)
        for (QAction* item : batchWizardServices->widget()->actions())
            if (item->objectName() == QLatin1String("OptionsOfflineMode")) item->setChecked(offline);
}
