# run_checked(command...): runs a command of a render or picture script and stops the script with
# the command, its status and its output when it fails; its output is left in last_output.
function(run_checked)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${ARGN}\nfailed (${status}): ${out}${err}")
  endif()
  set(last_output "${out}" PARENT_SCOPE)
endfunction()
