// pt_PP.dll must export exactly its three entry points under their plain names, and need nothing that
// a host does not have: read the export and import tables of the PE file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr std::uint16_t kMachineI386 = 0x14C;
constexpr std::uint16_t kMachineAmd64 = 0x8664;

// What a DLL file states about its links: its machine, the names it exports (and how many entries its
// export table has, named or not) and the DLLs it imports.
struct tPeLinks {
  std::uint16_t machine = 0;
  std::uint32_t exportedFunctions = 0;
  std::set<std::string> exportedNames;
  std::set<std::string> importedLibraries;
};

class tPeFile {
 public:
  explicit tPeFile(const std::string &path) : path_(path) {
    std::ifstream file(path, std::ios::binary);
    image_.assign(std::istreambuf_iterator<char>(file), {});
    if (image_.size() < 0x40 || image_[0] != 'M' || image_[1] != 'Z') Fail("no DOS header");
    const std::uint32_t pe = Read32(0x3C);
    if (Read32(pe) != 0x00004550) Fail("no PE signature");
    links_.machine = Read16(pe + 4);
    const std::uint16_t sectionCount = Read16(pe + 6);
    const std::uint16_t optionalSize = Read16(pe + 20);
    const std::uint32_t optional = pe + 24;
    const std::uint16_t magic = Read16(optional);
    if (magic != 0x10B && magic != 0x20B) Fail("unknown optional header");
    // The data directories follow the fixed fields, which are 16 bytes longer in PE32+.
    const std::uint32_t directories = optional + (magic == 0x10B ? 96 : 112);
    const std::uint32_t directoryCount = Read32(directories - 4);
    for (std::uint32_t i = 0; i < sectionCount; ++i) {
      const std::uint32_t at = optional + optionalSize + i * 40;
      sections_.push_back({Read32(at + 12), std::max(Read32(at + 8), Read32(at + 16)), Read32(at + 20)});
    }
    if (directoryCount > 0 && Read32(directories) != 0) ReadExports(Read32(directories));
    if (directoryCount > 1 && Read32(directories + 8) != 0) ReadImports(Read32(directories + 8));
  }

  const tPeLinks &Links() const { return links_; }

 private:
  struct tSection {
    std::uint32_t address, size, fileOffset;
  };

  [[noreturn]] void Fail(const std::string &what) const { throw std::runtime_error(path_ + ": " + what); }

  std::uint32_t ReadLittleEndian(std::uint64_t at, int bytes) const {
    if (at + static_cast<std::uint64_t>(bytes) > image_.size()) Fail("read past the end of the file");
    std::uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(image_[at + i]);
    return value;
  }
  std::uint16_t Read16(std::uint64_t at) const { return static_cast<std::uint16_t>(ReadLittleEndian(at, 2)); }
  std::uint32_t Read32(std::uint64_t at) const { return ReadLittleEndian(at, 4); }

  // The file offset of a relative virtual address.
  std::uint64_t Offset(std::uint32_t rva) const {
    for (const auto &s : sections_)
      if (rva >= s.address && rva - s.address < s.size) return std::uint64_t{s.fileOffset} + (rva - s.address);
    Fail("address outside every section");
  }

  std::string Text(std::uint32_t rva) const {
    const std::uint64_t at = Offset(rva);
    const auto end = std::find(image_.begin() + static_cast<std::ptrdiff_t>(at), image_.end(), '\0');
    if (end == image_.end()) Fail("unterminated name");
    return std::string(image_.begin() + static_cast<std::ptrdiff_t>(at), end);
  }

  void ReadExports(std::uint32_t rva) {
    const std::uint64_t table = Offset(rva);
    links_.exportedFunctions = Read32(table + 20);
    const std::uint32_t nameCount = Read32(table + 24);
    const std::uint64_t names = Offset(Read32(table + 32));
    for (std::uint32_t i = 0; i < nameCount; ++i) links_.exportedNames.insert(Text(Read32(names + 4ull * i)));
  }

