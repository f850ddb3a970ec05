// Filters of high order, computed at the width they need, against mathematics:
// every order of the classical families, and a few approximations between them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "networks/filter_circuits.h"
#include "table/accuracy_support.h"

using namespace accuracy;

namespace {

std::string text(const W& x)
{
    return x.str(3, std::ios_base::scientific);
}

void expect_no_warning(const std::vector<std::string>& log, const std::string& name)
{
    for (const std::string& line : log)
        EXPECT_NE(line.rfind("* ", 0), 0u) << name << ": " << line;
}

}  // namespace

// Every order of the classical families, with no question and no warning: the
// poles (and the odd Cauer zeros: 1/40 dB to order 11, then 0.1 dB with
// Amin = 60 + 5(n − 13) dB, a transition band of about 1 %) within 1e-9 of their
// closed forms; the ladder's elements right to 1e-15 (Butterworth's and
// Chebyshev's against their closed forms, Cauer's against a ladder synthesised
// here from the poles and zeros of Jacobi's elliptic functions),
// its own transducer gain within 1e-14 of |P/E|², and its netlist written.
TEST(WideAccuracy, ClassicalFiltersAgainstTheirClosedForms)
{
    std::vector<TCase> cases;
    for (int n = 1; n <= max_order; ++n) {
        cases.push_back({"Butterworth", n, n, n, 1, 40});
        cases.push_back({"Chebyshev", n, n % 2, n, 0.5L, 40});
    }
    for (int n = 3; n <= 11; n += 2)
        cases.push_back({"Cauer", n, 1, 1, 1, 40});
    for (int n = 13; n <= 39; n += 2)
        cases.push_back({"Cauer", n, 1, 1, 0.1L, 60 + 5 * extended(n - 13)});
    TParams params;
    params.salvarsem = false;  // no lattice of order 1
    for (const TCase& c : cases) {
        const std::string name = c.family + " " + std::to_string(c.n);
        const TWidthScope width(60);
        std::vector<std::string> log;
        const TFilter f = computed(c, params, log);
        expect_no_warning(log, name);
        std::vector<Z> poles, zeros;
        if (c.family == "Butterworth") {
            poles = butterworth_poles(c.n, c.Amax);
            EXPECT_LT(ladder_element_error(f, butterworth_elements(c.n, c.Amax)), W(1E-15L)) << name;
        } else if (c.family == "Chebyshev") {
            poles = chebyshev_poles(c.n, c.Amax);
            EXPECT_LT(ladder_element_error(f, chebyshev_elements(c.n, c.Amax)), W(1E-15L)) << name;
        } else {
            cauer_poles_and_zeros(c.n, c.Amax, c.Amin, poles, zeros);
            EXPECT_LT(worst_match(f.zero_re, f.zero_im, f.P.degree, zeros), W(1E-9L)) << name;
            // The coefficient form of the reference loses some 3 digits an order.
            W remainder;
            const std::vector<TSection> sections = cauer_elements(c.n, c.Amax, c.Amin, 60 + 4 * c.n, remainder);
            EXPECT_LT(remainder, W(1E-30L)) << name << ": reference " << text(remainder);
            EXPECT_LT(ladder_section_error(f, sections), W(1E-15L)) << name << " " << text(ladder_section_error(f, sections));
        }
        EXPECT_LT(worst_match(f.pole_re, f.pole_im, c.n, poles), W(1E-9L)) << name;
        EXPECT_LT(ladder_error(f), W(1E-14L)) << name << " " << text(ladder_error(f));
        try {
            const extended error = circuit_response_error(f, ladder_circuit(f, params));
            EXPECT_LT(error, 1E-14L) << name;
        } catch (const TExportRefused& refused) {
            ADD_FAILURE() << name << ": " << refused.what();
        }
    }
}

