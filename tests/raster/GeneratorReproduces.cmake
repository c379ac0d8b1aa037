# Runs the image generator twice into fresh folders and requires both runs to give exactly the
# committed files: the PNGs in the repository are what the script makes, and nothing in the
# output depends on when or where it ran.
#   cmake -DPYTHON=... -DSCRIPT=... -DCOMMITTED=<resources folder> -DWORK=<scratch folder> -P this
set(outputs img/bg.png "img/knob left.png" "img/knob middle.png" "img/knob right.png"
            "img/tempo sync times.png" "img/pan modes.png" "img/filter modes.png" img/glyphs.png
            img/readout.png preview.png preview-readout.png)
file(REMOVE_RECURSE ${WORK})
set(faults "")
foreach(run first second)
  execute_process(COMMAND ${PYTHON} ${SCRIPT} --out ${WORK}/${run}/img --preview ${WORK}/${run}/preview.png
                          --readout-preview ${WORK}/${run}/preview-readout.png
                  RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "the ${run} run of the generator failed: ${result}")
  endif()
  foreach(output IN LISTS outputs)
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${WORK}/${run}/${output}" "${COMMITTED}/${output}"
                    RESULT_VARIABLE differs)
    if(differs)
      list(APPEND faults "${run} run: ${output}")
    endif()
  endforeach()
endforeach()
if(faults)
  message(FATAL_ERROR "the generator's output differs from the committed files: ${faults}")
endif()
file(REMOVE_RECURSE ${WORK})
