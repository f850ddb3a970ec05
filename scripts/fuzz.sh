#!/bin/sh
# Runs one fuzz target: scripts/fuzz.sh TARGET SECONDS
# TARGET is spec_file, config, numeric_field or table. The targets are built in
# build-fuzz with clang 14 (libFuzzer, address and undefined-behaviour
# sanitizers).
# SECONDS 0 only replays the committed inputs, fuzz/corpus/TARGET (the seeds) and
# fuzz/regressions/TARGET (inputs that once failed), each once: quick, and the
# same result at every run, which is what ./test.sh does.
# Otherwise the target fuzzes for that long. The corpus grows in
# build-fuzz/corpus/TARGET from the committed inputs; an input that fails a check,
# crashes or hangs is kept in build-fuzz/crashes, and the status is then not 0.
# Commit such an input to fuzz/regressions/TARGET with the fix.
set -e
cd "$(dirname "$0")/.."
if [ $# -ne 2 ] || [ ! -f "fuzz/fuzz_$1.cpp" ] || ! [ "$2" -ge 0 ] 2>/dev/null; then
    echo "Uso: scripts/fuzz.sh ALVO SEGUNDOS  (alvos: spec_file config numeric_field table; 0 segundos: só as entradas guardadas)" >&2
    exit 2
fi
target=$1
seconds=$2
./scripts/build.sh build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++-14 \
    -DONDREL_FUZZ=ON -DONDREL_WITH_QT=OFF -DONDREL_WITH_BENCH=OFF
mkdir -p "build-fuzz/corpus/$target" build-fuzz/crashes
committed="fuzz/corpus/$target"
[ -d "fuzz/regressions/$target" ] && committed="$committed fuzz/regressions/$target"
# One input of the table target may compute for its three seconds and write the
# table; a minute is a hang.
options="-timeout=60 -rss_limit_mb=2048 -artifact_prefix=build-fuzz/crashes/$target-"
if [ "$seconds" -eq 0 ]; then
    # Files, not folders: libFuzzer runs each once and writes nothing back.
    # shellcheck disable=SC2086
    exec "build-fuzz/fuzz/fuzz_$target" $options $(find $committed -type f | sort)
fi
# shellcheck disable=SC2086
exec "build-fuzz/fuzz/fuzz_$target" -max_total_time="$seconds" -print_final_stats=1 $options \
    "build-fuzz/corpus/$target" $committed
