# pp_test(NAME <exe> SOURCES <files...> LIBS <targets...>)
# One GoogleTest executable per test folder; every test case is registered with CTest. A cross build
# (Windows) builds GoogleTest from the sources Debian ships and registers nothing: its programs run on
# another system, each once as a whole (scripts/test-windows.sh).
if(CMAKE_CROSSCOMPILING)
  set(PP_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources for a cross build")
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  # GoogleTest is not held to this project's warnings.
  get_directory_property(pp_saved_options COMPILE_OPTIONS)
  set_directory_properties(PROPERTIES COMPILE_OPTIONS "")
  add_subdirectory(${PP_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  set_directory_properties(PROPERTIES COMPILE_OPTIONS "${pp_saved_options}")
  if(NOT TARGET GTest::gtest)  # older GoogleTest releases name no alias themselves
    add_library(GTest::gtest ALIAS gtest)
    add_library(GTest::gtest_main ALIAS gtest_main)
  endif()
else()
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()

function(pp_test)
  cmake_parse_arguments(ARG "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${ARG_NAME} ${ARG_SOURCES})
  target_link_libraries(${ARG_NAME} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
  set_target_properties(${ARG_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  if(NOT CMAKE_CROSSCOMPILING)
    gtest_discover_tests(${ARG_NAME} DISCOVERY_MODE PRE_TEST
                         PROPERTIES ENVIRONMENT "PP_BUILD_DIR=${CMAKE_BINARY_DIR}")
  endif()
endfunction()
