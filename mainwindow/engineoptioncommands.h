#pragma once
// EngineOptionCommands: the Options menu's commands on the validator engine's
// configuration (logging, the configuration editor and its file commands,
// the engine's options dialog and files, the quick toggles of its checks,
// offline mode), beginner mode, and the check marks these menus show when
// they open. Owned by the window.

#include <cstdint>
#include <span>

class QAction;
class QObject;
class TZorpQEForm;

// A quick toggle of an engine check: its item and the engine's flag.
struct EngineCheckToggle {
    const char* item;
    int32_t id;
    uint32_t bit;
};
std::span<const EngineCheckToggle> engineCheckToggles();

class EngineOptionCommands {
public:
    explicit EngineOptionCommands(TZorpQEForm& window) : w(window) {}

    void OptionsLoggingEnableClick();
    void OptionsLoggingViewClick();
    void OptionsLoggingDeleteClick();
    void OptionsHTMLConfigurationEditorClick();
    // A configuration command of the engine (load, save, save as, clean,
    // export, import, reload the message IDs); the item tells which.
    void ConfigurationCommandClick(const QAction* item);
    void SettingsHTMLConfigReset1Click();
    void OptionsConfigurationShowAdvancedClick();
    void OptionsHTMLConfigurationEditorPopup();
    void OptionsValidatorEngineOptionsClick();
    // Opens the engine's file the item stands for in a new tab.
    void EditConfigurationFileClick(const QAction* item);
    void OptionsValidatorEngineOptionsPopup();
    // A quick toggle writes the state its item now shows.
    void EngineCheckToggleClick(const QAction* item);
    void OptionsOfflineModeClick(QObject* sender);
    void OptionsBeginnerModeClick();
    void OptionsPopup();

private:
    bool afterStartup() const;
    TZorpQEForm& w;
};
