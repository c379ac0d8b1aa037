# Renders the host's phrase through every factory preset with the VST 2 build (the command-line
# host) and with the CLAP build (tavro-clap-render), each in a fresh process, and fails when any
# sample differs. RUN is the emulator of the tree (wine) or empty.
#
#   cmake -DRUN=<emulator> -DHOST=<tavro-host> -DVST=<TavroDelay.so|dll> -DRENDER=<tavro-clap-render>
#         -DCLAP=<TavroDelay.clap> -DWORK=<folder> -P ClapRenders.cmake
cmake_policy(VERSION 3.25)

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

function(run_checked)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${ARGN}\nfailed (${status}): ${out}${err}")
  endif()
  set(last_output "${out}" PARENT_SCOPE)
endfunction()

foreach(program 0 1 2 3 4 5 6)
  run_checked(${RUN} ${HOST} render ${VST} @phrase ${WORK}/vst-${program}.wav --program ${program} --tail 4 --bits float)
  run_checked(${RUN} ${RENDER} ${CLAP} ${program} ${WORK}/clap-${program}.wav)
  run_checked(${RUN} ${HOST} compare ${WORK}/vst-${program}.wav ${WORK}/clap-${program}.wav --tolerance 0)
  message(STATUS "program ${program}: ${last_output}")
endforeach()
