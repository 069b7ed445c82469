// The plug-in's one log: created by PT_Initialize, freed by PT_Finalize, written through LogLine.
//
// Lines go to hourly files "<host folder>Logs/YYYY_MM_DD/HH_<library file name>.log" beside the host
// executable, or to the log server client when the host's configuration names one: the entry named
// like the plug-in library's file name in the section "Debug" of the .ini file beside the host
// executable (the executable's path with its extension replaced by ".ini").
//
// OpenLogUnit, CreateLog, FreeLog and CloseLogUnit run on the host's thread while no other thread writes; LogLine
// may be called from any thread while the log exists. Nothing here raises.
#pragma once

#include <string>
#include <string_view>

namespace pp::support {

class tUniLog;

// Writes one time-stamped line. False without a log or when the line could not be written; callers
// ignore the answer.
bool LogLine(std::string_view text);

// Creates the log when there is none (the first step of PT_Initialize). Remembers the host
// executable's and the plug-in library's file names, builds the file name pattern and reads the debug
// setting anew. Any failure leaves the plug-in without a log.
void CreateLog();
// Frees the log (PT_Finalize); the plug-in has none afterwards.
void FreeLog();
// Library load: sets up the unit's process-wide state before anything can use it, so that it outlives
// every caller up to CloseLogUnit.
void OpenLogUnit();
// Library unload: frees a log still there and forgets the remembered file names.
void CloseLogUnit();

// The current log, or null. For tests and for the rare caller that needs more than LogLine.
tUniLog *CurrentLog();
// The remembered file names (empty before the first CreateLog and after CloseLogUnit).
const std::string &LogExecutableName();
const std::string &LogLibraryName();

// A date-time picture that prints `text` unchanged: every run of it is quoted, so letters in folder
// and file names are never taken for date or time parts.
std::string QuoteForPicture(std::string_view text);

}  // namespace pp::support
