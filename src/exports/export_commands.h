#pragma once
// The exports of a computed filter: SPICE netlists of its ladder and of its
// unbalanced lattice without couplings, and the S-parameters of its ladder as a
// Touchstone file. A network that cannot be exported is refused with the
// reason in the log, and nothing is written for it.

#include <optional>
#include <string>

#include "exports/real_ladder.h"
#include "exports/spice.h"
#include "exports/touchstone.h"
#include "transforms/transform_listing.h"
#include "model/state.h"
#include "model/user_interface.h"

// The main-menu command: asks the filter number and the denormalisation as the
// ladder listing does, then offers each file. With a transform chosen in the
// windows, the ladder is that transformed one (its impedance and band the
// transform's, the Touchstone sweep around its band) and the lattice is not
// exported.
void Exportar1Click(TState& st, TUserInterface& ui, const std::optional<TTransformRequest>& transform = {});

// The files the command-line program writes for each computed filter.
struct TExportRequest {
    std::optional<std::string> spice_folder;       // filtro-N-ladder.cir, filtro-N-lattice.cir
    std::optional<std::string> touchstone_folder;  // filtro-N.s2p
    TExportScale scale;
    std::optional<TSweep> sweep;  // default_sweep (transform_sweep) when not given
    // The ladder transformed: its dual, highpass, bandpass or bandstop in its
    // own frequencies and impedance (scale is then not used); the lattice is
    // not transformed and not exported.
    std::optional<TTransformRequest> transform;
    // The ladder as bought instead of the ideal one, the lowpass or the
    // transformed one (the lattice stays ideal).
    std::optional<TRealParts> parts;
};

// The sweep of a request's Touchstone files when none is given.
TSweep usual_sweep(const TExportRequest& request);

// Writes the requested files of filter `number`. Returns the number of
// networks refused; an even-order filter has no lattice to refuse. File errors
// throw TIoError.
int export_filter_files(const TState& st, TUserInterface& ui, int number, const TExportRequest& request);

// "filtro-N-ladder.cir" and its kin.
std::string export_file_name(int number, const std::string& suffix);
