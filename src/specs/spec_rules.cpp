/*
 * Checks a filter's specification and its extremes against what the computation needs. It logs one
 * Portuguese line for each broken specification rule and at most one line for the extremes.
 * Callers pass the filter's number and combine the results so that every filter is examined.
 */
#include "specs/spec_rules.h"

#include <algorithm>
#include <cmath>

#include "model/text_forms.h"
#include "specs/extremes.h"

namespace {

// In 64 bits: p − n of two numbers read from a file may not fit in 32.
bool zeros_valid(std::int64_t n, std::int64_t p)
{
    // Same parity as n, and within 0..n. For n = 5 the values 1, 3 and 5 pass; 2 gives p − n = −3,
    // whose remainder −1 fails, and 0 gives −5, which also fails.
    return (p - n) % 2 == 0 && p <= n && p >= 0;
}

// epsilon and alfa within the range of the arithmetic: an Amax too small for
// its power of 10 to differ from 1, or an Amin too large for it to be held.
bool attenuations_computable(const TFilterSpec& spec)
{
    const TRippleOf<extended> r = epsilon_alfa(spec.Amax, spec.Amin);
    // Both must be positive as well as finite, since extreme_from_attenuation divides by epsilon.
    return std::isfinite(r.epsilon) && r.epsilon > 0 && std::isfinite(r.alfa) && r.alfa > 0;
}

}  // namespace

TFilterSpec specification_of(const TFilter& f)
{
    // Slices the filter down to its specification part.
    return f;
}

bool specification_valid(TUserInterface& ui, int i, const TFilterSpec& spec)
{
    const std::string filter = "para o filtro #" + fmt_int(i);
    bool valid = true;
    // Logs a broken rule, ANDs it into valid and returns it, so every rule runs and is reported on
    // its own.
    const auto rule = [&](bool kept, const std::string& message) {
        if (!kept)
            ui.log_line(message);
        valid = valid && kept;
        return kept;
    };
    rule(spec.n >= 1 && spec.n <= max_order, "Ordem inválida " + filter);
    rule(zeros_valid(spec.n, spec.px), "Número inválido de zeros de atenuação em zero (px) " + filter);
    rule(zeros_valid(spec.n, spec.py), "Número inválido de zeros de transmissão no infinito (py) " + filter);
    const bool Amax_kept = rule(std::isfinite(spec.Amax) && spec.Amax > 0,
                                "Atenuação máxima na banda passante (Amax) inválida " + filter +
                                    ": deve ser positiva");
    const bool Amin_kept = rule(std::isfinite(spec.Amin) && spec.Amin > spec.Amax,
                                "Atenuação mínima na banda de rejeição (Amin) inválida " + filter +
                                    ": deve ser maior que Amax");
    // epsilon_alfa is called only when both attenuations are valid, so a bad Amin does not add a
    // second message.
    if (Amax_kept && Amin_kept)
        rule(attenuations_computable(spec), "Atenuações fora do alcance do cálculo " + filter);
    return valid;
}

namespace {

constexpr extended min_extreme = 1E-20L;
constexpr extended max_extreme = 100;

}  // namespace

bool extreme_computable(extended v)
{
    const extended m = std::fabs(v);
    // fabs of NaN fails both comparisons, so NaN is refused. 1E-21 is refused; −50 is accepted.
    return m == 0 || (m >= min_extreme && m <= max_extreme);
}

std::string extreme_range_message(int i)
{
    return "Extremo fora do alcance do cálculo para o filtro #" + fmt_int(i) + ": deve ser 0 ou ter módulo de " +
           fmt_compact(min_extreme) + " a " + fmt_compact(max_extreme);
}

bool extremes_valid(TUserInterface& ui, int i, const TFilterSpec& spec)
{
    // Only a band whose number of extremes is known holds any.
    const auto all = [&spec](const TExtremes& f, int p, bool (*kept)(extended)) {
        if (spec.n < 1 || spec.n > max_order || p < 0 || p > spec.n)
            return true;
        return std::all_of(f.begin() + 1, f.begin() + 1 + extreme_count(spec.n, p), kept);
    };
    const auto finite = [](extended x) { return static_cast<bool>(std::isfinite(x)); };
    // Finiteness is checked over both bands before the range, so an infinite extreme gets the
    // finite message rather than the range one. Each check logs one line and stops.
    if (!(all(spec.fx, spec.px, finite) && all(spec.fy, spec.py, finite))) {
        ui.log_line("Extremo inválido para o filtro #" + fmt_int(i) + ": deve ser um número finito");
        return false;
    }
    if (!(all(spec.fx, spec.px, extreme_computable) && all(spec.fy, spec.py, extreme_computable))) {
        ui.log_line(extreme_range_message(i));
        return false;
    }
    return true;
}