// The lattice of odd Cauer filters, computed in extended (orders 3 to 15) and
// wider (21): every element of both arm expansions within 1e-15 of a lattice
// synthesised here from the closed-form poles and zeros.
TEST(WideAccuracy, OddCauerLatticesAgainstTheirClosedForms)
{
    std::vector<TCase> cases;
    for (int n = 3; n <= 11; n += 2)
        cases.push_back({"Cauer", n, 1, 1, 1, 40});
    cases.push_back({"Cauer", 13, 1, 1, 0.1L, 60});
    cases.push_back({"Cauer", 15, 1, 1, 0.1L, 70});
    cases.push_back({"Cauer", 21, 1, 1, 0.1L, 100});
    TParams params;
    params.salvarlattice = true;
    for (const TCase& c : cases) {
        const std::string name = c.family + " " + std::to_string(c.n);
        const TWidthScope width(60);
        std::vector<std::string> log;
        const TFilter f = computed(c, params, log);
        expect_no_warning(log, name);
        const TLatticeArms arms = cauer_lattice_arms(c.n, c.Amax, c.Amin, 60 + 4 * c.n);
        EXPECT_LT(lattice_arm_error(f.lat_a, arms.a), W(1E-15L)) << name << " " << text(lattice_arm_error(f.lat_a, arms.a));
        EXPECT_LT(lattice_arm_error(f.lat_b, arms.b), W(1E-15L)) << name << " " << text(lattice_arm_error(f.lat_b, arms.b));
    }
}

// The lattice of even Chebyshev filters, whose arms are each other's conjugates,
// against a lattice synthesised here from the closed-form poles (Chebyshev 40
// at 0.5 dB: the band edge's |P/E| in coefficient form is off by 4e-6 in
// extended, the lattice right to its last digit).
TEST(WideAccuracy, EvenChebyshevLatticesAgainstTheirClosedForms)
{
    TParams params;
    params.salvarlattice = true;
    for (const int n : {6, 20, 30, 40}) {
        const TCase c{"Chebyshev", n, 0, n, 0.5L, 40};
        const std::string name = c.family + " " + std::to_string(c.n);
        const TWidthScope width(60);
        std::vector<std::string> log;
        const TFilter f = computed(c, params, log);
        expect_no_warning(log, name);
        const TLatticeArms arms = chebyshev_lattice_arms(c.n, c.Amax, 60 + 4 * c.n);
        EXPECT_LT(lattice_arm_error(f.lat_a, arms.a), W(1E-15L)) << name << " " << text(lattice_arm_error(f.lat_a, arms.a));
        EXPECT_LT(lattice_arm_error(f.lat_b, arms.b), W(1E-15L)) << name << " " << text(lattice_arm_error(f.lat_b, arms.b));
    }
}

// Approximations with no closed form: the attenuation at every extreme is what
// its value asks for, no ripple exceeds it, Feldtkeller's relation holds, and
// the realised ladder and lattices give the filter's response.
TEST(WideAccuracy, PhysicsOfApproximationsWithoutClosedForm)
{
    TParams params;
    params.norm = false;  // the extremes stay at wx and 1/wy
    params.salvarlattice = true;
    const TCase cases[] = {
        {"even Cauer", 20, 0, 2, 0.1L, 60},
        {"between", 24, 4, 8, 0.5L, 60},
        {"between", 27, 7, 3, 0.2L, 80},
    };
    for (const TCase& c : cases) {
        const std::string name = c.family + " n=" + std::to_string(c.n) + " px=" + std::to_string(c.px) +
                                 " py=" + std::to_string(c.py);
        const TWidthScope width(60);
        std::vector<std::string> log;
        const TFilter f = computed(c, params, log);
        expect_no_warning(log, name);
        EXPECT_LT(extreme_error_db(f), W(1E-9L)) << name << " " << text(extreme_error_db(f));
        EXPECT_LT(ripple_excess_db(f), W(1E-9L)) << name << " " << text(ripple_excess_db(f));
        const W feldtkeller = feldtkeller_error(f, params);
        EXPECT_LT(feldtkeller, W(1E-12L)) << name << " " << text(feldtkeller);
        EXPECT_LT(ladder_error(f), W(1E-6L)) << name << " " << text(ladder_error(f));
        EXPECT_LT(lattice_error(f, params.expandirz), W(1E-6L)) << name << " " << text(lattice_error(f, params.expandirz));
    }
}
