/*
 * Gives a missing per-user file its first content from the program folder; failures go into an
 * error_code and are not reported to the caller.
 */
#include "app/peruserfiles.h"

#include "app/globalconfigclass.h"
#include "foundation/char16.h"
#include "foundation/pathjoin.h"

#include <filesystem>
#include <system_error>

void ProvidePerUserFile(const GlobalConfigClass& config, std::u16string_view path, std::u16string_view name)
{
    // The paths are compared as text, so another spelling of the same file does not match.
    if (config.perUserDataFolder.isEmpty() || path != joinPath(config.perUserDataFolder.view(), name).view()) return;
    const std::filesystem::path target(toUtf8(path));
    std::error_code failure;
    if (std::filesystem::exists(target, failure)) return;
    const std::filesystem::path source(toUtf8(joinPath(config.programFolder.view(), name).view()));
    if (!std::filesystem::is_regular_file(source, failure)) return;
    std::filesystem::create_directories(target.parent_path(), failure);
    // skip_existing keeps a file that appeared after the check above.
    std::filesystem::copy_file(source, target, std::filesystem::copy_options::skip_existing, failure);
}
