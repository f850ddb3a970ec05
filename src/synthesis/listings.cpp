/*
 * Lists a stored filter's computed items in the log and offers each one as a text file.
 * Listarsalvar1Click picks a filter by number and checks that the table was computed and that the
 * filter has results. It then passes the filter's polynomials, roots, ladder and lattice blocks to
 * the list_save helpers. Each helper logs its values through listed, asks whether to save, and on
 * a chosen path writes the same values through filed. The ladder listing first calls
 * ask_denormalisation, whose factors in st.ladder scale the printed resistances and elements.
 */
#include "synthesis/listings.h"

#include <cmath>
#include <numbers>

#include "model/text_file.h"
#include "model/text_forms.h"

std::string listed(const TParams& params, extended x)
{
    return fmt_real(params.cm, params.dc, x);
}

// Files carry the listing's form of a number without its 40-character cut:
// the fixed form in cm and dc, or the exponent form when dc is negative.
std::string filed(const TParams& params, extended x)
{
    // Only the low byte of dc and cm counts, read as signed, so a dc whose low byte is above 127
    // reads as negative and selects the exponent form.
    const auto d = static_cast<signed char>(params.dc & 0xFF);
    const auto w = static_cast<signed char>(params.cm & 0xFF);
    return d >= 0 ? text_fixed(x, w, d) : text_exp(x, w);
}

void list_save_poly(const TParams& params, TUserInterface& ui, const TPoly& p)
{
    for (int i = 0; i <= p.degree; ++i)
        ui.log_line("- a(" + fmt_int(i) + "): " + listed(params, p.coef[i]));
    ui.log_line("- Cte:   " + listed(params, p.cte));
    if (!ui.ask_yes_no("Salvar polinômio?"))
        return;
    const auto path = ui.choose_save_file(TSaveFilter::polynomials);
    if (!path)
        return;
    TTextFileWriter out(*path);
    out.write_line(fmt_int(p.degree));
    for (int i = 0; i <= p.degree; ++i)
        out.write_line(filed(params, p.coef[i]));
    out.write_line(filed(params, p.cte));
    out.close();
    ui.log_line("Polinômio salvo em " + *path);
}

void list_save_roots(TState& st, TUserInterface& ui, int count, const TOrderArray& re,
                     const TOrderArray& im, extended cte)
{
    const TParams& params = st.params;
    // Clamped to max_order so the loops stay inside the order arrays, which are indexed from 1; a
    // negative count lists no roots and files a count of 0.
    count = std::min(count, max_order);
    for (int t = 1; t <= count; ++t)
        ui.log_line("- x(" + fmt_int(t) + "):" + listed(params, re[t]) + " " + listed(params, im[t]) +
                    "j");
    for (int t = 1; t <= count; ++t) {
        // The w,Q line is only for roots above the real axis whose real part exceeds tolm, so a
        // conjugate pair gets one line and Q never divides by a near-zero real part. Example: re =
        // -1, im = 1 gives w = sqrt(2) ≈ 1.414 and Q = -1.414 / (2·-1) ≈ 0.707.
        if (im[t] > params.tolm && std::fabs(re[t]) > params.tolm) {
            const extended w = std::sqrt(re[t] * re[t] + im[t] * im[t]);
            const extended Q = -w / (2 * re[t]);
            ui.log_line("w,Q(" + fmt_int(t) + "):" + listed(params, w) + " " + listed(params, Q));
        }
    }
    ui.log_line("- Cte:  " + listed(params, cte));
    if (!ui.ask_yes_no("Salvar raízes?"))
        return;
    const auto path = ui.choose_save_file(TSaveFilter::roots);
    if (!path)
        return;
    TTextFileWriter out(*path);
    out.write_line(fmt_int(std::max(count, 0)));
    for (int t = 1; t <= count; ++t)
        out.write_line(filed(params, re[t]) + " " + filed(params, im[t]));
    out.write_line(filed(params, cte));
    out.close();
    ui.log_line("Raízes salvas em " + *path);
}

void ask_denormalisation(TState& st, TUserInterface& ui, const std::string& question)
{
    TLadderDenormalisation& dn = st.ladder;
    if (ui.ask_yes_no(question)) {
        dn.ladder_hz = ui.ask_yes_no("Desnormalizar para frequências em Hz?");
        ui.ask_real("Fator de desnormalização em impedância", dn.ladder_z_factor);
        ui.ask_real("Fator de desnormalização em frequência", dn.ladder_w_factor);
        // With the Hz answer the frequency factor is taken in Hz and multiplied by 2π for the
        // angular scale, so 1000 gives W ≈ 6283.2; otherwise the factor is the scale as it is.
        dn.ladder_w_scale = dn.ladder_hz ? dn.ladder_w_factor * 2 * std::numbers::pi_v<extended>
                                         : dn.ladder_w_factor;
    } else {
        // On "Não" only the impedance factor and the frequency scale are reset to 1; ladder_hz and
        // ladder_w_factor keep their last answers.
        dn.ladder_z_factor = 1;
        dn.ladder_w_scale = 1;
    }
}

