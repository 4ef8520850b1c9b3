# Headers that nearly every file of a layer includes, precompiled once per kind of target
# and reused by every target of that kind, which keeps a clean build on two cores short:
# "core" below Qt, "qt" on Qt but not drawing, "gui" drawing, "widgets" with widgets, and
# the same kinds again for the tests, and the benchmarks.
set(MIROVAN_COMMON_PCH
  <algorithm> <functional> <map> <memory> <optional> <string> <string_view> <vector>
  <nlohmann/json.hpp> <fmt/format.h>)
set(MIROVAN_CORE_DEPS nlohmann_json::nlohmann_json simdjson::simdjson fmt::fmt Threads::Threads)

# `mirovan_shared_pch(KIND LIBRARY|PROGRAM DEPS… HEADERS…)` precompiles the common headers
# and HEADERS in a target of their own, mirovan_pch_KIND. GCC takes a precompiled header
# only where every macro defined for it is defined too, and with the same
# position-independence, so that target links only DEPS (the least that the targets of
# the kind link) and is a library for libraries (-fPIC on Qt) or a program for programs
# (-fPIE), whose main comes from DEPS.
function(mirovan_shared_pch kind type)
  cmake_parse_arguments(ARG "" "" "DEPS;HEADERS" ${ARGN})
  if(type STREQUAL "PROGRAM")
    add_executable(mirovan_pch_${kind} ${PROJECT_SOURCE_DIR}/cmake/SharedPch.cpp)
  else()
    add_library(mirovan_pch_${kind} OBJECT ${PROJECT_SOURCE_DIR}/cmake/SharedPch.cpp)
  endif()
  target_link_libraries(mirovan_pch_${kind} PRIVATE ${MIROVAN_CORE_DEPS} ${ARG_DEPS})
  target_precompile_headers(mirovan_pch_${kind} PRIVATE ${MIROVAN_COMMON_PCH} ${ARG_HEADERS})
endfunction()

mirovan_shared_pch(core LIBRARY)
mirovan_shared_pch(qt LIBRARY DEPS Qt6::Core)
mirovan_shared_pch(gui LIBRARY DEPS Qt6::Gui HEADERS <QtGui/QImage> <QtGui/QPainter>)
mirovan_shared_pch(widgets LIBRARY DEPS Qt6::Widgets HEADERS <QtWidgets/QtWidgets>)

# The heaviest targets compile their sources a batch at a time (a unity build): each
# batch parses the Qt and standard headers once instead of once per file, which cuts a
# clean build on two cores by a large part. MIROVAN_UNITY_BATCH sets how many files
# share one compilation; 0 turns batching off (one file per compilation, as elsewhere).
set(MIROVAN_UNITY_BATCH 8 CACHE STRING "Sources per compilation in the unity-built targets (0: off)")
function(mirovan_unity name)
  if(MIROVAN_UNITY_BATCH GREATER 0)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${MIROVAN_UNITY_BATCH})
    # GCC takes a coroutine frame of a function in an anonymous namespace for a type
    # without linkage once two files share a compilation; the code is the same either way.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${name} PRIVATE -Wno-subobject-linkage)
    endif()
  endif()
endfunction()

# Every source below the folders DIRS of ROOT (src or tests), leaving out those below
# the folders EXCLUDE, which belong to another layer.
function(mirovan_sources out root dirs excluded)
  set(sources)
  foreach(dir IN LISTS dirs)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS
      ${PROJECT_SOURCE_DIR}/${root}/${dir}/*.cpp ${PROJECT_SOURCE_DIR}/${root}/${dir}/*.h)
    list(APPEND sources ${found})
  endforeach()
  foreach(dir IN LISTS excluded)
    list(FILTER sources EXCLUDE REGEX "^${PROJECT_SOURCE_DIR}/${root}/${dir}/")
  endforeach()
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

# Each layer is one static library made from every source below its folders, so a
# new file joins its layer without touching a CMake list. PCH names the kind whose
# precompiled header it reuses ("core" when not given).
function(mirovan_library name)
  cmake_parse_arguments(ARG "UNITY" "PCH" "DIRS;EXCLUDE;DEPS" ${ARGN})
  if(NOT ARG_PCH)
    set(ARG_PCH core)
  endif()
  mirovan_sources(sources src "${ARG_DIRS}" "${ARG_EXCLUDE}")
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  # A layer that has no sources yet is an interface library, so that layers above it
  # can already name it.
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    target_precompile_headers(${name} REUSE_FROM mirovan_pch_${ARG_PCH})
    if(ARG_UNITY)
      mirovan_unity(${name})
    endif()
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# One GoogleTest executable per layer, made from every test source below its folders.
# FILES names single test sources outside those folders (a fake that several layers use);
# PCH the kind of the layer, whose tests' precompiled header it reuses ("core" when not given).
function(mirovan_tests name)
  cmake_parse_arguments(ARG "UNITY" "PCH" "DIRS;EXCLUDE;FILES;DEPS" ${ARGN})
  if(NOT ARG_PCH)
    set(ARG_PCH core)
  endif()
  mirovan_sources(sources tests "${ARG_DIRS}" "${ARG_EXCLUDE}")
  foreach(file IN LISTS ARG_FILES)
    list(APPEND sources ${PROJECT_SOURCE_DIR}/tests/${file})
  endforeach()
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gmock mirovan_test_main)
  target_precompile_headers(${name} REUSE_FROM mirovan_pch_tests_${ARG_PCH})
  if(ARG_UNITY)
    mirovan_unity(${name})
  endif()
  mirovan_test_suites(${name})
endfunction()

# Each GoogleTest suite of the test program NAME is one CTest test, `NAME:Suite`, which
# runs `NAME --gtest_filter=Suite.*`, so that a suite's tests share one process: starting
# a test program (its libraries, then Qt) for each of two thousand tests took a good part
# of a CTest run. CTest lists the suites as it starts (cmake/AddTestSuites.cmake); a
# single test runs with the program's own --gtest_filter.
function(mirovan_test_suites name)
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_suites_include.cmake)
  file(GENERATE OUTPUT ${include_file} CONTENT
"set(name ${name})
set(program [==[$<TARGET_FILE:${name}>]==])
set(listing [==[${CMAKE_CURRENT_BINARY_DIR}/${name}_suites.cmake]==])
include([==[${PROJECT_SOURCE_DIR}/cmake/AddTestSuites.cmake]==])
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()
