#!/bin/sh
# Installs what is missing, builds, and runs every test: the whole program, then
# the core again under the address and undefined-behaviour sanitizers. The long
# checks of every order run on demand: ctest --test-dir build -L long.
set -e
cd "$(dirname "$0")"
./scripts/install-deps.sh
./scripts/build.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo
./scripts/build.sh build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DONDREL_SANITIZE=ON \
    -DONDREL_WITH_QT=OFF -DONDREL_WITH_BENCH=OFF
status=0
echo "== Sanitizer build: core tests"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir build-asan --output-on-failure -j "$(nproc)" -LE long || status=1
echo "== All tests"
ctest --test-dir build --output-on-failure -j "$(nproc)" -LE long || status=1
exit $status
