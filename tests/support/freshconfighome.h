#pragma once
// Test fixture part: points ZORP_CONFIG_HOME (the folder of both registry
// hives) at a fresh folder for each test, below ZORP_TEST_TMP when set.

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include <unistd.h>

class FreshConfigHome {
public:
    FreshConfigHome()
    {
        const char* base = std::getenv("ZORP_TEST_TMP");
        std::filesystem::path parent = base && *base ? base : std::filesystem::temp_directory_path().string();
        std::filesystem::create_directories(parent);
        std::string pattern = (parent / "confighome-XXXXXX").string();
        folder_ = mkdtemp(pattern.data()) ? pattern : std::string();
        if (const char* outer = std::getenv("ZORP_CONFIG_HOME")) outer_ = outer;
        setenv("ZORP_CONFIG_HOME", folder_.c_str(), 1);
    }
    ~FreshConfigHome()
    {
        // A nested instance hands the folder back to the one around it.
        if (outer_) setenv("ZORP_CONFIG_HOME", outer_->c_str(), 1);
        else unsetenv("ZORP_CONFIG_HOME");
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    FreshConfigHome(const FreshConfigHome&) = delete;
    FreshConfigHome& operator=(const FreshConfigHome&) = delete;

    const std::string& folder() const { return folder_; }

private:
    std::string folder_;
    std::optional<std::string> outer_;
};
