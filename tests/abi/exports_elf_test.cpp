// pt_PP.so must export exactly its three entry points: read the dynamic symbol table of the ELF file.
#include <elf.h>
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

// Loads a shared library as raw bytes, without running it, and gathers the names its dynamic
// symbol table defines. The path goes from the ELF header through the section headers to the
// symbols and their string table. Both tests compare the result with a complete set, so an extra
// export fails as surely as a missing one.
std::set<std::string> DefinedDynamicSymbols(const std::string &path) {
  std::ifstream file(path, std::ios::binary);
  const std::vector<char> image{std::istreambuf_iterator<char>(file), {}};
  if (image.size() < sizeof(Elf64_Ehdr)) throw std::runtime_error("not an ELF file: " + path);
  Elf64_Ehdr header;
  std::memcpy(&header, image.data(), sizeof header);
  if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64)
    throw std::runtime_error("not a 64-bit ELF file: " + path);
  const auto section = [&](std::size_t index) {
    Elf64_Shdr s;
    std::memcpy(&s, image.data() + header.e_shoff + index * header.e_shentsize, sizeof s);
    return s;
  };
  std::set<std::string> names;
  for (std::size_t i = 0; i < header.e_shnum; ++i) {
    const Elf64_Shdr symbols = section(i);
    if (symbols.sh_type != SHT_DYNSYM) continue;
    // A symbol table's sh_link is the index of the string section that its st_name offsets point
    // into.
    const Elf64_Shdr strings = section(symbols.sh_link);
    for (std::size_t k = 0; k < symbols.sh_size / sizeof(Elf64_Sym); ++k) {
      Elf64_Sym symbol;
      std::memcpy(&symbol, image.data() + symbols.sh_offset + k * sizeof symbol, sizeof symbol);
      const int binding = ELF64_ST_BIND(symbol.st_info);
      // Undefined symbols are the library's own imports, and local ones are invisible to other
      // modules; weak definitions can be linked against, so they count as exports.
      if (symbol.st_shndx == SHN_UNDEF || (binding != STB_GLOBAL && binding != STB_WEAK)) continue;
      names.insert(image.data() + strings.sh_offset + symbol.st_name);
    }
  }
  return names;
}

TEST(ExportTable, ExactlyTheThreeEntryPoints) {
  EXPECT_EQ(DefinedDynamicSymbols(PP_PLUGIN_PATH),
            (std::set<std::string>{"PT_Finalize", "PT_Initialize", "PT_ProcessMessage"}));
}

TEST(ExportTable, TheLogClientExportsItsThreeEntryPointsOnly) {
  EXPECT_EQ(DefinedDynamicSymbols(PP_LOG_CLIENT),
            (std::set<std::string>{"DLL_Finalize", "DLL_Initialize", "DLL_MessageToLogServer"}));
}

}  // namespace
