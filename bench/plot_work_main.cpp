// Writes the work of BM_PlotResponse/2 for numpy_freqs_zpk.py: the frequencies
// of every zoom step's pixel columns, each filter's zeros, poles and gain
// (H(s) = k·Π(s − z)/Π(s − p)), and the program's own magnitudes of the first
// step, so that the script can check that it does the same work.
//
// Output, one item a line, numbers with 17 digits:
//   steps S, then S lines "w COUNT w1 w2 ..."
//   filters N, then for each "k K", "zeros M re1 im1 ...", "poles N re1 im1 ..."
//   then N lines "dB COUNT y1 y2 ..." at the first step's frequencies

#include <cstdio>
#include <optional>
#include <vector>

#include "graphs/factored_response.h"
#include "graphs/response.h"
#include "plot_work.h"

namespace {

void print_numbers(const char* name, const std::vector<double>& values)
{
    std::printf("%s %zu", name, values.size());
    for (const double v : values)
        std::printf(" %.17g", v);
    std::printf("\n");
}

// The frequencies BM_PlotResponse/2 samples at the zoom step.
std::vector<double> step_frequencies(int step)
{
    TParams params;
    TGraphState graphs;
    TQuietUI ui;
    TGraphContext context{highest_order_table(), params, graphs, ui};
    TNullCanvas canvas;
    const TRanges r = zoom_step(kind_magnitude, step);
    plot_response(context, canvas, kind_magnitude, r.wmin, r.wmax, r.ymin, r.ymax);
    std::vector<double> w;
    for (int x = graphs.area_left; x <= graphs.area_right; ++x)
        w.push_back(static_cast<double>(column_to_frequency(graphs, x)));
    return w;
}

std::vector<double> roots(const TOrderArray& re, const TOrderArray& im, int count)
{
    std::vector<double> parts;
    for (int k = 1; k <= count; ++k) {
        parts.push_back(static_cast<double>(re[k]));
        parts.push_back(static_cast<double>(im[k]));
    }
    return parts;
}

}  // namespace

int main()
{
    std::vector<std::vector<double>> steps;
    for (int step = 0; step < zoom_steps; ++step)
        steps.push_back(step_frequencies(step));
    std::printf("steps %d\n", zoom_steps);
    for (const std::vector<double>& w : steps)
        print_numbers("w", w);

    const TFilterTable& table = highest_order_table();
    std::printf("filters %d\n", table.nfil);
    for (int i = 1; i <= table.nfil; ++i) {
        const TFilter& f = table.filters[i];
        const int n = f.E.degree;
        const int m = f.P.degree;
        std::printf("k %.17g\n", static_cast<double>(f.P.cte * f.P.coef[m] / (f.E.cte * f.E.coef[n])));
        print_numbers("zeros", m > 0 ? roots(f.zero_re, f.zero_im, m) : std::vector<double>{});
        print_numbers("poles", roots(f.pole_re, f.pole_im, n));
    }
    for (int i = 1; i <= table.nfil; ++i) {
        const std::optional<TFactoredFilter> factored = factored_filter(table.filters[i]);
        std::vector<double> y(steps[0].size(), 0.0);
        if (factored)
            magnitude_samples(*factored, steps[0].data(), y.data(), static_cast<int>(y.size()));
        print_numbers("dB", y);
    }
    return 0;
}
