#!/usr/bin/env bash
# Plays a recorded game back in the real program (--replay: the net manager
# of game type 4, in real time) and expects the replay to end where the
# recording ended: the line written beside the recording ("wave W, score S,
# lives L", the recording client's progress when it stopped) against the
# program's "Replay ended at ..." log line. Then the program is asked to
# close and must exit cleanly.
#   program_replay.sh PROGRAM RECORDING   (the end is in RECORDING.end)
set -u
. "$(dirname "$0")/program_run.sh"
recording="$2"
[ -s "$recording" ] && [ -s "$recording.end" ] || { echo "no recording at $recording"; exit 1; }
expected="ContextNetManager::tickState(): Replay ended at $(head -n 1 "$recording.end")"
program_start "$1" --replay "$recording"
# Loading, then the recorded game in real time; a busy machine is slow at both.
program_wait_for 600 "ContextNetManager::tickState(): Replay ended at " "not played: "
reached=$(grep -F "ContextNetManager::tickState(): Replay ended at " "$log" | head -n 1 | tr -d "\r" | sed 's/^.*\(ContextNetManager::tickState\)/\1/')
sleep 1
program_stop
program_check_clean_exit
[ "$reached" = "$expected" ] || { echo "expected: $expected"; echo "reached:  ${reached:-(no end logged)}"; fail=1; }
grep -F "not played: " "$log" && fail=1
[ $fail -eq 0 ] && { echo "$reached"; echo "1 passed, 0 failed"; } || { cat "$log"; echo "0 passed, 1 failed"; }
exit $fail
