# Included by tests/CMakeLists.txt in the ordinary (g++) build. When a clang that can build
# libFuzzer targets is installed, the fuzz targets are built in a sub-build under build/fuzz
# (all their libraries instrumented) and each becomes a CTest entry "fuzz_<name>" that runs it for
# KESTU_FUZZ_SECONDS seconds, or the seconds a "// fuzz-seconds: N" line in the target names (the
# environment variable KESTU_FUZZ_SECONDS overrides both at test time).
file(GLOB fuzz_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*_fuzz.cpp)
if(NOT fuzz_sources OR KESTU_BUILD_FUZZERS)
  return()
endif()
set(KESTU_FUZZ_SECONDS 60 CACHE STRING "How long ./test runs each fuzz target")
find_program(KESTU_FUZZ_CXX NAMES clang++-19 clang++-18 clang++-17 clang++-16)
find_program(KESTU_FUZZ_CC NAMES clang-19 clang-18 clang-17 clang-16)
if(NOT KESTU_FUZZ_CXX OR NOT KESTU_FUZZ_CC)
  message(WARNING "No clang 16 or newer: fuzz targets are not built (scripts/install-deps installs it)")
  return()
endif()

include(ExternalProject)
set(fuzz_dir ${PROJECT_BINARY_DIR}/fuzz)
ExternalProject_Add(kestu_fuzz_build
  SOURCE_DIR ${PROJECT_SOURCE_DIR}
  BINARY_DIR ${fuzz_dir}
  CMAKE_ARGS -DCMAKE_BUILD_TYPE=RelWithDebInfo
             -DCMAKE_CXX_COMPILER=${KESTU_FUZZ_CXX} -DCMAKE_C_COMPILER=${KESTU_FUZZ_CC}
             -DKESTU_BUILD_FUZZERS=ON -DKESTU_BUILD_TESTS=OFF -DKESTU_BUILD_WEB=OFF
             -DOFFICIAL_ASSET_HOST=${OFFICIAL_ASSET_HOST}
  BUILD_COMMAND ${CMAKE_COMMAND} --build ${fuzz_dir} --target kestu_fuzzers -j 2
  INSTALL_COMMAND ""
  BUILD_ALWAYS ON)

foreach(source ${fuzz_sources})
  get_filename_component(name ${source} NAME_WE)
  string(REGEX REPLACE "_fuzz$" "" base ${name})
  set(seconds ${KESTU_FUZZ_SECONDS})
  file(STRINGS ${source} own_seconds REGEX "^// fuzz-seconds: [0-9]+$")
  if(own_seconds)
    string(REGEX REPLACE "^// fuzz-seconds: " "" seconds "${own_seconds}")
  endif()
  set(seeds "")
  if(EXISTS ${CMAKE_CURRENT_LIST_DIR}/${base}_seeds.cpp)
    set(seeds ${fuzz_dir}/tests/fuzz/${base}_seeds)
  endif()
  add_test(NAME fuzz_${base}
           COMMAND ${CMAKE_CURRENT_LIST_DIR}/run-fuzzer ${fuzz_dir}/tests/fuzz/${name}
                   ${PROJECT_BINARY_DIR}/fuzz-corpus/${base} ${seconds} ${seeds})
  math(EXPR fuzz_timeout "${seconds} + 300")
  set_tests_properties(fuzz_${base} PROPERTIES LABELS fuzz TIMEOUT ${fuzz_timeout})
endforeach()
