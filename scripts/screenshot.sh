#!/usr/bin/env bash
# Builds the program and writes docs/screenshot.png: the window on an emulated panel, headless.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/build.sh" "$root/build"
mkdir -p "$root/docs"
QT_QPA_PLATFORM=offscreen "$root/build/tests/readme_screenshot" "$root/docs/screenshot.png"
