#include "networks/filter_circuits.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "model/lattice_text.h"
#include "model/text_forms.h"
#include "numeric/wide.h"

namespace {

[[noreturn]] void refuse(const std::string& why)
{
    throw TExportRefused(why);
}

std::string value_text(extended x)
{
    return fmt_compact(x);
}

using W = wide;
using WComplex = TComplexOf<W>;

// cte·Σ coef[i]·s^i of a stored polynomial, at width W.
WComplex stored_poly_at(const TPoly& p, const WComplex& s)
{
    WComplex v(W(0));
    for (int i = std::clamp(p.degree, -1, max_poly_degree); i >= 0; --i)
        v = v * s + WComplex(W(p.coef[i]));
    return W(p.cte) * v;
}

// A computed filter keeps its poles, all in the left half-plane.
bool poles_stored(const TFilter& f)
{
    for (int i = 1; i <= std::min(f.E.degree, max_order); ++i)
        if (f.pole_re[i] != 0 || f.pole_im[i] != 0)
            return true;
    return false;
}

// |P(jw)/E(jw)|² from the stored poles and zeros and the leading coefficients,
// as the listings show them: the product form keeps its digits in a steep
// transition, where the coefficient form rounded to extended has lost them at
// order 30 (a filter given by its coefficients alone is taken at its word).
W wanted_gain(const TFilter& f, const W& w)
{
    const WComplex s(W(0), w);
    if (!poles_stored(f))
        return squared_magnitude(WComplex(stored_poly_at(f.P, s) / stored_poly_at(f.E, s)));
    WComplex p(W(f.P.cte) * W(f.P.coef[std::clamp(f.P.degree, 0, max_poly_degree)]));
    for (int i = 1; i <= std::min(f.P.degree, max_order); ++i)
        p = p * (s - WComplex(W(f.zero_re[i]), W(f.zero_im[i])));
    WComplex e(W(f.E.cte) * W(f.E.coef[std::clamp(f.E.degree, 0, max_poly_degree)]));
    for (int i = 1; i <= std::min(f.E.degree, max_order); ++i)
        e = e * (s - WComplex(W(f.pole_re[i]), W(f.pole_im[i])));
    return squared_magnitude(WComplex(p / e));
}

// The transducer gain of the circuit with its node equations solved in T: in
// the wide type it measures the network itself, in double it is what a
// simulator working in double precision makes of it.
template <class T>
T gain_solved_in(const TCircuit& c, extended w)
{
    using Z = TComplexOf<T>;
    const TAugmentedMatrix<TComplex> Y = node_equations(c, TComplex(0, w));
    TAugmentedMatrix<Z> Yt(Y.size());
    for (std::size_t i = 0; i < Y.size(); ++i)
        for (const TComplex& y : Y[i])
            Yt[i].push_back(Z(T(y.re), T(y.im)));
    const std::vector<Z> V = solve_linear(std::move(Yt));
    const Z out = V[static_cast<std::size_t>(wired_nodes(c)[node_out] - 1)];
    return 4 * (T(c.Rg) / T(c.Rl)) * squared_magnitude(out);
}

// The passband's ripple (0.05..0.95), its edge, where the response is steepest
// and an element's error shows most (1..1.2), and the stopband out to a decade;
// a frequency beside a transmission zero is skipped, as there the gain is its
// own rounding error.
std::vector<extended> check_frequencies(const TFilter& filter)
{
    static const extended candidates[] = {0.05L, 0.25L, 0.5L, 0.7L, 0.85L, 0.95L, 1,
                                          1.05L, 1.2L,  1.5L, 2,    3,     5,     10};
    std::vector<extended> ws;
    for (const extended w : candidates) {
        bool near_zero = false;
        for (int t = 1; t <= std::min(filter.P.degree, max_order); ++t) {
            const TComplex z(filter.zero_re[t], filter.zero_im[t]);
            near_zero = near_zero || magnitude(TComplex(0, w) - z) < 0.02L * magnitude(z);
        }
        if (!near_zero)
            ws.push_back(w);
    }
    return ws;
}

// The worst relative error of the gain solved in T against |P/E|², at 40 digits.
template <class T>
extended gain_error(const TFilter& filter, const TCircuit& c)
{
    const TWidthScope width(check_digits);
    W worst(0);
    for (const extended w : check_frequencies(filter)) {
        const W wanted = wanted_gain(filter, W(w));
        if (!(wanted > 0))
            continue;
        const W e = fabs(W(gain_solved_in<T>(c, w)) - wanted) / wanted;
        if (isnan(e))
            return std::numeric_limits<extended>::infinity();
        worst = std::max(worst, e);
    }
    return to_extended(worst);
}

// ---- The ladder ----

void check_ladder_sections(const TFilter& f, const std::vector<TLadderSection>& sections)
{
    bool any = false;
    for (std::size_t k = 1; k < sections.size(); ++k)
        any = any || sections[k].L != 0 || sections[k].C != 0;
    if (!any && f.outcome.ladder_inexact)
        refuse("a rede ladder deste filtro falhou na própria conferência (\"imprecisa\") e foi deixada de fora");
    if (!any)
        refuse("a rede ladder deste filtro não foi realizada");
    for (int k = 1; k < static_cast<int>(sections.size()); ++k) {
        const TLadderSection& s = sections[static_cast<std::size_t>(k)];
        const std::string number = fmt_int(k);
        if (s.L == 0 && s.C == 0)
            refuse("falta o elemento da seção " + number + " da rede ladder");
        if (!std::isfinite(s.L) || !std::isfinite(s.C))
            refuse("valor inválido na seção " + number + " da rede ladder");
        // A series section is built on its inductor, a shunt one on its capacitor.
        if ((s.series && s.L == 0) || (!s.series && s.C == 0))
            refuse("a seção " + number + " da rede ladder não alterna série e paralelo");
    }
    if (!(f.Rg > 0) || !(f.Rl > 0) || !std::isfinite(f.Rg) || !std::isfinite(f.Rl))
        refuse("terminações inválidas da rede ladder");
}

void check_positive_sections(const std::vector<TLadderSection>& sections)
{
    for (int k = 1; k < static_cast<int>(sections.size()); ++k) {
        const TLadderSection& s = sections[static_cast<std::size_t>(k)];
        for (const auto& [letter, value] : {std::pair{"L", s.L}, std::pair{"C", s.C}})
            if (value < 0)
                refuse(std::string("a rede ladder tem elementos negativos (") + letter + fmt_int(k) + " = " +
                       value_text(value) + "), que só existem com \"permitir\" ligado");
    }
}

// A zero at σ ± jω with σ ≠ 0 needs a resistance beside each element of its
// tank, which the synthesis only logs: the stored ladder lacks them.
void check_zeros_on_axis(const TFilter& f, extended tolm)
{
    for (int t = 1; t <= std::min(f.P.degree, max_order); ++t)
        if (f.zero_im[t] > tolm && std::fabs(f.zero_re[t]) > tolm)
            refuse("a rede ladder precisa de resistências extras (zero de transmissão fora do eixo "
                   "imaginário em " +
                   value_text(f.zero_re[t]) + " ± " + value_text(f.zero_im[t]) +
                   "j), que a listagem apenas registra");
}

TCircuit build_ladder(const TFilter& f, const std::vector<TLadderSection>& sections)
{
    TCircuitBuilder builder;
    const int n = static_cast<int>(sections.size()) - 1;
    // The last series section ends at the output; a shunt section after it
    // stands there too.
    int last_series = 0;
    for (int k = 1; k <= n; ++k)
        if (sections[static_cast<std::size_t>(k)].series)
            last_series = k;
    int node = node_in;
    for (int k = 1; k <= n; ++k) {
        const TLadderSection& s = sections[static_cast<std::size_t>(k)];
        const std::string number = fmt_int(k);
        if (s.series) {
            const int next = k == last_series ? node_out : builder.new_node("n" + number);
            builder.add("L" + number, TElementKind::inductor, node, next, s.L);
            if (s.C != 0)
                builder.add("C" + number, TElementKind::capacitor, node, next, s.C);
            node = next;
        } else if (s.L == 0) {
            builder.add("C" + number, TElementKind::capacitor, node, node_ref, s.C);
        } else {
            const int tank = builder.new_node("t" + number);
            builder.add("C" + number, TElementKind::capacitor, node, tank, s.C);
            builder.add("L" + number, TElementKind::inductor, tank, node_ref, s.L);
        }
    }
    if (last_series == 0)
        builder.add("Vcurto", TElementKind::wire, node_in, node_out, 0);  // order 1: one capacitor
    return builder.finish(f.Rg, f.Rl);
}

// ---- The unbalanced lattice without couplings ----

// One element of the block, or a side element with its central partner.
struct TLatticePart {
    TLatticeKind kind = TLatticeKind::none;
    std::string number;
    extended side = 0;
    extended centre = 0;
    bool pair = false;
};

std::vector<TLatticePart> lattice_parts(const TLatticeNet& block, extended tolm)
{
    std::vector<TLatticePart> items;
    const int count = std::min(block.count, lattice_capacity);
    for (int i = 1; i <= count; ++i) {
        const TLatticeElement& e = block.elements[static_cast<std::size_t>(i)];
        const std::string name = lattice_element_name(e);
        if (e.kind == TLatticeKind::none || e.role != TLatticeRole::own)
            refuse("elemento desconhecido na lattice: \"" + name + "\"");
        if (!std::isfinite(e.value.re) || !std::isfinite(e.value.im))
            refuse("valor inválido na lattice (" + name + ")");
        if (std::fabs(e.value.im) > tolm)
            refuse("a lattice tem elementos imaginários (" + name + "), só realizáveis em "
                   "simulação ativa");
        TLatticePart item{e.kind, std::to_string(e.number), e.value.re, 0, false};
        if (i < count) {
            const TLatticeElement& next = block.elements[static_cast<std::size_t>(i + 1)];
            if (next.role == TLatticeRole::central && next.kind == e.kind && next.number == e.number) {
                if (!std::isfinite(next.value.re) || std::fabs(next.value.im) > tolm)
                    refuse("a lattice tem elementos imaginários (" + lattice_element_name(next) +
                           "), só realizáveis em simulação ativa");
                item.centre = next.value.re;
                item.pair = true;
                ++i;
            }
        }
        items.push_back(item);
    }
    return items;
}

// The lattice as nested sections, from the ports inwards. Its half seen from a
// port with the plane of symmetry shorted is the first arm's expansion, with the
// plane open the second's:
// - a pair of impedance elements (L, R) is a T: the side value in series in
//   each line, the central one in the common lead of everything inside, where
//   only the symmetric (open) half sees it, twice;
// - a pair of admittance elements (C, G) is a Pi: the side value in shunt at
//   each line, the central one bridging the lines, where only the
//   antisymmetric (shorted) half sees it, twice;
// - the elements of the longer expansion, doubled, end it: impedances as one
//   branch bridging the lines, admittances in shunt at the two lines joined.
// The first R (on admittances the first G) is the terminations, pulled out of
// the outermost section; the ports then stand where it stood.
class TLatticeBuilder {
public:
    TLatticeBuilder(const std::vector<TLatticePart>& items, extended tolm) : items_(items), tolm_(tolm)
    {
    }

