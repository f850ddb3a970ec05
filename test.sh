#!/bin/sh
# Installs what is missing, builds, and runs every test: the whole program, then
# the core again under the address and undefined-behaviour sanitizers, then each
# fuzz target over its committed inputs (seeds and past failures, each once, so
# that the outcome does not depend on luck; scripts/fuzz.sh fuzzes for longer).
# The long checks of every order run on demand: ctest --test-dir build -L long.
set -e
cd "$(dirname "$0")"
./scripts/install-deps.sh
./scripts/build.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo
# The sanitizers' instrumentation makes -O2 with full debug information cost
# twice to three times the compile of -O1 with line tables, which is all their
# reports need.
./scripts/build.sh build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG" -DONDREL_SANITIZE=ON \
    -DONDREL_WITH_QT=OFF -DONDREL_WITH_BENCH=OFF -DONDREL_WITH_LONG_TESTS=OFF
./scripts/build.sh build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG" -DCMAKE_CXX_COMPILER=clang++-14 \
    -DONDREL_FUZZ=ON -DONDREL_WITH_QT=OFF -DONDREL_WITH_BENCH=OFF
status=0
echo "== Sanitizer build: core tests"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir build-asan --output-on-failure -j "$(nproc)" -LE long || status=1
echo "== All tests"
ctest --test-dir build --output-on-failure -j "$(nproc)" -LE long || status=1
for target in spec_file config numeric_field table; do
    echo "== Fuzz target $target on its committed inputs"
    log=build-fuzz/$target.log
    ./scripts/fuzz.sh "$target" 0 > "$log" 2>&1 || { tail -40 "$log"; status=1; }
    echo "$(grep -c '^Executed ' "$log") inputs"
done
exit $status
