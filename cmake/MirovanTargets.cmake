# Headers that nearly every file of a layer includes; precompiling them per target
# keeps a clean build on two cores short. Layers on Qt add their Qt modules with PCH.
set(MIROVAN_COMMON_PCH
  <algorithm> <functional> <map> <memory> <optional> <string> <string_view> <vector>
  <nlohmann/json.hpp> <fmt/format.h>)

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
# new file joins its layer without touching a CMake list.
function(mirovan_library name)
  cmake_parse_arguments(ARG "UNITY" "" "DIRS;EXCLUDE;DEPS;PCH" ${ARGN})
  mirovan_sources(sources src "${ARG_DIRS}" "${ARG_EXCLUDE}")
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  # A layer that has no sources yet is an interface library, so that layers above it
  # can already name it.
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    target_precompile_headers(${name} PRIVATE ${MIROVAN_COMMON_PCH} ${ARG_PCH})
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
# FILES names single test sources outside those folders (a fake that several layers use).
function(mirovan_tests name)
  cmake_parse_arguments(ARG "UNITY" "" "DIRS;EXCLUDE;FILES;DEPS;PCH" ${ARGN})
  mirovan_sources(sources tests "${ARG_DIRS}" "${ARG_EXCLUDE}")
  foreach(file IN LISTS ARG_FILES)
    list(APPEND sources ${PROJECT_SOURCE_DIR}/tests/${file})
  endforeach()
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gmock GTest::gtest_main)
  target_precompile_headers(${name} PRIVATE ${MIROVAN_COMMON_PCH} <gmock/gmock.h> <gtest/gtest.h>
    ${ARG_PCH})
  if(ARG_UNITY)
    mirovan_unity(${name})
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
