#include "transforms/transforms.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "networks/ladder_chain.h"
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

// The arms of a ladder circuit, from its chain (networks/ladder_chain): each
// branch's program on a stack becomes a tree of elements, the kinds and values
// read from the circuit. What a transform cannot take is refused first, with
// the element that stops it.
TLadderForm ladder_form(const TCircuit& c)
{
    const std::vector<int> node = wired_nodes(c);
    const auto wired = [&](int v) { return node[static_cast<std::size_t>(v)]; };
    for (const TCircuitElement& e : c.elements) {
        if (e.kind == TElementKind::wire)
            continue;
        if (e.kind == TElementKind::resistor)
            refuse("a rede tem resistências entre as terminações (" + e.name + ")");
        if (!(e.value > 0) || !std::isfinite(e.value))
            refuse("a rede tem um elemento que não é positivo (" + e.name + ")");
        if (wired(e.a) == wired(e.b))
            refuse("a rede tem um elemento em curto (" + e.name + ")");
    }
    if (wired(node_in) == wired(node_ref) || wired(node_out) == wired(node_ref))
        refuse("uma porta da rede está em curto");
    const std::optional<TLadderChain> chain = ladder_chain(c);
    if (!chain)
        refuse("a rede não é uma ladder");
    TLadderForm form;
    form.Rg = c.Rg;
    form.Rl = c.Rl;
    for (const TChainBranch& b : chain->branches) {
        std::vector<TBranch> stack;
        for (const TBranchStep& step : b.program) {
            if (step.op == TBranchStep::element) {
                const TCircuitElement& e = c.elements[static_cast<std::size_t>(step.index)];
                stack.push_back(element(e.kind, e.value));
                continue;
            }
            TBranch y = std::move(stack.back());
            stack.pop_back();
            TBranch x = std::move(stack.back());
            stack.back() = combined(step.op == TBranchStep::series ? TBranch::TForm::series : TBranch::TForm::parallel,
                                    {std::move(x), std::move(y)});
        }
        form.arms.push_back({!b.shunt, std::move(stack.back())});
    }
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

}  // namespace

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

int image_count(const TTransform& t)
{
    return t.kind == TTransformKind::bandpass || t.kind == TTransformKind::bandstop ? 2 : 1;
}

extended image_frequency(const TTransform& t, extended Omega, bool upper)
{
    const extended w0 = centre_of(t);
    const extended B = width_of(t);
    const extended infinity = std::numeric_limits<extended>::infinity();
    extended above = 0;  // the image above w0; the lower one is w0²/above, free of cancellation
    switch (t.kind) {
    case TTransformKind::lowpass: return Omega * t.w1;
    case TTransformKind::highpass: return Omega == 0 ? infinity : t.w1 / Omega;
    case TTransformKind::bandpass:
        // w² − Ω·B·w − w0² = 0
        above = (Omega * B + std::sqrt(Omega * B * Omega * B + 4 * w0 * w0)) / 2;
        break;
    case TTransformKind::bandstop:
        // Ω·w² − B·w − Ω·w0² = 0
        if (Omega == 0)
            return upper ? infinity : 0;
        if (std::isinf(Omega))
            return w0;
        above = (B + std::sqrt(B * B + 4 * Omega * w0 * Omega * w0)) / (2 * Omega);
        break;
    }
    return upper ? above : w0 / above * w0;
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
