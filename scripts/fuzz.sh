#!/usr/bin/env bash
# Fuzzes the loaders with libFuzzer: builds the fuzz targets with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer in build/fuzz, replays the inputs that once broke a target, then
# fuzzes one target (or each in turn) for as long as asked.
#
#   scripts/fuzz.sh [TARGET|all] [SECONDS] [LIBFUZZER FLAGS...]
#
# TARGET is saved_round (the parser), read_game_data (the file restored by a game screen),
# key_value_store, layout or recording (the recording reader and the comparison of final
# states) (default: all); SECONDS is per target (default 60). Inputs the
# fuzzer finds go to build/fuzz/corpus/TARGET (the seeds in fuzz/TARGET/corpus are only read);
# a crash, a sanitizer report, a broken property or a hang leaves
# build/fuzz/artifacts/TARGET/crash-* (or timeout-*) and ends the script with a failure.
set -euo pipefail
cd "$(dirname "$0")/.."

all_targets=(saved_round read_game_data key_value_store layout recording)
target=${1:-all}
seconds=${2:-60}
shift $(($# < 2 ? $# : 2))

if [ "$target" = all ]; then
    targets=("${all_targets[@]}")
elif [[ " ${all_targets[*]} " == *" $target "* ]]; then
    targets=("$target")
else
    echo "unknown target '$target'; one of: ${all_targets[*]} all" >&2
    exit 2
fi

build=build/fuzz
# Debug keeps the asserts (RapidJSON's among them); -O1 keeps the fuzzer fast.
cmake -S . -B "$build" -G Ninja \
    -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
    -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_FLAGS="-O1 -fsanitize=fuzzer-no-link -fsanitize-ignorelist=$PWD/fuzz/sanitizer_ignorelist.txt" \
    -DTAVOLIN_SANITIZE=ON -DTAVOLIN_FUZZ=ON -DTAVOLIN_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j "${FUZZ_JOBS:-8}" --target "${targets[@]/#/fuzz_}"

# The data directory of the store target: tmpfs makes its synced writes cheap.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
    export TMPDIR=/dev/shm
fi
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}

for t in "${targets[@]}"; do
    fuzzer="$build/tests/fuzz/fuzz_$t"
    corpus="$build/corpus/$t"
    artifacts="$build/artifacts/$t/"
    mkdir -p "$corpus" "$artifacts"
    regressions=(fuzz/"$t"/regressions/*)
    if [ -e "${regressions[0]}" ]; then
        echo "== $t: replaying ${#regressions[@]} regression inputs"
        "$fuzzer" -artifact_prefix="$artifacts" "${regressions[@]}" 2>&1 | grep "^Executed"
    fi
    # A game screen keeps nodes and caches from one input to the next, so libFuzzer's leak check
    # would follow most inputs and cut the speed by four.
    per_target=()
    if [ "$t" = read_game_data ]; then
        per_target=(-detect_leaks=0)
    fi
    echo "== $t: fuzzing for $seconds s"
    "$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
        -print_final_stats=1 -dict="fuzz/$t/$t.dict" -artifact_prefix="$artifacts" \
        "${per_target[@]}" "$@" "$corpus" "fuzz/$t/corpus"
done
