#!/usr/bin/env bash
# Builds the program's window and the device emulator, and writes docs/screenshot.png: the window
# headless on the emulator's fire panel over 127.0.0.1.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/build.sh" "$root/build" -- readme_screenshot device_emulator
mkdir -p "$root/docs"
output=$(mktemp)
# Journals kept still, so that the picture is the same on every run.
"$root/build/tests/device_emulator" --port 0 --event-pace-ms 0 >"$output" &
emulator=$!
trap 'kill "$emulator" 2>/dev/null; wait "$emulator" 2>/dev/null; rm -f "$output"' EXIT
port=
for _ in $(seq 100); do
  port=$(sed -n 's/^listening on 127\.0\.0\.1:\([0-9]*\)$/\1/p' "$output")
  [ -n "$port" ] && break
  kill -0 "$emulator" 2>/dev/null || break
  sleep 0.1
done
[ -n "$port" ] || { echo "the device emulator did not start" >&2; exit 1; }
QT_QPA_PLATFORM=offscreen "$root/build/tests/readme_screenshot" "$root/docs/screenshot.png" "$port"
