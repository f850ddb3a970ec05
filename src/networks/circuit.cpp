/*
 * Builds lumped circuits and checks them by nodal analysis. TCircuitBuilder keeps each named node
 * in a parent array where joined nodes point, link by link, to the lowest of them; finish()
 * numbers the surviving roots densely, ports first, and rewrites each element's ends. In a
 * finished circuit, wired_nodes merges the ends of wire elements, node_equations stamps the other
 * admittances into a complex system at s, and output_voltage and transducer_gain solve it at s =
 * jw.
 */
#include "networks/circuit.h"

#include <algorithm>
#include <cmath>
#include <utility>

TCircuitBuilder::TCircuitBuilder()
{
    // The three ports exist from the start as their own roots, so new_node hands out numbers from
    // 3 upwards.
    names_ = {"ref", "in", "out"};
    parent_ = {0, 1, 2};
}

int TCircuitBuilder::new_node(const std::string& name)
{
    names_.push_back(name);
    parent_.push_back(static_cast<int>(parent_.size()));
    return static_cast<int>(parent_.size()) - 1;
}

void TCircuitBuilder::add(const std::string& name, TElementKind kind, int a, int b, extended value)
{
    elements_.push_back({name, kind, a, b, value});
}

int TCircuitBuilder::root(int node)
{
    // There is no path compression, but join only ever points a higher root at a lower one, so
    // each parent is at most its node and the walk ends.
    while (parent_[static_cast<std::size_t>(node)] != node)
        node = parent_[static_cast<std::size_t>(node)];
    return node;
}

// The lower number stands for both, so that a port keeps its name.
void TCircuitBuilder::join(int a, int b)
{
    const int ra = root(a);
    const int rb = root(b);
    // Joining two nodes that already share a root sets that root to itself, which changes nothing.
    parent_[static_cast<std::size_t>(std::max(ra, rb))] = std::min(ra, rb);
}

TCircuit TCircuitBuilder::finish(extended Rg, extended Rl)
{
    TCircuit c;
    c.Rg = Rg;
    c.Rl = Rl;
    c.nodes.clear();
    std::vector<int> number(parent_.size(), -1);
    const auto numbered = [&](int node) {
        const int r = root(node);
        if (number[static_cast<std::size_t>(r)] < 0) {
            number[static_cast<std::size_t>(r)] = static_cast<int>(c.nodes.size());
            c.nodes.push_back(names_[static_cast<std::size_t>(r)]);
        }
        return number[static_cast<std::size_t>(r)];
    };
    // The ports are numbered first so that, while they stay apart, they keep indices 0, 1, 2
    // regardless of the order of the elements.
    for (int port : {node_ref, node_in, node_out})
        numbered(port);
    // Each element is copied, so the builder's own list keeps the raw node numbers.
    for (TCircuitElement e : elements_) {
        e.a = numbered(e.a);
        e.b = numbered(e.b);
        c.elements.push_back(e);
    }
    return c;
}

TCircuit denormalised(const TCircuit& c, extended Z, extended W)
{
    TCircuit d = c;
    // With w' = W·w these values keep each impedance at w' equal to Z times the normalised one:
    // for example L = 1, Z = 50, W = 1000 gives 0.05.
    d.Rg = c.Rg * Z;
    d.Rl = c.Rl * Z;
    for (TCircuitElement& e : d.elements) {
        switch (e.kind) {
        case TElementKind::resistor: e.value = e.value * Z; break;
        case TElementKind::inductor: e.value = e.value * Z / W; break;
        case TElementKind::capacitor: e.value = e.value / Z / W; break;
        case TElementKind::wire: break;
        }
    }
    return d;
}

namespace {

TComplex admittance(const TCircuitElement& e, TComplex s)
{
    switch (e.kind) {
    case TElementKind::resistor: return TComplex(1) / e.value;
    case TElementKind::inductor: return TComplex(1) / (s * e.value);
    case TElementKind::capacitor: return s * e.value;
    case TElementKind::wire: break;
    }
    // A wire contributes no admittance; node_equations merges its ends instead of stamping it.
    return 0;
}

}  // namespace

std::vector<int> wired_nodes(const TCircuit& c)
{
    // This is the same lowest-root union as the builder's, but it works on a local array; the
    // final pass flattens every chain for single lookups.
    std::vector<int> node(c.nodes.size());
    for (std::size_t i = 0; i < node.size(); ++i)
        node[i] = static_cast<int>(i);
    const auto root = [&](int v) {
        while (node[static_cast<std::size_t>(v)] != v)
            v = node[static_cast<std::size_t>(v)];
        return v;
    };
    for (const TCircuitElement& e : c.elements) {
        if (e.kind != TElementKind::wire)
            continue;
        const int ra = root(e.a);
        const int rb = root(e.b);
        node[static_cast<std::size_t>(std::max(ra, rb))] = std::min(ra, rb);
    }
    for (std::size_t i = 0; i < node.size(); ++i)
        node[i] = root(static_cast<int>(i));
    return node;
}

// The node equations Y·V = I of the circuit at s: unknowns the voltages of
// nodes 1..N−1 (row and column k − 1 for node k), the source and Rg entering as
// their Norton equivalent, a current 1/Rg into the input beside a conductance 1/Rg.
TAugmentedMatrix<TComplex> node_equations(const TCircuit& c, TComplex s)
{
    const std::vector<int> node = wired_nodes(c);
    const auto wired = [&](int v) { return node[static_cast<std::size_t>(v)]; };
    const int N = static_cast<int>(c.nodes.size()) - 1;
    TAugmentedMatrix<TComplex> Y(static_cast<std::size_t>(N), std::vector<TComplex>(static_cast<std::size_t>(N) + 1));
    const auto at = [&](int row, int column) -> TComplex& {
        return Y[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)];
    };
    // The two-terminal stamp adds y to both diagonals and subtracts it off-diagonal; an end at the
    // reference touches only the other end's diagonal.
    const auto stamp = [&](int a, int b, TComplex y) {
        if (a != node_ref)
            at(a, a) += y;
        if (b != node_ref)
            at(b, b) += y;
        if (a != node_ref && b != node_ref) {
            at(a, b) -= y;
            at(b, a) -= y;
        }
    };
    // The terminations load the wired ports, so a port merged with another node loads its
    // representative.
    stamp(wired(node_in), node_ref, TComplex(1) / c.Rg);
    stamp(wired(node_out), node_ref, TComplex(1) / c.Rl);
    for (const TCircuitElement& e : c.elements)
        if (e.kind != TElementKind::wire)
            stamp(wired(e.a), wired(e.b), admittance(e, s));
    // Column N + 1 is the right-hand side, which holds the Norton current of the source.
    at(wired(node_in), N + 1) = TComplex(1) / c.Rg;
    // A node that a wire took into another keeps only its own equation V = 0,
    // which nothing reads.
    for (int k = 1; k <= N; ++k)
        if (wired(k) != k)
            at(k, k) = 1;
    return Y;
}

TComplex output_voltage(const TCircuit& c, extended w)
{
    // The result is read at index out − 1 of the output's representative, because the reference
    // has no row.
    const std::vector<TComplex> V = solve_linear(node_equations(c, TComplex(0, w)));
    const int out = wired_nodes(c)[static_cast<std::size_t>(node_out)];
    return V[static_cast<std::size_t>(out - 1)];
}

extended transducer_gain(const TCircuit& c, extended w)
{
    // For example, Rg = Rl with |V| = 0.5 gives 4·1·0.25 = 1, meaning the load takes all the
    // available power.
    return 4 * (c.Rg / c.Rl) * squared_magnitude(output_voltage(c, w));
}
