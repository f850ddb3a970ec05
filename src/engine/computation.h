#pragma once
// One computation of one filter at one width (a real type R and its working
// precision): the working values of the filter, and the context every stage of
// the engine and of the syntheses takes beside the values it works on: the
// tolerances at that width, the flags of the stages and the way to the person.

#include <array>
#include <string>
#include <vector>

#include "engine/poly.h"
#include "model/filter.h"
#include "model/params.h"
#include "model/user_interface.h"
#include "numeric/extended.h"
#include "numeric/poly.h"
#include "numeric/real.h"

// What the computation of one filter works on at width R; TFilter stores it
// rounded to extended.
// Poles and zeros must come out right to this, relative, by the estimates of
// their rounding: more digits are needed otherwise.
inline constexpr extended root_accuracy = 1E-11L;

// The widths tried, in decimal digits, after extended (which counts as 0).
inline constexpr int wider_widths[] = {40, 80, 160, 320};

// Steps of the search of one extreme between two zeros. Newton's iteration
// takes a handful from the extreme of the last cycle, and from the middle of
// the bracket a few more; a step that would leave the bracket, or that does not
// halve the last one, is a bisection instead. Bisection alone would
// reach the rounding of 320 digits (about 1070 bits) in 1070 steps: reaching
// this bound means the slope is not what it should be, and the search says so.
inline constexpr int extreme_search_steps_allowed = 100;

// The decimal digits a filter of order n loses to a transition band of relative
// width t = ωs/ωp − 1: its poles crowd at the band edge, and the error of their
// evaluation grows there about as (1/t)^(0.22·n). Measured on the noise of the
// poles' polish of Cauer filters (1/40 dB) of orders 8 to 40, at 40 to 320 digits.
extended digits_lost(int n, extended t);

// The narrowest wider width whose digits cover those a filter loses and those
// its stored results need (extended's 19, and one to spare): a pass at a
// narrower one would only fail. The widest when none does; 0 when t is not
// known (not positive).
int predicted_width(int n, extended t);

template <class R>
struct TFilterOf : TApproximationOf<R> {
    int n = 0;
    int px = 0;
    int py = 0;
    R epsilon = R(0);
    R alfa = R(0);
    TExtremesOf<R> fx{}, fy{};
    // The passband edge K was normalised by (1 without normalisation): the
    // extremes lie at wx/band_edge and 1/(wy·band_edge) in the frame of P and E.
    R band_edge = R(1);

    // Where a computation at a narrower width left off, for this one to start
    // from: the zeros of X and Y in u = w² (0 < u < 1, ascending), and, when
    // `poles_found` and `zeros_found` say so, the poles and zeros above. The
    // stages keep them only where they come out right at this width.
    std::vector<R> zeros_x, zeros_y;
    bool poles_found = false;
    bool zeros_found = false;
};

// The filter at another width, every field converted: where a pass that needed
// more digits left off, kept in extended and taken up by the next.
template <class To, class From>
TFilterOf<To> width_cast(const TFilterOf<From>& f)
{
    TFilterOf<To> g;
    g.approximation() = width_cast<To>(f.approximation());
    g.n = f.n;
    g.px = f.px;
    g.py = f.py;
    g.epsilon = width_cast<To>(f.epsilon);
    g.alfa = width_cast<To>(f.alfa);
    g.fx = width_cast<To>(f.fx);
    g.fy = width_cast<To>(f.fy);
    g.band_edge = width_cast<To>(f.band_edge);
    for (const From& u : f.zeros_x)
        g.zeros_x.push_back(width_cast<To>(u));
    for (const From& u : f.zeros_y)
        g.zeros_y.push_back(width_cast<To>(u));
    g.poles_found = f.poles_found;
    g.zeros_found = f.zeros_found;
    return g;
}

// The stored filter in the working type: its specification, extremes and
// polynomials, with epsilon and alfa computed anew from Amax and Amin in a wide
// pass so that none of its digits is lost.
template <class R>
TFilterOf<R> working_filter(const TFilter& f);

// The results of a computation rounded into the stored filter: X, Y, wx, wy, F,
// P, E, the poles and the zeros.
template <class R>
void store_results(const TFilterOf<R>& work, TFilter& f);

// The tolerances in force at one width. In the extended pass they are the
// user's. In a wide pass those that stand for the rounding level of extended
// (tolr, tolm, toln, and tolp, which is relative to the scale of its row) scale
// with the width's epsilon, told (the derivative at a double root, the square
// root of a rounding) with its square root; tolo becomes a
// hundredth of extended's epsilon (for the default tolo, and in proportion to
// another), so that the stored extreme frequencies, and the polynomials solved
// at them, are right to their last digits.
template <class R>
struct TTolerances {
    R tolo = R(0);
    R tolp = R(0);
    R tolr = R(0);
    R tolm = R(0);
    R told = R(0);
    R toln = R(0);
    R tolm_stored = R(0);  // tolm as the results stored in extended need it: the user's at every width
};

template <class R>
TTolerances<R> tolerances_at_width(const TParams& params, bool wide_pass);

template <class R>
struct TComputation {
    TComputation(TParams& params_in, TUserInterface& ui_in, bool automatic_in = false,
                 bool wide_pass = false)
        : params(params_in), ui(ui_in), automatic(automatic_in), wide_pass(wide_pass),
          tol(tolerances_at_width<R>(params_in, wide_pass)), bairstow_tol(params_in.tolr)
    {
    }

    TParams& params;      // the user's: the prompt "Tolerância para otimização" changes tolo
    TUserInterface& ui;
    bool automatic;        // numerical trouble widens the computation instead of asking
    const bool wide_pass;
    TTolerances<R> tol;
    bool interrupted = false;        // a stage of the current filter stopped
    bool converged = false;          // no extreme frequency moved in this cycle
    // Tolerance of the extreme search, for this filter. The user's at every
    // width: the roots it finds are polished to the width's precision, and a
    // tighter one only makes crowded roots look like failures.
    R bairstow_tol;
    bool choose_zero_order = false;  // the ladder asks for the order of its zeros
    std::string widen_reason;        // why this width is not enough; empty while it is
    int exchange_cycles = 0;         // cycles of the last optimisation, for the record
    int extreme_searches = 0;        // searches of one extreme between two zeros, and
    int extreme_search_steps = 0;    // their steps, for the record
    int extreme_search_bound = extreme_search_steps_allowed;  // steps one search may take
    bool response_inexact = false;   // the response missed its extremes, and was kept

    // Numerical trouble that more digits may cure. In an automatic pass the stage
    // stops (interrupted) and the filter is computed again wider: true. Otherwise
    // false, and the stage goes on as the person decides.
    bool widen(const std::string& reason)
    {
        if (!automatic)
            return false;
        if (widen_reason.empty())
            widen_reason = reason;
        interrupted = true;
        return true;
    }

    // The user changed tolo through its prompt: the width's own value follows.
    void refresh_tolerances() { tol = tolerances_at_width<R>(params, wide_pass); }
};

// A prompt for a value of the computation, shown and typed as extended; an
// answer that leaves the shown value as it was keeps the value's every digit.
template <class R>
void ask_real_at_width(TUserInterface& ui, const std::string& prompt, R& value)
{
    const extended shown = to_extended(value);
    extended answer = shown;
    ui.ask_real(prompt, answer);
    if (answer != shown)
        value = R(answer);
}
