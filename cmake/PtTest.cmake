# pp_test(NAME <exe> SOURCES <files...> LIBS <targets...>)
# One GoogleTest executable per test folder; every test case is registered with CTest.
find_package(GTest REQUIRED)
include(GoogleTest)

function(pp_test)
  cmake_parse_arguments(ARG "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${ARG_NAME} ${ARG_SOURCES})
  target_link_libraries(${ARG_NAME} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
  set_target_properties(${ARG_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  gtest_discover_tests(${ARG_NAME} DISCOVERY_MODE PRE_TEST
                       PROPERTIES ENVIRONMENT "PP_BUILD_DIR=${CMAKE_BINARY_DIR}")
endfunction()
