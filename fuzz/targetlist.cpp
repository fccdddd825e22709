// Harness: a target-list file read in whichever of its three forms it is in
// (messages answered unseen); a list that was read is written in the XML form
// and read again, which must give the same targets and list options, and
// written again, which must give the same file. The whole input is written to
// a file first, as the reader reads files, in a folder below TMPDIR (the
// replay test sets it) that goes at the end.

#include "batchwizard/batchwizclass2.h"
#include "batchwizard/targetlistfile.h"
#include "documents/fileinfoextraclass.h"
#include "foundation/errorstorew.h"
#include "foundation/char16.h"
#include "platform/taskdialog/taskdialoganswers.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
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

std::string bytesOf(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void field(std::u16string& out, std::u16string_view text)
{
    out += text;
    out += u'\x1f';
}

void field(std::u16string& out, const StrStoreW* text)
{
    field(out, text ? text->view() : u"(none)");
}

void field(std::u16string& out, long long number)
{
    field(out, fromUtf8(std::to_string(number)));
}

// Everything a list keeps of its file, in list order, but for the counts of
// the last run, which are never written (a list in the XML form keeps them in
// its nodes); `sealed` tells whether a request holds a password, which is
// written protected afresh each time.
std::u16string described(const BatchTargetList& list, bool& sealed)
{
    std::u16string out;
    if (currentListOptions) {
        for (int number = batchwizclass2::ReportFile; number <= batchwizclass2::ProcessOnlyStrings; ++number)
            field(out, currentListOptions->getString(number).view());
        field(out, currentListOptions->functionsFile.view());
    }
    for (unsigned i = 0, n = list.getCount(); i < n; ++i) {
        const BatchWizTargetClass* target = list.getPointer(i);
        if (!target) continue;
        out += u'\n';
        field(out, target->text.view());
        field(out, target->flags);
        field(out, fromUtf8(std::to_string(target->daysLimit)));
        field(out, target->depthLimit);
        field(out, target->limitTo);
        field(out, target->extensions);
        field(out, target->noFollowExtensions);
        field(out, target->mimeTypes);
        if (const fileinfoextraclass* request = target->request.get()) {
            field(out, request->flags);
            field(out, request->agent);
            field(out, request->acceptLanguage.view());
            field(out, request->url.view());
            field(out, request->userName.view());
            // A password is kept only for a request that sends its credentials.
            if (request->flags & fileinfoextraclass::SendCredentials) {
                field(out, request->password.view());
                if (!request->password.isEmpty()) sealed = true;
            }
        }
    }
    return out;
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
        bool sealed = false;
        const std::u16string read = described(list, sealed);
        const std::string first = folder + "/written.lst";
        const std::string second = folder + "/rewritten.lst";
        // What was read can be written, and reads back as it was.
        if (writeTargetListNodes(list, fromUtf8(first).c_str(), &errors) != 0) std::abort();
        if (readTargetList(list, fromUtf8(first).c_str(), nullptr, &errors) != 0) std::abort();
        if (described(list, sealed) != read) std::abort();
        if (writeTargetListNodes(list, fromUtf8(second).c_str(), &errors) != 0) std::abort();
        if (!sealed && bytesOf(first) != bytesOf(second)) std::abort();
    }
    list.clearArray();
    return 0;
}
