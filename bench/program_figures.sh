#!/usr/bin/env bash
# The real program's figures, each printed with its goal. Builds nothing:
#
#   cmake --build build --target pv7emberfeast bare_window make_wave_recording
#   bench/program_figures.sh build [RUNS]
#
# 1. Start-up: launch to the main menu (the log's "Global initialization
#    complete") beside a bare window with an OpenGL context presenting one
#    frame (bench/bare_window), RUNS runs each (5 unless told), alternating;
#    the medians and their ratio. Goal: at most 2 times.
# 2. Resident memory: the program's peak (VmHWM) while it replays 35 s of
#    wave 82, the heaviest wave, Mesa's software rasteriser included.
#    Goal: at most 200 MB.
# 3. Frame pacing: the share of the replay's frame intervals within 1 ms of
#    the 60 Hz target (the program logs it when the replay ends).
#    Goal: 99 %.
# The recording is made by bench/make_wave_recording. Everything runs under
# SDL's offscreen video and dummy audio drivers in a scratch data folder.
set -u
build=${1:?usage: program_figures.sh BUILD_DIR [RUNS]}
runs=${2:-5}
program="$build/game/pv7emberfeast"
bare="$build/bench/bare_window"
maker="$build/bench/make_wave_recording"
for f in "$program" "$bare" "$maker"; do
  [ -x "$f" ] || { echo "missing $f (build it first)"; exit 2; }
done
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
data=Quillmere/PV7Emberfeast/4.17at

now_ns() { date +%s%N; }

# Runs "$@" in the background until FILE holds TEXT; prints the milliseconds
# from launch, then ends the process. Both programs are timed the same way.
time_until() {
  local file=$1 text=$2
  shift 2
  rm -f "$file"
  local t0 pid
  t0=$(now_ns)
  "$@" >"$work/stdout" 2>"$work/stderr" &
  pid=$!
  for _ in $(seq 30000); do
    grep -qF "$text" "$file" 2>/dev/null && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.002
  done
  local t1
  t1=$(now_ns)
  grep -qF "$text" "$file" 2>/dev/null || { echo "never saw '$text'" >&2; kill -KILL "$pid" 2>/dev/null; wait "$pid"; return 1; }
  kill -TERM "$pid" 2>/dev/null
  timeout 30 tail --pid="$pid" -f /dev/null || kill -KILL "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  echo $(((t1 - t0) / 1000000))
}

median() { sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

# --- 1. start-up ---------------------------------------------------------
mkdir -p "$work/startup"
: >"$work/game.ms"
: >"$work/bare.ms"
for _ in $(seq "$runs"); do
  ms=$(time_until "$work/stdout" presented "$bare") || exit 1
  echo "$ms" >>"$work/bare.ms"
  ms=$(XDG_DATA_HOME="$work/startup" time_until "$work/startup/$data/PV7Emberfeast.log" \
    "Global::initPostLoader(): Global initialization complete" "$program") || exit 1
  echo "$ms" >>"$work/game.ms"
done
game_ms=$(median <"$work/game.ms")
bare_ms=$(median <"$work/bare.ms")
echo "start-up to the main menu: median $game_ms ms (runs: $(tr '\n' ' ' <"$work/game.ms"| sed 's/ $//'))"
echo "bare window presenting one frame: median $bare_ms ms (runs: $(tr '\n' ' ' <"$work/bare.ms" | sed 's/ $//'))"
awk -v g="$game_ms" -v b="$bare_ms" 'BEGIN {r = g / b; printf "start-up ratio: %.2f times the bare window (goal: at most 2) %s\n", r, (r <= 2 ? "met" : "MISSED")}'

# --- 2 and 3. wave 82 replayed ------------------------------------------
home="$work/replay"
mkdir -p "$home"
recording="$work/wave82.net"
XDG_DATA_HOME="$home" "$maker" "$recording" 35 82 >"$work/maker.out" || { cat "$work/maker.out"; exit 1; }
log="$home/$data/PV7Emberfeast.log"
XDG_DATA_HOME="$home" "$program" --replay "$recording" >/dev/null 2>&1 &
pid=$!
for _ in $(seq 1800); do
  grep -qF "Replay frame intervals" "$log" 2>/dev/null && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
hwm_kb=$(awk '/^VmHWM:/ {print $2}' "/proc/$pid/status" 2>/dev/null)
kill -TERM "$pid" 2>/dev/null
timeout 60 tail --pid="$pid" -f /dev/null || kill -KILL "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
ended=$(grep -F "Replay ended at" "$log" | sed 's/.*Replay ended at //')
pacing=$(grep -F "Replay frame intervals" "$log" | sed 's/.*Replay frame intervals: //')
case "$ended" in
  "wave 82"*) ;;
  *) echo "the replay did not play wave 82 to its end (ended at: '${ended}')"; tail -20 "$log"; exit 1 ;;
esac
echo "replay of $(cut -d: -f2- <"$work/maker.out" | cut -d';' -f1 | sed 's/^ //'): ended at $ended"
awk -v kb="${hwm_kb:-0}" 'BEGIN {mb = kb / 1024; printf "resident memory peak (VmHWM) replaying wave 82: %.1f MB (goal: at most 200 MB) %s\n", mb, (mb <= 200 ? "met" : "MISSED")}'
echo "$pacing" | awk -F'[:,%]' '{p = $3 + 0; printf "frame pacing replaying wave 82 at 60 Hz: %.2f %% of %d intervals within 1 ms of the target (goal: 99 %%) %s\n", p, $1, (p >= 99 ? "met" : "MISSED")}'
