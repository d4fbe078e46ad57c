#!/usr/bin/env bash
# Installs every package the build, the program and the tests need on Debian 12 (run as root or with sudo).
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qtbase5-dev qtbase5-dev-tools libqt5serialport5-dev
  qttranslations5-l10n
  libssl-dev openssl
  clang libclang-rt-14-dev lld
  # The sanitizers name their frames through llvm-symbolizer beside clang; without it the
  # suppressions, matched by function and library names, match nothing.
  llvm-14
  xvfb
)

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done

if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
