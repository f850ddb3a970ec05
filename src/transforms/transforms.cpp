#include "transforms/transforms.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "numeric/horner.h"

namespace {

// ---- The ladder as a sequence of arms ----

// A two-terminal branch: one element, or parts in series or in parallel.
struct TBranch {
    enum class TForm { element, series, parallel };
    TForm form = TForm::element;
    TElementKind kind = TElementKind::inductor;
    extended value = 0;
    std::vector<TBranch> parts;
};

TBranch element(TElementKind kind, extended value)
{
    return {TBranch::TForm::element, kind, value, {}};
}

TBranch combined(TBranch::TForm form, std::vector<TBranch> parts)
{
    // Flattened, so that a series of series is one series.
    std::vector<TBranch> flat;
    for (TBranch& part : parts) {
        if (part.form == form)
            std::move(part.parts.begin(), part.parts.end(), std::back_inserter(flat));
        else
            flat.push_back(std::move(part));
    }
    return {form, TElementKind::inductor, 0, std::move(flat)};
}

// Arm k of the ladder, counted from the generator: between two nodes of the
// main line (series) or from one of them to the reference (shunt).
struct TArm {
    bool series = false;
    TBranch branch;
};

struct TLadderForm {
    std::vector<TArm> arms;
    extended Rg = 1;
    extended Rl = 1;
};

[[noreturn]] void refuse(const std::string& why)
{
    throw TTransformRefused(why);
}

struct TEdge {
    int a = 0, b = 0;
    TBranch branch;
    bool alive = true;
};

// The arms of a ladder circuit: elements in series through a node that only
// they touch, and branches between the same two nodes, are joined until only
// the main line's nodes remain; the arms are then read from the input on.
TLadderForm ladder_form(const TCircuit& c)
{
    const int nodes = static_cast<int>(c.nodes.size());
    std::vector<int> wired(static_cast<std::size_t>(nodes));
    for (int v = 0; v < nodes; ++v)
        wired[static_cast<std::size_t>(v)] = v;
    const auto root = [&](int v) {
        while (wired[static_cast<std::size_t>(v)] != v)
            v = wired[static_cast<std::size_t>(v)];
        return v;
    };
    for (const TCircuitElement& e : c.elements)
        if (e.kind == TElementKind::wire) {
            const int ra = root(e.a);
            const int rb = root(e.b);
            wired[static_cast<std::size_t>(std::max(ra, rb))] = std::min(ra, rb);
        }
    std::vector<TEdge> edges;
    for (const TCircuitElement& e : c.elements) {
        if (e.kind == TElementKind::wire)
            continue;
        if (e.kind == TElementKind::resistor)
            refuse("a rede tem resistências entre as terminações (" + e.name + ")");
        if (!(e.value > 0) || !std::isfinite(e.value))
            refuse("a rede tem um elemento que não é positivo (" + e.name + ")");
        const int a = root(e.a);
        const int b = root(e.b);
        if (a == b)
            refuse("a rede tem um elemento em curto (" + e.name + ")");
        edges.push_back({a, b, element(e.kind, e.value), true});
    }
    const int in = root(node_in);
    const int out = root(node_out);
    const int ref = root(node_ref);
    if (in == ref || out == ref)
        refuse("uma porta da rede está em curto");

    for (bool changed = true; changed;) {
        changed = false;
        for (std::size_t i = 0; i < edges.size(); ++i)
            for (std::size_t j = i + 1; j < edges.size() && edges[i].alive; ++j) {
                TEdge& x = edges[i];
                TEdge& y = edges[j];
                if (!y.alive || std::minmax(x.a, x.b) != std::minmax(y.a, y.b))
                    continue;
                x.branch = combined(TBranch::TForm::parallel, {std::move(x.branch), std::move(y.branch)});
                y.alive = false;
                changed = true;
            }
        for (int v = 0; v < nodes; ++v) {
            if (v == in || v == out || v == ref || root(v) != v)
                continue;
            std::vector<std::size_t> touching;
            for (std::size_t i = 0; i < edges.size(); ++i)
                if (edges[i].alive && (edges[i].a == v || edges[i].b == v))
                    touching.push_back(i);
            if (touching.size() != 2)
                continue;
            TEdge& x = edges[touching[0]];
            TEdge& y = edges[touching[1]];
            const int from = x.a == v ? x.b : x.a;
            const int to = y.a == v ? y.b : y.a;
            x.branch = combined(TBranch::TForm::series, {std::move(x.branch), std::move(y.branch)});
            x.a = from;
            x.b = to;
            y.alive = false;
            changed = true;
        }
    }

    TLadderForm form;
    form.Rg = c.Rg;
    form.Rl = c.Rl;
    std::vector<bool> visited(static_cast<std::size_t>(nodes), false);
    visited[static_cast<std::size_t>(ref)] = true;
    int node = in;
    for (;;) {
        visited[static_cast<std::size_t>(node)] = true;
        int next = -1;
        for (TEdge& e : edges) {
            if (!e.alive || (e.a != node && e.b != node))
                continue;
            const int other = e.a == node ? e.b : e.a;
            if (other == ref) {
                form.arms.push_back({false, std::move(e.branch)});
                e.alive = false;
            }
        }
        for (TEdge& e : edges) {
            if (!e.alive || (e.a != node && e.b != node))
                continue;
            const int other = e.a == node ? e.b : e.a;
            if (visited[static_cast<std::size_t>(other)] || next >= 0)
                refuse("a rede não é uma ladder");
            form.arms.push_back({true, std::move(e.branch)});
            e.alive = false;
            next = other;
        }
        if (next < 0)
            break;
        node = next;
    }
    if (node != out || std::any_of(edges.begin(), edges.end(), [](const TEdge& e) { return e.alive; }))
        refuse("a rede não é uma ladder");
    if (form.arms.empty())
        refuse("a rede não tem elementos");
    return form;
}

char letter_of(TElementKind kind)
{
    return kind == TElementKind::inductor ? 'L' : 'C';
}

void count_kinds(const TBranch& b, int& inductors, int& capacitors)
{
    if (b.form != TBranch::TForm::element) {
        for (const TBranch& part : b.parts)
            count_kinds(part, inductors, capacitors);
        return;
    }
    ++(b.kind == TElementKind::inductor ? inductors : capacitors);
}

// Writes a ladder form as a circuit: L3, C3 for the elements of arm 3, and
// L3a, L3b, ... when the arm has more than one of a kind.
class TLadderWriter {
public:
    TCircuit write(const TLadderForm& form)
    {
        int last_series = 0;
        for (std::size_t k = 1; k <= form.arms.size(); ++k)
            if (form.arms[k - 1].series)
                last_series = static_cast<int>(k);
        int node = node_in;
        for (int k = 1; k <= static_cast<int>(form.arms.size()); ++k) {
            const TArm& arm = form.arms[static_cast<std::size_t>(k - 1)];
            number_ = std::to_string(k);
            int inductors = 0, capacitors = 0;
            count_kinds(arm.branch, inductors, capacitors);
            several_l_ = inductors > 1;
            several_c_ = capacitors > 1;
            next_l_ = next_c_ = 'a';
            inner_ = 0;
            if (arm.series) {
                const int next = k == last_series ? node_out : builder_.new_node("n" + number_);
                write_branch(arm.branch, node, next);
                node = next;
            } else {
                write_branch(arm.branch, node, node_ref);
            }
        }
        if (last_series == 0)
            builder_.add("Vcurto", TElementKind::wire, node_in, node_out, 0);
        return builder_.finish(form.Rg, form.Rl);
    }

private:
    void write_branch(const TBranch& b, int from, int to)
    {
        switch (b.form) {
        case TBranch::TForm::element: {
            const bool l = b.kind == TElementKind::inductor;
            std::string name = letter_of(b.kind) + number_;
            if (l ? several_l_ : several_c_)
                name += l ? next_l_++ : next_c_++;
            builder_.add(name, b.kind, from, to, b.value);
            break;
        }
        case TBranch::TForm::series: {
            int node = from;
            for (std::size_t i = 0; i < b.parts.size(); ++i) {
                const int next = i + 1 == b.parts.size() ? to : builder_.new_node("t" + number_ + "_" +
                                                                                  std::to_string(++inner_));
                write_branch(b.parts[i], node, next);
                node = next;
            }
            break;
        }
        case TBranch::TForm::parallel:
            for (const TBranch& part : b.parts)
                write_branch(part, from, to);
            break;
        }
    }

