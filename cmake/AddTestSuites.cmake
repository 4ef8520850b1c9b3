# Run by CTest as it starts, for one test program (see mirovan_test_suites): adds one test
# per GoogleTest suite of `program`, named `name:Suite` (apart from the display tests'
# own entries, which may bear a suite's name) and run as `program --gtest_filter=Suite.*`.
# The suites are listed once per build of the program (and of this file), into `listing`,
# which later runs include.
if(NOT EXISTS "${program}")
  # A test that fails, naming the program that was not built.
  add_test("${name}_NOT_BUILT" "${program}")
  return()
endif()

# A suite none of whose tests ran, as the display tests without a display, is skipped: all
# its tests are listed as skipped at the very end of its output, with no failure after.
set(all_skipped "\\[  PASSED  \\] 0 tests\\.\n\\[  SKIPPED \\] [0-9]+ tests?, listed below:\n(\\[  SKIPPED \\] [^\n]*\n?)*$")

if(NOT EXISTS "${listing}" OR "${program}" IS_NEWER_THAN "${listing}"
   OR "${CMAKE_CURRENT_LIST_FILE}" IS_NEWER_THAN "${listing}")
  execute_process(COMMAND "${program}" --gtest_list_tests
    OUTPUT_VARIABLE output ERROR_VARIABLE errors RESULT_VARIABLE result TIMEOUT 60)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "Listing the tests of ${program} failed (${result}):\n${output}${errors}")
  endif()
  # A suite's line is its name and a dot, unindented ("Suite." or "Prefix/Suite/0.  #
  # TypeParam = …"); its tests' lines are indented. No suite name holds a semicolon.
  string(REPLACE ";" "" output "${output}")
  string(REPLACE "\n" ";" lines "${output}")
  set(content "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^([^ ]+)\\.( |$)")
      set(suite "${CMAKE_MATCH_1}")
      string(APPEND content
        "add_test([==[${name}:${suite}]==] [==[${program}]==] [==[--gtest_filter=${suite}.*]==])\n"
        "set_tests_properties([==[${name}:${suite}]==] PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen "
        "SKIP_REGULAR_EXPRESSION \"\${all_skipped}\")\n")
    endif()
  endforeach()
  file(WRITE "${listing}" "${content}")
endif()
include("${listing}")
