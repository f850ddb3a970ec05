#!/bin/sh
# BM_Table100Orders3To12 and scipy's ellipap on the same 100 filters, one after
# the other in the same run, so that both see the same machine. The goal: the
# table within 1.5 times scipy's CPU time. Needs scipy (measurement only:
# apt-get install -y python3-scipy) and a built build/bench/ondrel_bench.
#
#     bench/compare_scipy.sh [BUILD_DIR]
set -e
here=$(dirname "$0")
build=${1:-build}
"$build/bench/ondrel_bench" --benchmark_filter='BM_Table100Orders3To12$' --benchmark_repetitions=3 \
    --benchmark_report_aggregates_only=true
/usr/bin/python3 "$here/scipy_ellipap.py"
