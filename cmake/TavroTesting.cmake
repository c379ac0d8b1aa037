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

if(TAVRO_TESTS AND WIN32 AND NOT TEST wine_prefix)
  add_test(NAME wine_prefix
           COMMAND ${CMAKE_COMMAND} -DPREFIX=${TAVRO_WINEPREFIX} -P ${CMAKE_CURRENT_LIST_DIR}/WinePrefix.cmake)
  set_tests_properties(wine_prefix PROPERTIES FIXTURES_SETUP wine ENVIRONMENT "${TAVRO_WINE_ENV}")
endif()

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
