#pragma once
// The command queue's processor: queued command texts run on the
// user-interface thread, one idle pass of the main window at a time. A
// command text is a line of words (a word may be in double quotes); its first
// word is the command word, and a text whose first word is no command word is
// a list of file names.

#include "foundation/strstorew.h"

#include <string_view>
#include <vector>

class QObject;
class QWidget;

// Flags of BringFormToFront.
namespace BringFlags {
constexpr int Usual = 0x01;            // expands to the usual set
constexpr int Show = 0x02;
constexpr int Focus = 0x04;
constexpr int Foreground = 0x08;
constexpr int Activate = 0x10;
constexpr int RestoreForm = 0x20;
constexpr int RestoreApplication = 0x40;
constexpr int KeepApplication = 0x80;  // with Usual: the application is not restored
} // namespace BringFlags

// Brings a form forward as far as the desktop allows; nothing for a null form.
void BringFormToFront(QWidget* form, int flags);

// Runs the queued commands: nothing without a program object, with an empty
// queue, while the batch wizard runs, or while another holder has the queue
// lock. A pass ends early after "-Quit", "-PAUSE" and a started batch run.
void ProcessCommandQueue();

// The batch wizard runs a job, has its running bit set or holds commands.
bool isBatchWizardBusy();
// Shows the batch wizard window, made first when it does not exist (flags 1:
// for a command, 2: for a run; a window made for neither reopens the last
// target list).
void ShowBatchWizard(QObject* sender, int flags);

// A batch run's command word: "-b" and what follows it, but "-BringToFront".
bool IsBatchCommandWord(std::u16string_view word);

// The file names of a command text, quotes removed, "file:" addresses made
// paths and every name but an "http:" or "https:" address made a full path.
std::vector<StrStoreW> CommandFileNames(const char16_t* text);

// The link checker's progress ("-LinkCheckMessage" with a percentage, or
// "101" when it is done): fills the status text and answers whether the Links
// page is to be refreshed now.
bool LinkCheckProgress(const StrStoreW& argument, StrStoreW& status);
// What such a refresh does (finished: the check ended): the documents' Links
// page of the current document. Set when the main window is made; null before.
inline void (*linkCheckRefreshHook)(bool finished) = nullptr;

// The message window's receive path: queues a text from another instance or
// from the engine's link checker, unless the program is closing. Safe from any
// thread; the engine calls it as its service 30004.
void PostMessageWindowText(const char16_t* text);
