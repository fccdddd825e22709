#pragma once
// A configuration handle: the engine's options, the validation modes, the
// message-ID settings and the name look-ups, saved under the configuration's
// name (7091) and loaded from the configuration file (7000).

#include "engine/configpersistence.h"
#include "engine/engineobject.h"
#include "engine/messageidfile.h"
#include "engine/tools/tidyprofiles.h"
#include "engine/validationoptions.h"
#include "engine/valuestore.h"

#include <map>
#include <set>

class Configuration : public EngineObject {
public:
    Configuration();

    int32_t getFlag(int32_t id, uint32_t mask) override;
    int32_t setFlag(int32_t id, uint32_t mask, bool value) override;
    int32_t getInteger(int32_t id) override;
    int32_t setInteger(int32_t id, int32_t value) override;
    int32_t getIndexedInteger(int32_t id, int32_t index) override;
    int32_t setIndexedInteger(int32_t id, int32_t index, int32_t value) override;
    int32_t getKeyedInteger(int32_t id, const std::u16string& key) override;
    int32_t setKeyedInteger(int32_t id, const std::u16string& key, int32_t value) override;
    const char16_t* getText(int32_t id) override;
    int32_t setText(int32_t id, const char16_t* text) override;
    const char16_t* getIndexedText(int32_t id, int32_t index) override;

    // The options of a validation in the given mode (an index of list 11000;
    // out of range means the full mode).
    ValidationOptions options(int32_t modeIndex) const;

    int32_t readFromStore();                 // ZorpReadFromRegistry
    int32_t writeToStore();                  // ZorpWriteToRegistry
    int32_t runCommand(int32_t command);     // ZorpHTMLConfiguration

    // True once a value changed since the configuration was last loaded or
    // saved (reset and clean count as changes). The message-ID settings are
    // kept in their own file, written at each change: they never count.
    bool hasUnsavedChanges() const { return changed_; }

    // Reads the message-ID file (7090) anew: its settings replace the
    // message-ID settings, a missing file leaves none. Unreadable keeps them.
    MessageIdFile::Outcome reloadMessageIds(MessageIdFile::Read& read);
    std::u16string messageIdFile() const { return texts_.value(messageIdFileId); }

    // The programs: the settings that decide what the checks report (message
    // types, messages turned off by ID or text, numbered flags turned off),
    // written to and read from a file of the configuration file's format. An
    // import replaces the programs; -1 when the file cannot be read or written.
    int32_t exportPrograms(const std::u16string& path) const;
    int32_t importPrograms(const std::u16string& path);

private:
    static constexpr int32_t messageIdFileId = 7090;

    void setDefaults();
    // What the store and the configuration file keep: every setting but the
    // message-ID settings.
    SettingsMap settings() const;
    // The messages turned off by their text and the numbered flags turned off.
    void addSwitchedOff(SettingsMap& s) const;
    SettingsMap programSettings() const;
    // Answers how many settings had no use (unknown names, bad values).
    int32_t applySettings(const SettingsMap& settings);
    void clearPrograms();
    // 13000 or 13001 for the ID; false for a value that is no setting.
    bool setMessageIdValue(int32_t id, int32_t index, int32_t value, bool& changed);
    // At a load: the file's settings replace those read with the others (from
    // a store or configuration file of before); without a file, those are
    // written to a new one.
    void takeMessageIdFile();
    bool saveMessageIds() const;
    // Writes the file with its format explained when there is none.
    int32_t makeMessageIdFile() const;
    // Keeps the message-ID settings that a change made.
    bool saveMessageIdsIfChanged(const MessageIdSettings& before) const;
    int32_t setFlagWord(int32_t id, uint32_t word);
    int32_t loadFile();
    int32_t saveFile();
    int32_t clean();
    void noteChange(bool changed) { changed_ = changed_ || changed; }

    FlagWords flags_;
    std::map<int32_t, int32_t> integers_;
    TextValues texts_;
    MessageIdSettings messageIds_;                 // 13000, 13001 = 0
    std::set<std::u16string> disabledTexts_;       // 21004 = 0 (lower-case)
    std::set<int32_t> disabledFlagNumbers_;        // 1007 flag N off
    std::vector<TidyProfiles::Profile> profiles_;  // 11002/11003, read again from index 0
    std::u16string tidyProfileFile_;               // 7080, found again at each question
    int32_t unusedSettings_ = 0;                   // in the last file or store read; clean drops them
    bool changed_ = false;
};