    TCircuitBuilder builder_;
    std::string number_;
    bool several_l_ = false, several_c_ = false;
    char next_l_ = 'a', next_c_ = 'a';
    int inner_ = 0;
};

TCircuit circuit_of(const TLadderForm& form)
{
    return TLadderWriter().write(form);
}

// ---- The substitutions ----

template <class F>
TBranch each_element(const TBranch& b, const F& image)
{
    if (b.form == TBranch::TForm::element)
        return image(b);
    TBranch mapped = b;
    for (TBranch& part : mapped.parts)
        part = each_element(part, image);
    return mapped;
}

template <class F>
TCircuit each_arm(const TCircuit& c, const F& image)
{
    TLadderForm form = ladder_form(c);
    for (TArm& arm : form.arms)
        arm.branch = image(arm.branch);
    return circuit_of(form);
}

void check_frequency(extended w)
{
    if (!(w > 0) || !std::isfinite(w))
        refuse("frequência de transformação inválida");
}

void check_band(extended w1, extended w2)
{
    check_frequency(w1);
    check_frequency(w2);
    if (!(w2 > w1))
        refuse("a segunda borda da banda deve ser maior que a primeira");
}

TBranch resonator(TBranch::TForm form, extended L, extended C)
{
    return combined(form, {element(TElementKind::inductor, L), element(TElementKind::capacitor, C)});
}

// A lowpass tank under a band transform: its immittance X(p) = p·a/(1 + p²·LC)
// (an impedance for a parallel L‖C, a = L; an admittance for L in series with
// C, a = C) becomes
//     X(s) = G·s·(s² + w0²) / ((s² + wa²)·(s² + wb²)),
// wa·wb = w0², wa² + wb² = 2·w0² + σ. Its Foster expansion Σ Ki·s/(s² + wi²) has
// positive residues, as every reactance's, so both resonators are made of
// positive elements for every tank; each resonates at one of the two images
// of the transmission zero and makes that zero alone, so a notch is tuned by
// its own pair. The impedance gives two parallel tanks in series, the
// admittance two series resonators in parallel.
TBranch tank_image(bool impedance, extended G, extended sigma, extended w0)
{
    const extended w02 = w0 * w0;
    // wb² − wa² = D; differences taken in closed form, free of cancellation.
    const extended D = std::sqrt(sigma * (4 * w02 + sigma));
    const extended wb2 = w02 + (sigma + D) / 2;
    const extended wa2 = w02 / wb2 * w02;
    const extended Ka = G * 2 * w02 * sigma / (D * (D + sigma));
    const extended Kb = G * (sigma + D) / (2 * D);
    std::vector<TBranch> parts;
    for (const auto& [K, wi2] : {std::pair{Ka, wa2}, std::pair{Kb, wb2}}) {
        if (impedance)  // K·s/(s² + wi²) as an impedance: C = 1/K, L = K/wi², in parallel
            parts.push_back(resonator(TBranch::TForm::parallel, K / wi2, 1 / K));
        else  // as an admittance: L = 1/K, C = K/wi², in series
            parts.push_back(resonator(TBranch::TForm::series, 1 / K, K / wi2));
    }
    return combined(impedance ? TBranch::TForm::series : TBranch::TForm::parallel, std::move(parts));
}

// The tank's L and C when the branch is one: two elements of the two kinds in
// the given form.
bool tank_elements(const TBranch& b, TBranch::TForm form, extended& L, extended& C)
{
    if (b.form != form || b.parts.size() != 2)
        return false;
    const TBranch& x = b.parts[0];
    const TBranch& y = b.parts[1];
    if (x.form != TBranch::TForm::element || y.form != TBranch::TForm::element || x.kind == y.kind)
        return false;
    L = x.kind == TElementKind::inductor ? x.value : y.value;
    C = x.kind == TElementKind::capacitor ? x.value : y.value;
    return true;
}

// The image of one lowpass branch under a band transform. `stop` chooses the
// bandstop substitution.
TBranch band_image(const TBranch& b, bool stop, extended w0, extended B)
{
    const extended w02 = w0 * w0;
    if (b.form == TBranch::TForm::element) {
        const extended x = b.value;
        if (b.kind == TElementKind::inductor)
            return stop ? resonator(TBranch::TForm::parallel, B * x / w02, 1 / (B * x))
                        : resonator(TBranch::TForm::series, x / B, B / (w02 * x));
        return stop ? resonator(TBranch::TForm::series, 1 / (B * x), B * x / w02)
                    : resonator(TBranch::TForm::parallel, B / (w02 * x), x / B);
    }
    extended L = 0, C = 0;
    if (tank_elements(b, TBranch::TForm::parallel, L, C)) {
        const extended Omega2 = 1 / (L * C);  // the transmission zero, squared
        return tank_image(true, stop ? B * L : B / C, stop ? B * B / Omega2 : Omega2 * B * B, w0);
    }
    if (tank_elements(b, TBranch::TForm::series, L, C)) {
        const extended Omega2 = 1 / (L * C);
        return tank_image(false, stop ? B * C : B / L, stop ? B * B / Omega2 : Omega2 * B * B, w0);
    }
    refuse("a rede não é uma ladder passa-baixas (ramo com mais de um tanque)");
}

TCircuit band(const TCircuit& c, extended w1, extended w2, bool stop)
{
    check_band(w1, w2);
    const extended w0 = std::sqrt(w1) * std::sqrt(w2);
    const extended B = w2 - w1;
    return each_arm(c, [&](const TBranch& b) { return band_image(b, stop, w0, B); });
}

TBranch dual_branch(const TBranch& b)
{
    if (b.form == TBranch::TForm::element)
        return element(b.kind == TElementKind::inductor ? TElementKind::capacitor : TElementKind::inductor, b.value);
    TBranch d = b;
    d.form = b.form == TBranch::TForm::series ? TBranch::TForm::parallel : TBranch::TForm::series;
    for (TBranch& part : d.parts)
        part = dual_branch(part);
    return d;
}

// P(p)/E(p) with the constants.
TComplex ratio_at(const TPoly& P, const TPoly& E, TComplex p)
{
    return (P.cte * horner(P, p)) / (E.cte * horner(E, p));
}

// q′(p)/q(p).
TComplex log_derivative(const TPoly& q, TComplex p)
{
    TComplex f, f1;
    horner(q, p, f, f1);
    return f1 / f;
}

// A branch's impedance as N/D at s.
std::pair<TComplex, TComplex> impedance_ratio(const TBranch& b, TComplex s)
{
    switch (b.form) {
    case TBranch::TForm::element:
        if (b.kind == TElementKind::inductor)
            return {s * b.value, 1};
        return {1, s * b.value};
    case TBranch::TForm::series: {
        std::pair<TComplex, TComplex> z{0, 1};
        for (const TBranch& part : b.parts) {
            const auto [n, d] = impedance_ratio(part, s);
            z = {z.first * d + n * z.second, z.second * d};
        }
        return z;
    }
    case TBranch::TForm::parallel: {
        std::pair<TComplex, TComplex> z{1, 0};  // an open circuit
        for (const TBranch& part : b.parts) {
            const auto [n, d] = impedance_ratio(part, s);
            z = {z.first * n, z.first * d + n * z.second};
        }
        return z;
    }
    }
    return {0, 1};
}

}  // namespace

