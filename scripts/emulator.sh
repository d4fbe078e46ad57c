#!/usr/bin/env bash
# Installs what is missing, builds the device emulator (a test fixture, not part of the program)
# and starts it with a fire console, a fire panel and a K35 panel that hold filled configurations
# and journals, which go on filling. Ctrl+C stops it. Options go to the emulator: --address A (a
# loopback address, 127.0.0.1 by default), --port N (703), --event-pace-ms N (3000; 0 for none), --help.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh" "$root/build" -- device_emulator
password=$(sed -n 's/^K70_DEFAULT_PASSWORD:STRING=//p' "$root/build/CMakeCache.txt")
address=127.0.0.1
port=703
args=("$@")
for i in "${!args[@]}"; do
  case "${args[$i]}" in
    --address) address=${args[$((i + 1))]:-$address} ;;
    --address=*) address=${args[$i]#--address=} ;;
    --port) port=${args[$((i + 1))]:-$port} ;;
    --port=*) port=${args[$i]#--port=} ;;
  esac
done

cat <<TEXT
Emulated devices on $address, UDP port $port: a fire console at address 0, a fire panel at 3 and a
K35 panel at 5. In the program's window (bash scripts/run.sh, in another terminal, as root: the
program's UDP link, like the devices, uses port 703 and up; the window always calls port 703):
  1. In the list above the address field choose 127.0.0.1; type $address into the address field.
  2. Press the network button (tip "Подключиться по ethernet"); after a few seconds the three
     devices are listed under "Найдены устройства на линии:".
  3. Press "Подключиться" on a row and give the password $password (the build's default,
     K70_DEFAULT_PASSWORD), or tick "Автоввод пароля" and type it there first.
  4. The device's configuration is read into the window: save it to a file, load one, write it
     back, or connect to another device.
  5. "Журнал": read the journal; read it again later for only the new events.
  6. "Мониторинг": on a panel, its new events as they come; on the console, press the start
     button: the console takes the bus, its events arrive and it acknowledges the manual, auto
     and test commands; press it again to take the bus back.
TEXT

run=()
# Port 703 is below 1024: only root may listen on it.
[ "$(id -u)" -ne 0 ] && run=(sudo)
exec "${run[@]}" "$root/build/tests/device_emulator" "$@"
