#pragma once
// The HTML Tidy profiles: "Default" (the engine's settings) and one Tidy
// configuration file per profile, "<name>.cfg" in the "tidyprofiles" folder of
// the user data folder. The first comment line of a file ("//" or "#") is the
// profile's hint.

#include <string>
#include <vector>

namespace TidyProfiles {

struct Profile {
    std::u16string name;
    std::u16string hint;
};

std::u16string folder();
// "Default" first, then the files in name order.
std::vector<Profile> list();
// The file of a profile; empty for "Default" without a file of its own, and
// for a name that cannot be a file name.
std::u16string fileOf(const std::u16string& name);
// The file to edit the profiles in: the first profile's file, else the
// example profile's ("Example.cfg"), which makeExample writes.
std::u16string editedFile();
// Writes the example profile, its settings explained, when no profile has a
// file yet; false when it cannot be written.
bool makeExample();

} // namespace TidyProfiles
