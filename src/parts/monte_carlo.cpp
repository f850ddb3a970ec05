#include "parts/monte_carlo.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <optional>
#include <span>
#include <thread>

#include "model/text_forms.h"

namespace {

// Samples per block: the unit of work a thread takes, and how often the
// calling thread looks at the user interface.
constexpr std::int64_t block_size = 256;

// One sample's element values, and the same in double for the chain: a yield
// counted over thousands of samples needs no 19 digits in each response, and
// the doubles of SSE run at several times the speed of the x87's extended.
struct TSample {
    std::vector<extended> values;
    std::vector<double> fast;

    void set(const std::vector<extended>& v)
    {
        values = v;
        fast.assign(v.begin(), v.end());
    }
};

// The response of the circuit with the values of one sample: along its chain
// when it is a ladder, by nodal analysis otherwise.
class TResponse {
public:
    explicit TResponse(const TCircuit& c) : circuit_(c), chain_(ladder_chain(c)) {}

    extended gain(const TSample& sample, extended w) const
    {
        if (chain_)
            return chain_gain<double>(*chain_, sample.fast, static_cast<double>(w));
        thread_local TCircuit varied;
        varied = circuit_;
        for (std::size_t i = 0; i < sample.values.size(); ++i)
            varied.elements[i].value = sample.values[i];
        return transducer_gain(varied, w);
    }

private:
    const TCircuit& circuit_;
    const std::optional<TLadderChain> chain_;
};

// The values of sample k: each inductor and capacitor, in the circuit's order,
// times 1 + its deviation.
class TSampleValues {
public:
    TSampleValues(const TCircuit& c, const TMonteCarloRequest& request)
        : nominal_(element_values<extended>(c)), seed_(request.seed), distribution_(request.tolerances.distribution)
    {
        for (const TCircuitElement& e : c.elements)
            tolerance_.push_back(e.kind == TElementKind::inductor    ? request.tolerances.L
                                 : e.kind == TElementKind::capacitor ? request.tolerances.C
                                                                     : 0);
    }

    void of_sample(std::int64_t k, TSample& sample) const
    {
        TSampleRandom random(seed_, static_cast<std::uint64_t>(k));
        sample.values = nominal_;
        for (std::size_t i = 0; i < nominal_.size(); ++i)
            if (tolerance_[i] > 0)
                sample.values[i] *= 1 + part_deviation(random, distribution_, tolerance_[i]);
        sample.fast.assign(sample.values.begin(), sample.values.end());
    }

