#!/usr/bin/env bash
# Installs what is missing (deps), then checks everything, failing at the first step that fails:
#   layers     the includes keep to the layers (scripts/check-layers.py)
#   format     every source follows .clang-format (scripts/check-format.sh)
#   build      every target with warnings as errors, RelWithDebInfo (build/)
#   tests      every test on that build
#   release    every target again in Release (build-release/), where the optimiser and the
#              missing asserts give other warnings and link errors
#   sanitize   every test once under AddressSanitizer and UndefinedBehaviorSanitizer (build-asan/)
#   fuzz       each fuzz target built with clang (build-fuzz/) and run for a short while
# Each step prints how long it took. QUIRANDEL_JOBS sets the build and test parallelism (default:
# the processors this process may use). QUIRANDEL_FUZZ_SECONDS sets each fuzz run (default 20).
set -euo pipefail
cd "$(dirname "$0")/.."

jobs="${QUIRANDEL_JOBS:-$(nproc)}"
fuzz_seconds="${QUIRANDEL_FUZZ_SECONDS:-20}"
started=$SECONDS
step_name=""
step_started=0

step() {
    finish_step
    step_name="$1"
    step_started=$SECONDS
    echo "==> test.sh: $step_name"
}
finish_step() {
    if [ -n "$step_name" ]; then
        echo "==> test.sh: $step_name passed in $((SECONDS - step_started)) s"
    fi
}
on_exit() {
    local rc=$?
    if [ $rc -ne 0 ] && [ -n "$step_name" ]; then
        echo "==> test.sh: FAILED at step '$step_name' (exit $rc) after $((SECONDS - step_started)) s" >&2
    fi
}
trap on_exit EXIT

step deps
bash scripts/install-deps.sh

step layers
python3 scripts/check-layers.py

step format
if [ "${QUIRANDEL_SKIP_FORMAT_CHECK:-}" = 1 ]; then
    echo "test.sh: format check skipped (QUIRANDEL_SKIP_FORMAT_CHECK=1; never in CI)"
else
    bash scripts/check-format.sh
fi

step build
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUIRANDEL_WERROR=ON
cmake --build build -j"$jobs"

step tests
ctest --test-dir build --output-on-failure -j"$jobs"

step release
cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DQUIRANDEL_WERROR=ON
cmake --build build-release -j"$jobs"

step sanitize
sanitizers="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
# g++ 12 reports uninitialised reads that are not there once the sanitizers instrument the code
# (std::variant and std::string members); the plain builds keep the warning as an error.
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUIRANDEL_WERROR=ON \
    -DQUIRANDEL_BUILD_BENCH=OFF \
    -DCMAKE_CXX_FLAGS="$sanitizers -Wno-maybe-uninitialized" -DCMAKE_C_FLAGS="$sanitizers" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined"
cmake --build build-asan -j"$jobs"
# The leak suppressions cover the system's D-Bus library only (SDL's start-up leaves its
# connection cache behind); any other leak fails the run. Mesa's software GL driver is unloaded when
# the window closes, and what its globals still held then looks leaked; preloading it keeps it
# mapped to the end, so LeakSanitizer sees that memory is still reachable.
gl_driver=""
for dir in "/usr/lib/$(gcc -print-multiarch)/dri" /usr/lib/dri; do
    if [ -f "$dir/swrast_dri.so" ]; then
        gl_driver="$dir/swrast_dri.so"
        break
    fi
done
LD_PRELOAD="$gl_driver" \
ASAN_OPTIONS="detect_leaks=1:strict_string_checks=1:verify_asan_link_order=0" \
LSAN_OPTIONS="suppressions=$PWD/scripts/lsan-suppressions.txt:print_suppressions=0" \
UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
    ctest --test-dir build-asan --output-on-failure -j"$jobs"

step fuzz
cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DQUIRANDEL_BUILD_FUZZ=ON \
    -DQUIRANDEL_BUILD_TESTS=OFF -DQUIRANDEL_BUILD_BENCH=OFF
cmake --build build-fuzz --target fuzz_all -j"$jobs"
fuzzed=0
while read -r fuzzer; do
    [ -n "$fuzzer" ] || continue
    name="$(basename "$fuzzer")"
    # New inputs go to a scratch folder; the shipped corpus (if any) is only read.
    scratch="$(mktemp -d)"
    seeds=()
    if [ -d "fuzz/corpus/${name#fuzz_}" ]; then
        seeds=("fuzz/corpus/${name#fuzz_}")
    fi
    echo "test.sh: $name for ${fuzz_seconds} s"
    if ! "$fuzzer" -max_total_time="$fuzz_seconds" -print_final_stats=1 \
            -artifact_prefix="build-fuzz/$name-" "$scratch" "${seeds[@]}" >"build-fuzz/$name.log" 2>&1; then
        tail -n 40 "build-fuzz/$name.log" >&2
        echo "test.sh: $name failed; the input that broke it is under build-fuzz/$name-*" >&2
        rm -rf "$scratch"
        exit 1
    fi
    grep -E '^stat::number_of_executed_units' "build-fuzz/$name.log" || true
    rm -rf "$scratch"
    fuzzed=$((fuzzed + 1))
done <build-fuzz/fuzz-targets.txt
if [ "$fuzzed" -eq 0 ]; then
    echo "test.sh: the fuzz build made no fuzz target" >&2
    exit 1
fi

finish_step
step_name=""
echo "==> test.sh: all steps passed in $((SECONDS - started)) s"
