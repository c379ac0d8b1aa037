# Renders the host's phrase through the factory programs with the Linux plug-in and with each
# Windows build of it (under Wine), and fails when any Windows render differs from the Linux one by
# more than TOLERANCE in any sample. The targets share their arithmetic (SSE2 on every target) and
# the engine's own sines and powers, so they render the same samples.
#
#   cmake -DHOST=<linux tavro-host> -DPLUGIN=<TavroDelay.so> "-DTREES=<windows build trees>"
#         -DWORK=<folder> -DTOLERANCE=<largest difference> -DPREFIX_SCRIPT=<WinePrefix.cmake>
#         -P CrossTargetRenders.cmake
cmake_policy(VERSION 3.25)

set(programs 0 1 2 3 4 5 6)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

include(${CMAKE_CURRENT_LIST_DIR}/RunChecked.cmake)

foreach(program IN LISTS programs)
  run_checked(${HOST} render ${PLUGIN} @phrase ${WORK}/linux-${program}.wav --program ${program} --tail 4 --bits float)
endforeach()

foreach(tree IN LISTS TREES)
  get_filename_component(name ${tree} NAME)
  set(wine_env WINEPREFIX=${tree}/wineprefix WINEDEBUG=-all "WINEDLLOVERRIDES=mscoree,mshtml=")
  run_checked(${CMAKE_COMMAND} -E env ${wine_env} ${CMAKE_COMMAND} -DPREFIX=${tree}/wineprefix -P ${PREFIX_SCRIPT})
  foreach(program IN LISTS programs)
    set(render ${WORK}/${name}-${program}.wav)
    run_checked(${CMAKE_COMMAND} -E env ${wine_env} wine ${tree}/tools/host/tavro-host.exe render ${tree}/TavroDelay.dll
                @phrase ${render} --program ${program} --tail 4 --bits float)
    run_checked(${HOST} compare ${WORK}/linux-${program}.wav ${render} --tolerance ${TOLERANCE})
    message(STATUS "${name} program ${program}: ${last_output}")
  endforeach()
endforeach()
