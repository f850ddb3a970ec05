#pragma once
// A circuit that is a ladder, as a chain: a table of branches in series and in
// shunt from the input to the output, each a series-parallel combination of the
// circuit's typed elements. The one decomposition of a ladder: the transforms
// read their arms from it, the real parts evaluate it. Its response at one
// frequency costs O(elements), without the nodal analysis' elimination, which a
// Monte Carlo of a million samples cannot pay.

#include <optional>
#include <span>
#include <vector>

#include "networks/circuit.h"
#include "numeric/complex.h"

// A branch's impedance as a program on a stack: push an element, or combine the
// two on top in series or in parallel.
struct TBranchStep {
    enum TOp { element, series, parallel };
    TOp op = element;
    int index = 0;  // the element's index in the circuit, for `element`
};

struct TChainBranch {
    bool shunt = false;  // from a node of the chain to the reference; else along it
    std::vector<TBranchStep> program;
};

// The branches' programs in one array, from the output back to the input, as
// the response is computed; each branch ends with its place in the chain.
struct TChainStep {
    enum TOp : unsigned char { resistor, inductor, capacitor, wire, series, parallel, end_shunt, end_series };
    TOp op = resistor;
    int index = 0;  // the element's index, for the first four
};

struct TLadderChain {
    std::vector<TChainBranch> branches;  // from the input to the output
    std::vector<TElementKind> kinds;      // of the circuit's elements, by index
    extended Rg = 1;
    extended Rl = 1;
    std::vector<TChainStep> steps;
    int depth = 0;  // the most impedances the steps hold at once
};

// The chain of a circuit whose elements reduce, by series and parallel
// combinations, to branches along one path from the input to the output and
// from its nodes to the reference; nothing when the circuit is no ladder.
std::optional<TLadderChain> ladder_chain(const TCircuit& c);

// The transducer gain 4·(Rg/Rl)·|V(out)|² at w (rad/s) with the elements'
// values given by index (those of the circuit, or a sample's). R is extended
// or double.
template <class R>
R chain_gain(const TLadderChain& chain, std::span<const R> values, R w);

// The chain matrix [A B; C D] at w, times a common factor q that keeps it
// finite where a lossless tank resonates: the matrix is [A B; C D]/q. With
// the element values given, as a sample's.
TChainMatrix chain_matrix(const TLadderChain& chain, std::span<const extended> values, extended w);

// The circuit's element values in the type R, by index.
template <class R>
std::vector<R> element_values(const TCircuit& c);
