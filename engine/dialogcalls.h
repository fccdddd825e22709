#pragma once
// What the engine asks of its dialogs library, libzorpvalidatordialogsV140.so
// beside the engine. The engine loads it at the first dialog or help call, so
// that checking never needs Qt or a display. The library has one entry point,
// ZorpShowEngineDialog, and changes a configuration only through the engine
// calls handed to it, as the program does.

#include "engine/zorpvalidator.h"

#include <string>

enum class EngineDialog : int32_t {
    Options = 1,               // argument: the page
    ConfigurationEditor = 2,   // argument: the mode
    ConfigurationFile = 3,     // argument: the command (16 save as, 128 load, 0x8000 export,
                               // 0x10000 import the programs); answer: the file chosen
    Message = 4,               // argument: 34000, 34001 or 34003
    Tidy = 5,                  // the profile chosen is set as 7092
    Spelling = 6,              // the spelling options
    Help = 7,                  // argument: 35001 or 35002; text: address or page; flags
    HelpOnFlag = 8,            // argument: the configuration flag number
    UnsavedConfiguration = 9,  // text: the configuration file; argument 0: save the changes?
                               // (1 save, 0 do not save, -20 cancelled); 1: they could not be saved
    MessageIdFile = 10,        // text: the message-ID file; argument 0: lines of it were left out
                               // (details: which and why); 1: it could not be read
};

// The engine's own exports, for the dialogs to read and change values with.
struct EngineCalls {
    decltype(&ZorpGetFlag) getFlag;
    decltype(&ZorpSetFlag) setFlag;
    decltype(&ZorpGetIntegerEZ) getInteger;
    decltype(&ZorpSetInteger) setInteger;
    decltype(&ZorpGetStringW) getText;
    decltype(&ZorpSetStringW) setText;
    decltype(&ZorpGetString2W) getIndexedText;
    decltype(&ZorpGetInteger2EZ) getIndexedInteger;
    decltype(&ZorpSetInteger2) setIndexedInteger;
    decltype(&ZorpSetInteger4W) setKeyedInteger;
    ZorpSpellCheckService spellService;           // null when the program registered none
    ZorpDictionaryNameService dictionaryNames;    // null when the program registered none
};

struct EngineDialogRequest {
    EngineDialog dialog = EngineDialog::Options;
    ZorpWindow owner = 0;
    ZorpH configuration = -1;
    int32_t argument = 0;
    int32_t flags = 0;
    std::u16string text;
    std::u16string details;
    std::u16string answer;
    const EngineCalls* engine = nullptr;
};

// The dialogs library's entry point. Answers the dialog's result; -20 when the
// user cancelled a dialog that has no other answer for it; -10 when no dialog
// can be shown (no application object).
using ShowEngineDialogFunction = int32_t (*)(EngineDialogRequest* request);
inline constexpr char ShowEngineDialogName[] = "ZorpShowEngineDialog";
inline constexpr char EngineDialogsLibrary[] = "libzorpvalidatordialogsV140.so";
inline constexpr int32_t DialogCancelled = -20;
inline constexpr int32_t DialogsUnavailable = -10;

// Engine side: ZorpHTMLConfiguration's commands that show a dialog: those that
// ask for a file (16 save as, 128 load another file, 0x8000 export and
// 0x10000 import the programs), the question about unsaved changes (256) and
// the reload of the message-ID file (0x100000), which reports the lines it
// left out.
bool isConfigurationDialogCommand(int32_t command);
int32_t runConfigurationDialogCommand(ZorpWindow owner, ZorpH configuration, int32_t command);
// Kind 12: the Tidy dialog; 1 when a profile was chosen (now 7092), -20 when
// cancelled, -10 when no dialog can be shown.
int32_t chooseTidyProfile(ZorpWindow owner, ZorpH configuration);

// Engine side: loads the library (once) and shows the dialog. -10 when the
// library cannot be loaded.
int32_t showEngineDialog(EngineDialogRequest& request);
