/*
 * Keeps one library handle and its entry pointer, which loading fills, freeing clears and
 * DrawHtmlEntry reads. A failed load leaves the entry null, so callers must test it before use.
 */
#include "support/html_draw.h"

#include "platform/os/library.h"
#include "platform/os/paths.h"

namespace pp::support {
namespace {

// Only its address matters: it lies inside this module, which lets ModulePath find the module's
// file.
const char kModuleAnchor = 0;

struct tHtmlDrawLibrary {
  os::tLibrary library;
  tDrawHTMLEx entry = nullptr;
};

tHtmlDrawLibrary &Library() {
  static tHtmlDrawLibrary library;
  return library;
}

}  // namespace

void LoadHtmlDrawLibrary(const std::string &folder) {
  FreeHtmlDrawLibrary();
  std::string path = folder.empty() ? std::string(os::FolderOf(os::ModulePath(&kModuleAnchor))) : folder;
  // A module path that is not absolute would make the loader search the working folder.
  if (!os::IsAbsolutePath(path)) return;
  path += PP_HTML_DRAW_LIBRARY;
  auto &library = Library();
  library.library = os::tLibrary::FromPath(path);
  if (library.library.IsLoaded())
    library.entry = reinterpret_cast<tDrawHTMLEx>(library.library.FindExport(PP_HTML_DRAW_ENTRY));
}

void FreeHtmlDrawLibrary() {
  auto &library = Library();
  // Cleared before the library goes, so no pointer into unloaded code is left.
  library.entry = nullptr;
  library.library.Free();
}

tDrawHTMLEx DrawHtmlEntry() { return Library().entry; }

}  // namespace pp::support
