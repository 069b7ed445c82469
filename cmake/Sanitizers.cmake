# PP_SANITIZE: AddressSanitizer and UndefinedBehaviorSanitizer in every target; the first report ends
# the program.
add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
add_link_options(-fsanitize=address,undefined)
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  # clang puts its sanitizer run time into executables only, so the shared libraries, linked with
  # -z defs, would miss its symbols. They all use the shared run time instead (as with g++); it lives
  # in clang's own folder, which the loader does not search.
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libclang_rt.asan-${CMAKE_SYSTEM_PROCESSOR}.so
                  OUTPUT_VARIABLE asan_runtime OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${asan_runtime}" OR NOT EXISTS "${asan_runtime}")
    message(FATAL_ERROR "${CMAKE_CXX_COMPILER} has no shared AddressSanitizer run time "
                        "(on Debian: the libclang-rt-<version>-dev package)")
  endif()
  get_filename_component(asan_runtime_dir "${asan_runtime}" DIRECTORY)
  add_link_options(-shared-libsan LINKER:-rpath,${asan_runtime_dir})
endif()
