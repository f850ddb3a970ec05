// The whole computation of a small table: orders 1 to 12, px and py of either
// parity, attenuations and extremes from the ordinary to the absurd, every
// question answered from the fuzzer's bytes, a few seconds per input. A table
// refused at the door is not computed; a computed one holds no value that is
// not a number, in the filters nor in the whole-table file.

#include <cmath>
#include <memory>

#include "engine/pipeline.h"
#include "fuzz/fuzz_support.h"
#include "model/text_file.h"
#include "specs/extremes.h"
#include "specs/spec_file.h"
#include "synthesis/listings.h"
#include "table/whole_table.h"

namespace {

extended any_attenuation(FuzzedDataProvider& in)
{
    switch (in.ConsumeIntegralInRange(0, 7)) {
    case 0: return 0;
    case 1: return -in.ConsumeFloatingPointInRange<double>(0, 100);
    case 2: return in.ConsumeFloatingPointInRange<double>(1E-12, 1E-3);
    case 3: return in.ConsumeFloatingPointInRange<double>(100, 20000);
    case 4: return in.ConsumeFloatingPoint<double>();
    default: return in.ConsumeFloatingPointInRange<double>(0.01, 3);
    }
}

extended any_extreme(FuzzedDataProvider& in, int k)
{
    switch (in.ConsumeIntegralInRange(0, 9)) {
    case 0: return 0;
    case 1: return in.ConsumeFloatingPointInRange<double>(-3, 3);
    case 2: return in.ConsumeFloatingPoint<double>();
    case 3: return in.ConsumeFloatingPointInRange<double>(-1E-6, 1E-6);
    default: return k % 2 == 0 ? -1 : 1;
    }
}

void any_parameters(FuzzedDataProvider& in, TParams& p)
{
    p.norm = in.ConsumeBool();
    p.fnegativo = in.ConsumeBool();
    p.salvarladder = in.ConsumeBool();
    p.salvarlattice = in.ConsumeBool();
    p.salvarcom = in.ConsumeBool();
    p.salvarsem = in.ConsumeBool();
    p.expandirz = in.ConsumeBool();
    p.permitir = in.ConsumeBool();
    p.listarz22 = in.ConsumeBool();
    p.salvarf = in.ConsumeBool();
    p.imzeros = in.ConsumeBool();
    p.term = in.ConsumeIntegralInRange(0, 2);
}

TFilterSpec any_filter(FuzzedDataProvider& in)
{
    TFilterSpec spec;
    spec.n = in.ConsumeIntegralInRange(1, 12);
    spec.px = in.ConsumeIntegralInRange(0, spec.n);
    spec.py = in.ConsumeIntegralInRange(0, spec.n);
    spec.Amax = any_attenuation(in);
    spec.Amin = in.ConsumeBool() ? spec.Amax + any_attenuation(in) : any_attenuation(in);
    for (int k = 1; k <= extreme_count(spec.n, spec.px); ++k)
        spec.fx[k] = any_extreme(in, k + extreme_count(spec.n, spec.px));
    for (int k = 1; k <= extreme_count(spec.n, spec.py); ++k)
        spec.fy[k] = any_extreme(in, k + extreme_count(spec.n, spec.py));
    return spec;
}

bool finite(const TPoly& p)
{
    for (int i = 0; i <= p.degree; ++i)
        if (!std::isfinite(p.coef[i]))
            return false;
    return std::isfinite(p.cte);
}

bool finite(const TOrderArray& a, int count)
{
    for (int i = 1; i <= count; ++i)
        if (!std::isfinite(a[i]))
            return false;
    return true;
}

bool finite(const TLatticeNet& net)
{
    for (int i = 1; i <= net.count; ++i)
        if (!std::isfinite(net.elements[i].value.re) || !std::isfinite(net.elements[i].value.im))
            return false;
    return true;
}

void check_results(const TFilter& f, TFuzzUI& ui)
{
    FUZZ_CHECK(finite(f.E) && finite(f.F) && finite(f.P), ui);
    FUZZ_CHECK(finite(f.pole_re, f.E.degree) && finite(f.pole_im, f.E.degree), ui);
    FUZZ_CHECK(finite(f.zero_re, f.P.degree) && finite(f.zero_im, f.P.degree), ui);
    FUZZ_CHECK(finite(f.lad_c, f.n) && finite(f.lad_l, f.n), ui);
    FUZZ_CHECK(std::isfinite(f.Rg) && std::isfinite(f.Rl), ui);
    FUZZ_CHECK(finite(f.lat_a) && finite(f.lat_b) && finite(f.lat_com) && finite(f.lat_sem), ui);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static TMemoryFile file;
    FuzzedDataProvider in(data, size);
    auto st = std::make_unique<TState>();
    any_parameters(in, st->params);
    const int nfil = in.ConsumeIntegralInRange(1, 3);
    std::vector<TFilterSpec> filters;
    for (int i = 1; i <= nfil; ++i)
        filters.push_back(any_filter(in));
    TFuzzUI ui(in, std::chrono::seconds(3));

    bool valid = true;
    for (int i = 1; i <= nfil; ++i)
        valid = specification_valid(ui, i, filters[static_cast<std::size_t>(i - 1)]) && valid;
    if (!valid)
        return 0;  // refused at the door, as the verification and the reader do
    store_specifications(st->table, filters);
    try {
        Calcular1Click(*st, ui);
        if (st->table.computed) {
            for (int i = 1; i <= nfil; ++i)
                check_results(st->table.filters[i], ui);
            if (in.ConsumeBool()) {
                Recalcular1Click(*st, ui);  // the zeros in the order the bytes choose
                check_results(st->table.filters[1], ui);
            }
            Listarsalvar1Click(*st, ui);
        }
    } catch (const TEndProgram&) {
        // "Interromper (e terminar o programa)?" answered "Sim", or a question
        // asked without end: the file below is still written, as the program does.
    }
    write_whole_table(*st, file.path());
    const std::string bytes = file.bytes();
    FUZZ_CHECK(bytes.find("Nan") == std::string::npos && bytes.find("Inf") == std::string::npos, ui);
    return 0;
}
