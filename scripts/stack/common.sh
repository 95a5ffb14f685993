# Shared part of the desktop environments in this folder. Each one is used as
#   scripts/stack/NAME start DIR   starts it in the background; writes DIR/env
#                                  (NAME=value lines for the program under test)
#                                  and DIR/pids; JT6_STACK_SERVER_PID in the env
#                                  file is the display server to kill to end the
#                                  session
#   scripts/stack/NAME stop DIR    stops exactly what start started, by pid
# DIR must exist and be private to the caller.
set -euo pipefail

stack_die() { echo "stack: $*" >&2; exit 1; }

# Starts a command in the background, detached from the caller's terminal,
# and records its pid.
stack_spawn() {
  local log=$1
  shift
  setsid "$@" >"$stack_dir/$log" 2>&1 </dev/null &
  echo $! >>"$stack_dir/pids"
  spawned=$!
}

stack_env() { echo "$1" >>"$stack_dir/env"; }

# Waits until the command succeeds; gives up after about 10 s.
stack_wait() {
  local what=$1
  shift
  for _ in $(seq 200); do
    "$@" >/dev/null 2>&1 && return 0
    sleep 0.05
  done
  stack_die "$what did not start"
}

stack_stop() {
  [ -f "$stack_dir/pids" ] || return 0
  local pids pid
  mapfile -t pids <"$stack_dir/pids"
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    kill "${pids[i]}" 2>/dev/null || true
  done
  for pid in "${pids[@]}"; do
    for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
    kill -KILL "$pid" 2>/dev/null || true
  done
  rm -f "$stack_dir/pids"
}

# Xvfb on a free display with openbox managing it.
stack_start_openbox() {
  stack_spawn xvfb.log Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$stack_dir/display"
  stack_env "JT6_STACK_SERVER_PID=$spawned"
  stack_wait Xvfb test -s "$stack_dir/display"
  export DISPLAY=":$(tr -d '\n' <"$stack_dir/display")"
  stack_env "DISPLAY=$DISPLAY"
  stack_spawn openbox.log openbox --sm-disable
  stack_wait openbox sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"'
}

stack_main() {
  local cmd=${1:-} dir=${2:-}
  [ -n "$cmd" ] && [ -d "$dir" ] || stack_die "usage: $0 start|stop DIR"
  stack_dir=$dir
  case $cmd in
    start) : >"$stack_dir/env"; stack_start ;;
    stop) stack_stop ;;
    *) stack_die "usage: $0 start|stop DIR" ;;
  esac
}