    TCircuit build()
    {
        std::size_t i = 0;
        bool first_level = true;
        while (i < items_.size() && items_[i].pair) {
            const bool impedance = impedance_kind(items_[i].kind);
            for (; i < items_.size() && items_[i].pair && impedance_kind(items_[i].kind) == impedance; ++i) {
                if (first_level && !termination_ && (!reactive_kind(items_[i].kind)))
                    add_termination(items_[i]);
                else if (impedance)
                    add_t(items_[i]);
                else
                    add_pi(items_[i]);
            }
            last_impedance_ = impedance;
            first_level = false;
        }
        add_inner(i);
        if (!termination_)
            refuse("a lattice não tem as terminações na seção externa");
        return builder_.finish(R_, R_);
    }

private:
    bool negligible(extended v) const { return std::fabs(v) <= tolm_; }

    void check_positive(TLatticeKind kind, const std::string& name, extended v) const
    {
        if (v < -tolm_)
            refuse("a lattice tem elementos negativos (" + std::string(1, lattice_kind_letter(kind)) + name +
                   " = " + value_text(v) + ")");
    }

    // An element of the listing's kind: G is a resistance 1/G under an R name.
    void element(TLatticeKind kind, const std::string& name, int a, int b, extended v)
    {
        check_positive(kind, name, v);
        switch (kind) {
        case TLatticeKind::inductance: builder_.add("L" + name, TElementKind::inductor, a, b, v); break;
        case TLatticeKind::capacitance: builder_.add("C" + name, TElementKind::capacitor, a, b, v); break;
        case TLatticeKind::resistance: builder_.add("R" + name, TElementKind::resistor, a, b, v); break;
        case TLatticeKind::conductance: builder_.add("R" + name, TElementKind::resistor, a, b, 1 / v); break;
        case TLatticeKind::none: break;
        }
    }

