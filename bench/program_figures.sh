#!/usr/bin/env bash
# The real program's figures, each printed with its goal. Builds nothing:
#
#   cmake --build build --target pv7emberfeast bare_window make_wave_recording machine_pacing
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
#    the frame timer's period (1 / maxFps of the settings: 10 ms by
#    default), which the program logs when the replay ends, for the whole
#    replay and for its first second apart (the wave's start), each run's
#    figures and their medians. Goal: 99 % for both.
# 4. Where the time of the first second's long frames went: per run, the
#    long frames' phases summed (the program logs each long frame's phases:
#    before the tick, tick with the wave's build in it and the device
#    textures the build made ahead, render and the device textures made on
#    first draw in it, the scene's finish, the timer's wait, the present,
#    and the page faults the frame's thread took: memory touched afresh,
#    which the software rasteriser's binned drawing state costs when freed
#    memory went back to the system), and the textures made on first draw;
#    with PHASES=1 in the environment, every long frame of every run.
# 5. The machine's own pacing after each replay (bench/machine_pacing): a
#    frame of fixed work of the replay's size, paced as the program paces
#    its frames: how much of the beat the machine keeps for work that never
#    changes, to set beside the program's figure (not a floor under it: on
#    a virtual machine that work on several threads can take longer and
#    vary more than the program's). Its median is printed with the others.
# The recording is made by bench/make_wave_recording. Everything runs under
# SDL's offscreen video and dummy audio drivers in a scratch data folder.
# Pin it to cores (taskset -c 2-7 ...) on a shared machine and say how busy
# the machine was. PROGRAM=path in the environment measures another build of
# the program (a before-and-after pair, run alternately on a busy machine).
set -u
build=${1:?usage: program_figures.sh BUILD_DIR [RUNS]}
runs=${2:-5}
program=${PROGRAM:-"$build/game/pv7emberfeast"}
bare="$build/bench/bare_window"
maker="$build/bench/make_wave_recording"
yardstick="$build/bench/machine_pacing"
for f in "$program" "$bare" "$maker" "$yardstick"; do
  [ -x "$f" ] || { echo "missing $f (build it first)"; exit 2; }
done
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
data=Quillmere/PV7Emberfeast/4.17at

now_ns() { date +%s%N; }

# The waits below start no process while a program is being measured: a
# grep and a sleep started every few milliseconds take the measured
# program's cores (each start costs milliseconds of processor time on a
# virtual machine), and its rasteriser's threads then wait for them. `read
# -t` on a pipe that nothing is ever written to sleeps inside the shell.
exec {never}<> <(:)
pause() { read -r -t "$1" -u "$never" _ || true; }
# True when FILE holds every TEXT given, read once by the shell itself.
holds() {
  local lines text
  mapfile -t lines 2>/dev/null <"$1" || return 1
  shift
  for text in "$@"; do
    [[ "${lines[*]}" == *"$text"* ]] || return 1
  done
}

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
    holds "$file" "$text" && break
    kill -0 "$pid" 2>/dev/null || break
    pause 0.002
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

