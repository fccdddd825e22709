/*
 * Holds the engine's settings in memory, answers and changes them by numeric id, and moves them to
 * and from a configuration file or the named store. Both ways out use the texts settings() builds;
 * both ways in go through applySettings, which reuses several of the setters and so may note
 * changes, and then reset the changed mark. Message-ID settings take a path of their own: they
 * live in a separate file, which is read after the other settings are applied and is written by
 * the calls that change them.
 */
#include "engine/configuration.h"

#include "engine/configfile.h"
#include "engine/cssnames.h"
#include "engine/enginepaths.h"
#include "engine/htmlnames.h"
#include "engine/text.h"
#include "engine/tools/pathmapping.h"
#include "engine/tools/tidyprofiles.h"
#include "foundation/numberformat.h"

#include <iterator>

namespace {

using EngineText::parseInt;

constexpr const char16_t* modeNames[] = {u"Full", u"Errors and warnings only", u"Errors only"};
constexpr int32_t modeCount = static_cast<int32_t>(std::size(modeNames));

// Configuration ids: flag words 1000s, integers 4000s, texts 7000s.
bool isFlagId(int32_t id) { return id >= 1000 && id < 2000; }
bool isIntegerId(int32_t id) { return id >= 4000 && id < 5000; }
bool isTextId(int32_t id) { return id >= 7000 && id < 8000; }

constexpr int32_t networkFlags = 1004;   // 4003 answers the same word
constexpr int32_t proxyPassword = 7007;  // held in memory only, never saved
constexpr int32_t configurationName = 7091;
constexpr int32_t configurationVersion = 7001;
constexpr int32_t configurationFile = 7000;
constexpr int32_t linkCheckWait = 4004;  // run-time state of a batch run, not a setting the user made
constexpr int32_t linkCheckerFile = 7073;
constexpr int32_t tidyProfileFile = 7080;  // the profiles' own files: no setting
constexpr int32_t messageType = 13000;
constexpr int32_t messageReported = 13001;
constexpr int32_t messageIdWithSetting = 13002;   // index n: the n-th ID above 0 with a setting, ascending
constexpr int32_t textSwitchedOff = 11005;        // index n: the n-th text turned off (21004), lower-case
constexpr int32_t defaultMessageType = 5;

// Settings names in the stores: "flag.1004", "int.4004", "text.7002",
// "texton.<message text>", "flagon.<N>"; the programs hold "msgtype.546" and
// "msgon.546" too, which the message-ID file keeps (a store or configuration
// file written before may hold them: they are read).
const std::u16string flagKey = u"flag.";
const std::u16string intKey = u"int.";
const std::u16string textKey = u"text.";
const std::u16string msgTypeKey = u"msgtype.";
const std::u16string msgOnKey = u"msgon.";
const std::u16string textOnKey = u"texton.";
const std::u16string flagOnKey = u"flagon.";
const std::u16string versionKey = u"version";

// The settings that make up the programs (see exportPrograms).
bool isProgramKey(const std::u16string& key)
{
    for (const std::u16string* prefix : {&msgTypeKey, &msgOnKey, &textOnKey, &flagOnKey})
        if (key.starts_with(*prefix)) return true;
    return false;
}

// Texts that name the configuration or are never saved: changing them is no
// unsaved change.
bool isSavedText(int32_t id)
{
    return id != configurationFile && id != proxyPassword && id != configurationName && id != configurationVersion;
}

// Leaves rest alone when the prefix does not match. For "texton.a.b" and "texton." rest becomes
// "a.b".
bool splitKey(const std::u16string& key, const std::u16string& prefix, std::u16string& rest)
{
    if (key.compare(0, prefix.size(), prefix) != 0) return false;
    rest = key.substr(prefix.size());
    return true;
}

} // namespace

Configuration::Configuration() : EngineObject(HandleKind::Configuration) { setDefaults(); }