    // An impedance element from `from` to a new node, or a short when it vanishes.
    int in_series(TLatticeKind kind, const std::string& name, int from, const std::string& node_name, extended v)
    {
        if (negligible(v))
            return from;
        const int to = builder_.new_node(node_name);
        element(kind, name, from, to, v);
        return to;
    }

    // An admittance element between a and b, or nothing when it vanishes.
    void in_shunt(TLatticeKind kind, const std::string& name, int a, int b, extended v)
    {
        if (!negligible(v))
            element(kind, name, a, b, v);
    }

    void add_termination(const TLatticePart& item)
    {
        check_positive(item.kind, item.number, item.side);
        if (negligible(item.side))
            refuse("a lattice não tem as terminações na seção externa");
        R_ = item.kind == TLatticeKind::resistance ? item.side : 1 / item.side;
        termination_ = true;
        add_centre(item);
    }

    void add_centre(const TLatticePart& item)
    {
        const std::string name = "M" + item.number;
        if (impedance_kind(item.kind))
            ref_ = in_series(item.kind, name, ref_, "g" + item.number, item.centre);
        else
            in_shunt(item.kind, name, left_, right_, item.centre);
    }

    void add_t(const TLatticePart& item)
    {
        left_ = in_series(item.kind, item.number + "_1", left_, "a" + item.number, item.side);
        right_ = in_series(item.kind, item.number + "_2", right_, "b" + item.number, item.side);
        add_centre(item);
    }

