// The table of the plug-in's 100 translatable fixed texts (captions and button texts of the message
// box, names and error texts), indexed 1 to 100.
//
// The library-load sequence fills it with the built-in texts and clears it at unload; the interface
// translation replaces entries from the "Messages" section of a language file; the message box and
// whoever shows one of the texts read it. All of this happens on the host's thread: the table has no
// lock. Texts are code page 1251.
#pragma once

#include <string>
#include <string_view>

namespace pp::support {

inline constexpr int kFirstTableText = 1;
inline constexpr int kLastTableText = 100;

// The entries the message box reads, in the order it copies them.
enum eTableText : int {
  kTextWarningCaption = 50,
  kTextErrorCaption = 51,
  kTextInformationCaption = 52,
  kTextConfirmationCaption = 53,
  kTextButtonYes = 54,
  kTextButtonNo = 55,
  kTextButtonOk = 56,
  kTextButtonCancel = 57,
  kTextButtonHelp = 58,
  kTextHelpUnavailable = 59,
  kTextHelpCaption = 60,
  kTextButtonAbort = 61,
  kTextButtonRetry = 62,
  kTextButtonIgnore = 63,
  kTextButtonAll = 64,
  kTextButtonNoToAll = 65,
  kTextButtonYesToAll = 66,
};

// The built-in text of entry `index`: empty for the entries that have none. Throws std::out_of_range
// outside 1..100.
std::string_view DefaultTableText(int index);

// Fills every entry with its built-in text (library load).
void LoadTableDefaults();
// Empties every entry (library unload).
void ClearTable();

// The current text of entry `index`. Throws std::out_of_range outside 1..100.
const std::string &TableText(int index);
// Replaces entry `index` (the interface translation). Throws std::out_of_range outside 1..100, leaving
// the table as it was.
void ReplaceTableText(int index, std::string text);

}  // namespace pp::support
