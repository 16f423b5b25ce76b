#!/bin/sh
# Runs a test program and prints its exit status as the last line of the output, so that CTest,
# which reads the output for the program's final line, still sees a status other than 0
# (tarvolt_add_test). The status is passed on.
"$@"
status=$?
echo "run-checked: exit status $status"
exit "$status"
