/*
 * Ties a uniquely named directory to the life of one object. Names given to write and read are
 * resolved through path inside that directory, and contents pass as raw bytes in both directions.
 */
#pragma once
// A fresh folder for one test's files under $ZORP_TEST_TMP (or the system
// temporary folder), removed with everything in it when the test ends.

#include "foundation/char16.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

class TempFolder {
public:
    TempFolder()
    {
        const char* base = std::getenv("ZORP_TEST_TMP");
        std::filesystem::path root = base && *base ? std::filesystem::path(base) : std::filesystem::temp_directory_path();
        std::filesystem::create_directories(root);
        std::string pattern = (root / "zorp_test_XXXXXX").string();
        // mkdtemp replaces the six X's in place, so pattern holds the real name afterwards.
        // ADD_FAILURE marks the test as failed but doesn't leave the constructor.
        if (!mkdtemp(pattern.data())) ADD_FAILURE() << "cannot make a folder under " << root;
        folder = pattern;
    }
    ~TempFolder()
    {
        // With an error code remove_all reports file system errors there instead of throwing from
        // the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    std::string path(const std::string& name) const { return (folder / name).string(); }
    std::u16string path16(const std::string& name) const { return fromUtf8(path(name)); }

    std::string write(const std::string& name, const std::string& bytes) const
    {
        // The unnamed stream is destroyed at the end of this statement, so the file is flushed and
        // closed before its path is returned.
        std::ofstream(path(name), std::ios::binary) << bytes;
        return path(name);
    }
    std::string read(const std::string& name) const
    {
        // A file that can't be opened reads as an empty string.
        std::ifstream in(path(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

private:
    std::filesystem::path folder;
};
