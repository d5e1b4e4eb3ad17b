# Warnings and sanitizers for every target of the project (not for third-party code).
add_compile_options(-Wall -Wextra -Wpedantic)
# GCC 12 at -O2 warns about std::string concatenation in its own headers (GCC bug 105329).
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  add_compile_options(-Wno-restrict)
endif()

if(QV_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# qv_add_test(NAME SOURCES... LIBS ... [LABELS ...]): one GoogleTest executable, its cases
# registered with CTest when the tests run (not at build time, so a sanitizer build does not run
# them twice), with the given CTest labels (xvfb: the test starts an X server of its own). Qt runs
# headless. A test program that needs other sanitizer options defines __asan_default_options
# (tests/engine/NoLeakCheck.cpp).
function(qv_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(${name} PRIVATE QV_TEST_SOURCE_DIR="${PROJECT_SOURCE_DIR}/tests"
                                             QV_TEST_BINARY_DIR="${PROJECT_BINARY_DIR}/tests")
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" LABELS "${ARG_LABELS}")
endfunction()

# qv_add_fuzzer(NAME SOURCE LIBS ...): a libFuzzer target (clang only) and a CTest entry that runs
# it for QV_FUZZ_SECONDS on an empty corpus, so a crash on hostile input fails the suite.
set(QV_FUZZ_SECONDS 20 CACHE STRING "How long each fuzz target runs in the test suite")
function(qv_add_fuzzer name source)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  add_executable(${name} ${source})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  set(corpus ${CMAKE_CURRENT_BINARY_DIR}/${name}-corpus)
  file(MAKE_DIRECTORY ${corpus})
  add_test(NAME fuzz.${name}
           COMMAND ${name} -max_total_time=${QV_FUZZ_SECONDS} -rss_limit_mb=2048 -timeout=10 ${corpus})
endfunction()
