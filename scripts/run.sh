#!/usr/bin/env bash
# Installs what is missing, builds the program alone (the tests build with scripts/test.sh) and
# starts it. The window needs a display.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh"
bash "$root/scripts/build.sh" "$root/build" -- k70console
exec "$root/build/app/k70console" "$@"
