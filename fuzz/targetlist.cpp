// Harness: a target-list file read in whichever of its three forms it is in
// (messages answered unseen); a list that was read is written in the XML form
// and read again. The whole input is written to a file first, as the reader
// reads files, in a folder below TMPDIR (the replay test sets it) that goes
// at the end.

#include "batchwizard/targetlistfile.h"
#include "foundation/errorstorew.h"
#include "foundation/char16.h"
#include "platform/taskdialog/taskdialoganswers.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

std::string folder;

std::u16string fileWith(const char* name, const std::uint8_t* data, std::size_t size)
{
    const std::string path = folder + "/" + name;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) std::abort();
    if (size) std::fwrite(data, 1, size, file);
    std::fclose(file);
    return fromUtf8(path);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/zorp-fuzz-targetlist-XXXXXX";
    if (!mkdtemp(pattern.data())) std::abort();
    folder = pattern;
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    });
    // The protection key of written passwords lives beside the settings.
    setenv("ZORP_CONFIG_HOME", folder.c_str(), 1);
    setTaskDialogAnswerHook([](const TaskDialogRequest& request) {
        return TaskDialogAnswer{request.defaultAnswer(), request.verificationChecked, request.inputText};
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::u16string input = fileWith("input.lst", data, size);
    BatchTargetList list;
    ErrorStoreW errors;
    if (readTargetList(list, input.c_str(), nullptr, &errors) == 0) {
        const std::u16string written = fromUtf8(folder + "/written.lst");
        if (writeTargetListNodes(list, written.c_str(), &errors) == 0) readTargetList(list, written.c_str(), nullptr, &errors);
    }
    list.clearArray();
    return 0;
}
