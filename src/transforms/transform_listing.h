#pragma once
// The transformed ladder in the log and in its file: what the designer asked
// for (transform, band, dual form, impedance), how the lowpass elements became
// the listed ones, the element values, how many inductors and capacitors each
// form has, and the spread of the values.

#include <string>
#include <vector>

#include "model/params.h"
#include "model/user_interface.h"
#include "transforms/transforms.h"

// A transform as the designer gives it: frequencies in Hz or rad/s, the dual
// form or the usual one, and the impedance factor (Rg = Z where the normalised
// Rg is 1).
struct TTransformRequest {
    TTransformKind kind = TTransformKind::lowpass;
    extended f1 = 1;  // the edge, or the lower passband edge
    extended f2 = 0;  // the upper passband edge of a bandpass or bandstop
    bool hz = false;
    bool dual = false;
    extended Z = 1;
};

// The frequencies and the impedance whose element values a netlist carries.
inline constexpr extended min_transform_frequency = 1E-3L;
inline constexpr extended max_transform_frequency = 1E12L;
inline constexpr extended min_transform_impedance = 1E-3L;
inline constexpr extended max_transform_impedance = 1E6L;

// The kind as the listings name it ("passa-faixa" and its kin).
std::string transform_kind_name(TTransformKind kind);

// The transform in rad/s.
TTransform transform_of(const TTransformRequest& request);

// The normalised lowpass made into the requested circuit: its dual when asked,
// transformed, and scaled in impedance.
TCircuit transformed_circuit(const TCircuit& lowpass, const TTransformRequest& request);

// "passa-faixa de 144 a 146 MHz" and its kin (Hz, kHz, MHz, GHz or rad/s).
std::string transform_caption(const TTransformRequest& request);

// What the elements are: the transform and form, the sections and the
// substitution (the tank's Foster form, and why).
std::vector<std::string> transform_header(const TTransformRequest& request);

// The counts of each form and the spread of each kind, for the log.
std::vector<std::string> transform_summary(const TCircuit& lowpass, const TTransformRequest& request);

// Lists the transformed ladder of the normalised lowpass, then offers its file
// ("Salvar rede ladder transformada?"): RG, RL and one line per element, as the
// ladder network file. A ladder that cannot be transformed logs the reason.
void list_save_transformed_ladder(const TParams& params, TUserInterface& ui, const TCircuit& lowpass,
                                  const TTransformRequest& request);
