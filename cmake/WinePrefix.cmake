# Creates the Wine prefix of a build tree once; later runs find it and return at once.
if(EXISTS "${PREFIX}/system.reg")
  return()
endif()
execute_process(COMMAND wineboot -i RESULT_VARIABLE result)
execute_process(COMMAND wineserver -w)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "wineboot failed in ${PREFIX}")
endif()