# --- 2, 3 and 4. wave 82 replayed, RUNS times ----------------------------
recording="$work/wave82.net"
XDG_DATA_HOME="$work/maker" "$maker" "$recording" 35 82 >"$work/maker.out" || { cat "$work/maker.out"; exit 1; }
echo "replay of $(cut -d: -f2- <"$work/maker.out" | cut -d';' -f1 | sed 's/^ //')"
: >"$work/hwm.kb"
: >"$work/pacing.pc"
: >"$work/first.pc"
: >"$work/machine.pc"
: >"$work/machine-first.pc"
for run in $(seq "$runs"); do
  home="$work/replay$run"
  mkdir -p "$home"
  log="$home/$data/PV7Emberfeast.log"
  XDG_DATA_HOME="$home" "$program" --replay "$recording" >/dev/null 2>&1 &
  pid=$!
  for _ in $(seq 1800); do
    holds "$log" "Replay frame intervals" "Replay first second frame intervals" && break
    kill -0 "$pid" 2>/dev/null || break
    pause 0.1
  done
  awk '/^VmHWM:/ {print $2}' "/proc/$pid/status" 2>/dev/null >>"$work/hwm.kb"
  kill -TERM "$pid" 2>/dev/null
  timeout 60 tail --pid="$pid" -f /dev/null || kill -KILL "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  ended=$(grep -F "Replay ended at" "$log" | sed 's/.*Replay ended at //')
  case "$ended" in
    "wave 82"*) ;;
    *) echo "run $run: the replay did not play wave 82 to its end (ended at: '${ended}')"; tail -20 "$log"; exit 1 ;;
  esac
  # "frame intervals: N, within 1 ms of the target: P %, longer: L, shorter: S"
  figures() { grep -F "$1" "$log" | sed 's/.*frame intervals: //' | awk -F'[:,%]' '{printf "%.2f %d %d %d\n", $3, $1, $6, $8}'; }
  read -r pc n longer shorter <<<"$(figures "Replay frame intervals")"
  read -r fpc fn flonger fshorter <<<"$(figures "Replay first second frame intervals")"
  echo "$pc" >>"$work/pacing.pc"
  echo "$fpc" >>"$work/first.pc"
  echo "run $run: frame pacing $pc % of $n intervals within 1 ms ($longer longer, $shorter shorter); first second $fpc % of $fn ($flonger longer, $fshorter shorter)"
  # "frame 12: 41.3 ms: before 0.1, tick 2.0 (build 0.0, 0 made 0.0), render 35.2 (3 loads 20.1), finish 3.0,
  #  wait 0.0, present 1.0, page faults 12; first used: chick.png, key.png"
  grep -F "Replay first second long frame" "$log" | sed 's/.*Replay first second long //' >"$work/long$run"
  awk -v run="$run" '{
      if ((at = index($0, "; first used: ")) > 0) {
        n = split(substr($0, at + 14), names, ", ");
        for (i = 1; i <= n; ++i) if (!(names[i] in used)) { used[names[i]] = 1; usedList = usedList (usedList == "" ? "" : ", ") names[i] }
        $0 = substr($0, 1, at - 1)
      }
      gsub(/[(),:]/, " ");
      for (i = 1; i < NF; ++i) {
        if ($i == "ms") total += $(i - 1);
        if ($i == "before" || $i == "tick" || $i == "build" || $i == "render" || $i == "finish" || $i == "wait" || $i == "present") sum[$i] += $(i + 1);
        if ($i == "faults") faults += $(i + 1);
        if ($i == "made") { built += $(i + 1); numBuilt += $(i - 1); }
        if ($i == "loads") { loads += $(i + 1); numLoads += $(i - 1); }
      }
      ++frames
    } END {
      if (frames == 0) { printf "run %d: no long frame in the first second\n", run; exit }
      printf "run %d: first second, %d long frames, %.1f ms: before %.1f, tick %.1f (wave build %.1f, %d device textures made ahead, %.1f), render %.1f (%d device textures made on first draw, %.1f), finish %.1f, wait %.1f, present %.1f, page faults %d\n",
        run, frames, total, sum["before"], sum["tick"], sum["build"], numBuilt, built, sum["render"], numLoads, loads, sum["finish"], sum["wait"], sum["present"], faults
      if (usedList != "") printf "run %d: made on first draw in long frames: %s\n", run, usedList
    }' "$work/long$run"
  [ "${PHASES:-0}" = 1 ] && sed 's/^/    /' "$work/long$run"
  machine=$("$yardstick") || { echo "run $run: machine_pacing failed"; exit 1; }
  echo "run $run: $machine"
  echo "$machine" | sed 's/machine pacing: \([0-9.]*\) %.*/\1/' >>"$work/machine.pc"
  echo "$machine" | sed 's/.*first second \([0-9.]*\) %.*/\1/' >>"$work/machine-first.pc"
done
hwm_kb=$(sort -n "$work/hwm.kb" | tail -1)
awk -v kb="${hwm_kb:-0}" 'BEGIN {mb = kb / 1024; printf "resident memory peak (VmHWM) replaying wave 82, highest of the runs: %.1f MB (goal: at most 200 MB) %s\n", mb, (mb <= 200 ? "met" : "MISSED")}'
pacing=$(median <"$work/pacing.pc")
first=$(median <"$work/first.pc")
machine=$(median <"$work/machine.pc")
machine_first=$(median <"$work/machine-first.pc")
awk -v p="$pacing" -v f="$first" -v m="$machine" -v mf="$machine_first" -v runs="$runs" 'BEGIN {
  printf "frame pacing replaying wave 82, median of %d runs: %.2f %% of the intervals within 1 ms of the target (goal: 99 %%) %s\n", runs, p, (p >= 99 ? "met" : "MISSED")
  printf "frame pacing of the first second of wave 82, median of %d runs: %.2f %% (goal: 99 %%) %s\n", runs, f, (f >= 99 ? "met" : "MISSED")
  printf "the machine'"'"'s own pacing with a fixed frame of the replay'"'"'s size, median of %d runs: %.2f %%, its first second %.2f %% (no goal: to set beside the figures above)\n", runs, m, mf
}'
echo "cores: $(nproc) online to this process; load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
