#!/usr/bin/env bash
# Installs what is missing, builds the device emulator (a test fixture, not part of the program)
# and starts it on 127.0.0.1 with a fire panel, a K35 panel and a console that hold filled
# configurations and journals. Ctrl+C stops it. Options go to the emulator (--port N, --help).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh" "$root/build" -- device_emulator
password=$(sed -n 's/^K70_DEFAULT_PASSWORD:STRING=//p' "$root/build/CMakeCache.txt")

cat <<TEXT
Emulated devices on 127.0.0.1, UDP port 703: a fire console at address 0, a fire panel at 3 and a
K35 panel at 5. In the program's window (bash scripts/run.sh, in another terminal, as root: the
program's UDP link, like the devices, uses port 703 and up):
  1. In the list above the address field choose 127.0.0.1; type 127.0.0.1 into the address field.
  2. Press the network button (tip "Подключиться по ethernet"); after a few seconds the three
     devices are listed under "Найдены устройства на линии:".
  3. Press "Подключиться" on a row and give the password $password (the build's default,
     K70_DEFAULT_PASSWORD), or tick "Автоввод пароля" and type it there first.
  4. The device's configuration is read into the window: save it to a file, load one, write it
     back, or connect to another device.
TEXT

run=()
# Port 703 is below 1024: only root may listen on it.
[ "$(id -u)" -ne 0 ] && run=(sudo)
exec "${run[@]}" "$root/build/tests/device_emulator" "$@"
