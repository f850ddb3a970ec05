#pragma once
// A lumped circuit of resistors, inductors and capacitors between a generator
// with its resistance Rg and a load Rl: a realised network as a netlist shows it,
// and the nodal analysis that checks it before it is written.

#include <string>
#include <vector>

#include "numeric/complex.h"
#include "numeric/extended.h"
#include "numeric/linear_solve.h"


// A wire joins two nodes that must keep their names, as the ports of a ladder
// of order 1, whose input is its output.
enum class TElementKind { resistor, inductor, capacitor, wire };

struct TCircuitElement {
    std::string name;  // the listing's name (L3, C3, LM1), unique in the circuit
    TElementKind kind = TElementKind::resistor;
    int a = 0, b = 0;  // nodes; 0 is the reference
    extended value = 0;  // ohm, henry, farad
};

// Nodes 0, 1, 2 are the ports: the reference, the input and the output.
inline constexpr int node_ref = 0;
inline constexpr int node_in = 1;
inline constexpr int node_out = 2;

struct TCircuit {
    std::vector<std::string> nodes{"ref", "in", "out"};
    std::vector<TCircuitElement> elements;
    extended Rg = 1;
    extended Rl = 1;
};

// Builds a circuit whose nodes may turn out to be one: an element that is a
// short joins its two nodes. finish() numbers the nodes that remain, the ports
// first.
class TCircuitBuilder {
public:
    TCircuitBuilder();
    int new_node(const std::string& name);
    void add(const std::string& name, TElementKind kind, int a, int b, extended value);
    void join(int a, int b);
    TCircuit finish(extended Rg, extended Rl);

private:
    int root(int node);
    std::vector<std::string> names_;
    std::vector<int> parent_;
    std::vector<TCircuitElement> elements_;
};

// The node each node stands as once the wires are drawn: the lowest of those
// they join.
std::vector<int> wired_nodes(const TCircuit& c);

// The circuit with values for an impedance factor Z and a frequency scale W
// (rad/s of the normalised 1 rad/s): R·Z, L·Z/W, C/(Z·W).
TCircuit denormalised(const TCircuit& c, extended Z, extended W);

// A two-port's chain matrix [A B; C D] times a common factor q, which keeps the
// entries finite where a lossless tank resonates: the true matrix is this one over q.
struct TChainMatrix {
    TComplex A = 1, B = 0, C = 0, D = 1;
    TComplex q = 1;
};


// The node equations Y·V = I at s for a source of 1 V behind Rg: row and
// column k − 1 stand for node k (the reference has none).
TAugmentedMatrix<TComplex> node_equations(const TCircuit& c, TComplex s);

// V(out) for a source of 1 V behind Rg at s = jw, by nodal analysis.
TComplex output_voltage(const TCircuit& c, extended w);

// Transducer power gain 4·(Rg/Rl)·|V(out)|², the power in the load over the
// power the source makes available.
extended transducer_gain(const TCircuit& c, extended w);
