/*
 * Reads the built libraries as ELF files and compares the symbols they offer with the names they
 * are meant to export. The dynamic symbol table is parsed straight from the file's bytes, so
 * neither library is loaded for it. The names found go into a set, which makes a missing export
 * and an extra one fail alike.
 */
#include "tests/engine/enginefixture.h"

#include <elf.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <set>

namespace {

// Testing the offset first keeps the subtraction from wrapping around: at offset 98 of a 100-byte
// file 2 bytes are left, so a 4-byte read is refused. Copying also avoids reading through a
// misaligned pointer.
template <typename T>
bool readAt(const std::string& file, std::size_t offset, T& out)
{
    if (offset > file.size() || file.size() - offset < sizeof(T)) return false;
    std::memcpy(&out, file.data() + offset, sizeof(T));
    return true;
}

// The names of the symbols a 64-bit ELF shared library defines for others:
// its dynamic symbol table without undefined and local entries.
bool definedDynamicSymbols(const std::string& path, std::set<std::string>& names)
{
    std::ifstream in(path, std::ios::binary);
    std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Elf64_Ehdr header;
    // A file that cannot be opened leaves the string empty, so it fails here as well.
    if (!readAt(file, 0, header) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
        header.e_ident[EI_CLASS] != ELFCLASS64)
        return false;
    for (std::size_t i = 0; i < header.e_shnum; ++i) {
        Elf64_Shdr table, strings;
        if (!readAt(file, header.e_shoff + i * header.e_shentsize, table)) return false;
        if (table.sh_type != SHT_DYNSYM) continue;
        // The symbol table's sh_link is the index of the section that holds its names.
        if (!readAt(file, header.e_shoff + table.sh_link * header.e_shentsize, strings)) return false;
        for (std::size_t s = 0; s < table.sh_size / sizeof(Elf64_Sym); ++s) {
            Elf64_Sym symbol;
            if (!readAt(file, table.sh_offset + s * sizeof(Elf64_Sym), symbol)) return false;
            if (symbol.st_shndx == SHN_UNDEF || ELF64_ST_BIND(symbol.st_info) == STB_LOCAL) continue;
            if (symbol.st_name >= strings.sh_size) return false;
            names.insert(std::string(file.c_str() + strings.sh_offset + symbol.st_name));
        }
        return true;
    }
    return false;
}

} // namespace

TEST(EngineLibrary, DefinesTheExportsAndNothingElse)
{
    std::set<std::string> defined;
    ASSERT_TRUE(definedDynamicSymbols(ZORP_ENGINE_PATH, defined));
    std::set<std::string> exports;
#define ZORP_ENGINE_NAME(name) exports.insert(#name);
    // The list macro applies the inserting macro to each export and so turns it into its name as
    // text. A name listed twice would collapse in the set and fail the count below.
    ZORP_ENGINE_EXPORTS(ZORP_ENGINE_NAME)
#undef ZORP_ENGINE_NAME
    ASSERT_EQ(exports.size(), 58u);
    EXPECT_EQ(defined, exports);
}

// The dialogs library beside the engine offers its one entry point, and the
// engine itself needs no Qt library.
TEST(EngineLibrary, DialogsStandApart)
{
    std::set<std::string> defined;
    ASSERT_TRUE(definedDynamicSymbols(ZORP_ENGINE_DIALOGS_PATH, defined));
    EXPECT_EQ(defined, std::set<std::string>{"ZorpShowEngineDialog"});

    std::ifstream in(ZORP_ENGINE_PATH, std::ios::binary);
    std::string engineFile((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Libraries needed at load time are recorded by file name as plain text in the ELF file, so a
    // search of its bytes finds them.
    EXPECT_EQ(engineFile.find("libQt6"), std::string::npos);
}
