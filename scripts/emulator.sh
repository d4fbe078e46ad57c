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
# options, and before a build the list below stands in for it.
for arg in "$@"; do
  case "$arg" in
    -h|--help|-\?|--help-all)
      [ -x "$emulator" ] && exec "$emulator" "$@"
      cat <<'USAGE'
Usage: bash scripts/emulator.sh [options]
Emulated K70/K35 devices on a loopback address for trying the program without hardware
(not built yet: the first start without --help installs what is missing and builds it).

Options:
  -h, --help            Displays help on commandline options.
  --address <address>   Loopback address to answer on (127.0.0.1, 127.0.0.2,
                        ...; 127.0.0.1 by default).
  --port <port>         UDP port to answer on (0: any free one; 703 by
                        default).
  --event-pace-ms <ms>  Each device adds an event to its journal this often (0:
                        never; 3000 by default).
USAGE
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
