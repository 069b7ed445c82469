// The interface translation: every window of the plug-in takes its texts from a language file while it
// is being created, and the same file replaces the entries of the string table (string_table.h).
//
// The language file is an INI file (read whole into memory, platform/rtl/ini_file.h):
//   [Common]    CharSet=<character set of the fonts>           (1 when missing)
//   [Messages]  0001 .. 0100=<text of that string table entry>
//   [<window>]  <property>=<text>                              (the window itself)
//               <component>.<property>=<text>                  (a component of the window)
//               <component>.LVCOLUMNS=<comma list>             (a list view's column captions)
//               <component>.SBPANELS=<comma list>              (a status bar's panel texts)
// A window's section is named like the window (its component name). A value enclosed in double quotes
// loses them; "\n" in a value becomes CR LF and "\t" a tab. Comma lists follow the comma-text rules and
// only replace existing lines, columns or panels, never add. Only text properties and lists of texts
// are set; an unknown component or property, or a value a property refuses, leaves the built-in text.
//
// Where the file is: the plug-in start (PT_Initialize) names the file beside the plug-in library, with
// the library's file name and the extension ".lng" (pt_PP.so -> pt_PP.lng), before it creates its window;
// a host integrator installs a translation by putting that file there. The path is empty at library
// load and cleared at unload; while it is empty nothing is translated. A path that is not absolute is
// never used, so nothing is read from the working folder.
//
// The file is opened at the first window translation, loads the string table each time it is opened,
// and is closed again at the end of every window translation. A file that cannot be read leaves every
// text built in and is reported in the log once (again only after the path changed or it was read).
// UI thread only, like the windows.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pp::toolkit {
class tForm;
}

namespace pp::support {

// The language file beside the module that holds this unit (the plug-in library): its path with the
// extension ".lng"; empty when that path is unknown or not absolute.
std::string LanguageFileBesideModule();

// Sets the process-wide language file path (empty: no translation). Closes a file still open.
void SetLanguageFilePath(std::string path);
const std::string &LanguageFilePath();

// Translates one window from the section `section`, or from the section named like the window when
// none is given. Does nothing without a window, with an empty section name or without a readable file.
// Never throws: a failure leaves the texts not yet translated as they were, and the file is closed.
void TranslateForm(toolkit::tForm *form, std::optional<std::string_view> section = std::nullopt);

// A value as the language file means it: surrounding double quotes removed, "\n" turned into CR LF
// and "\t" into a tab.
std::string DecodeLanguageValue(std::string_view value);

// Library load: sets up the unit's process-wide state before anything can use it, so that it outlives
// every caller up to CloseTranslationUnit. Nothing is read yet.
void OpenTranslationUnit();
// Library unload: frees a file still open, clears the path and forgets the failures reported.
void CloseTranslationUnit();

}  // namespace pp::support
