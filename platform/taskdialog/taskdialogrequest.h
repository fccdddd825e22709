#pragma once
// One message of the program's task dialog: everything it shows, and what the
// user answered. The plain message box uses the same record with `plain` set.

#include <string>
#include <vector>

// Icon numbers of the task dialog.
enum class TaskIcon { None = 0, Warning = 1, Question = 2, Error = 3, Information = 4, Shield = 6 };

// Kinds of input field; None shows no field.
enum class TaskInputType { Edit = 0, Memo = 1, ComboEdit = 2, ComboList = 3, Date = 4, Custom = 5, None = 6,
                           Time = 7, Password = 8 };

// Button ids as the program's message boxes answer them; custom buttons count
// from FirstCustom in the order they were added.
namespace TaskButton {
constexpr int Ok = 1;
constexpr int Cancel = 2;
constexpr int Abort = 3;
constexpr int Retry = 4;
constexpr int Ignore = 5;
constexpr int Yes = 6;
constexpr int No = 7;
constexpr int TryAgain = 10;
constexpr int Continue = 11;
constexpr int FirstCustom = 100;
}  // namespace TaskButton

struct TaskDialogRequest {
    bool plain = false;                 // the plain message box: title, content, icon, common buttons
    std::u16string title;
    std::u16string instruction;         // the line above the content
    std::u16string content;
    TaskIcon icon = TaskIcon::None;
    std::u16string footer;              // shown when not empty
    TaskIcon footerIcon = TaskIcon::None;
    std::u16string expandedText;        // behind the expander when not empty
    std::u16string collapsedCaption;
    std::u16string expandedCaption;
    std::vector<int> commonButtons;     // TaskButton ids in the order shown
    std::vector<std::u16string> customButtons;
    int defaultButton = -1;             // an id; one that names no button means the first button
    std::u16string verificationText;    // the check box shows when not empty
    bool verificationChecked = false;
    int escapeButton = 0;               // the answer of Escape and the close box; 0: they do nothing
    bool linksActive = false;           // <a href="http(s)://..."> in the texts become links
    bool commandLinks = false;          // custom buttons shown as command links
    bool marquee = false;               // a running progress bar
    TaskInputType inputType = TaskInputType::None;
    std::u16string inputText;

    // Every button id in the order shown: the custom buttons, then the common
    // ones; a dialog given no button at all shows OK.
    std::vector<int> buttonIds() const;
    // The button that Enter presses: the default button when it names one,
    // else the first button.
    int defaultAnswer() const;
};

struct TaskDialogAnswer {
    int button = 0;
    bool verificationChecked = false;
    std::u16string inputText;
};
