# Pictures the editor through the VST 2 build (the command-line host's editor command) and through
# the CLAP build (tavro-clap-editor), at the defaults and with a factory preset, each with an X
# display of its own, and fails unless the pictures have the same pixels.
#
#   cmake -DRUN=<emulator> -DHOST=<tavro-host> -DVST=<TavroDelay.so|dll> -DSHOT=<tavro-clap-editor>
#         -DCLAP=<TavroDelay.clap> -DWORK=<folder> -DWITH_XVFB=<tools/with-xvfb.sh>
#         -DXVFB_OPTIONS=<--wine-prefix PREFIX or nothing> -P ClapEditorPictures.cmake
cmake_policy(VERSION 3.25)

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

function(run_checked)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${ARGN}\nfailed (${status}): ${out}${err}")
  endif()
endfunction()

# "Hard Sell" is the factory preset at index 2.
foreach(state defaults 2)
  if(state STREQUAL "defaults")
    set(vst_options "")
    set(clap_options "")
  else()
    set(vst_options --program ${state})
    set(clap_options ${state})
  endif()
  run_checked(bash ${WITH_XVFB} ${XVFB_OPTIONS} ${RUN} ${HOST} editor ${VST} --seconds 0.5
              --screenshot ${WORK}/vst-${state}.png ${vst_options})
  run_checked(bash ${WITH_XVFB} ${XVFB_OPTIONS} ${RUN} ${SHOT} ${CLAP} 0.5 ${WORK}/clap-${state}.png ${clap_options})
  execute_process(COMMAND compare -metric AE ${WORK}/vst-${state}.png ${WORK}/clap-${state}.png null:
                  RESULT_VARIABLE status ERROR_VARIABLE differing)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${state}: ${differing} pixels differ from the VST 2 picture")
  endif()
  message(STATUS "${state}: the same pixels as the VST 2 picture")
endforeach()