    const std::vector<extended>& nominal() const { return nominal_; }

private:
    std::vector<extended> nominal_;
    std::vector<extended> tolerance_;
    std::uint64_t seed_;
    TDistribution distribution_;
};

// The grid's points with the bound each must respect.
struct TGridPoint {
    extended w = 0;
    bool pass = true;
};

std::vector<TGridPoint> grid_points(const TPartsMask& mask, int intervals, bool only_new)
{
    std::vector<TGridPoint> points;
    for (const TPartsBand& band : mask.bands)
        for (const extended w : band_frequencies(mask, band, intervals, only_new))
            points.push_back({w, band.pass});
    return points;
}

// Runs work(first, last) over blocks of samples 0..count−1 on `threads`
// threads. The calling thread alone talks to the user interface: a progress
// line every few seconds, and the stop. Returns false when stopped; `done`
// counts the samples of the blocks finished.
bool run_blocks(std::int64_t count, int threads, TUserInterface& ui, const std::string& what,
                const std::function<void(std::int64_t, std::int64_t)>& work, std::int64_t& done)
{
    std::atomic<std::int64_t> next{0};
    std::atomic<std::int64_t> finished{0};
    std::atomic<bool> stop{false};
    // A block taken is finished: the samples done are always 0..done−1.
    const auto one_block = [&] {
        if (stop.load())
            return false;
        const std::int64_t first = next.fetch_add(block_size);
        if (first >= count)
            return false;
        const std::int64_t last = std::min(count, first + block_size);
        work(first, last);
        finished.fetch_add(last - first);
        return true;
    };
    const auto worker = [&] {
        while (one_block()) {
        }
    };
    std::vector<std::thread> helpers;
    for (int t = 1; t < threads; ++t)
        helpers.emplace_back(worker);
    using clock = std::chrono::steady_clock;
    auto last_line = clock::now();
    while (one_block()) {
        const std::string progress =
            what + ": " + std::to_string(finished.load()) + " de " + std::to_string(count) + " amostras";
        ui.show_progress(progress);
        if (clock::now() - last_line > std::chrono::seconds(5)) {
            ui.log_line("- " + progress);
            last_line = clock::now();
        }
        if (ui.keep_alive())
            stop = true;
    }
    for (std::thread& t : helpers)
        t.join();
    done = std::min(count, next.load());
    return !stop.load();
}

int thread_count(const TMonteCarloRequest& request)
{
    if (request.threads > 0)
        return request.threads;
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

extended quantile(std::vector<extended>& v, extended p)
{
    const auto k = static_cast<std::size_t>(std::lround(p * static_cast<extended>(v.size() - 1)));
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(k), v.end());
    return v[k];
}

extended worst_pass_attenuation(const TResponse& response, const TSample& sample,
                                const std::vector<TGridPoint>& points)
{
    extended worst_gain = std::numeric_limits<extended>::infinity();
    for (const TGridPoint& p : points)
        if (p.pass)
            worst_gain = std::min(worst_gain, response.gain(sample, p.w));
    return attenuation_db(worst_gain);
}

}  // namespace

