// Harness: an inserter configuration file read into its items, each item's
// menu caption, hint and submenu path asked for, and the items built into a
// menu bar. The input is written to a file first, as the reader reads files,
// in a folder below TMPDIR (the replay test sets it) that goes at the end.

#include "editortools/inserterclass.h"
#include "foundation/char16.h"
#include "foundation/errorstorew.h"

#include <QApplication>
#include <QMenuBar>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

std::string folder;
// Lives to the end of the process: Qt is not torn down at exit.
QApplication* application = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/zorp-fuzz-inserter-XXXXXX";
    if (!mkdtemp(pattern.data())) std::abort();
    folder = pattern;
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    });
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    application = new QApplication(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string path = folder + "/cfg.txt";
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) std::abort();
    if (size) std::fwrite(data, 1, size, file);
    std::fclose(file);
    std::unique_ptr<InserterItemList> items;
    ErrorStoreW error;
    if (inserterclass::loadConfiguration(items, fromUtf8(path).c_str(), error) != inserterclass::Loaded) return 0;
    std::size_t total = 0;
    for (const auto& item : *items) {
        total += item->getMenuCaption().size() + item->getMenuHint().size();
        if (item->submenu) total += item->GetSubmenuStrStore().size();
    }
    QMenuBar bar;
    ticlass::ConstructMenu2(&bar, items.get(), {});
    return total == SIZE_MAX ? 1 : 0;
}
