# Runs the archive step of tools/package.sh on a built tree and checks the archive as a user
# unpacks it: its name, one folder holding exactly the plug-in files package.sh lists for the
# platform, each in its format's folder (a bundle with every file in it), the README, the licence
# and SHA256SUMS, each file as in the tree or the sources, every other file
# listed in SHA256SUMS once with its right checksum, and the same bytes when the step runs again.
#
#   cmake -DPACKAGE=<tools/package.sh> -DPRESET=<linux|win32|win64> -DTREE=<build tree>
#         -DSOURCE=<source root> -DARCHIVE=<expected archive name>
#         -DWORK=<scratch folder> -P CheckReleaseArchive.cmake

cmake_policy(VERSION 3.25)

find_program(BASH bash REQUIRED)
file(REMOVE_RECURSE ${WORK})

function(make_archive folder)
  execute_process(COMMAND ${BASH} ${PACKAGE} --archive ${PRESET} ${TREE} ${folder}
                  RESULT_VARIABLE status ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "the archive step failed (${status}): ${err}")
  endif()
  # Nothing but the archive is left behind: no staging folder, no half-written file.
  file(GLOB written RELATIVE ${folder} LIST_DIRECTORIES true ${folder}/* ${folder}/.*)
  if(NOT written STREQUAL ARCHIVE)
    message(FATAL_ERROR "the archive step left [${written}] in its folder, expected [${ARCHIVE}]")
  endif()
endfunction()

make_archive(${WORK}/first)
file(ARCHIVE_EXTRACT INPUT ${WORK}/first/${ARCHIVE} DESTINATION ${WORK}/unpacked)

string(REGEX REPLACE "\\.(tar\\.gz|zip)$" "" top ${ARCHIVE})
set(root ${WORK}/unpacked/${top})
# Each file of the archive's folder but SHA256SUMS, and the file it must be a copy of.
set(copies
    LICENSE ${SOURCE}/LICENSE
    README.md ${SOURCE}/README.md)
execute_process(COMMAND ${BASH} ${PACKAGE} --list ${PRESET} OUTPUT_VARIABLE listed_files RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR listed_files STREQUAL "")
  message(FATAL_ERROR "package.sh lists no plug-in files for ${PRESET}")
endif()
string(REPLACE "\n" ";" listed_files "${listed_files}")
foreach(line IN LISTS listed_files)
  if(line STREQUAL "")
    continue()
  endif()
  string(REPLACE " " ";" fields "${line}")
  list(GET fields 0 format)
  list(GET fields 1 path)
  get_filename_component(file_name ${path} NAME)
  if(IS_DIRECTORY ${TREE}/${path})
    file(GLOB_RECURSE bundle_files RELATIVE ${TREE}/${path} ${TREE}/${path}/*)
    foreach(inside IN LISTS bundle_files)
      list(APPEND copies ${format}/${file_name}/${inside} ${TREE}/${path}/${inside})
    endforeach()
  else()
    list(APPEND copies ${format}/${file_name} ${TREE}/${path})
  endif()
endforeach()

set(checksummed "")
while(copies)
  list(POP_FRONT copies entry original)
  list(APPEND checksummed ${entry})
  file(SHA256 ${root}/${entry} got)
  file(SHA256 ${original} want)
  if(NOT got STREQUAL want)
    message(FATAL_ERROR "${entry} differs from ${original}")
  endif()
endwhile()
list(SORT checksummed)
file(GLOB_RECURSE unpacked RELATIVE ${WORK}/unpacked ${WORK}/unpacked/*)
list(SORT unpacked)
set(wanted ${checksummed} SHA256SUMS)
list(TRANSFORM wanted PREPEND ${top}/)
list(SORT wanted)
if(NOT unpacked STREQUAL wanted)
  message(FATAL_ERROR "the archive holds [${unpacked}], expected [${wanted}]")
endif()

# SHA256SUMS: "<hash>  <path>" for every other file, paths from the archive's folder.
file(STRINGS ${root}/SHA256SUMS lines)
set(listed "")
foreach(line IN LISTS lines)
  if(NOT line MATCHES "^([0-9a-f]+)  (.+)$")
    message(FATAL_ERROR "SHA256SUMS has a line that is no checksum: '${line}'")
  endif()
  set(hash ${CMAKE_MATCH_1})
  set(entry ${CMAKE_MATCH_2})
  if(entry IN_LIST listed)
    message(FATAL_ERROR "SHA256SUMS lists ${entry} twice")
  endif()
  list(APPEND listed ${entry})
  if(NOT EXISTS ${root}/${entry})
    message(FATAL_ERROR "SHA256SUMS lists ${entry}, which the archive does not hold")
  endif()
  file(SHA256 ${root}/${entry} actual)
  if(NOT hash STREQUAL actual)
    message(FATAL_ERROR "SHA256SUMS gives ${entry} the checksum ${hash}, the file has ${actual}")
  endif()
endforeach()
list(SORT listed)
if(NOT listed STREQUAL checksummed)
  message(FATAL_ERROR "SHA256SUMS lists [${listed}], expected every other file: [${checksummed}]")
endif()

make_archive(${WORK}/second)
file(SHA256 ${WORK}/first/${ARCHIVE} first)
file(SHA256 ${WORK}/second/${ARCHIVE} second)
if(NOT first STREQUAL second)
  message(FATAL_ERROR "the archive step made different bytes from the same files")
endif()
message(STATUS "${ARCHIVE}: [${unpacked}], SHA-256 ${first}")
