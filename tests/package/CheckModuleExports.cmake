# Checks what the built plug-in shows a host's loader: exactly the two entry points among its
# exports, and on Windows nothing among its imports but the system's own DLLs (a user's machine has
# no compiler runtime DLL to lend it).
#
#   cmake -DMODULE=<file> -DFORMAT=pe|elf -DTOOL=<objdump for pe, nm for elf> [-DEXPORTS=<names>]
#         -P CheckModuleExports.cmake
# EXPORTS names another module's entry points (the VST 2 module's two by default).

cmake_policy(VERSION 3.25)

if(DEFINED EXPORTS)
  set(expected_exports ${EXPORTS})
else()
  set(expected_exports VSTPluginMain main)
endif()
# Windows' own libraries, in lower case; api-ms-win-* sets are checked by their prefix.
set(system_dlls
    advapi32.dll comctl32.dll comdlg32.dll gdi32.dll imm32.dll kernel32.dll msimg32.dll msvcrt.dll
    ole32.dll oleaut32.dll shell32.dll shlwapi.dll user32.dll uxtheme.dll version.dll winmm.dll
    wininet.dll ws2_32.dll)

if(NOT EXISTS "${MODULE}")
  message(FATAL_ERROR "no plug-in at ${MODULE}")
endif()

function(check_exports actual)
  list(SORT actual)
  set(wanted ${expected_exports})
  list(SORT wanted)
  if(NOT actual STREQUAL wanted)
    message(FATAL_ERROR "exports are [${actual}], expected exactly [${wanted}]")
  endif()
endfunction()

if(FORMAT STREQUAL "pe")
  execute_process(COMMAND ${TOOL} -p ${MODULE} OUTPUT_VARIABLE dump RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${TOOL} -p failed on ${MODULE}")
  endif()
  string(REGEX MATCHALL "DLL Name: [^\r\n]+" import_lines "${dump}")
  set(imports "")
  foreach(line IN LISTS import_lines)
    string(REGEX REPLACE "DLL Name: *" "" dll "${line}")
    string(STRIP "${dll}" dll)
    string(TOLOWER "${dll}" dll)
    list(APPEND imports ${dll})
    if(NOT dll IN_LIST system_dlls AND NOT dll MATCHES "^api-ms-win-")
      message(FATAL_ERROR "imports ${dll}, which is not a Windows system DLL")
    endif()
  endforeach()
  if(NOT imports)
    message(FATAL_ERROR "found no import table in the dump of ${MODULE}")
  endif()

  # The names follow the heading of the name pointer table, one "[ n] name" line each.
  string(FIND "${dump}" "[Ordinal/Name Pointer] Table" table_start)
  if(table_start EQUAL -1)
    message(FATAL_ERROR "${MODULE} has no export name table")
  endif()
  string(SUBSTRING "${dump}" ${table_start} -1 table)
  string(FIND "${table}" "\n" heading_end)
  math(EXPR names_start "${heading_end} + 1")
  string(SUBSTRING "${table}" ${names_start} -1 table)
  string(REGEX MATCH "^([ \t]+\\[ *[0-9]+\\] [^\n]+\n)+" table "${table}")
  string(REGEX MATCHALL "\\[ *[0-9]+\\] [^\n]+" export_lines "${table}")
  set(exports "")
  foreach(line IN LISTS export_lines)
    string(REGEX REPLACE "\\[ *[0-9]+\\] " "" name "${line}")
    string(STRIP "${name}" name)
    list(APPEND exports ${name})
  endforeach()
  check_exports("${exports}")
  message(STATUS "exports [${exports}], imports [${imports}]")
elseif(FORMAT STREQUAL "elf")
  execute_process(COMMAND ${TOOL} -D --defined-only ${MODULE} OUTPUT_VARIABLE dump RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${TOOL} -D --defined-only failed on ${MODULE}")
  endif()
  string(REGEX MATCHALL "[^\n]+" symbol_lines "${dump}")
  set(exports "")
  foreach(line IN LISTS symbol_lines)
    string(REGEX REPLACE "^.* " "" name "${line}")
    list(APPEND exports ${name})
  endforeach()
  check_exports("${exports}")
  message(STATUS "exports [${exports}]")
else()
  message(FATAL_ERROR "FORMAT must be pe or elf")
endif()
