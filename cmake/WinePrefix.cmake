# Creates the Wine prefix of a build tree once; later runs find it and return at once.
# wineboot takes half a minute, a copy of a made prefix a second: the first prefix made with this
# Wine on this machine is kept as a template (in the set-up's cache, by Wine's version), and every
# build tree's prefix is a copy of it, its own from then on.
if(EXISTS "${PREFIX}/system.reg")
  return()
endif()

execute_process(COMMAND wine --version OUTPUT_VARIABLE wine_version OUTPUT_STRIP_TRAILING_WHITESPACE)
string(MAKE_C_IDENTIFIER "${wine_version}" wine_version)
set(templates "$ENV{HOME}/.cache/tavro-deps/wine-prefixes")
set(template "${templates}/${wine_version}")
file(MAKE_DIRECTORY "${templates}")
# Build trees test at the same time: one makes the template, the others wait for it.
file(LOCK "${templates}/${wine_version}.lock" GUARD PROCESS TIMEOUT 600 RESULT_VARIABLE locked)
if(NOT locked EQUAL 0)
  message(FATAL_ERROR "cannot lock the Wine prefix template ${template}: ${locked}")
endif()
if(NOT EXISTS "${template}/system.reg")
  file(REMOVE_RECURSE "${template}")
  # Without Mono and Gecko, which Wine would otherwise offer to download.
  set(wine_env WINEPREFIX=${template} WINEDEBUG=-all "WINEDLLOVERRIDES=mscoree,mshtml=")
  execute_process(COMMAND ${CMAKE_COMMAND} -E env ${wine_env} wineboot -i RESULT_VARIABLE result)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env ${wine_env} wineserver -w)
  if(NOT result EQUAL 0)
    file(REMOVE_RECURSE "${template}")
    message(FATAL_ERROR "wineboot failed in ${template}")
  endif()
endif()
# Copied beside the prefix and renamed, so that an interrupted copy is never taken for a prefix.
file(REMOVE_RECURSE "${PREFIX}.partial")
execute_process(COMMAND cp -a --reflink=auto "${template}" "${PREFIX}.partial" RESULT_VARIABLE result)
file(LOCK "${templates}/${wine_version}.lock" RELEASE)
if(NOT result EQUAL 0)
  file(REMOVE_RECURSE "${PREFIX}.partial")
  message(FATAL_ERROR "cannot copy the Wine prefix template ${template} to ${PREFIX}")
endif()
file(RENAME "${PREFIX}.partial" "${PREFIX}")
