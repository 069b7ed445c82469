// Symbols of libppos that the plug-in and the host link against. Everything else stays hidden.
// On Windows the library's own build exports them (PPOS_BUILDING, set by its CMake target) and every
// user imports them; elsewhere default visibility is all it takes.
#pragma once

#if defined(_WIN32)
#if defined(PPOS_BUILDING)
#define PPOS_API __declspec(dllexport)
#else
#define PPOS_API __declspec(dllimport)
#endif
#else
#define PPOS_API __attribute__((visibility("default")))
#endif