TChainMatrix chain_matrix(const TCircuit& c, extended w)
{
    const TLadderForm form = ladder_form(c);
    const TComplex s(0, w);
    TChainMatrix m;
    for (const TArm& arm : form.arms) {
        const auto [N, D] = impedance_ratio(arm.branch, s);
        // Series Z = N/D: [1 Z; 0 1] = [D N; 0 D]/D. Shunt Y = D/N: [N 0; D N]/N.
        const TChainMatrix a = arm.series ? TChainMatrix{D, N, 0, D, D} : TChainMatrix{N, 0, D, N, N};
        m = {m.A * a.A + m.B * a.C, m.A * a.B + m.B * a.D, m.C * a.A + m.D * a.C, m.C * a.B + m.D * a.D,
             m.q * a.q};
    }
    return m;
}

TCircuit lowpass(const TCircuit& c, extended wc)
{
    check_frequency(wc);
    return each_arm(c, [&](const TBranch& b) {
        return each_element(b, [&](const TBranch& e) { return element(e.kind, e.value / wc); });
    });
}

TCircuit highpass(const TCircuit& c, extended wc)
{
    check_frequency(wc);
    return each_arm(c, [&](const TBranch& b) {
        return each_element(b, [&](const TBranch& e) {
            return element(e.kind == TElementKind::inductor ? TElementKind::capacitor : TElementKind::inductor,
                           1 / (wc * e.value));
        });
    });
}