TMonteCarloResult monte_carlo(const TCircuit& c, const TPartsMask& mask, const TMonteCarloRequest& request,
                              TUserInterface& ui)
{
    TMonteCarloResult result;
    const std::int64_t N = std::clamp<std::int64_t>(request.samples, 0, max_samples);
    const TResponse response(c);
    const TSampleValues sampler(c, request);
    const int threads = thread_count(request);
    // Compared as gains: no logarithm per point.
    const extended pass_gain = std::pow(extended(10), -mask.Amax / 10);
    const extended stop_gain = std::pow(extended(10), -mask.Amin / 10);
    const auto meets = [&](extended gain, bool pass) { return pass ? gain >= pass_gain : gain <= stop_gain; };

    // The first grid: every pass band point (for the worst attenuation), the
    // stop bands until a point misses.
    int intervals = std::max(2, request.intervals);
    std::vector<TGridPoint> points = grid_points(mask, intervals, false);
    TSample nominal;
    nominal.set(sampler.nominal());
    result.nominal_worst_pass = worst_pass_attenuation(response, nominal, points);
    std::vector<unsigned char> passed(static_cast<std::size_t>(N), 0);
    result.worst_pass.assign(static_cast<std::size_t>(N), 0);
    const auto first_grid = [&](std::int64_t first, std::int64_t last) {
        TSample values;
        for (std::int64_t k = first; k < last; ++k) {
            sampler.of_sample(k, values);
            extended worst_gain = std::numeric_limits<extended>::infinity();
            bool ok = true;
            for (const TGridPoint& p : points) {
                if (!p.pass && !ok)
                    continue;
                const extended g = response.gain(values, p.w);
                if (p.pass)
                    worst_gain = std::min(worst_gain, g);
                ok = ok && meets(g, p.pass);
            }
            passed[static_cast<std::size_t>(k)] = ok;
            result.worst_pass[static_cast<std::size_t>(k)] = attenuation_db(worst_gain);
        }
    };
    bool finished = run_blocks(N, threads, ui, "Monte Carlo", first_grid, result.done);

    // Finer grids keep every point of the coarser one: only the samples that
    // still pass are looked at, and only at the new points.
    while (finished && request.refine && 2 * intervals <= request.max_intervals) {
        intervals *= 2;
        points = grid_points(mask, intervals, true);
        std::atomic<std::int64_t> lost{0};
        const auto new_points = [&](std::int64_t first, std::int64_t last) {
            TSample values;
            for (std::int64_t k = first; k < last; ++k) {
                if (!passed[static_cast<std::size_t>(k)])
                    continue;
                sampler.of_sample(k, values);
                for (const TGridPoint& p : points) {
                    if (!meets(response.gain(values, p.w), p.pass)) {
                        passed[static_cast<std::size_t>(k)] = 0;
                        lost.fetch_add(1);
                        break;
                    }
                }
            }
        };
        std::int64_t done = 0;
        finished = run_blocks(N, threads, ui, "Monte Carlo, grade mais fina", new_points, done);
        if (static_cast<extended>(lost.load()) < 0.001L * static_cast<extended>(std::max<std::int64_t>(N, 1)))
            break;
    }
    result.intervals = intervals;
    result.stopped = !finished;

    std::int64_t count_passed = 0;
    for (std::int64_t k = 0; k < N; ++k)
        count_passed += passed[static_cast<std::size_t>(k)];
    // Stopped: the blocks not begun count neither way.
    result.yield = binomial_yield(count_passed, result.stopped ? result.done : N);
    if (result.stopped)
        result.worst_pass.resize(static_cast<std::size_t>(result.done));

    const std::int64_t K = std::min<std::int64_t>(request.envelope_samples, result.done);
    if (K > 0 && request.envelope_points > 1 && request.envelope_top > request.envelope_bottom && !result.stopped) {
        const int P = request.envelope_points;
        TEnvelope& e = result.envelope;
        for (int i = 0; i < P; ++i)
            e.w.push_back(request.envelope_bottom + (request.envelope_top - request.envelope_bottom) * i / (P - 1));
        std::vector<extended> table(static_cast<std::size_t>(K * P));
        const auto curves = [&](std::int64_t first, std::int64_t last) {
            TSample values;
            for (std::int64_t k = first; k < last; ++k) {
                sampler.of_sample(k, values);
                for (int i = 0; i < P; ++i)
                    table[static_cast<std::size_t>(k * P + i)] =
                        attenuation_db(response.gain(values, e.w[static_cast<std::size_t>(i)]));
            }
        };
        std::int64_t done = 0;
        if (run_blocks(K, threads, ui, "Envoltória", curves, done)) {
            std::vector<extended> column(static_cast<std::size_t>(K));
            for (int i = 0; i < P; ++i) {
                for (std::int64_t k = 0; k < K; ++k)
                    column[static_cast<std::size_t>(k)] = table[static_cast<std::size_t>(k * P + i)];
                e.least.push_back(*std::min_element(column.begin(), column.end()));
                e.most.push_back(*std::max_element(column.begin(), column.end()));
                e.p5.push_back(quantile(column, 0.05L));
                e.median.push_back(quantile(column, 0.5L));
                e.p95.push_back(quantile(column, 0.95L));
            }
        } else {
            e = TEnvelope{};
        }
    }
    return result;
}

std::vector<TSensitivity> passband_sensitivities(const TCircuit& c, const TPartsMask& mask)
{
    const TResponse response(c);
    const std::vector<TGridPoint> points = grid_points(mask, 512, false);
    std::vector<extended> values = element_values<extended>(c);
    TSample sample;
    std::vector<TSensitivity> found;
    // ±0.5 %: the worst attenuation moves smoothly while its peak stays one
    // ripple's; the difference over 1 % is dB per 1 %.
    const extended h = 0.005L;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const TCircuitElement& e = c.elements[i];
        if (e.kind != TElementKind::inductor && e.kind != TElementKind::capacitor)
            continue;
        const extended nominal = values[i];
        values[i] = nominal * (1 + h);
        sample.set(values);
        const extended up = worst_pass_attenuation(response, sample, points);
        values[i] = nominal * (1 - h);
        sample.set(values);
        const extended down = worst_pass_attenuation(response, sample, points);
        values[i] = nominal;
        found.push_back({e.name, up - down});
    }
    return found;
}
