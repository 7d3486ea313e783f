#!/usr/bin/env bash
# Starts the private PulseAudio daemon the real sound tests play and record
# through: its files in a new temporary folder, a null sink as the default
# output and a named pipe as the default input (s16le, mono, 44,100 Hz). What
# the tests need to reach it goes to the state file named by the argument; when
# it cannot start, the state file and the output say why.
set -u
state="$1"
rm -f "$state"

fail() {
  printf 'error=%s\n' "$1" >"$state"
  echo "The private PulseAudio daemon could not start: $1" >&2
  exit 1
}

command -v pulseaudio >/dev/null || fail "pulseaudio is not installed (scripts/install-deps installs it)"
dir=$(mktemp -d "${TMPDIR:-/tmp}/zorvane-pulse.XXXXXX") || fail "no temporary folder could be made"
mkdir -p "$dir/home" "$dir/runtime" "$dir/state"

cat >"$dir/daemon.pa" <<EOF
.fail
load-module module-native-protocol-unix socket=$dir/native auth-anonymous=1
load-module module-null-sink sink_name=zorvane_null
load-module module-pipe-source source_name=zorvane_pipe file=$dir/input format=s16le rate=44100 channels=1
set-default-sink zorvane_null
set-default-source zorvane_pipe
EOF

# No shared memory, no idle exit, no user configuration; its own session, and no
# tie to this script's output, so the test run does not wait for it.
HOME="$dir/home" XDG_RUNTIME_DIR="$dir/runtime" XDG_CONFIG_HOME="$dir/home/.config" \
  PULSE_RUNTIME_PATH="$dir/runtime" PULSE_STATE_PATH="$dir/state" \
  setsid pulseaudio --daemonize=no --exit-idle-time=-1 --disable-shm=yes --use-pid-file=no \
  --system=no -n -F "$dir/daemon.pa" --log-target=stderr --log-level=error \
  </dev/null >"$dir/daemon.log" 2>&1 &
pid=$!

for _ in $(seq 100); do
  if ! kill -0 "$pid" 2>/dev/null; then
    why=$(grep -v -e "D-Bus" -e "not intended to be run as root" "$dir/daemon.log" | tr '\n' ' ')
    rm -rf "$dir"
    fail "${why:-it ended at once}"
  fi
  if [ -S "$dir/native" ] && [ -p "$dir/input" ]; then
    if ! command -v pactl >/dev/null || PULSE_SERVER="unix:$dir/native" pactl info >/dev/null 2>&1; then
      {
        echo "pid=$pid"
        echo "dir=$dir"
        echo "server=unix:$dir/native"
        echo "input=$dir/input"
      } >"$state"
      echo "PulseAudio daemon $pid serves unix:$dir/native"
      exit 0
    fi
  fi
  sleep 0.1
done
kill "$pid" 2>/dev/null
rm -rf "$dir"
fail "it did not answer within 10 seconds"
