# Sourced by the tests that run the real program: it runs under SDL's
# offscreen video and dummy audio drivers with a user data folder of its own
# (removed on exit), and is asked to close like a desktop would (SIGTERM
# becomes a quit request). PV7_PROGRAM_PRELOAD, when set, is the program's
# LD_PRELOAD (not this script's).
#
#   program_start PROGRAM [ARGUMENT...]   starts it; sets pid, home, data, log
#   program_wait_for SECONDS TEXT...       until the log holds one of the
#                                          TEXTs (status 0), the program ends
#                                          or the time is up
#   program_stop                           SIGTERM, a minute to close (then
#                                          SIGKILL); sets status
#   program_check_clean_exit               status 0 and the log's clean exit;
#                                          prints what fails, sets fail=1
fail=0
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
data="$home/Quillmere/PV7Emberfeast/4.17at"
log="$data/PV7Emberfeast.log"

program_start() {
  local preload=()
  [ -n "${PV7_PROGRAM_PRELOAD:-}" ] && preload=(LD_PRELOAD="$PV7_PROGRAM_PRELOAD")
  XDG_DATA_HOME="$home" SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy env "${preload[@]}" "$@" &
  pid=$!
}

program_wait_for() {
  local deadline=$((SECONDS + $1)) texts=()
  shift
  for t in "$@"; do texts+=(-e "$t"); done
  while [ $SECONDS -lt $deadline ]; do
    grep -qF "${texts[@]}" "$log" 2>/dev/null && return 0
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  grep -qF "${texts[@]}" "$log" 2>/dev/null
}

program_stop() {
  kill -TERM "$pid" 2>/dev/null
  timeout 60 tail --pid="$pid" -f /dev/null || kill -KILL "$pid" 2>/dev/null
  wait "$pid"
  status=$?
}

program_check_clean_exit() {
  [ "$status" -eq 0 ] || { echo "exit status $status"; fail=1; }
  grep -qF "Ovx::~Ovx(): Done. Clean exit." "$log" || { echo "missing log line: Ovx::~Ovx(): Done. Clean exit."; fail=1; }
}
