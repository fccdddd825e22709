/*
 * Works out the button ids a request shows and which one is the default; defaultAnswer searches
 * the list buttonIds builds.
 */
#include "platform/taskdialog/taskdialogrequest.h"

#include <algorithm>

std::vector<int> TaskDialogRequest::buttonIds() const
{
    std::vector<int> ids;
    for (std::size_t i = 0; i < customButtons.size(); ++i)
        ids.push_back(TaskButton::FirstCustom + static_cast<int>(i));
    ids.insert(ids.end(), commonButtons.begin(), commonButtons.end());
    if (ids.empty()) ids.push_back(TaskButton::Ok);
    return ids;
}

int TaskDialogRequest::defaultAnswer() const
{
    const std::vector<int> ids = buttonIds();
    if (std::find(ids.begin(), ids.end(), defaultButton) != ids.end()) return defaultButton;
    // The list is never empty: without any buttons it holds 1, so front() is valid.
    return ids.front();
}
