#pragma once
// Answers every message box without showing it and keeps what each showed.
// Queued answers are given first, then each box's default answer.

#include "platform/taskdialog/taskdialoganswers.h"

#include <deque>
#include <functional>
#include <vector>

struct AnswerRecorder {
    std::vector<TaskDialogRequest> shown;
    std::deque<TaskDialogAnswer> answers;
    TaskDialogAnswerHook previous;
    std::function<void(const TaskDialogRequest&)> onShow;   // called for each box as it shows

    AnswerRecorder()
    {
        previous = setTaskDialogAnswerHook([this](const TaskDialogRequest& r) {
            shown.push_back(r);
            if (onShow) onShow(r);
            if (answers.empty()) return TaskDialogAnswer{r.defaultAnswer(), r.verificationChecked, r.inputText};
            TaskDialogAnswer a = answers.front();
            answers.pop_front();
            return a;
        });
    }
    ~AnswerRecorder() { setTaskDialogAnswerHook(std::move(previous)); }
    const TaskDialogRequest& last() const { return shown.back(); }
};