TCircuit bandpass(const TCircuit& c, extended w1, extended w2)
{
    return band(c, w1, w2, false);
}

TCircuit bandstop(const TCircuit& c, extended w1, extended w2)
{
    return band(c, w1, w2, true);
}

TCircuit dual(const TCircuit& c)
{
    TLadderForm form = ladder_form(c);
    for (TArm& arm : form.arms) {
        arm.series = !arm.series;
        arm.branch = dual_branch(arm.branch);
    }
    form.Rg = 1 / c.Rg;
    form.Rl = 1 / c.Rl;
    return circuit_of(form);
}

extended centre_of(const TTransform& t)
{
    if (t.kind == TTransformKind::bandpass || t.kind == TTransformKind::bandstop)
        return std::sqrt(t.w1) * std::sqrt(t.w2);
    return t.w1;
}

extended width_of(const TTransform& t)
{
    if (t.kind == TTransformKind::bandpass || t.kind == TTransformKind::bandstop)
        return t.w2 - t.w1;
    return t.w1;
}

TCircuit apply(const TTransform& t, const TCircuit& c)
{
    switch (t.kind) {
    case TTransformKind::lowpass: return lowpass(c, t.w1);
    case TTransformKind::highpass: return highpass(c, t.w1);
    case TTransformKind::bandpass: return bandpass(c, t.w1, t.w2);
    case TTransformKind::bandstop: return bandstop(c, t.w1, t.w2);
    }
    return c;
}