  void ReadImports(std::uint32_t rva) {
    // One 20-byte descriptor per DLL; the list ends with an empty one.
    for (std::uint64_t at = Offset(rva); Read32(at + 12) != 0; at += 20)
      links_.importedLibraries.insert(Text(Read32(at + 12)));
  }

  std::string path_;
  std::vector<char> image_;
  std::vector<tSection> sections_;
  tPeLinks links_;
};

const std::set<std::string> kEntryPoints{"PT_Finalize", "PT_Initialize", "PT_ProcessMessage"};
const std::set<std::string> kLogClientEntryPoints{"DLL_Finalize", "DLL_Initialize", "DLL_MessageToLogServer"};

std::string Lower(std::string text) {
  for (auto &c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// A module needs only DLLs that are part of Windows and the ones the build puts beside it for the host's
// folder: libppos, and for 32-bit Windows the shared GCC unwinder and the thread library it needs. Those
// are followed in turn, so a run-time DLL that needs something else is caught as well.
void ExpectOnlyShippedImports(const std::string &path) {
  static const std::set<std::string> system{"kernel32.dll", "msvcrt.dll", "user32.dll", "advapi32.dll", "ws2_32.dll"};
  std::set<std::string> shipped{"libppos.dll"};
  const auto folder = fs::path(path).parent_path();
  std::vector<std::string> pending{fs::path(path).filename().string()};
  std::set<std::string> seen;
  while (!pending.empty()) {
    const auto module = pending.back();
    pending.pop_back();
    if (!seen.insert(Lower(module)).second) continue;
    const auto links = tPeFile((folder / module).string()).Links();
    if (links.machine == kMachineI386) shipped.insert({"libgcc_s_dw2-1.dll", "libwinpthread-1.dll"});
    for (const auto &library : links.importedLibraries) {
      if (system.contains(Lower(library))) continue;
      EXPECT_TRUE(shipped.contains(Lower(library))) << module << " needs " << library;
      ASSERT_TRUE(fs::exists(folder / library)) << module << " needs " << library << ", which is not beside it";
      pending.push_back(library);
    }
  }
}

// What a host sees of the plug-in and the log client of one build: the machine, exactly the plain entry
// point names and nothing exported by number alone, and only the DLLs the build ships.
void ExpectHostView(const std::string &folder, std::uint16_t machine) {
  const auto plugin = tPeFile(folder + "/pt_PP.dll").Links();
  EXPECT_EQ(plugin.machine, machine);
  EXPECT_EQ(plugin.exportedNames, kEntryPoints);
  EXPECT_EQ(plugin.exportedFunctions, 3u);
  EXPECT_TRUE(plugin.importedLibraries.contains("libppos.dll"));
  ExpectOnlyShippedImports(folder + "/pt_PP.dll");

  const auto client = tPeFile(folder + "/LogClient.dll").Links();
  EXPECT_EQ(client.machine, machine);
  EXPECT_EQ(client.exportedNames, kLogClientEntryPoints);
  EXPECT_EQ(client.exportedFunctions, 3u);
  ExpectOnlyShippedImports(folder + "/LogClient.dll");
}

TEST(PeExportTable, ThePlugInAndTheLogClientExportTheirEntryPointsOnly) {
  ExpectHostView(fs::path(PP_PLUGIN_PATH).parent_path().string(), sizeof(void *) == 8 ? kMachineAmd64 : kMachineI386);
}

#ifdef PP_WIN32_BUILD
// The 32-bit build, which cannot run here: its stdcall entry points carry decorated names in the
// objects (PT_Initialize@20, DLL_Initialize@8); the tables must still hold the plain names and nothing
// else.
TEST(PeExportTable, The32BitBuildExportsThePlainNames) { ExpectHostView(PP_WIN32_BUILD, kMachineI386); }
#endif

}  // namespace
