#!/usr/bin/python3
# scipy's freqs_zpk on the work of BM_PlotResponse/2 (bench_plots.cpp): one
# repaint of the magnitude plot is 100 filters of order 40 evaluated at the
# frequencies of the paint box's pixel columns, in dB. The filters' zeros,
# poles and gains and every zoom step's frequencies come from the program
# (ondrel_plot_work), so that both do the same work; the script checks that
# its magnitudes agree with the program's, times freqs_zpk plus 20·log10|h|
# per repaint as the benchmark cycles through the zoom steps, runs
# BM_PlotResponse/2 between two sets of numpy's rounds, and prints both times
# and their ratio.
#
# Run (Debian's numpy and scipy: apt-get install python3-scipy), both in one run:
#   /usr/bin/python3 bench/numpy_freqs_zpk.py build
# Each side is timed in rounds (5 by default, --rounds N: a round of numpy is one
# repaint at each zoom step, a round of the program one repetition of the
# benchmark) and the least time counts.

import argparse
import json
import pathlib
import subprocess
import sys
import time

import numpy as np
from scipy.signal import freqs_zpk


def read_work(text):
    """Frequencies of each zoom step, the filters as (z, p, k), the program's dB at step 0."""
    lines = iter(text.splitlines())

    def numbers(name):
        fields = next(lines).split()
        assert fields[0] == name, (fields[0], name)
        values = np.array([float(v) for v in fields[2:]])
        assert len(values) == int(fields[1])
        return values

    steps = int(next(lines).split()[1])
    frequencies = [numbers("w") for _ in range(steps)]
    count = int(next(lines).split()[1])
    filters = []
    for _ in range(count):
        k = float(next(lines).split()[1])
        z = numbers("zeros").reshape(-1, 2)
        p = numbers("poles").reshape(-1, 2)
        filters.append((z[:, 0] + 1j * z[:, 1], p[:, 0] + 1j * p[:, 1], k))
    ours = [numbers("dB") for _ in range(count)]
    return frequencies, filters, ours


def repaint(filters, w):
    """The magnitudes of every filter at w, in dB: what one repaint computes."""
    curves = []
    for z, p, k in filters:
        _, h = freqs_zpk(z, p, k, worN=w)
        curves.append(20 * np.log10(np.abs(h)))
    return curves


def time_repaints(filters, frequencies, rounds):
    """Seconds of real and CPU time per repaint, the least of `rounds` rounds through the zoom steps."""
    real_times, cpu_times = [], []
    for _ in range(rounds):
        real, cpu = time.perf_counter(), time.process_time()
        for w in frequencies:
            repaint(filters, w)
        real_times.append((time.perf_counter() - real) / len(frequencies))
        cpu_times.append((time.process_time() - cpu) / len(frequencies))
    return min(real_times), min(cpu_times)


def program_time(build, rounds):
    """BM_PlotResponse/2's real and CPU time per repaint, in seconds, the least of `rounds` repetitions."""
    out = subprocess.run([str(build / "bench" / "ondrel_bench"), "--benchmark_filter=^BM_PlotResponse/2$",
                          f"--benchmark_repetitions={rounds}", "--benchmark_format=json"],
                         check=True, capture_output=True, text=True).stdout
    runs = [r for r in json.loads(out)["benchmarks"] if r.get("run_type") == "iteration"]
    scale = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}[runs[0]["time_unit"]]
    return min(r["real_time"] for r in runs) * scale, min(r["cpu_time"] for r in runs) * scale


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("build", type=pathlib.Path, help="the build folder (holds bench/ondrel_bench)")
    parser.add_argument("--rounds", type=int, default=5)
    args = parser.parse_args()

    work = subprocess.run([str(args.build / "bench" / "ondrel_plot_work")], check=True, capture_output=True,
                          text=True).stdout
    frequencies, filters, ours = read_work(work)
    # The same work: numpy's magnitudes are the program's, to 1e-7 relative (the
    # factored forms differ in their rounding, most near a transmission zero).
    largest = max(np.nanmax(np.abs(a - b) / np.maximum(1, np.abs(b)))
                  for a, b in zip(repaint(filters, frequencies[0]), ours))
    print(f"filters {len(filters)}, columns {len(frequencies[0])}, zoom steps {len(frequencies)}; "
          f"largest relative difference from the program's dB: {largest:.1e}")
    if not largest < 1e-7:
        sys.exit("the program and numpy do not compute the same magnitudes")

    # On a shared machine the least of several rounds is the time of the work itself.
    numpy_real, numpy_cpu = time_repaints(filters, frequencies, args.rounds)
    ours_real, ours_cpu = program_time(args.build, args.rounds)
    numpy_real_again, numpy_cpu_again = time_repaints(filters, frequencies, args.rounds)
    numpy_real, numpy_cpu = min(numpy_real, numpy_real_again), min(numpy_cpu, numpy_cpu_again)
    print(f"{'per repaint':24s}{'real ms':>10s}{'CPU ms':>10s}")
    print(f"{'BM_PlotResponse/2':24s}{ours_real * 1e3:10.2f}{ours_cpu * 1e3:10.2f}")
    print(f"{'numpy freqs_zpk':24s}{numpy_real * 1e3:10.2f}{numpy_cpu * 1e3:10.2f}")
    print(f"{'ratio (goal <= 0.4)':24s}{ours_real / numpy_real:10.3f}{ours_cpu / numpy_cpu:10.3f}")


if __name__ == "__main__":
    main()
