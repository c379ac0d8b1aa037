# Runs the image generator twice into fresh folders and requires both runs to give exactly the
# committed files of every scale: the PNGs in the repository are what the script makes, and nothing
# in the output depends on when or where it ran.
#   cmake -DPYTHON=... -DSCRIPT=... -DCOMMITTED=<resources folder> -DWORK=<scratch folder> -P this
# Every scale's images (scale 1 in img/, the others in a folder of their own there) and previews.
set(images bg.png "knob left.png" "knob middle.png" "knob right.png" "tempo sync times.png" "pan modes.png"
           "filter modes.png" glyphs.png readout.png)
set(outputs preview.png preview-1.5x.png preview-2x.png preview-readout.png)
foreach(folder img img/1.5x img/2x)
  foreach(image IN LISTS images)
    list(APPEND outputs "${folder}/${image}")
  endforeach()
endforeach()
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
