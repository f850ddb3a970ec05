/*
 * Turns the window's four mask fields into a table of lowest orders and places the chosen
 * families' filters in the state's table. BcalcularClick checks the mask, asks lowest_orders for
 * every family, builds one row per family and marks the ladder forms as chosen. place then relies
 * on families_ and chosen still being index-aligned from that call. It hands the picked families
 * to family_filters and place_filters, then refreshes the menu, the ladder scale and the
 * specification window.
 */
#include "order/order_window.h"

#include <iomanip>
#include <sstream>
#include <utility>

#include "model/text_forms.h"
#include "order/order_table.h"

namespace {

std::string family_caption(const TFamilyOrder& f)
{
    switch (f.kind) {
    case TFamilyKind::butterworth: return "Butterworth";
    case TFamilyKind::chebyshev: return "Chebyshev";
    case TFamilyKind::inverse_chebyshev: return "Chebyshev inverso";
    case TFamilyKind::cauer: return "Cauer";
    case TFamilyKind::inverse_chebyshev_ladder: return "Chebyshev inverso (ladder)";
    case TFamilyKind::cauer_ladder: return "Cauer (ladder)";
    case TFamilyKind::intermediate: break;
    }
    // For example, extra_origin 1 and extra_infinity 2 give "Intermediária: +1 par(es) em zero, +2
    // no infinito".
    return "Intermediária: +" + fmt_int(f.extra_origin) + " par(es) em zero, +" + fmt_int(f.extra_infinity) +
           " no infinito";
}

// Without std::fixed, setprecision counts significant digits, so 1234.5678 with 6 gives "1234.57".
std::string significant(extended x, int digits)
{
    std::ostringstream s;
    s << std::setprecision(digits) << x;
    return s.str();
}

}  // namespace

TOrderWindow::TOrderWindow(TState& st, TSpecWindow& spec_window, std::function<void(const TMask&)> placed,
                           TUserInterface& ui)
    : st_(st), spec_window_(spec_window), placed_(std::move(placed)), ui_(ui)
{
}

void TOrderWindow::BcalcularClick()
{
    // All three lists are cleared first, so a mask that mask_error refuses leaves nothing that
    // place could still pick.
    rows.clear();
    chosen.clear();
    families_.clear();
    mask_ = TMask{NEFp, NEFs, NEAmax, NEAmin};
    message = mask_error(mask_);
    if (!message.empty())
        return;
    families_ = lowest_orders(mask_, st_.params);
    const std::string unit = RBhz ? " Hz" : " rad/s";
    for (const TFamilyOrder& f : families_) {
        TRow r;
        r.family = family_caption(f);
        r.available = f.order > 0;
        // Order 0 means no order up to 40 met the mask; the other columns then stay empty and the
        // row is never chosen.
        r.order = r.available ? fmt_int(f.order) : "> 40";
        if (r.available) {
            r.px = fmt_int(f.px);
            r.py = fmt_int(f.py);
            r.edge = significant(f.edge, 10) + unit;
            r.margin = fmt_real(1, 3, f.margin);
        }
        rows.push_back(r);
        // The forms a ladder realises are chosen to start with.
        const bool ladder_form = f.kind == TFamilyKind::butterworth || f.kind == TFamilyKind::chebyshev ||
                                 f.kind == TFamilyKind::inverse_chebyshev_ladder ||
                                 f.kind == TFamilyKind::cauer_ladder;
        // chosen has one entry per element of families_, in the same order, which place's index
        // loop depends on.
        chosen.push_back(r.available && ladder_form);
    }
    ui_.log_line("Ordem mínima para a máscara Fp = " + significant(NEFp, 15) + ", Fs = " + significant(NEFs, 15) +
                 unit + ", Amax = " + significant(NEAmax, 15) + " dB, Amin = " + significant(NEAmin, 15) + " dB:");
    for (std::size_t i = 0; i < rows.size(); ++i)
        ui_.log_line("  " + rows[i].family + ": " + rows[i].order);
}

int TOrderWindow::place(bool replace)
{
    std::vector<TFamilyOrder> picked;
    for (std::size_t i = 0; i < families_.size() && i < chosen.size(); ++i)
        if (chosen[i] && families_[i].order > 0)
            picked.push_back(families_[i]);
    if (picked.empty()) {
        message = "Nenhuma família escolhida";
        return 0;
    }
    message.clear();
    const int placed = place_filters(st_.table, family_filters(picked, mask_), replace);
    st_.menu.enable_computable();
    // The filters are normalised to a passband edge of 1 rad/s, so the mask's Fp and its unit are
    // kept here.
    st_.ladder.ladder_w_factor = mask_.Fp;
    st_.ladder.ladder_hz = RBhz;
    if (placed_)
        placed_(mask_);
    spec_window_.show_read_table();
    const std::string what = placed == 1 ? "1 filtro da máscara " : fmt_int(placed) + " filtros da máscara ";
    ui_.log_line(what + (replace ? "em nova tabela" : placed == 1 ? "acrescentado à tabela" : "acrescentados à tabela") +
                 "; a tabela tem " + fmt_int(st_.table.nfil) + (st_.table.nfil == 1 ? " filtro" : " filtros"));
    // Fewer placed than picked means the table reached max_filters.
    if (placed < static_cast<int>(picked.size()))
        ui_.log_line("* A tabela comporta no máximo " + fmt_int(max_filters) + " filtros");
    ui_.log_line("O cálculo já pode ser feito");
    return placed;
}