void Configuration::setDefaults()
{
    flags_ = FlagWords();
    flags_.setWord(1022, 0x1);   // CSS syntax checking
    flags_.setWord(1029, 0x1);   // HTML Tidy messages
    flags_.setWord(1031, 0x1);   // PHP syntax messages
    flags_.setWord(1032, 0x10000);   // the scripts inside pages
    flags_.setWord(1035, 0x20);  // repeated-word check
    integers_ = {{4004, 0}, {4101, 2}};   // 4101: tool line breaks LF, as the options dialog offers first
    clearPrograms();
    // The name tells readFromStore and writeToStore which configuration is meant, so it outlives
    // the reset that empties the other texts.
    std::u16string name = texts_.value(configurationName);
    for (int32_t id : texts_.ids()) texts_.set(id, u"");
    texts_.set(configurationName, name);
    texts_.set(configurationVersion, u"NA");
    texts_.set(7008, EnginePaths::dataFile(u"zorpvalidator.log"));
    texts_.set(7013, u"HH:mm:ss");
    texts_.set(7014, u"yyyy-MM-dd");
    texts_.set(linkCheckerFile, EnginePaths::dataFile(u"linkchecker.cfg"));
    texts_.set(messageIdFileId, EnginePaths::dataFile(u"messageids.cfg"));
    texts_.set(7092, u"Default");
    for (int32_t id : {configurationFile, 7002, 7003, 7006, proxyPassword}) texts_.set(id, u"");
}

int32_t Configuration::getFlag(int32_t id, uint32_t mask)
{
    // For 1007 the mask is not a bit mask but a flag number. Just the numbers turned off are
    // stored, so an unknown number answers 1.
    if (id == 1007) return disabledFlagNumbers_.count(static_cast<int32_t>(mask)) ? 0 : 1;
    return isFlagId(id) ? flags_.get(id, mask) : -1;
}

int32_t Configuration::setFlag(int32_t id, uint32_t mask, bool value)
{
    if (id == 1007) {
        const auto number = static_cast<int32_t>(mask);
        // erase and insert tell whether the set really changed: turning off a number that is
        // already off notes nothing.
        noteChange(value ? disabledFlagNumbers_.erase(number) != 0 : disabledFlagNumbers_.insert(number).second);
        return 0;
    }
    if (!isFlagId(id)) return -1;
    // The word is compared before and after, so setting bits that already have the value is no
    // change.
    const uint32_t before = flags_.word(id);
    flags_.set(id, mask, value);
    noteChange(flags_.word(id) != before);
    return 0;
}

int32_t Configuration::setFlagWord(int32_t id, uint32_t word)
{
    noteChange(flags_.word(id) != word);
    flags_.setWord(id, word);
    return 0;
}

int32_t Configuration::getInteger(int32_t id)
{
    switch (id) {
    case 4003: return flags_.get(networkFlags, 0);
    case 4005: return modeCount;
    case 4006: return 0x1;   // "Link check only" is offered
    case 4008: return 1;     // message-ID settings are usable
    default: break;
    }
    if (!isIntegerId(id)) return -1;
    auto it = integers_.find(id);
    return it == integers_.end() ? 0 : it->second;
}

int32_t Configuration::setInteger(int32_t id, int32_t value)
{
    if (id == 4003) return setFlagWord(networkFlags, static_cast<uint32_t>(value));
    if (!isIntegerId(id) || id == 4005 || id == 4006 || id == 4008) return -1;
    // An id without an entry reads as 0, so storing 0 for it is no change. The wait of a batch run
    // is left out because it must not make the configuration look edited.
    if (id != linkCheckWait) noteChange(getInteger(id) != value);
    integers_[id] = value;
    return 0;
}

int32_t Configuration::getIndexedInteger(int32_t id, int32_t index)
{
    switch (id) {
    case messageType: {
        auto it = messageIds_.typeById.find(index);
        return it == messageIds_.typeById.end() ? defaultMessageType : it->second;
    }
    case messageReported: return messageIds_.disabledIds.count(index) ? 0 : 1;
    case messageIdWithSetting: {
        // IDs below 1 stand for no message: they are not listed.
        std::set<int32_t> ids(messageIds_.disabledIds.lower_bound(1), messageIds_.disabledIds.end());
        for (auto it = messageIds_.typeById.lower_bound(1); it != messageIds_.typeById.end(); ++it) ids.insert(it->first);
        if (index < 0 || static_cast<std::size_t>(index) >= ids.size()) return -1;
        return *std::next(ids.begin(), index);
    }
    default: return -1;
    }
}

