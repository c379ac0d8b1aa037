# Runs the host on a plug-in that crashes and checks that the crash is reported as one line on the
# error stream, with the host's crash status, and nothing on the output stream.
#   cmake "-DHOST=[emulator;]tavro-host" -DPLUGIN=<library> -P CheckCrashReport.cmake
execute_process(COMMAND ${HOST} info ${PLUGIN}
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 3)
  message(FATAL_ERROR "exit status ${status}, expected 3; stderr: ${err}")
endif()
if(NOT err MATCHES "tavro-host: the plug-in crashed")
  message(FATAL_ERROR "no crash report on stderr: [${err}]")
endif()
if(NOT out STREQUAL "")
  message(FATAL_ERROR "unexpected output: [${out}]")
endif()
