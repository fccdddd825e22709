#pragma once
// The engine as the contract tests see it: loaded once with dlopen from the
// built library, driven only through its exports.

#include "tests/engine/engineloader.h"
#include "tests/support/freshconfighome.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include <string>
#include <vector>

const EngineEntryPoints& engine();

// A text answer as a string; "<null>" for a null pointer.
std::string text(const char16_t* answer);
std::u16string u16(const std::string& utf8);

// A configuration handle named "ZorpEditor", read and loaded as the program does.
int32_t newConfiguration();

// Runs a job of `kind` over the lines (one 8002 per line) named `name`; the
// job handle goes to `jobOut` when given (else it is freed). Answers the result.
int32_t runLines(int32_t cfg, int32_t kind, const std::vector<std::string>& lines,
                 const std::string& name = "page.html", int32_t* jobOut = nullptr);

// Runs a job of `kind` on a file: the engine reads `path` itself (source 1 sets
// 5000 = 1; 0 gives the file-path flags of a dropped file); a code page of 0 or
// more goes to 5008. The job goes to `job`; answers the result.
int32_t runFile(int32_t cfg, const std::string& path, int32_t codePage, int32_t source, int32_t kind, int32_t& job);

// One message of a result, as read back.
struct ReadMessage {
    int32_t type, line, character, length, flags, id;
    std::string text, category;
};
std::vector<ReadMessage> messagesOf(int32_t result);

// A file under the test's temporary folder, written with the given bytes.
std::string writeTempFile(const std::string& name, const std::string& bytes);

// Points the engine's user data folder at a fresh folder for one test (each
// its own, so that one may stand inside another's time).
class FreshDataHome {
public:
    FreshDataHome()
        : folder_(std::filesystem::path(writeTempFile("datahome.keep", "")).parent_path() /
                  ("datahome" + std::to_string(made_++)))
    {
        if (const char* outer = std::getenv("XDG_DATA_HOME")) outer_ = outer;
        setenv("XDG_DATA_HOME", folder_.c_str(), 1);
    }
    ~FreshDataHome()
    {
        if (outer_) setenv("XDG_DATA_HOME", outer_->c_str(), 1);
        else unsetenv("XDG_DATA_HOME");
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    std::string profiles() const { return file("tidyprofiles"); }

    std::string file(const std::string& name) const { return folder_ + "/Morvane/Zorp/14.0/" + name; }

private:
    static inline int made_ = 0;
    std::string folder_;
    std::optional<std::string> outer_;
};

class EngineContract : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    FreshConfigHome configHome;   // the engine's registry key lives in a fresh hive
    FreshDataHome dataHome;       // and its files (the message-ID file) in a fresh folder
    const EngineEntryPoints& e = engine();
    int32_t cfg = -1;
};
