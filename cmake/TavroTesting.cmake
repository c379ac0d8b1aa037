# Test helpers shared by every test folder. Windows test programs run under Wine through
# ctest's emulator, each build tree with a Wine prefix of its own that one fixture creates.

if(TAVRO_TESTS AND NOT TARGET gtest)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
  # GoogleTest is not our code: its warnings (g++ 12 reports a false -Wrestrict in it) never fail our build.
  foreach(target gtest gtest_main)
    target_compile_options(${target} PRIVATE -w)
  endforeach()
  # An executable, so that its header is compiled with the flags of the test programs that reuse it.
  add_executable(tavro_precompiled_gtest EXCLUDE_FROM_ALL ${PROJECT_SOURCE_DIR}/tests/PrecompiledGTest.cpp)
  target_link_libraries(tavro_precompiled_gtest PRIVATE gtest_main)
  target_precompile_headers(tavro_precompiled_gtest PRIVATE <gtest/gtest.h>)
endif()

set(TAVRO_WINEPREFIX ${CMAKE_BINARY_DIR}/wineprefix)
set(TAVRO_WINE_ENV
    "WINEPREFIX=${TAVRO_WINEPREFIX}"
    "WINEDEBUG=-all"
    "WINEDLLOVERRIDES=mscoree,mshtml=")

# A test that makes a Wine prefix once with `script`, as the fixture the tests in it require.
function(tavro_wine_prefix_test name fixture prefix script environment)
  if(TAVRO_TESTS AND WIN32 AND NOT TEST ${name})
    add_test(NAME ${name} COMMAND ${CMAKE_COMMAND} -DPREFIX=${prefix} -P ${script})
    set_tests_properties(${name} PROPERTIES FIXTURES_SETUP ${fixture} ENVIRONMENT "${environment}")
  endif()
endfunction()

tavro_wine_prefix_test(wine_prefix wine ${TAVRO_WINEPREFIX} ${CMAKE_CURRENT_LIST_DIR}/WinePrefix.cmake
                       "${TAVRO_WINE_ENV}")

# Marks a test, if this tree has it, so that on Windows builds it runs under this tree's Wine prefix.
function(tavro_test_environment test)
  if(WIN32 AND TEST ${test})
    set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT ${TAVRO_WINE_ENV})
    set_property(TEST ${test} APPEND PROPERTY FIXTURES_REQUIRED wine)
  endif()
endfunction()

# Every test carries the labels that say what a tree needs to know of it:
#   threads  the program runs threads of its own: what ThreadSanitizer can judge
#   entry    loads the built module through its entry points and checks what it declares
#   script   a script checks files (no program of ours runs): a sanitizer finds nothing in it
# A tree keeps only the tests with one of TAVRO_TEST_LABELS (empty: every test) and none of
# TAVRO_TEST_SKIP_LABELS; the presets choose (linux-tsan, linux-asan, linux-none). A test left out
# is not registered, and the target tavro_tests builds what the kept ones run.
set(TAVRO_TEST_LABELS "" CACHE STRING "Labels of the tests this tree keeps (empty: every test)")
set(TAVRO_TEST_SKIP_LABELS "" CACHE STRING "Labels of the tests this tree leaves out")
if(TAVRO_TESTS AND NOT TARGET tavro_tests)
  add_custom_target(tavro_tests)
  add_dependencies(tavro_tests TavroDelay)
endif()

function(tavro_test_kept out)  # labels...
  set(kept TRUE)
  if(TAVRO_TEST_LABELS)
    set(kept FALSE)
    foreach(label IN LISTS ARGN)
      if(label IN_LIST TAVRO_TEST_LABELS)
        set(kept TRUE)
      endif()
    endforeach()
  endif()
  foreach(label IN LISTS ARGN)
    if(label IN_LIST TAVRO_TEST_SKIP_LABELS)
      set(kept FALSE)
    endif()
  endforeach()
  set(${out} ${kept} PARENT_SCOPE)
endfunction()

# tavro_add_test(name [LABELS labels...] [PROGRAMS targets...] [PROPERTIES properties...]
#                COMMAND command...): one ctest test, if this tree keeps tests with its labels.
# PROGRAMS are the targets it runs, which tavro_tests then builds. A COST among the properties (its
# seconds in the slowest tree, roughly) starts it before the quicker ones, so that a slow test does
# not run alone at the end of a parallel run. An argument that holds a list writes its semicolons
# as $<SEMICOLON>.
function(tavro_add_test name)
  cmake_parse_arguments(ARG "" "" "LABELS;PROGRAMS;PROPERTIES;COMMAND" ${ARGN})
  tavro_test_kept(kept ${ARG_LABELS})
  if(NOT kept)
    return()
  endif()
  add_test(NAME ${name} COMMAND ${ARG_COMMAND})
  if(ARG_LABELS)
    set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABELS}")
  endif()
  if(ARG_PROPERTIES)
    set_tests_properties(${name} PROPERTIES ${ARG_PROPERTIES})
  endif()
  if(ARG_PROGRAMS)
    add_dependencies(tavro_tests ${ARG_PROGRAMS})
  endif()
endfunction()

