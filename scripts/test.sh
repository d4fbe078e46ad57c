#!/usr/bin/env bash
# Installs what is missing, builds and runs every test: a plain build, a build under
# AddressSanitizer and UndefinedBehaviorSanitizer, the engine's tests under ThreadSanitizer, and a
# short bounded run of each fuzz target.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
started=$SECONDS

# Runs a stage and prints how long it took, so that the log shows where the time goes.
stage() {
  local name=$1 start=$SECONDS
  shift
  echo "== $name"
  "$@"
  echo "== $name: $((SECONDS - start)) s (total $((SECONDS - started)) s)"
}

stage "install" bash "$root/scripts/install-deps.sh"

# The sanitizers' suppressions match function and library names: a sanitizer that cannot name its
# frames matches nothing and reports the toolkit's own hand-overs. It is named explicitly, the one
# beside the clang that builds the trees, and its absence stops the run here.
if command -v clang++ >/dev/null 2>&1; then
  symbolizer="$(dirname "$(readlink -f "$(command -v clang++)")")/llvm-symbolizer"
else
  symbolizer=$(command -v llvm-symbolizer || true)
fi
if [ ! -x "$symbolizer" ]; then
  echo "test.sh: no llvm-symbolizer${symbolizer:+ at $symbolizer}: the sanitizers could not name their frames," \
    "so their suppressions would match nothing. Install it (scripts/install-deps.sh installs llvm-14)." >&2
  exit 1
fi
export ASAN_SYMBOLIZER_PATH=$symbolizer
symbolize="external_symbolizer_path=$symbolizer"

# The program's own optimisation without its debug information, which only a debugger reads and
# which costs the build a fifth of its time; the sanitizer builds keep theirs for their reports.
stage "plain build" bash "$root/scripts/build.sh" "$root/build" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG"
stage "plain tests" ctest --test-dir "$root/build" --output-on-failure -j "$jobs"

# The sanitizer builds are unoptimised: nothing they check is optimised away, they build in a
# quarter of the time, and the tests run as fast, their time being in the toolkit. clang builds
# them in half of gcc's time; the plain build above keeps gcc, the program's own compiler, and its
# warnings.
checked=(-DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O0 -g -DNDEBUG")
if command -v clang++ >/dev/null 2>&1; then
  checked+=(-DCMAKE_CXX_COMPILER=clang++)
fi

# Only the tests are built here: the benchmarks are built above and not run.
stage "sanitizer build" bash "$root/scripts/build.sh" "$root/build-asan" -DK70_SANITIZE=address,undefined "${checked[@]}" -- k70_tests
# Every test looks for leaks (a scenario snapshot nobody frees shows there); only what the toolkit
# itself leaves at exit is suppressed (tests/lsan.supp). The random-edit property makes its runs of
# edits on 48 to 60 devices a type in the plain run; here three runs a type, each of up to 30
# edits, find what the sanitizers look for (the build sets that, with limits to match).
ASAN_OPTIONS="detect_leaks=1:$symbolize" LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:$symbolize" \
  UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:$symbolize" \
  stage "sanitizer tests" ctest --test-dir "$root/build-asan" --output-on-failure -j "$jobs"

# The engine runs in a thread of its own; only its tests are built here. Qt is not built with
# ThreadSanitizer, so the reports its invisible locking causes are suppressed (tests/tsan.supp).
# Socket and pipe traffic is not taken as ordering the threads (io_sync=0): the device emulator
# shares a thread with the window's stand-in, and its answers would otherwise hide a scenario
# that both threads touch.
stage "thread-checked build" bash "$root/scripts/build.sh" "$root/build-tsan" -DK70_SANITIZE=thread "${checked[@]}" -- protocol_tests
TSAN_OPTIONS="suppressions=$root/tests/tsan.supp history_size=7 io_sync=0 second_deadlock_stack=1 $symbolize" \
  stage "thread-checked tests" ctest --test-dir "$root/build-tsan" -R '^protocol/' --output-on-failure -j "$jobs"

if command -v clang++ >/dev/null 2>&1; then
  stage "fuzz build" bash "$root/scripts/build.sh" "$root/build-fuzz" -DCMAKE_CXX_COMPILER=clang++ -DK70_FUZZ=ON \
    -DK70_SANITIZE=fuzzer-no-link,address,undefined
  # Each target starts from its seeds (made by the build); what it finds goes to a scratch corpus.
  # Undefined behaviour stops the run as a crash does, or it would only be printed to the log.
  fuzz="$root/build-fuzz/tests/fuzz"
  fuzz_one() {
    local target=$1 name
    name=$(basename "$target")
    rm -rf "$fuzz/corpus/$name" && mkdir -p "$fuzz/corpus/$name"
    ASAN_OPTIONS="detect_leaks=0:$symbolize" UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:$symbolize" \
      "$target" "$fuzz/corpus/$name" \
      "$fuzz/seeds/$name" -max_total_time=15 -rss_limit_mb=2048 -print_final_stats=0 >/dev/null 2>"$target.log" \
      || { cat "$target.log"; exit 1; }
  }
  # One target a core, each for its full time.
  fuzz_all() {
    export -f fuzz_one
    export fuzz symbolize
    find "$fuzz" -maxdepth 1 -name 'fuzz_*' -type f -executable -print0 |
      xargs -0 -P "$jobs" -I{} bash -c 'fuzz_one "$1" && echo "fuzzed $(basename "$1")"' _ {}
  }
  stage "fuzzing" fuzz_all
fi
echo "== all stages: $((SECONDS - started)) s"
