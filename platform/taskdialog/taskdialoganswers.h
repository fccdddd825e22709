#pragma once
// Answering task dialogs without showing them. Three routes, tried in order:
//  1. the answer hook, set by tests: it sees every request and answers it;
//  2. scripted answers named by the environment variable below, taken in turn;
//     once they run out every box takes its default answer;
//  3. no display (no application object, the "offscreen" or "minimal"
//     platform), or an unattended run (setTaskDialogsUnattended): the box
//     takes its default answer.
// A default answer that would repeat what failed (Retry, Try Again) is not
// taken without a person: the box's cancelling answer is (Escape's answer,
// else Cancel or Abort), so that no box is asked for ever.
// A box asked for by another thread reaches these routes on the
// user-interface thread (showTaskDialog hands it over).
// Routes 2 and 3 write each box's texts and answer to the standard error.

#include "platform/taskdialog/taskdialogrequest.h"

#include <functional>
#include <optional>

using TaskDialogAnswerHook = std::function<TaskDialogAnswer(const TaskDialogRequest&)>;

// Installs the hook (an empty one removes it); returns the one it replaces.
TaskDialogAnswerHook setTaskDialogAnswerHook(TaskDialogAnswerHook hook);

// Comma-separated answers, each a button id, optionally followed by ":" and the
// text the input field returns: "6,2,1:my name".
inline constexpr char TaskDialogAnswersVariable[] = "ZORP_TASKDIALOG_ANSWERS";

// The answer given without a dialog, or nothing when the dialog must show.
std::optional<TaskDialogAnswer> answerWithoutDialog(const TaskDialogRequest& request);

// Whether dialogs show: a widget program on a platform with a display, no
// scripted answers and no unattended run (both stand for a run that nobody
// watches).
bool dialogsCanShow();

// A run that nobody watches although a display may be there (a batch run
// that ends the program): every box takes its default answer, logged.
void setTaskDialogsUnattended(bool unattended);
