# Writes OUT, a header naming the version of the build and the commit of the tree it was built from
# (git describe; "unknown" outside a git checkout), anew only when either changed, so a build that
# changes nothing compiles nothing again.
# Run: cmake -DROOT=<source tree> -DVERSION=<x.y.z> -DOUT=<header> -P cmake/VersionScript.cmake
execute_process(COMMAND git -C "${ROOT}" describe --always --dirty --abbrev=10
                OUTPUT_VARIABLE commit OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE failed)
if(failed OR commit STREQUAL "")
  set(commit "unknown")
endif()
set(text "// Made by the build (cmake/VersionScript.cmake).\n#pragma once\n#define PP_VERSION \"${VERSION}\"\n#define PP_COMMIT \"${commit}\"\n")
if(EXISTS "${OUT}")
  file(READ "${OUT}" old)
endif()
if(NOT old STREQUAL text)
  file(WRITE "${OUT}" "${text}")
endif()
