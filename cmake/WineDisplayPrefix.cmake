# Creates the Wine prefix of a build tree's window tests once, then tells Wine's X11 driver to leave
# every window unmanaged: without a window manager (the tests' own Xvfb has none) a managed window
# that is hidden or destroyed waits two seconds for a window manager's answer that never comes.
# A prefix that says so already is left as it is.
include(${CMAKE_CURRENT_LIST_DIR}/WinePrefix.cmake)
file(STRINGS "${PREFIX}/user.reg" unmanaged REGEX "^\"Managed\"=\"N\"$")
if(unmanaged)
  return()
endif()
execute_process(COMMAND wine reg add "HKCU\\Software\\Wine\\X11 Driver" /v Managed /d N /f
                RESULT_VARIABLE result OUTPUT_QUIET ERROR_QUIET)
execute_process(COMMAND wineserver -w)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cannot set up the X11 driver in ${PREFIX}")
endif()