// Changes the settings in memory and leaves saving to the caller, so that applySettings can set
// many without a file write for each. False means a wrong id or type, with nothing altered;
// changed tells whether the call made a difference.
bool Configuration::setMessageIdValue(int32_t id, int32_t index, int32_t value, bool& changed)
{
    if (id == messageType) {
        if (value < 1 || value > defaultMessageType) return false;
        changed = getIndexedInteger(id, index) != value;
        // The default type is stored as no entry, so an ID set back to 5 no longer counts as one
        // with a setting.
        if (value == defaultMessageType) messageIds_.typeById.erase(index);
        else messageIds_.typeById[index] = value;
        return true;
    }
    if (id != messageReported) return false;
    changed = value ? messageIds_.disabledIds.erase(index) != 0 : messageIds_.disabledIds.insert(index).second;
    return true;
}

// A change that cannot be written to the file holds for this run only: -1
// says so.
int32_t Configuration::setIndexedInteger(int32_t id, int32_t index, int32_t value)
{
    bool changed = false;
    if (!setMessageIdValue(id, index, value, changed)) return -1;
    // Reads as (changed && !saveMessageIds()) ? -1 : 0: an unchanged value touches no file and
    // succeeds.
    return changed && !saveMessageIds() ? -1 : 0;
}

int32_t Configuration::getKeyedInteger(int32_t id, const std::u16string& key)
{
    switch (id) {
    case 21003: return HtmlNames::isVoidElement(key) ? 0 : 1;
    case 21004: return disabledTexts_.count(EngineText::lowerAscii(key)) ? 0 : 1;
    case 21006:
    // Names starting with "--" are custom properties, which a page defines for itself, so they are
    // not looked up.
    case 21008: return !key.starts_with(u"--") && CssNames::property(key) ? 1 : 0;
    case 21007: return HtmlNames::isElement(key) ? 1 : 0;
    default: return -1;
    }
}

int32_t Configuration::setKeyedInteger(int32_t id, const std::u16string& key, int32_t value)
{
    if (id != 21004) return -1;
    // Stored in lower case, as getKeyedInteger looks it up, so a text is found whatever the case
    // of its ASCII letters.
    const std::u16string text = EngineText::lowerAscii(key);
    noteChange(value ? disabledTexts_.erase(text) != 0 : disabledTexts_.insert(text).second);
    return 0;
}

const char16_t* Configuration::getText(int32_t id)
{
    if (id == tidyProfileFile) {
        // Kept in a member so that the pointer handed out outlives this call; the next query for
        // this id replaces the text.
        tidyProfileFile_ = TidyProfiles::editedFile();
        return tidyProfileFile_.c_str();
    }
    return isTextId(id) ? texts_.get(id) : nullptr;
}

int32_t Configuration::setText(int32_t id, const char16_t* text)
{
    if (!isTextId(id) || id == configurationVersion || id == tidyProfileFile) return -1;
    std::u16string value = text ? text : u"";
    // Compared before the set below, which overwrites the old value.
    if (isSavedText(id)) noteChange(texts_.value(id) != value);
    texts_.set(id, std::move(value));
    return 0;
}

const char16_t* Configuration::getIndexedText(int32_t id, int32_t index)
{
    switch (id) {
    case 11000: return index >= 0 && index < modeCount ? modeNames[index] : nullptr;
    case 11002:
    case 11003: {
        // Index 0 starts a new round and fetches the list afresh; higher indexes use the same
        // list, so that names and hints stay in step. Fetching it again ends the life of the
        // pointers handed out before.
        if (index == 0 || profiles_.empty()) profiles_ = TidyProfiles::list();
        if (index < 0 || static_cast<std::size_t>(index) >= profiles_.size()) return nullptr;
        return id == 11002 ? profiles_[index].name.c_str() : profiles_[index].hint.c_str();
    }
    case 11004: return index > 0 ? u"" : nullptr;
    case textSwitchedOff:
        if (index < 0 || static_cast<std::size_t>(index) >= disabledTexts_.size()) return nullptr;
        return std::next(disabledTexts_.begin(), index)->c_str();
    default: return nullptr;
    }
}

