#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test: the unit tests, the same tests under
# AddressSanitizer + UndefinedBehaviorSanitizer, the threaded tests under ThreadSanitizer, the
# fuzzers briefly, and the formatting check. Each phase says how long it took.
set -euo pipefail
cd "$(dirname "$0")/.."

phase_started=$SECONDS
phase() {
    local elapsed=$((SECONDS - phase_started))
    [[ -z ${phase_name:-} ]] || printf '== %s took %dm%02ds\n' "$phase_name" $((elapsed / 60)) $((elapsed % 60))
    phase_name=$1
    phase_started=$SECONDS
    [[ -z $phase_name ]] || echo "== $phase_name"
}

phase "setup"
bash scripts/setup.sh

phase "formatting"
git ls-files -- '*.cpp' '*.h' | xargs clang-format --dry-run -Werror

for preset in dev asan-ubsan; do
    phase "$preset build"
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset"
    phase "$preset tests"
    ctest --preset "$preset"
done

# The tests that share work between threads, under ThreadSanitizer.
phase "tsan build"
cmake --preset tsan >/dev/null
cmake --build --preset tsan
phase "tsan threaded tests"
ctest --preset tsan

phase "fuzz build"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
phase "fuzzers (brief run)"
bash fuzz/run.sh build/fuzz 20
phase ""
echo "== all done in $((SECONDS / 60))m$((SECONDS % 60))s"
