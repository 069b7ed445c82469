# PP_FUZZ: the libFuzzer harnesses of fuzz/. Every target is compiled with the fuzzer's coverage
# instrumentation and with AddressSanitizer and UndefinedBehaviorSanitizer, whose first report ends the
# run; each harness links the fuzzer's main. The executables carry the static sanitizer run time, and
# libppos.so takes its symbols from the executable that loads it.
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "PP_FUZZ needs clang with libFuzzer (on Debian: clang-19 and libclang-rt-19-dev); "
                      "configure with -DCMAKE_C_COMPILER=clang-19 -DCMAKE_CXX_COMPILER=clang++-19")
endif()
if(PP_SANITIZE)
  message(FATAL_ERROR "PP_FUZZ brings its own sanitizers; configure it without PP_SANITIZE")
endif()
add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
add_link_options(-fsanitize=address,undefined)
# PP_FUZZ_COVERAGE: also clang's source-based coverage, so replaying a corpus tells which lines and
# branches it reaches (scripts/fuzz-coverage.sh builds build-fuzz-cov/ with it).
option(PP_FUZZ_COVERAGE "Build the fuzz harnesses with source-based coverage as well" OFF)
if(PP_FUZZ_COVERAGE)
  add_compile_options(-fprofile-instr-generate -fcoverage-mapping)
  add_link_options(-fprofile-instr-generate)
endif()
