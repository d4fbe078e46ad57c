#!/usr/bin/env bash
# Installs what is missing, builds the device emulator (a test fixture, not part of the program)
# and starts it with a fire console, two fire panels and a K35 panel that hold the configurations of
# an installation and journals, which go on filling; it prints what to try in the program's window.
# Ctrl+C stops it. Options go to the emulator (--help lists them): --address A (a loopback address,
# 127.0.0.1 by default), --port N (703), --event-pace-ms N (3000; 0 for none).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
emulator="$root/build/tests/device_emulator"

# Help starts nothing, and installs and builds nothing either: the emulator built lists its own
# options; before a build the script describes them itself.
for arg in "$@"; do
  case "$arg" in
    -h|--help|-\?|--help-all)
      [ -x "$emulator" ] && exec "$emulator" "$@"
      # Not built yet: this script's own description stands in for the emulator's list.
      sed -n '2,6s/^# \{0,1\}//p' "$0"
      echo "Not built yet: the first start without --help installs what is missing and builds it."
      exit 0
      ;;
  esac
done

bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh" "$root/build" -- device_emulator

run=()
# Port 703 is below 1024: only root may listen on it.
[ "$(id -u)" -ne 0 ] && run=(sudo)
exec "${run[@]}" "$emulator" "$@"
