#!/usr/bin/env bash
# Starts the real program under SDL's offscreen driver, asks it to close like
# a desktop would (SIGTERM becomes a quit request), and checks the log of a
# clean start (through the loader into the start-up screens) and shutdown,
# and the stored settings and high scores. The title sequence runs for a minute
# and a half before the main menu; the headless start-path tests of the
# screens suite follow it that far.
set -u
program="$1"
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
log="$home/Quillmere/PV7Emberfeast/4.17at/PV7Emberfeast.log"
# The quit request comes once the start-up screens are up (or after a minute:
# slow sanitizer builds on a busy machine take a while to load).
XDG_DATA_HOME="$home" SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$program" &
pid=$!
for _ in $(seq 600); do
  grep -qF "Global::initPostLoader(): Global initialization complete" "$log" 2>/dev/null && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
sleep 1
kill -TERM "$pid" 2>/dev/null
# A program that does not close within a minute is stopped and fails.
timeout 60 tail --pid="$pid" -f /dev/null || kill -KILL "$pid" 2>/dev/null
wait "$pid"
status=$?
cfg="$home/Quillmere/PV7Emberfeast/4.17at/PV7Emberfeast.cfg"
fail=0
[ "$status" -eq 0 ] || { echo "exit status $status"; fail=1; }
for line in "Ovx::Ovx(): Started." "createOVX(): Entering game loop." "Loader::Loader(): Loading resources..." \
    "Loader::loadStuff(): Loading complete: " "Global::initPostLoader(): Global initialization complete" \
    "Ovx::~Ovx(): Rendered " "Ovx::~Ovx(): Done. Clean exit."; do
  grep -qF "$line" "$log" || { echo "missing log line: $line"; fail=1; }
done
grep -q "^maxFrameDuration=0.50000000" "$cfg" || { echo "user configuration lacks its defaults"; fail=1; }
for file in PV7Emberfeast.hst; do
  [ -s "$home/Quillmere/PV7Emberfeast/4.17at/$file" ] || { echo "missing user data: $file"; fail=1; }
done
[ $fail -eq 0 ] && echo "1 passed, 0 failed" || { cat "$log"; echo "0 passed, 1 failed"; }
exit $fail
