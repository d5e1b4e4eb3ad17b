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

# In a fuzz build every library is instrumented for libFuzzer's coverage feedback, not only the
# targets' own files: without it the fuzzer sees only the inline code of the headers it includes
# and cannot tell an input that reaches deep into a reader from one stopped at the first check.
if(QV_BUILD_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# Source coverage for the fuzz targets' coverage variant (bench/fuzz-soak.sh replays corpora
# through it and reports the lines reached).
if(QV_FUZZ_COVERAGE)
  add_compile_options(-fprofile-instr-generate -fcoverage-mapping)
  add_link_options(-fprofile-instr-generate)
endif()

# qv_add_fuzzer(NAME SOURCES ... LIBS ... [SEEDS dir SEEDS_DEPENDS file] [DICT file] [CORPORA dirs...]):
# a libFuzzer target (clang only) and a CTest entry that runs it for QV_FUZZ_SECONDS, so that a
# crash on hostile input fails the suite. The raw seed files in SEEDS (made by the command that
# outputs SEEDS_DEPENDS) are minimised at build time with the target's own -merge=1 into
# NAME-seeds; the run starts from them, from the inputs in CORPORA (regression inputs kept in the
# source tree) and from what earlier runs added to NAME-corpus, with the dictionary DICT.
set(QV_FUZZ_SECONDS 20 CACHE STRING "How long each fuzz target runs in the test suite")
function(qv_add_fuzzer name)
  cmake_parse_arguments(ARG "" "SEEDS;SEEDS_DEPENDS;DICT" "SOURCES;LIBS;CORPORA" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  set(corpus ${CMAKE_CURRENT_BINARY_DIR}/${name}-corpus)
  file(MAKE_DIRECTORY ${corpus})
  set(inputs ${corpus})
  if(ARG_SEEDS)
    set(seeds ${CMAKE_CURRENT_BINARY_DIR}/${name}-seeds)
    add_custom_command(OUTPUT ${seeds}.stamp
      COMMAND ${PROJECT_SOURCE_DIR}/tests/fuzz/merge_seeds.sh $<TARGET_FILE:${name}> ${seeds} ${ARG_SEEDS}
      COMMAND ${CMAKE_COMMAND} -E touch ${seeds}.stamp
      DEPENDS ${name} ${ARG_SEEDS_DEPENDS} ${PROJECT_SOURCE_DIR}/tests/fuzz/merge_seeds.sh
      COMMENT "Minimising the seeds of ${name}")
    add_custom_target(${name}_seeds ALL DEPENDS ${seeds}.stamp)
    list(APPEND inputs ${seeds})
  endif()
  set(options -max_total_time=${QV_FUZZ_SECONDS} -rss_limit_mb=2048 -timeout=10)
  if(ARG_DICT)
    list(APPEND options -dict=${ARG_DICT})
  endif()
  add_test(NAME fuzz.${name} COMMAND ${name} ${options} ${inputs} ${ARG_CORPORA})
endfunction()