ValidationOptions Configuration::options(int32_t modeIndex) const
{
    ValidationOptions o;
    // Index 0 and indexes out of range leave the mode ValidationOptions starts with.
    if (modeIndex > 0 && modeIndex < modeCount) o.mode = static_cast<ValidationMode>(modeIndex);
    o.accessibility = flags_.get(1021, 0x100000) == 1;
    o.tidyMessages = flags_.get(1029, 0x1) == 1;
    o.phpMessages = flags_.get(1031, 0x1) == 1;
    o.sgmlMessages = flags_.get(1030, 0x1) == 1;
    o.cssChecking = flags_.get(1022, 0x1) == 1;
    o.scriptChecking = flags_.get(1032, 0x10000) == 1;
    o.scriptLint = flags_.get(1037, 0x1) == 1;
    o.strictComparison = flags_.get(1037, 0x2) == 1;
    o.repeatedWords = flags_.get(1035, 0x20) == 1;
    o.typeById = messageIds_.typeById;
    o.disabledIds = messageIds_.disabledIds;
    o.disabledTexts = disabledTexts_;
    return o;
}

// The password is left out so that it never reaches a file or the store. Message-ID settings are
// missing too, since they have their own file; whoever compares settings() before and after a
// change must compare messageIds_ separately.
SettingsMap Configuration::settings() const
{
    SettingsMap s;
    // Flag words are written as signed numbers: 0xFFFFFFFF becomes "-1", and the cast in
    // applySettings turns it back into the same bits.
    for (const auto& [id, word] : flags_.all()) s[flagKey + formatInt(id)] = formatInt(static_cast<int32_t>(word));
    for (const auto& [id, value] : integers_) s[intKey + formatInt(id)] = formatInt(value);
    for (int32_t id : texts_.ids())
        if (id != proxyPassword && id != configurationName && id != configurationVersion)
            s[textKey + formatInt(id)] = texts_.value(id);
    addSwitchedOff(s);
    return s;
}

void Configuration::addSwitchedOff(SettingsMap& s) const
{
    // The name carries the information; the value "0" says that the text or flag number is off.
    for (const auto& text : disabledTexts_) s[textOnKey + text] = u"0";
    for (int32_t n : disabledFlagNumbers_) s[flagOnKey + formatInt(n)] = u"0";
}

SettingsMap Configuration::programSettings() const
{
    SettingsMap programs;
    for (const auto& [id, type] : messageIds_.typeById) programs[msgTypeKey + formatInt(id)] = formatInt(type);
    for (int32_t id : messageIds_.disabledIds) programs[msgOnKey + formatInt(id)] = u"0";
    addSwitchedOff(programs);
    return programs;
}

// Lays the given settings over the present ones: what the map does not name keeps its value.
// Answers how many entries had no effect because of an unknown name, a bad number or a refused id.
// Message-ID settings are changed in memory only, so the caller decides about their file.
int32_t Configuration::applySettings(const SettingsMap& settings)
{
    int32_t unused = 0;
    for (const auto& [key, value] : settings) {
        std::u16string rest;
        // Has to come first: what follows "texton." is free text, not a number, and the id parsing
        // below would count it as unused.
        if (splitKey(key, textOnKey, rest)) {
            if (parseInt(value) == 0) disabledTexts_.insert(EngineText::lowerAscii(rest));
            else ++unused;
            continue;
        }
        if (key == versionKey) continue;
        std::size_t dot = key.find(u'.');
        // "flag.1004" has its dot at 4, which gives the id 1004 and the prefix "flag.". A key
        // without a dot, or without a number after it, is unused.
        auto id = dot == std::u16string::npos ? std::nullopt : parseInt(std::u16string_view(key).substr(dot + 1));
        if (!id) {
            ++unused;
            continue;
        }
        std::u16string prefix = key.substr(0, dot + 1);
        if (prefix == textKey) {
            // The version is taken from its own "version" entry by loadFile, so an id entry for it
            // is refused.
            if (isTextId(*id) && *id != configurationVersion && *id != tidyProfileFile) texts_.set(*id, value);
            else ++unused;
            continue;
        }
        auto number = parseInt(value);
        bool changed = false;
        int32_t status = -1;
        // An unknown prefix matches no branch and keeps the status -1, so it is counted as unused
        // like a bad number.
        if (!number) status = -1;
        else if (prefix == flagKey) status = isFlagId(*id) ? setFlagWord(*id, static_cast<uint32_t>(*number)) : -1;
        else if (prefix == intKey) status = setInteger(*id, *number);
        else if (prefix == msgTypeKey) status = setMessageIdValue(messageType, *id, *number, changed) ? 0 : -1;
        else if (prefix == msgOnKey) status = setMessageIdValue(messageReported, *id, *number, changed) ? 0 : -1;
        else if (prefix == flagOnKey) status = setFlag(1007, static_cast<uint32_t>(*id), *number != 0);
        if (status < 0) ++unused;
    }
    return unused;
}

