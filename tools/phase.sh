# Sourced by test.sh and .ci/run: `phase NAME COMMAND...` runs the command and
# prints the wall time it took; the names and times are kept in
# PV7_PHASE_LOG (when set) for a summary at the end.
phase() {
  local name=$1 start=$SECONDS status=0
  shift
  echo "== $name"
  "$@" || status=$?
  local took=$((SECONDS - start))
  echo "== $name took ${took} s"
  if [ -n "${PV7_PHASE_LOG:-}" ]; then
    printf '%-20s %5d s\n' "$name" "$took" >>"$PV7_PHASE_LOG"
  fi
  return $status
}
