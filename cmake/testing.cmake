# Test registration by kind, so that a run can pick a kind with `ctest -L`:
#   unit      headless GoogleTest binaries (also built with sanitizers)
#   windowed  tests that open a real window (need an X display)
#   web       the page's own tests, run with node
#   e2e       the real application driven through WebDriver
# Every unit test binary joins the `unit_tests` target, and every program the
# windowed tests run joins `windowed_tests`, so a sanitizer build can build
# just those.
add_custom_target(unit_tests)
add_custom_target(windowed_tests)

function(lexivane_add_unit_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main lexivane_warnings)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST PROPERTIES LABELS unit)
  # Until the binary is built, CTest knows it only as the failing placeholder
  # <name>_NOT_BUILT, which carries no label: `ctest -L unit` would pass on a
  # directory whose tests were never built. Label the placeholder too.
  set(unbuilt_label ${CMAKE_CURRENT_BINARY_DIR}/${name}_unbuilt_label.cmake)
  file(GENERATE OUTPUT ${unbuilt_label} CONTENT
    "if(NOT EXISTS \"$<TARGET_FILE:${name}>\")\n  set_tests_properties(${name}_NOT_BUILT PROPERTIES LABELS unit)\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${unbuilt_label})
  add_dependencies(unit_tests ${name})
endfunction()