void Configuration::clearPrograms()
{
    messageIds_ = {};
    disabledTexts_.clear();
    disabledFlagNumbers_.clear();
}

// Runs after applySettings so that the message-ID file wins over such settings in an older store
// or configuration file. If the file is missing, those settings are moved into a new one; if it is
// unreadable, they hold in memory and the file is not written.
void Configuration::takeMessageIdFile()
{
    MessageIdFile::Read read;
    switch (MessageIdFile::read(texts_.value(messageIdFileId), read)) {
    case MessageIdFile::Outcome::Read: messageIds_ = std::move(read.settings); break;
    case MessageIdFile::Outcome::Missing:
        if (!messageIds_.empty()) saveMessageIds();
        break;
    case MessageIdFile::Outcome::Unreadable: break;
    }
}

MessageIdFile::Outcome Configuration::reloadMessageIds(MessageIdFile::Read& read)
{
    const MessageIdFile::Outcome outcome = MessageIdFile::read(texts_.value(messageIdFileId), read);
    // Copied, not moved, because the caller still gets read. Unlike takeMessageIdFile, a missing
    // file also replaces the settings here, and nothing is written.
    if (outcome != MessageIdFile::Outcome::Unreadable) messageIds_ = read.settings;
    return outcome;
}

bool Configuration::saveMessageIds() const { return MessageIdFile::write(texts_.value(messageIdFileId), messageIds_); }

int32_t Configuration::makeMessageIdFile() const
{
    return MessageIdFile::make(texts_.value(messageIdFileId), messageIds_) ? 0 : -1;
}

bool Configuration::saveMessageIdsIfChanged(const MessageIdSettings& before) const
{
    // True without a write when nothing differs from before; false just when a needed write
    // failed.
    return messageIds_ == before || saveMessageIds();
}

int32_t Configuration::readFromStore()
{
    SettingsMap stored;
    const bool read = configPersistence().read(texts_.value(configurationName), stored);
    if (read) unusedSettings_ = applySettings(stored);
    takeMessageIdFile();
    // The setters called by applySettings may have noted changes, but settings just loaded are not
    // unsaved edits. A store without this name answers 1, not an error.
    changed_ = false;
    return read ? 0 : 1;
}

int32_t Configuration::writeToStore()
{
    return configPersistence().write(texts_.value(configurationName), settings()) ? 0 : -1;
}

int32_t Configuration::loadFile()
{
    // Kept aside because the file can hold a text 7000 of its own, from the place where it was
    // last saved; the path it was loaded from is put back after applySettings.
    std::u16string path = texts_.value(configurationFile);
    SettingsMap fromFile;
    if (!path.empty()) {
        // The file is read into its own map first, so a failure leaves the settings as they were.
        if (!ConfigFile::read(path, fromFile)) return -1;
        unusedSettings_ = applySettings(fromFile);
        texts_.set(configurationFile, path);
    }
    takeMessageIdFile();
    auto version = fromFile.find(versionKey);
    // A file without a version entry, or an empty path with no file read, counts as version "1".
    texts_.set(configurationVersion, version == fromFile.end() ? u"1" : version->second);
    changed_ = false;
    return 0;
}

