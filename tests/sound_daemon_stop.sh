#!/usr/bin/env bash
# Stops the private PulseAudio daemon by the process id its start noted, and
# removes its temporary folder.
set -u
state="$1"
[ -f "$state" ] || exit 0
pid=$(sed -n 's/^pid=//p' "$state")
dir=$(sed -n 's/^dir=//p' "$state")
if [ -n "$pid" ] && grep -q pulseaudio "/proc/$pid/cmdline" 2>/dev/null; then
  kill -TERM "$pid"
  for _ in $(seq 50); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$pid" 2>/dev/null && kill -KILL "$pid"
fi
case "$dir" in
  */zorvane-pulse.*) rm -rf "$dir" ;;
esac
rm -f "$state"
exit 0
