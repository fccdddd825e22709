#pragma once
// JkTDInfo: the options of one message of TaskMessageBox beyond the type word
// (footer, expandable text, custom buttons, default button, verification box,
// input field), and the results it carries back. A caller keeps one on its
// stack for one message, or in an object across several: the "once" flags
// empty their texts after the first message.

#include "foundation/stringarraystorew.h"
#include "foundation/strstorew.h"
#include "foundation/variablestore.h"

#include <memory>

class QWidget;

class JkTDInfo {
public:
    // Flags.
    static constexpr unsigned LinksActive = 0x1;         // links in the texts open (texts of the program's own)
    static constexpr unsigned Marquee = 0x2;             // a running progress bar
    static constexpr unsigned CommandLinks = 0x4;        // custom buttons as command links
    static constexpr unsigned AddCancel = 0x8;
    static constexpr unsigned RemoveOk = 0x10;
    static constexpr unsigned InstructionOnce = 0x20;
    static constexpr unsigned FooterOnce = 0x40;
    static constexpr unsigned ExpandedTextOnce = 0x80;
    static constexpr unsigned VerificationChecked = 0x100;  // in: starts checked; out: final state
    static constexpr unsigned SaveButtons = 0x200;       // "&Save", "Do&n't Save", Cancel
    static constexpr unsigned NoCancel = 0x400;          // with SaveButtons or ReloadButtons
    static constexpr unsigned ReloadButtons = 0x800;     // "&Reload", "Do&n't Reload", Cancel
    static constexpr unsigned ReloadAll = 0x1000;        // with ReloadButtons: "Reload &All"
    // Result bits.
    static constexpr unsigned VerificationResult = 0x1;
    // Footer icons (task-dialog icon numbers).
    static constexpr int FooterWarningIcon = 1;
    static constexpr int FooterErrorIcon = 3;
    static constexpr int FooterInformationIcon = 4;
    // Input types; 6 shows no input field.
    static constexpr unsigned char InputEdit = 0, InputMemo = 1, InputComboEdit = 2, InputComboList = 3,
                                   InputDate = 4, InputCustom = 5, InputNone = 6, InputTime = 7, InputPassword = 8;

    explicit JkTDInfo(QWidget* parentWindow = nullptr);
    ~JkTDInfo();
    JkTDInfo(const JkTDInfo&) = delete;
    JkTDInfo& operator=(const JkTDInfo&) = delete;

    void setInstruction(const char16_t* text);
    void setInstructionOnce(const char16_t* text);
    // Footer with the information or warning icon. Flag 1: show it once; flag 2: its links open.
    void setFooterInfo(const char16_t* text, int flags = 0);
    void setFooterWarning(const char16_t* text, int flags = 0);
    // Flag 1: show it once; flag 2: its links open.
    void setExpandedText(const char16_t* text, int flags = 0);
    // A custom button; its answer is 100 plus its place after the built-in sets. Null is ignored.
    void addButton(const char16_t* text);

    StrStoreW instruction;               // replaces the instruction argument when not empty
    VariableStore footerText;
    VariableStore collapsedCaption;        // "More..." when empty
    VariableStore expandedCaption;         // "Less..." when empty
    VariableStore expandedText;
    int footerIcon = 0;
    unsigned flags = 0;
    unsigned results = 0;
    int defaultButton = -1;              // -1 leaves the dialog's own default
    std::unique_ptr<StringArrayStoreW> customButtons;
    QWidget* parentWindow;
    unsigned char useParentWindow = 0;   // the message's owner is parentWindow
    unsigned char inputType = InputNone;
    VariableStore inputText;               // the field's first text; receives the edited text
    std::unique_ptr<StrStoreW> verificationText;  // the check box shows when not empty

private:
    void setFooter(const char16_t* text, int icon, int flags);
};
