# cmake -DDEMO=<NKBDemo> -DSCRIPT=<script> [-DEXPECTED=<file>] [-DEXPECT_STATUS=<n>]
#       [-DEXPECT_ERROR=<regex>] -P RunScript.cmake
# Plays a script with the demo bundle, as `NKBDemo --script SCRIPT`, and checks its exit status,
# that standard output equals the expected file (when given), and that standard error matches
# the expected error (when given).
if(NOT DEFINED EXPECT_STATUS)
  set(EXPECT_STATUS 0)
endif()
execute_process(COMMAND ${DEMO} --script ${SCRIPT}
  OUTPUT_VARIABLE output ERROR_VARIABLE errors RESULT_VARIABLE status)
if(NOT status EQUAL EXPECT_STATUS)
  message(FATAL_ERROR "exit status ${status}, expected ${EXPECT_STATUS}\n${errors}")
endif()
if(DEFINED EXPECTED)
  file(READ ${EXPECTED} expected)
  if(NOT output STREQUAL expected)
    string(REPLACE "\n" ";" expectedLines "${expected}")
    string(REPLACE "\n" ";" actualLines "${output}")
    list(LENGTH expectedLines expectedCount)
    list(LENGTH actualLines actualCount)
    set(first "")
    foreach(i RANGE 0 ${expectedCount})
      if(i LESS expectedCount AND i LESS actualCount)
        list(GET expectedLines ${i} e)
        list(GET actualLines ${i} a)
        if(NOT e STREQUAL a)
          math(EXPR line "${i} + 1")
          set(first "line ${line}:\n  expected ${e}\n  printed  ${a}")
          break()
        endif()
      endif()
    endforeach()
    message(FATAL_ERROR "the printed callbacks differ from ${EXPECTED} "
      "(${actualCount} lines, expected ${expectedCount})\n${first}")
  endif()
endif()
if(DEFINED EXPECT_ERROR AND NOT errors MATCHES "${EXPECT_ERROR}")
  message(FATAL_ERROR "standard error does not match '${EXPECT_ERROR}':\n${errors}")
endif()
