#include "networks/ladder_chain.h"

#include <algorithm>
#include <map>
#include <utility>

#include "numeric/complex.h"

namespace {

struct TItem {
    int a = 0, b = 0;
    std::vector<TBranchStep> program;
    bool alive = true;
};

std::vector<TBranchStep> combined(const TItem& x, const TItem& y, TBranchStep::TOp op)
{
    std::vector<TBranchStep> p = x.program;
    p.insert(p.end(), y.program.begin(), y.program.end());
    p.push_back({op, 0});
    return p;
}

int other_end(const TItem& item, int node)
{
    return item.a == node ? item.b : item.a;
}

// Series-parallel reduction: elements on the same pair of nodes are one branch
// in parallel; a node other than the ports with two branches on it joins them
// in series. Repeated until nothing changes.
void reduce(std::vector<TItem>& items, int in, int out)
{
    for (bool changed = true; changed;) {
        changed = false;
        for (std::size_t i = 0; i < items.size(); ++i) {
            for (std::size_t j = i + 1; j < items.size() && items[i].alive; ++j) {
                if (!items[j].alive)
                    continue;
                const bool same = (items[i].a == items[j].a && items[i].b == items[j].b) ||
                                  (items[i].a == items[j].b && items[i].b == items[j].a);
                if (same) {
                    items[i].program = combined(items[i], items[j], TBranchStep::parallel);
                    items[j].alive = false;
                    changed = true;
                }
            }
        }
        std::map<int, std::vector<std::size_t>> at;
        for (std::size_t i = 0; i < items.size(); ++i)
            if (items[i].alive)
                for (const int v : {items[i].a, items[i].b})
                    at[v].push_back(i);
        for (const auto& [node, touching] : at) {
            if (node == node_ref || node == in || node == out || touching.size() != 2)
                continue;
            TItem& x = items[touching[0]];
            TItem& y = items[touching[1]];
            if (!x.alive || !y.alive || &x == &y)
                continue;
            const int from = other_end(x, node);
            const int to = other_end(y, node);
            x.program = combined(x, y, TBranchStep::series);
            x.a = from;
            x.b = to;
            y.alive = false;
            changed = true;
            break;  // the table of nodes is stale now
        }
    }
}

void compile_steps(TLadderChain& chain)
{
    for (auto b = chain.branches.rbegin(); b != chain.branches.rend(); ++b) {
        int held = 0;
        for (const TBranchStep& s : b->program) {
            if (s.op == TBranchStep::element) {
                const TChainStep::TOp op = [&] {
                    switch (chain.kinds[static_cast<std::size_t>(s.index)]) {
                    case TElementKind::inductor: return TChainStep::inductor;
                    case TElementKind::capacitor: return TChainStep::capacitor;
                    case TElementKind::wire: return TChainStep::wire;
                    case TElementKind::resistor: break;
                    }
                    return TChainStep::resistor;
                }();
                chain.steps.push_back({op, s.index});
                chain.depth = std::max(chain.depth, ++held);
            } else {
                chain.steps.push_back({s.op == TBranchStep::series ? TChainStep::series : TChainStep::parallel, 0});
                --held;
            }
        }
        chain.steps.push_back({b->shunt ? TChainStep::end_shunt : TChainStep::end_series, 0});
    }
}

}  // namespace

std::optional<TLadderChain> ladder_chain(const TCircuit& c)
{
    const std::vector<int> node = wired_nodes(c);
    const auto wired = [&](int v) { return node[static_cast<std::size_t>(v)]; };
    const int ref = wired(node_ref);
    const int in = wired(node_in);
    const int out = wired(node_out);
    if (ref == in || ref == out)
        return std::nullopt;
    TLadderChain chain;
    chain.Rg = c.Rg;
    chain.Rl = c.Rl;
    std::vector<TItem> items;
    for (std::size_t i = 0; i < c.elements.size(); ++i) {
        const TCircuitElement& e = c.elements[i];
        chain.kinds.push_back(e.kind);
        if (e.kind == TElementKind::wire || wired(e.a) == wired(e.b))
            continue;
        items.push_back({wired(e.a), wired(e.b), {{TBranchStep::element, static_cast<int>(i)}}, true});
    }
    reduce(items, in, out);
    std::erase_if(items, [](const TItem& x) { return !x.alive; });

    // Walk from the input: at each node its shunt branch, then the one branch
    // along the chain to a node not yet seen.
    std::vector<bool> used(items.size(), false);
    std::vector<bool> seen(c.nodes.size(), false);
    int at = in;
    for (;;) {
        seen[static_cast<std::size_t>(at)] = true;
        int shunt = -1, along = -1, count_along = 0;
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (used[i] || (items[i].a != at && items[i].b != at))
                continue;
            if (other_end(items[i], at) == ref) {
                if (shunt >= 0)
                    return std::nullopt;
                shunt = static_cast<int>(i);
            } else {
                along = static_cast<int>(i);
                ++count_along;
            }
        }
        if (shunt >= 0) {
            used[static_cast<std::size_t>(shunt)] = true;
            chain.branches.push_back({true, items[static_cast<std::size_t>(shunt)].program});
        }
        if (at == out)
            break;
        if (count_along != 1)
            return std::nullopt;
        const TItem& next = items[static_cast<std::size_t>(along)];
        used[static_cast<std::size_t>(along)] = true;
        chain.branches.push_back({false, next.program});
        at = other_end(next, at);
        if (seen[static_cast<std::size_t>(at)])
            return std::nullopt;
    }
    if (std::find(used.begin(), used.end(), false) != used.end())
        return std::nullopt;
    compile_steps(chain);
    return chain;
}

