# tarvolt_add_test(<name> COMMAND <program> [<argument>...]
#                  [FINAL_LINE <regex>] [FAILED_LINE <regex>...]
#                  [ENVIRONMENT <list>] [TIMEOUT <seconds>])
#
# Registers a CTest test that passes only when the program ran to its end: its output must hold
# the final line a finished run prints with nothing failed (FINAL_LINE), and the program must
# exit with 0. An exit status of 0 alone is not enough: a fault that ends the process early with
# 0 (a quit handler that exits, a stray exit() in a test case) would otherwise pass.
#
# By default the program is a QtTest program: its final line is "Totals: <n> passed, 0 failed",
# and a totals line that counts failures or a "FAIL!" line fails the test even when a later
# totals line reads clean. A program that is no QtTest program names its own FINAL_LINE (and,
# where it prints one, its FAILED_LINE).
#
# A matching pass expression makes CTest ignore the exit status, so the program is run through
# run-checked.sh, which prints the status as the output's last line; a status other than 0 is a
# failed line of its own. <program> may be a target name, as with add_test.
set(TARVOLT_RUN_CHECKED ${CMAKE_CURRENT_LIST_DIR}/run-checked.sh)

function(tarvolt_add_test name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "FINAL_LINE;TIMEOUT" "COMMAND;FAILED_LINE;ENVIRONMENT")
  if(NOT arg_COMMAND)
    message(FATAL_ERROR "tarvolt_add_test(${name}): COMMAND is missing")
  endif()
  if(NOT DEFINED arg_FINAL_LINE)
    set(arg_FINAL_LINE "Totals: [0-9]+ passed, 0 failed")
    set(arg_FAILED_LINE "Totals: [0-9]+ passed, [1-9][0-9]* failed" "FAIL!  : ")
  endif()
  list(POP_FRONT arg_COMMAND program)
  if(TARGET ${program})
    set(program $<TARGET_FILE:${program}>)
  endif()
  list(APPEND arg_FAILED_LINE "run-checked: exit status [1-9]")
  add_test(NAME ${name} COMMAND ${TARVOLT_RUN_CHECKED} ${program} ${arg_COMMAND})
  set_tests_properties(${name} PROPERTIES
    PASS_REGULAR_EXPRESSION "${arg_FINAL_LINE}"
    FAIL_REGULAR_EXPRESSION "${arg_FAILED_LINE}")
  if(arg_ENVIRONMENT)
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${arg_ENVIRONMENT}")
  endif()
  if(arg_TIMEOUT)
    set_tests_properties(${name} PROPERTIES TIMEOUT ${arg_TIMEOUT})
  endif()
endfunction()