int32_t Configuration::saveFile()
{
    if (texts_.value(configurationFile).empty())
        texts_.set(configurationFile, EnginePaths::dataFile(u"zorpvalidator.cfg"));
    SettingsMap s = settings();
    // "NA" is the default from setDefaults, before any file has given a version; the file gets "1"
    // instead.
    s[versionKey] = texts_.value(configurationVersion) == u"NA" ? u"1" : texts_.value(configurationVersion);
    if (!ConfigFile::write(texts_.value(configurationFile), s)) return -1;
    // The file was written whole from settings(), so entries that had no effect are gone from it.
    // After a failed write the count and the changed mark stay.
    unusedSettings_ = 0;
    changed_ = false;
    return 0;
}

// Drops what has no effect: the settings of the last file or store read that
// the engine did not use (they go at the next save), and message-ID settings
// for IDs below 1 (no message has one), messages turned off by an empty text,
// flag numbers below 1. Answers how many were dropped.
int32_t Configuration::clean()
{
    auto belowOne = [](int32_t number) { return number < 1; };
    // The unused entries exist just in the file or store, not in memory. Counting them notes a
    // change, so that a save follows which leaves them out.
    std::size_t dropped = static_cast<std::size_t>(unusedSettings_);
    dropped += std::erase_if(disabledTexts_, [](const std::u16string& text) { return text.empty(); });
    dropped += std::erase_if(disabledFlagNumbers_, belowOne);
    noteChange(dropped > 0);
    // Taken after noteChange: the message-ID settings go to their own file at once and leave no
    // unsaved change.
    const MessageIdSettings before = messageIds_;
    dropped += std::erase_if(messageIds_.typeById, [&](const auto& type) { return belowOne(type.first); });
    dropped += std::erase_if(messageIds_.disabledIds, belowOne);
    saveMessageIdsIfChanged(before);
    unusedSettings_ = 0;
    return static_cast<int32_t>(dropped);
}

int32_t Configuration::exportPrograms(const std::u16string& path) const
{
    SettingsMap programs = programSettings();
    programs[versionKey] = texts_.value(configurationVersion) == u"NA" ? u"1" : texts_.value(configurationVersion);
    return ConfigFile::write(path, programs) ? 0 : -1;
}

// Only the programs are taken from the file, so a whole configuration file
// can be imported too.
int32_t Configuration::importPrograms(const std::u16string& path)
{
    SettingsMap fromFile;
    if (!ConfigFile::read(path, fromFile)) return -1;
    // Also drops the "version" entry, so an import does not alter the configuration's version.
    std::erase_if(fromFile, [](const auto& setting) { return !isProgramKey(setting.first); });
    const SettingsMap before = settings();
    const MessageIdSettings messageIdsBefore = messageIds_;
    // The imported programs replace the present ones instead of adding to them: a text turned off
    // now but not named in the file is on again afterwards. The file has been read by then, so an
    // unreadable one clears nothing.
    clearPrograms();
    applySettings(fromFile);
    noteChange(settings() != before);
    return saveMessageIdsIfChanged(messageIdsBefore) ? 0 : -1;
}

int32_t Configuration::runCommand(int32_t command)
{
    switch (command) {
    case 1: return loadFile();
    case 32: return saveFile();
    case 64: return clean();
    case 0x40004: {
        // Two snapshots, because settings() does not hold the message-ID settings; setDefaults
        // clears both kinds.
        const SettingsMap before = settings();
        const MessageIdSettings messageIdsBefore = messageIds_;
        setDefaults();
        noteChange(settings() != before);
        saveMessageIdsIfChanged(messageIdsBefore);
        return 1;
    }
    case 0x200000: profiles_ = TidyProfiles::list(); return 0;
    case 0x400000: return makePathMappingFile(texts_.value(linkCheckerFile)) ? 0 : -1;
    case 0x800000: return TidyProfiles::makeExample() ? 0 : -1;
    case 0x1000000: return makeMessageIdFile();
    default: return -1;        // the commands with dialogs run in dialogexports.cpp
    }
}