void list_save_ladder(TState& st, TUserInterface& ui, const TFilter& filter)
{
    const TParams& params = st.params;
    if (!params.salvarladder)
        return;
    const TLadderDenormalisation& dn = st.ladder;
    ui.log_line("Rede ladder LC d. t.:");
    ask_denormalisation(st, ui, "Desnormalizar a rede ladder?");
    // Resistances scale by Z, capacitances by 1/(Z·W) and inductances by Z/W: with Z = 50 and W =
    // 1000, a normalised 1 F lists as 2e-5 (20 µF) and 1 H as 0.05 (50 mH).
    const extended Z = dn.ladder_z_factor;
    const extended W = dn.ladder_w_scale;
    const int n = std::min(filter.n, max_order);

    ui.log_line("Rg: " + listed(params, filter.Rg * Z));
    ui.log_line("Rl: " + listed(params, filter.Rl * Z));
    for (int k = 1; k <= n; ++k) {
        // A zero capacitance or inductance is skipped in both the log and the file, so a ladder
        // cleared by settle_ladder lists only Rg and Rl.
        if (filter.lad_c[k] != 0)
            ui.log_line("C" + fmt_int(k) + ": " + listed(params, filter.lad_c[k] / Z / W));
        if (filter.lad_l[k] != 0)
            ui.log_line("L" + fmt_int(k) + ": " + listed(params, filter.lad_l[k] * Z / W));
    }
    if (!ui.ask_yes_no("Salvar rede ladder?"))
        return;
    const auto path = ui.choose_save_file(TSaveFilter::networks);
    if (!path)
        return;
    TTextFileWriter out(*path);
    out.write_line("RG " + filed(params, filter.Rg * Z));
    out.write_line("RL " + filed(params, filter.Rl * Z));
    for (int k = 1; k <= n; ++k) {
        if (filter.lad_c[k] != 0)
            out.write_line("C" + fmt_int(k) + " " + filed(params, filter.lad_c[k] / Z / W));
        if (filter.lad_l[k] != 0)
            out.write_line("L" + fmt_int(k) + " " + filed(params, filter.lad_l[k] * Z / W));
    }
    out.close();
    ui.log_line("Rede ladder salva em " + *path);
}


void list_save_lattice_net(TState& st, TUserInterface& ui, const TLatticeNet& block)
{
    const TParams& params = st.params;
    std::vector<TLatticeItem> items;
    // The blocks' elements from index 1, capped at lattice_capacity, are turned into named items
    // once, so the log and the file carry the same items; a block with count 0 lists nothing but
    // still offers to save.
    for (int i = 1; i <= block.count && i <= lattice_capacity; ++i)
        for (auto& item : lattice_items(block.elements[i], params.tolm))
            items.push_back(std::move(item));
    for (const auto& item : items)
        ui.log_line(item.name + ": " + listed(params, item.value));
    if (!ui.ask_yes_no("Salvar rede?"))
        return;
    const auto path = ui.choose_save_file(TSaveFilter::networks);
    if (!path)
        return;
    TTextFileWriter out(*path);
    for (const auto& item : items)
        out.write_line(item.name + " " + filed(params, item.value));
    out.close();
    ui.log_line("Rede salva em " + *path);
}

void list_lattice(TState& st, TUserInterface& ui, const TFilter& filter)
{
    const TParams& params = st.params;
    // The two arms lat_a and lat_b share one flag, and lattice_arm_label names each arm; the
    // unbalanced forms each have their own flag.
    if (params.salvarlattice) {
        ui.log_line("Realização de " + lattice_arm_label(params, false) + " da lattice:");
        list_save_lattice_net(st, ui, filter.lat_a);
        ui.log_line("Realização de " + lattice_arm_label(params, true) + " da lattice:");
        list_save_lattice_net(st, ui, filter.lat_b);
    }
    if (params.salvarcom) {
        ui.log_line("Realização em lattice desbalanceada com acoplamentos:");
        list_save_lattice_net(st, ui, filter.lat_com);
    }
    if (params.salvarsem) {
        ui.log_line("Realização em lattice desbalanceada sem acoplamentos:");
        list_save_lattice_net(st, ui, filter.lat_sem);
    }
}

void Listarsalvar1Click(TState& st, TUserInterface& ui)
{
    TFilterTable& table = st.table;
    std::int32_t i = 1;
    // Asked in the range of the table, and the person may cancel.
    if (table.nfil < 1) {
        ui.log_line("Número inexistente");
        return;
    }
    if (!ui.ask_int_or_cancel("Número do filtro:", i, 1, table.nfil))
        return;
    const TFilter& f = table.filters[i];
    ui.log_line("Filtro no. " + fmt_int(i) + ":");
    ui.log_line("Ordem: " + fmt_int(f.n) + "; Amin: " + fmt_compact(f.Amin) +
                "; Amax: " + fmt_compact(f.Amax));
    ui.log_line("px: " + fmt_int(f.px) + "; py: " + fmt_int(f.py));
    // Order, attenuations, px and py are listed even for an uncomputed table; everything after
    // this needs the computed table and results for this filter.
    if (!table.computed) {
        ui.log_line("* Tabela não calculada");
        return;
    }
    if (!has_results(table, i)) {
        ui.log_line(no_results_line(i));
        return;
    }
    if (st.params.listarxy) {
        ui.log_line("Polinômio X(w):");
        list_save_poly(st.params, ui, f.X);
        ui.log_line("Polinômio Y(w):");
        list_save_poly(st.params, ui, f.Y);
    }
    ui.log_line("Polinomio F(s):");
    list_save_poly(st.params, ui, f.F);
    ui.log_line("Polinômio E(s):");
    list_save_poly(st.params, ui, f.E);
    ui.log_line("Polinômio P(s):");
    list_save_poly(st.params, ui, f.P);
    ui.log_line("Polos, raízes de E(s):");
    // The root counts are the polynomial degrees, and each root list ends with its polynomial's
    // constant.
    list_save_roots(st, ui, f.E.degree, f.pole_re, f.pole_im, f.E.cte);
    ui.log_line("Zeros, raízes de P(s):");
    list_save_roots(st, ui, f.P.degree, f.zero_re, f.zero_im, f.P.cte);
    list_save_ladder(st, ui, f);
    list_lattice(st, ui, f);
    ui.log_line("--//--");
}
