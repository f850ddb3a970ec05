#!/usr/bin/python3
# Times scipy.signal.ellipap on the 100 filters of BM_Table100Orders3To12
# (orders 3..12 repeated ten times, Amax 1 dB, Amin 40 dB), for the benchmark's
# goal: that table within 1.5 times this figure, both measured in the same run.
#
# scipy is for this measurement only and is not one of the project's
# dependencies; on Debian: apt-get install -y python3-scipy (use /usr/bin/python3).
#
# Run both in one go: bench/compare_scipy.sh [BUILD_DIR]
# or this alone: /usr/bin/python3 bench/scipy_ellipap.py

import sys
import time

try:
    from scipy.signal import ellipap
except ImportError:
    sys.exit("scipy is missing: apt-get install -y python3-scipy, then run with /usr/bin/python3")

# As orders_3_to_12() in bench_tables.cpp builds them.
SPECS = [(3 + i % 10, 1.0, 40.0) for i in range(100)]


def one_table():
    for n, rp, rs in SPECS:
        ellipap(n, rp, rs)


def main():
    one_table()  # warm-up: imports and caches
    # CPU time per table over batches of five, as the benchmark reports it; the
    # median and the least of nine batches (the machine may be shared).
    times = []
    for _ in range(9):
        start = time.process_time()
        for _ in range(5):
            one_table()
        times.append((time.process_time() - start) / 5 * 1e3)
    times.sort()
    print(f"scipy ellipap, the 100 filters of BM_Table100Orders3To12: "
          f"{times[len(times) // 2]:.2f} ms CPU per table (median; least {times[0]:.2f} ms)")


if __name__ == "__main__":
    main()