namespace {

// An impedance as numerator over denominator, so that a lossless tank at its
// resonance is a finite pair with a zero denominator, not an infinity.
template <class R>
struct TRatio {
    TComplexOf<R> N, D;
};

// Runs the steps from the output back to the input: each branch's impedance
// at w is built on a stack and handed to on_branch(shunt, Z) in turn.
template <class R, class TOnBranch>
void along_chain(const TLadderChain& chain, std::span<const R> values, R w, TOnBranch on_branch)
{
    using C = TComplexOf<R>;
    constexpr int small = 16;
    TRatio<R> fixed[small];
    std::vector<TRatio<R>> large;
    TRatio<R>* stack = fixed;
    if (chain.depth > small) {
        large.resize(static_cast<std::size_t>(chain.depth));
        stack = large.data();
    }
    int top = -1;
    for (const TChainStep& step : chain.steps) {
        switch (step.op) {
        case TChainStep::resistor:
            stack[++top] = {C(values[static_cast<std::size_t>(step.index)]), C(R(1))};
            break;
        case TChainStep::inductor:
            stack[++top] = {C(R(0), w * values[static_cast<std::size_t>(step.index)]), C(R(1))};
            break;
        case TChainStep::capacitor:
            stack[++top] = {C(R(1)), C(R(0), w * values[static_cast<std::size_t>(step.index)])};
            break;
        case TChainStep::wire: stack[++top] = {C(R(0)), C(R(1))}; break;
        case TChainStep::series:
        case TChainStep::parallel: {
            const TRatio<R>& y = stack[top--];
            TRatio<R>& x = stack[top];
            // Z1 + Z2 = (N1·D2 + N2·D1)/(D1·D2); Z1 ∥ Z2 = N1·N2/(N1·D2 + N2·D1).
            const C cross = x.N * y.D + y.N * x.D;
            if (step.op == TChainStep::series)
                x = {cross, x.D * y.D};
            else
                x = {x.N * y.N, cross};
            break;
        }
        case TChainStep::end_shunt:
        case TChainStep::end_series: on_branch(step.op == TChainStep::end_shunt, stack[top--]); break;
        }
    }
}

}  // namespace

template <class R>
R chain_gain(const TLadderChain& chain, std::span<const R> values, R w)
{
    // From the load back to the source, with (V, I) scaled by a common factor q
    // that the branches' denominators make: V = Rl, I = 1 at the output; across
    // a shunt Z = N/D, I += V·D/N (everything times N); across a series one,
    // V += I·N/D (everything times D). At the input Vs = V + Rg·I, and
    // V(out)/Vs = q·Rl/Vs.
    using C = TComplexOf<R>;
    C V(static_cast<R>(chain.Rl));
    C I(R(1));
    C q(R(1));
    along_chain<R>(chain, values, w, [&](bool shunt, const TRatio<R>& z) {
        if (shunt) {
            I = I * z.N + V * z.D;
            V = V * z.N;
            q = q * z.N;
        } else {
            V = V * z.D + I * z.N;
            I = I * z.D;
            q = q * z.D;
        }
    });
    const R Rg = static_cast<R>(chain.Rg);
    const R Rl = static_cast<R>(chain.Rl);
    const C Vs = V + I * Rg;
    return 4 * Rg * Rl * squared_magnitude(q) / squared_magnitude(Vs);
}

TChainMatrix chain_matrix(const TLadderChain& chain, std::span<const extended> values, extended w)
{
    // The two columns of the matrix are the input's (V, I) for the output's
    // (1, 0) and (0, 1), carried back through the branches as in chain_gain.
    TChainMatrix m;
    along_chain<extended>(chain, values, w, [&](bool shunt, const TRatio<extended>& z) {
        if (shunt)
            m = {m.A * z.N, m.B * z.N, m.C * z.N + m.A * z.D, m.D * z.N + m.B * z.D, m.q * z.N};
        else
            m = {m.A * z.D + m.C * z.N, m.B * z.D + m.D * z.N, m.C * z.D, m.D * z.D, m.q * z.D};
    });
    return m;
}

template <class R>
std::vector<R> element_values(const TCircuit& c)
{
    std::vector<R> v;
    for (const TCircuitElement& e : c.elements)
        v.push_back(static_cast<R>(e.value));
    return v;
}

template extended chain_gain<extended>(const TLadderChain&, std::span<const extended>, extended);
template double chain_gain<double>(const TLadderChain&, std::span<const double>, double);
template std::vector<extended> element_values<extended>(const TCircuit&);
template std::vector<double> element_values<double>(const TCircuit&);
