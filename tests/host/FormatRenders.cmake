# Renders the host's phrase through every factory program with the VST 2 build and with another
# format's build of the same target (PLUGIN, such as TavroDelay.clap), both through the command-line
# host, each render in a fresh process (the drift's random sequence is one for the whole process).
# Prints one line per program, "identical" or the largest difference, and fails when any sample
# differs unless REPORT_ONLY is set. RUN is the emulator of the tree (wine) or empty.
#
#   cmake -DRUN=<emulator> -DHOST=<tavro-host> -DVST=<TavroDelay.so|dll> -DPLUGIN=<the other build>
#         -DWORK=<folder> [-DREPORT_ONLY=ON] -P FormatRenders.cmake
cmake_policy(VERSION 3.25)

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
get_filename_component(format ${PLUGIN} EXT)
string(SUBSTRING ${format} 1 -1 format)

function(render plugin file program)
  execute_process(COMMAND ${RUN} ${HOST} render ${plugin} @phrase ${file} --program ${program} --tail 4 --bits float
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "render of program ${program} through ${plugin} failed (${status}): ${out}${err}")
  endif()
endfunction()

set(differing "")
foreach(program 0 1 2 3 4 5 6)
  render(${VST} ${WORK}/vst-${program}.wav ${program})
  render(${PLUGIN} ${WORK}/${format}-${program}.wav ${program})
  execute_process(COMMAND ${RUN} ${HOST} compare ${WORK}/vst-${program}.wav ${WORK}/${format}-${program}.wav
                          --tolerance 0
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(status EQUAL 0)
    message(STATUS "program ${program}: identical")
  else()
    string(STRIP "${out}${err}" difference)
    message(STATUS "program ${program}: ${difference}")
    list(APPEND differing ${program})
  endif()
endforeach()
if(differing AND NOT REPORT_ONLY)
  message(FATAL_ERROR "the ${format} build's renders differ from the VST 2 build's in programs ${differing}")
endif()