TBandView band_view(const TTransform& t)
{
    if (t.kind == TTransformKind::lowpass || t.kind == TTransformKind::highpass)
        return {t.w1 / 10, t.w1 * 10};
    const extended B = t.w2 - t.w1;
    return {std::max(t.w1 - 2 * B, t.w1 / 10), t.w2 + 2 * B};
}

extended lowpass_frequency(const TTransform& t, extended w)
{
    const extended w0 = centre_of(t);
    const extended B = width_of(t);
    const extended infinity = std::numeric_limits<extended>::infinity();
    switch (t.kind) {
    case TTransformKind::lowpass: return w / t.w1;
    case TTransformKind::highpass: return w == 0 ? -infinity : -t.w1 / w;
    case TTransformKind::bandpass: return w == 0 ? -infinity : (w - w0) * (w + w0) / (B * w);
    case TTransformKind::bandstop: return w == w0 ? infinity : B * w / ((w0 - w) * (w0 + w));
    }
    return w;
}

TComplex transformed_response(const TPoly& P, const TPoly& E, const TTransform& t, extended w)
{
    const extended Omega = lowpass_frequency(t, w);
    if (std::isfinite(Omega))
        return ratio_at(P, E, TComplex(0, Omega));
    if (P.degree < E.degree)
        return 0;
    // Degrees equal: P(p)/E(p) → cte·a_n/(cte·b_n).
    return TComplex(P.cte * P.coef[static_cast<std::size_t>(P.degree)]) /
           TComplex(E.cte * E.coef[static_cast<std::size_t>(E.degree)]);
}

extended transformed_group_delay(const TPoly& P, const TPoly& E, const TTransform& t, extended w)
{
    const extended Omega = lowpass_frequency(t, w);
    if (!std::isfinite(Omega))
        return 0;
    const TComplex p(0, Omega);
    // d arg q(jΩ)/dΩ = Re(q′/q); the delay is that of E less that of P.
    const extended tau = log_derivative(E, p).re - (P.degree > 0 ? log_derivative(P, p).re : 0);
    const extended w0 = centre_of(t);
    const extended B = width_of(t);
    extended slope = 1;
    switch (t.kind) {
    case TTransformKind::lowpass: slope = 1 / t.w1; break;
    case TTransformKind::highpass: slope = t.w1 / (w * w); break;
    case TTransformKind::bandpass: slope = (w * w + w0 * w0) / (B * w * w); break;
    case TTransformKind::bandstop: {
        const extended d = (w0 - w) * (w0 + w);
        slope = B * (w0 * w0 + w * w) / (d * d);
        break;
    }
    }
    return tau * slope;
}

std::vector<TComplex> transformed_roots(const TTransform& t, TComplex r)
{
    const extended w0 = centre_of(t);
    const extended B = width_of(t);
    if (!is_finite(r)) {
        if (t.kind == TTransformKind::bandstop)
            return {TComplex(0, w0), TComplex(0, -w0)};
        if (t.kind == TTransformKind::lowpass)
            return {};
        return {TComplex(0)};
    }
    switch (t.kind) {
    case TTransformKind::lowpass: return {r * t.w1};
    case TTransformKind::highpass: return {TComplex(t.w1) / r};
    case TTransformKind::bandpass: {
        // s² − r·B·s + w0² = 0
        const TComplex d = complex_sqrt(r * r * (B * B) - TComplex(4 * w0 * w0));
        return {(r * B + d) / 2, (r * B - d) / 2};
    }
    case TTransformKind::bandstop: {
        // r·s² − B·s + r·w0² = 0
        const TComplex d = complex_sqrt(TComplex(B * B) - r * r * (4 * w0 * w0));
        return {(TComplex(B) + d) / (2 * r), (TComplex(B) - d) / (2 * r)};
    }
    }
    return {};
}

TSpread spread_of(const TCircuit& c, TElementKind kind)
{
    TSpread s;
    for (const TCircuitElement& e : c.elements) {
        if (e.kind != kind)
            continue;
        s.largest = s.count == 0 ? e.value : std::max(s.largest, e.value);
        s.smallest = s.count == 0 ? e.value : std::min(s.smallest, e.value);
        ++s.count;
    }
    return s;
}
