/*
 * Settles a file dialog request without a window when a hook is installed or no dialog can show;
 * otherwise returns nothing, and the caller shows the dialog.
 */
#include "platform/taskdialog/filedialoganswers.h"

#include "foundation/char16.h"
#include "platform/taskdialog/taskdialoganswers.h"

#include <cstdio>

namespace {

FileDialogAnswerHook& answerHook()
{
    static FileDialogAnswerHook hook;
    return hook;
}

}  // namespace

FileDialogAnswerHook setFileDialogAnswerHook(FileDialogAnswerHook hook)
{
    // A moved-from function has an unspecified state, so the slot is assigned again at once.
    FileDialogAnswerHook previous = std::move(answerHook());
    answerHook() = std::move(hook);
    return previous;
}

std::optional<FileDialogAnswer> answerFileDialogWithoutDialog(const FileDialogRequest& request)
{
    if (answerHook()) return answerHook()(request);
    if (dialogsCanShow()) return std::nullopt;
    std::fprintf(stderr, "zorp: file dialog \"%s\" in \"%s\": cancelled\n", toUtf8(request.title).c_str(),
                 toUtf8(request.folder).c_str());
    return FileDialogAnswer{};
}
