#!/usr/bin/env bash
# Starts the real program, asks it to close once it is up, and checks the log
# of a clean start (through the loader into the start-up screens) and
# shutdown, and the stored settings and high scores. The title sequence runs
# for a minute and a half before the main menu; the headless start-path
# tests of the screens suite follow it that far.
set -u
. "$(dirname "$0")/program_run.sh"
program_start "$1"
# The quit request comes once the start-up screens are up (or after a minute:
# slow sanitizer builds on a busy machine take a while to load).
program_wait_for 60 "Global::initPostLoader(): Global initialization complete"
sleep 1
program_stop
program_check_clean_exit
for line in "Ovx::Ovx(): Started." "createOVX(): Entering game loop." "Loader::Loader(): Loading resources..." \
    "Loader::loadStuff(): Loading complete: " "Global::initPostLoader(): Global initialization complete" \
    "Ovx::~Ovx(): Rendered "; do
  grep -qF "$line" "$log" || { echo "missing log line: $line"; fail=1; }
done
grep -q "^maxFrameDuration=0.50000000" "$data/PV7Emberfeast.cfg" || { echo "user configuration lacks its defaults"; fail=1; }
for file in PV7Emberfeast.hst; do
  [ -s "$data/$file" ] || { echo "missing user data: $file"; fail=1; }
done
[ $fail -eq 0 ] && echo "1 passed, 0 failed" || { cat "$log"; echo "0 passed, 1 failed"; }
exit $fail
