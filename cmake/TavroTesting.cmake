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

# Marks a test so that, on Windows builds, it runs under this tree's Wine prefix.
function(tavro_test_environment test)
  if(WIN32)
    set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT ${TAVRO_WINE_ENV})
    set_property(TEST ${test} APPEND PROPERTY FIXTURES_REQUIRED wine)
  endif()
endfunction()

# tavro_add_gtest(name SOURCES... [LIBS libs...]): one GoogleTest program, one ctest test.
function(tavro_add_gtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} gtest_main)
  # Tests are no layer: they may reach any header of the tree (tests/..., tools/...).
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  add_test(NAME ${name} COMMAND ${name})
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

# tavro_add_window_gtest(name SOURCES... [LIBS libs...]): one GoogleTest program that opens windows,
# run with a display of its own.
function(tavro_add_window_gtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} gtest_main)
  set(display ${PROJECT_SOURCE_DIR}/tools/with-xvfb.sh)
  if(WIN32)
    add_test(NAME ${name} COMMAND bash ${display} --wine-prefix ${TAVRO_WINEPREFIX_DISPLAY}
                                  ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:${name}>)
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${TAVRO_WINE_DISPLAY_ENV}"
                         FIXTURES_REQUIRED wine_display RESOURCE_LOCK wine_display)
  else()
    add_test(NAME ${name} COMMAND bash ${display} $<TARGET_FILE:${name}>)
  endif()
endfunction()
