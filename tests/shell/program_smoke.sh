#!/usr/bin/env bash
# Starts the real program under SDL's offscreen driver, asks it to close like
# a desktop would (SIGTERM becomes a quit request), and checks the log of a
# clean start (up to the main menu, which saves the user data) and shutdown,
# and the stored settings and profiles.
set -u
program="$1"
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
log="$home/Quillmere/PV7Emberfeast/4.17at/PV7Emberfeast.log"
# The quit request comes once the main menu is up (or after a minute: slow
# sanitizer builds on a busy machine take a while to load).
XDG_DATA_HOME="$home" SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$program" &
pid=$!
for _ in $(seq 600); do
  grep -qF "Global::saveUserData(): Saving." "$log" 2>/dev/null && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
sleep 0.5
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
    "Global::saveUserData(): Saving." "Ovx::~Ovx(): Rendered " "Ovx::~Ovx(): Done. Clean exit."; do
  grep -qF "$line" "$log" || { echo "missing log line: $line"; fail=1; }
done
grep -q "^maxFrameDuration=0.50000000" "$cfg" || { echo "user configuration lacks its defaults"; fail=1; }
for file in PV7Emberfeast.hst PV7Emberfeast.pro; do
  [ -s "$home/Quillmere/PV7Emberfeast/4.17at/$file" ] || { echo "missing user data: $file"; fail=1; }
done
[ $fail -eq 0 ] && echo "1 passed, 0 failed" || { cat "$log"; echo "0 passed, 1 failed"; }
exit $fail
