# Pictures the editor with the Linux plug-in (X11) and with each Windows build of it (under Wine),
# through the host's editor command, in states set by the host's options, and fails unless every
# Windows picture has exactly the Linux picture's pixels. The editors share their drawing (the
# raster layer and the same images); only the window differs. With SCALE_PICTURES, the editor at
# each of its scales too, as each build draws it (tests/editor's editor_scale_pictures).
#
#   cmake -DHOST=<linux tavro-host> -DPLUGIN=<TavroDelay.so> "-DTREES=<windows build trees>"
#         -DWORK=<folder> -DWITH_XVFB=<tools/with-xvfb.sh> -DDISPLAYS=<first-last>
#         -DPREFIX_SCRIPT=<WineDisplayPrefix.cmake> [-DSCALE_PICTURES=<linux editor_scale_pictures>]
#         -P CrossTargetPictures.cmake
cmake_policy(VERSION 3.25)

set(states defaults hard-sell sync-and-ping-pong)
set(options_defaults "")
set(options_hard-sell --program "Hard Sell")
set(options_sync-and-ping-pong --set "Tempo sync delay time=1/8D" --set "Pan mode=Ping pong" --set "Drive amount=0")
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

include(${CMAKE_CURRENT_LIST_DIR}/RunChecked.cmake)

set(display_env TAVRO_XVFB_DISPLAYS=${DISPLAYS})
foreach(state IN LISTS states)
  run_checked(${CMAKE_COMMAND} -E env ${display_env} bash ${WITH_XVFB} ${HOST} editor ${PLUGIN} --seconds 0.5
              --screenshot ${WORK}/linux-${state}.png ${options_${state}})
endforeach()
set(scale_states "")
if(SCALE_PICTURES)
  file(MAKE_DIRECTORY ${WORK}/linux-scales)
  run_checked(${SCALE_PICTURES} ${WORK}/linux-scales)
  foreach(percent 100 150 200)
    file(RENAME ${WORK}/linux-scales/editor-scale-${percent}.png ${WORK}/linux-scale-${percent}.png)
    list(APPEND scale_states scale-${percent})
  endforeach()
endif()

foreach(tree IN LISTS TREES)
  get_filename_component(name ${tree} NAME)
  set(prefix ${tree}/wineprefix-display)
  set(wine_env WINEPREFIX=${prefix} WINEDEBUG=-all "WINEDLLOVERRIDES=mscoree,mshtml=")
  run_checked(${CMAKE_COMMAND} -E env ${wine_env} ${CMAKE_COMMAND} -DPREFIX=${prefix} -P ${PREFIX_SCRIPT})
  foreach(state IN LISTS states)
    set(picture ${WORK}/${name}-${state}.png)
    run_checked(${CMAKE_COMMAND} -E env ${wine_env} ${display_env} bash ${WITH_XVFB} --wine-prefix ${prefix}
                wine ${tree}/tools/host/tavro-host.exe editor ${tree}/TavroDelay.dll --seconds 0.5
                --screenshot ${picture} ${options_${state}})
  endforeach()
  if(scale_states)
    set(folder ${WORK}/${name}-scales)
    file(MAKE_DIRECTORY ${folder})
    run_checked(${CMAKE_COMMAND} -E env ${wine_env} ${display_env} bash ${WITH_XVFB} --wine-prefix ${prefix}
                wine ${tree}/tests/editor/editor_scale_pictures.exe ${folder})
    foreach(percent 100 150 200)
      file(RENAME ${folder}/editor-scale-${percent}.png ${WORK}/${name}-scale-${percent}.png)
    endforeach()
  endif()
  foreach(state IN LISTS states scale_states)
    # ImageMagick counts the pixels that differ at all ("AE") and fails when any does.
    execute_process(COMMAND compare -metric AE ${WORK}/linux-${state}.png ${WORK}/${name}-${state}.png null:
                    RESULT_VARIABLE status ERROR_VARIABLE differing)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "${name}, ${state}: ${differing} pixels differ from the Linux picture")
    endif()
    message(STATUS "${name}, ${state}: the same pixels as the Linux picture")
  endforeach()
endforeach()