# tavro_add_gtest(name SOURCES... [LIBS libs...] [LABELS labels...] [PROPERTIES properties...]):
# one GoogleTest program, one ctest test.
function(tavro_add_gtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;LABELS;PROPERTIES" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} gtest_main)
  target_precompile_headers(${name} REUSE_FROM tavro_precompiled_gtest)
  # Tests are no layer: they may reach any header of the tree (tests/..., tools/...).
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  tavro_add_test(${name} LABELS ${ARG_LABELS} PROGRAMS ${name} PROPERTIES ${ARG_PROPERTIES} COMMAND ${name})
  tavro_test_environment(${name})
endfunction()

# Tests that open windows need an X display: each starts an Xvfb of its own through
# tools/with-xvfb.sh and stops it by its process id when done. Under Wine they share a prefix of
# their own, apart from the console tests' (Wine's desktop process keeps the display of the
# process that started it), and run one at a time, so that every Wine process of the prefix has
# ended before its display goes.
set(TAVRO_WINEPREFIX_DISPLAY ${CMAKE_BINARY_DIR}/wineprefix-display)
set(TAVRO_WINE_DISPLAY_ENV
    "WINEPREFIX=${TAVRO_WINEPREFIX_DISPLAY}"
    "WINEDEBUG=-all"
    "WINEDLLOVERRIDES=mscoree,mshtml=")

tavro_wine_prefix_test(wine_display_prefix wine_display ${TAVRO_WINEPREFIX_DISPLAY}
                       ${CMAKE_CURRENT_LIST_DIR}/WineDisplayPrefix.cmake "${TAVRO_WINE_DISPLAY_ENV}")
if(TEST wine_display_prefix)
  set_tests_properties(wine_display_prefix PROPERTIES RESOURCE_LOCK wine_display)
endif()

# The display numbers that the Linux tests' own X servers take (the first free one of the range);
# the Windows trees' window tests keep the script's own range.
set(TAVRO_X11_TEST_DISPLAYS "160-179" CACHE STRING "Display numbers for the Linux tests' own X servers (first-last)")

# tavro_add_window_gtest(name SOURCES... [LIBS libs...] [LABELS labels...] [PROPERTIES properties...]):
# one GoogleTest program that opens windows, run with a display of its own.
function(tavro_add_window_gtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;LABELS;PROPERTIES" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} gtest_main)
  target_precompile_headers(${name} REUSE_FROM tavro_precompiled_gtest)
  set(display ${PROJECT_SOURCE_DIR}/tools/with-xvfb.sh)
  if(WIN32)
    tavro_add_test(${name} LABELS ${ARG_LABELS} PROGRAMS ${name}
                   PROPERTIES FIXTURES_REQUIRED wine_display RESOURCE_LOCK wine_display ${ARG_PROPERTIES}
                   COMMAND bash ${display} --wine-prefix ${TAVRO_WINEPREFIX_DISPLAY}
                           ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:${name}>)
    set(environment ${TAVRO_WINE_DISPLAY_ENV})
  else()
    tavro_add_test(${name} LABELS ${ARG_LABELS} PROGRAMS ${name} PROPERTIES ${ARG_PROPERTIES}
                   COMMAND bash ${display} $<TARGET_FILE:${name}>)
    set(environment "TAVRO_XVFB_DISPLAYS=${TAVRO_X11_TEST_DISPLAYS}")
  endif()
  if(TEST ${name})
    set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT ${environment})
  endif()
endfunction()

# Fuzzing (TAVRO_FUZZERS, the fuzz preset: clang with libFuzzer). Every fuzzer joins the target
# tavro_fuzzers and the list <build>/fuzzers.txt that tools/reliability.sh fuzzes, each for its share
# of one fuzzing time: a line per fuzzer, its name, its program and a folder of seeds (or nothing),
# separated by tabs. Its reproducers are kept in tests/fuzz/regressions/<name>/.
if(TAVRO_FUZZERS AND NOT TARGET tavro_fuzzers)
  add_custom_target(tavro_fuzzers)
  add_dependencies(tavro_fuzzers TavroDelay)
endif()

# tavro_add_fuzzer(name SOURCES... [LIBS libs...] [SEEDS folder]): the libFuzzer program fuzz_<name>.
function(tavro_add_fuzzer name)
  cmake_parse_arguments(ARG "" "SEEDS" "SOURCES;LIBS" ${ARGN})
  add_executable(fuzz_${name} ${ARG_SOURCES})
  target_link_libraries(fuzz_${name} PRIVATE ${ARG_LIBS})
  target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
  add_dependencies(tavro_fuzzers fuzz_${name})
  set_property(GLOBAL APPEND PROPERTY TAVRO_FUZZER_LINES "${name}\t$<TARGET_FILE:fuzz_${name}>\t${ARG_SEEDS}\n")
endfunction()

# Writes <build>/fuzzers.txt once every folder has added its fuzzers.
function(tavro_write_fuzzer_list)
  if(TAVRO_FUZZERS)
    get_property(lines GLOBAL PROPERTY TAVRO_FUZZER_LINES)
    string(JOIN "" content ${lines})
    file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/fuzzers.txt CONTENT "${content}")
  endif()
endfunction()
