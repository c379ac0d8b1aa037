# What a host's loader sees of an LV2 module: exactly the one entry point (nm -D --defined-only).
#
#   cmake -DMODULE=<file> -DTOOL=<nm> -DENTRY=<lv2_descriptor or lv2ui_descriptor> -P CheckLv2Exports.cmake
cmake_policy(VERSION 3.25)
execute_process(COMMAND ${TOOL} -D --defined-only ${MODULE} OUTPUT_VARIABLE symbols RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${TOOL} could not read ${MODULE}")
endif()
string(REGEX MATCHALL "[^\n]+" lines "${symbols}")
set(names "")
foreach(line IN LISTS lines)
  string(REGEX REPLACE "^[0-9a-fA-F]* *[A-Za-z] " "" name "${line}")
  list(APPEND names ${name})
endforeach()
if(NOT names STREQUAL ENTRY)
  message(FATAL_ERROR "${MODULE} exports \"${names}\", not just ${ENTRY}")
endif()
