#!/bin/sh
# Runs one fuzz target for a while: scripts/fuzz.sh TARGET SECONDS
# TARGET is spec_file, config, numeric_field or table. The targets are built in
# build-fuzz with clang 14 (libFuzzer, address and undefined-behaviour
# sanitizers). The corpus grows in build-fuzz/corpus/TARGET from the seeds in
# fuzz/corpus/TARGET; an input that fails a check, crashes or hangs is kept in
# build-fuzz/crashes, and the status is then not 0.
set -e
cd "$(dirname "$0")/.."
if [ $# -ne 2 ] || [ ! -f "fuzz/fuzz_$1.cpp" ]; then
    echo "Uso: scripts/fuzz.sh ALVO SEGUNDOS  (alvos: spec_file config numeric_field table)" >&2
    exit 2
fi
target=$1
seconds=$2
./scripts/build.sh build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++-14 \
    -DONDREL_FUZZ=ON -DONDREL_WITH_QT=OFF -DONDREL_WITH_BENCH=OFF
mkdir -p "build-fuzz/corpus/$target" build-fuzz/crashes
# One input of the table target may compute for its three seconds and write the
# table; a minute is a hang.
exec "build-fuzz/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=60 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="build-fuzz/crashes/$target-" \
    "build-fuzz/corpus/$target" "fuzz/corpus/$target"
