# Renders the host's phrase through every factory program with the VST 2 build and with the VST 3
# bundle of the same tree, both through the command-line host, each render in a fresh process (the
# drift's random sequence is process-wide), and fails when any sample differs. Prints one line per
# program: the largest difference. RUN is the emulator of the tree (wine) or empty.
#
#   cmake "-DRUN=<emulator>" -DHOST=<tavro-host> -DVST=<TavroDelay.so|dll> -DVST3=<TavroDelay.vst3>
#         -DWORK=<folder> -P Vst3Renders.cmake
cmake_policy(VERSION 3.25)

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

include(${CMAKE_CURRENT_LIST_DIR}/RunChecked.cmake)

foreach(program 0 1 2 3 4 5 6)
  foreach(format vst vst3)
    string(TOUPPER ${format} plugin)
    run_checked(${RUN} ${HOST} render ${${plugin}} @phrase ${WORK}/${format}-${program}.wav --program ${program}
                --tail 4 --bits float)
  endforeach()
  run_checked(${RUN} ${HOST} compare ${WORK}/vst-${program}.wav ${WORK}/vst3-${program}.wav --tolerance 0)
  string(STRIP "${last_output}" difference)
  message(STATUS "program ${program}: ${difference}")
endforeach()
