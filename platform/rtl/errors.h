// Failures of the text and value run time.
//
// Conversions that cannot give a result raise tConvertError; the format function raises
// tFormatError for a directive that does not fit its argument; string lists raise tListError for an
// operation the list refuses. All derive from std::exception, so the guards at the plug-in boundary
// turn any of them into their status code without knowing which one it was.
#pragma once

#include <stdexcept>

namespace pp::rtl {

class tConvertError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A directive without an argument, or with an argument of the wrong kind, or a malformed directive.
class tFormatError : public tConvertError {
 public:
  using tConvertError::tConvertError;
};

// A string list operation the list refuses (duplicates, index out of range, insert into a sorted list).
class tListError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace pp::rtl
