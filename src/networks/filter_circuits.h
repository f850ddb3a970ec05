#pragma once
// The networks of a computed filter as circuits: the doubly terminated ladder
// and, for odd orders, the unbalanced lattice without couplings. A network that
// cannot be written as a circuit of positive R, L and C that does what the
// filter's P(s)/E(s) says is refused, with the reason.

#include <stdexcept>
#include <string>
#include <vector>

#include "networks/circuit.h"
#include "numeric/complex.h"
#include "model/filter.h"
#include "model/params.h"

// A network that cannot be exported; the message says why, in Portuguese.
struct TExportRefused : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Ladder section k as the listing shows it. Section 1 is at the generator and
// is a shunt one, and series and shunt sections alternate (the synthesis ends
// its extraction at the generator with a shunt branch), so k is in series
// exactly when it is even: an inductor with the capacitor of a parallel tank
// across it, or in shunt a capacitor with the inductor of a series tank.
struct TLadderSection {
    bool series = false;
    extended L = 0;  // lad_l[k]; 0: none
    extended C = 0;  // lad_c[k]; 0: none
};

// Sections 1..n; entry 0 unused.
std::vector<TLadderSection> ladder_sections(const TFilter& filter);

// The filter's own H(s) = P(s)/E(s), constants included, from its stored poles
// and zeros (from the polynomials when it has none, or roots that do not give
// E(0) and P(0)): the expanded coefficients of an order-39 filter lose every
// digit near its band edge in extended.
TComplex filter_response(const TFilter& filter, TComplex s);

// Its group delay −d arg H(jw)/dw (s for w in rad/s), as a sum over the poles
// and zeros off the axis.
extended filter_group_delay(const TFilter& filter, extended w);

// The normalised ladder between Rg and Rl. Refused when the ladder was not
// realised, lacks an element, has a negative element, needs the extra elements
// of a transmission zero off the imaginary axis, or does not give P/E.
TCircuit ladder_circuit(const TFilter& filter, const TParams& params);

// The normalised unbalanced lattice without couplings, its terminations pulled
// out of the outermost section. Refused for even orders (imaginary elements),
// when not realised, for negative elements, or when it does not give P/E.
TCircuit lattice_circuit(const TFilter& filter, const TParams& params);

// The worst relative error of the circuit's transducer gain against |P/E|² of
// the stored poles and zeros, over frequencies across passband, edge and
// stopband, away from the transmission zeros; both sides at check_digits
// digits, so that the network is measured and not extended's rounding of a
// steep transition. A gain that is not a number counts as infinite.
extended circuit_response_error(const TFilter& filter, const TCircuit& c);
inline constexpr int check_digits = 40;

// Above this error a circuit is not the filter: refused.
inline constexpr extended circuit_tolerance = 1E-6L;

// The same error with the node equations solved in double precision, as a
// simulator solves them: above double_tolerance the netlist would not simulate
// as designed (an unbalanced lattice of order 21 is off by 8e-3 dB in ngspice
// while its values are exact).
extended double_precision_error(const TFilter& filter, const TCircuit& c);
inline constexpr extended double_tolerance = 1E-6L;

// The warning for such a netlist, for its header and the log; empty when a
// simulation in double precision gives the filter.
std::string double_precision_warning(const TFilter& filter, const TCircuit& c);