    void add_pi(const TLatticePart& item)
    {
        in_shunt(item.kind, item.number + "_1", left_, ref_, item.side);
        in_shunt(item.kind, item.number + "_2", right_, ref_, item.side);
        add_centre(item);
    }

    void add_inner(std::size_t first)
    {
        if (first >= items_.size())
            refuse("estrutura da lattice não reconhecida: falta a seção central");
        const bool impedance = impedance_kind(items_[first].kind);
        for (std::size_t i = first; i < items_.size(); ++i)
            if (items_[i].pair || impedance_kind(items_[i].kind) != impedance || impedance == last_impedance_)
                refuse("estrutura da lattice não reconhecida: seção central com mais de um tipo de elemento");
        if (impedance) {
            int node = left_;
            for (std::size_t i = first; i < items_.size(); ++i) {
                const TLatticePart& item = items_[i];
                const bool last = i + 1 == items_.size();
                if (negligible(item.side) && !last)
                    continue;
                if (negligible(item.side)) {
                    builder_.join(node, right_);
                } else {
                    const int to = last ? right_ : builder_.new_node("c" + item.number);
                    element(item.kind, item.number, node, to, item.side);
                    node = to;
                }
            }
        } else {
            builder_.join(left_, right_);
            for (std::size_t i = first; i < items_.size(); ++i)
                in_shunt(items_[i].kind, items_[i].number, left_, ref_, items_[i].side);
        }
    }

