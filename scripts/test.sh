#!/usr/bin/env bash
# Installs what is missing, builds and runs every test: a plain build, a build under
# AddressSanitizer and UndefinedBehaviorSanitizer, the engine's tests under ThreadSanitizer, and a
# short bounded run of each fuzz target.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
bash "$root/scripts/install-deps.sh"

bash "$root/scripts/build.sh" "$root/build"
ctest --test-dir "$root/build" --output-on-failure -j "$jobs"

bash "$root/scripts/build.sh" "$root/build-asan" -DK70_SANITIZE=address,undefined
# Every test looks for leaks (a scenario snapshot nobody frees shows there); only what the toolkit
# itself leaves at exit is suppressed (tests/lsan.supp).
ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS="suppressions=$root/tests/lsan.supp" UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  ctest --test-dir "$root/build-asan" --output-on-failure -j "$jobs"

# The engine runs in a thread of its own; only its tests are built here. Qt is not built with
# ThreadSanitizer, so the reports its invisible locking causes are suppressed (tests/tsan.supp).
# Socket and pipe traffic is not taken as ordering the threads (io_sync=0): the device emulator
# shares a thread with the window's stand-in, and its answers would otherwise hide a scenario
# that both threads touch.
cmake -S "$root" -B "$root/build-tsan" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DK70_WERROR=ON -DK70_SANITIZE=thread >/dev/null
cmake --build "$root/build-tsan" -j "$jobs" --target protocol_tests
TSAN_OPTIONS="suppressions=$root/tests/tsan.supp history_size=7 io_sync=0 second_deadlock_stack=1" \
  ctest --test-dir "$root/build-tsan" -R '^protocol/' --output-on-failure -j "$jobs"

if command -v clang++ >/dev/null 2>&1; then
  bash "$root/scripts/build.sh" "$root/build-fuzz" -DCMAKE_CXX_COMPILER=clang++ -DK70_FUZZ=ON \
    -DK70_SANITIZE=fuzzer-no-link,address,undefined
  # Each target starts from its seeds (made by the build); what it finds goes to a scratch corpus.
  # Undefined behaviour stops the run as a crash does, or it would only be printed to the log.
  fuzz="$root/build-fuzz/tests/fuzz"
  for target in "$fuzz"/fuzz_*; do
    [ -f "$target" ] && [ -x "$target" ] || continue
    name=$(basename "$target")
    echo "fuzzing $name"
    rm -rf "$fuzz/corpus/$name" && mkdir -p "$fuzz/corpus/$name"
    ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 "$target" "$fuzz/corpus/$name" \
      "$fuzz/seeds/$name" -max_total_time=15 -rss_limit_mb=2048 -print_final_stats=0 >/dev/null 2>"$target.log" \
      || { cat "$target.log"; exit 1; }
  done
fi