    const std::vector<TLatticePart>& items_;
    const extended tolm_;
    TCircuitBuilder builder_;
    int left_ = node_in;
    int right_ = node_out;
    int ref_ = node_ref;
    bool last_impedance_ = false;
    bool termination_ = false;
    extended R_ = 1;
};

}  // namespace

std::vector<TLadderSection> ladder_sections(const TFilter& filter)
{
    const int n = std::clamp(filter.n, 0, max_order);
    std::vector<TLadderSection> sections(static_cast<std::size_t>(n) + 1);
    for (int k = 1; k <= n; ++k)
        sections[static_cast<std::size_t>(k)] = {k % 2 == 0, filter.lad_l[k], filter.lad_c[k]};
    return sections;
}

extended circuit_response_error(const TFilter& filter, const TCircuit& c)
{
    return gain_error<W>(filter, c);
}

extended double_precision_error(const TFilter& filter, const TCircuit& c)
{
    return gain_error<double>(filter, c);
}

std::string double_precision_warning(const TFilter& filter, const TCircuit& c)
{
    const extended error = double_precision_error(filter, c);
    if (error <= double_tolerance)
        return "";
    return "AVISO: em precisão dupla, como num simulador, o ganho desta rede se afasta de |P/E|² "
           "(erro relativo " + value_text(error) + "); a simulação pode não reproduzir o projeto";
}

namespace {

void check_response(const TFilter& f, const TCircuit& c, const std::string& network)
{
    const extended error = circuit_response_error(f, c);
    if (!(error <= circuit_tolerance))
        refuse(network + " não reproduz P(s)/E(s) do filtro (erro relativo " + value_text(error) + ")");
}

}  // namespace

TCircuit ladder_circuit(const TFilter& filter, const TParams& params)
{
    if (!params.salvarladder)
        refuse("rede ladder não calculada: \"Realizar em \"ladder\" LC duplamente terminada\" está "
               "desligado");
    if (filter.n < 1 || filter.n > max_order)
        refuse("ordem inválida");
    const std::vector<TLadderSection> sections = ladder_sections(filter);
    check_ladder_sections(filter, sections);
    check_zeros_on_axis(filter, params.tolm);
    check_positive_sections(sections);
    TCircuit c = build_ladder(filter, sections);
    check_response(filter, c, "a rede ladder");
    return c;
}

TCircuit lattice_circuit(const TFilter& filter, const TParams& params)
{
    if (filter.n < 1 || filter.n > max_order)
        refuse("ordem inválida");
    if (filter.n % 2 == 0)
        refuse("lattice de ordem par: seus elementos são imaginários (resistências ou acoplamentos "
               "imaginários), só realizáveis em simulação ativa");
    if (!params.salvarsem)
        refuse("lattice desbalanceada sem acoplamentos não calculada: \"Realizar em \"lattice\" "
               "desbalanceada s/acoplamentos\" está desligado");
    if (filter.lat_sem.count <= 0 && filter.outcome.lattice_inexact)
        refuse("a lattice deste filtro falhou na própria conferência (\"imprecisa\") e foi deixada de fora");
    if (filter.lat_sem.count <= 0)
        refuse("a lattice desbalanceada sem acoplamentos deste filtro não foi realizada");
    const std::vector<TLatticePart> items = lattice_parts(filter.lat_sem, params.tolm);
    TCircuit c = TLatticeBuilder(items, params.tolm).build();
    check_response(filter, c, "a lattice");
    return c;
}
