/*
 * Holds the "Especificações" window's field values and enabled flags, and applies each button to
 * the shared table in st. The fields show one filter at a time, NEfil. Moving or listing first
 * stores the shown fields back, and the table's revision is bumped only on a real change.
 * "Inicializar" and "Mais um" fill entries with defaults. Verifying checks the entries and sets up
 * each filter with maximum-selectivity extremes, which enables extreme editing and the
 * computation. The extreme buttons then edit one extreme of filter NEifiltro in the band chosen by
 * CBpassante.
 */
#include "specs/spec_window.h"

#include <algorithm>

#include "model/text_forms.h"
#include "specs/extremes.h"
#include "specs/spec_rules.h"

namespace {

const char* const invalid_count = "Número inválido de filtros";
const char* const passband_name = "aX(w)/Yr(w)";
const char* const stopband_name = "aY(w)/Xr(w)";

}  // namespace

void TSpecWindow::enable_editing()
{
    enabled.Banterior = enabled.Bproximo = enabled.Blistar = enabled.Bterminar = true;
}

void TSpecWindow::store_fields()
{
    if (st.table.nfil == 0) {
        // With no table there is nothing to store into. A current filter out of range is dropped
        // below without a message.
        ui.log_line("Número de filtros não especificado");
        return;
    }
    if (NEfil < 1 || NEfil > max_filters)
        return;
    TFilter& f = st.table.filters[NEfil];
    // Unchanged fields leave the filter and the revision alone, so moving between filters does not
    // mark the table as edited.
    if (f.n == NEn && f.Amin == NEAmin && f.Amax == NEAmax && f.px == NEpx && f.py == NEpy)
        return;
    f.n = NEn;
    f.Amin = NEAmin;
    f.Amax = NEAmax;
    f.px = NEpx;
    f.py = NEpy;
    specification_changed(f);
    ++st.table.revision;
}

void TSpecWindow::show_fields()
{
    if (NEfil < 1 || NEfil > max_filters)
        return;
    const TFilter& f = st.table.filters[NEfil];
    NEn = f.n;
    NEAmin = f.Amin;
    NEAmax = f.Amax;
    NEpx = f.px;
    NEpy = f.py;
}

void TSpecWindow::Button1Click()
{
    const int N = NEnfil;
    if (N < 1 || N > max_filters) {
        ui.log_line(invalid_count);
        return;
    }
    st.table.nfil = N;
    const TParams& params = st.params;
    // Every entry up to max_filters is reset, not only the first N, and entry i gets order i.
    for (int i = 1; i <= max_filters; ++i) {
        TFilter& f = st.table.filters[i];
        const bool odd = i % 2 != 0;
        f.n = i;
        // pxmin keeps the fewest zeros of the order's parity (1 for odd, 0 for even), and pymin
        // gives 1 or 2; otherwise there are i zeros. For i = 4 with both set: px = 0, py = 2.
        f.px = params.pxmin ? (odd ? 1 : 0) : i;
        f.py = params.pymin ? (odd ? 1 : 2) : i;
        f.Amax = params.Amax0;
        f.Amin = params.Amin0;
        specification_changed(f);
    }
    ++st.table.revision;
    NEfil = 1;
    show_fields();
    ui.log_line("Número de filtros = " + fmt_int(st.table.nfil));
    enable_editing();
    // CBatual is cleared and disabled, so the first verification covers the whole table.
    CBatual = false;
    enabled.CBatual = false;
}

void TSpecWindow::Button2Click()
{
    // Appends after the typed count, not after nfil. Past max_filters nothing changes.
    const int N = NEnfil + 1;
    if (N < 1 || N > max_filters) {
        ui.log_line(invalid_count);
        return;
    }
    NEnfil = N;
    st.table.nfil = N;
    TFilter& f = st.table.filters[N];
    // A new filter is order 5 with px = py = 1, whatever pxmin and pymin are.
    f.n = 5;
    f.px = 1;
    f.py = 1;
    f.Amax = st.params.Amax0;
    f.Amin = st.params.Amin0;
    specification_changed(f);
    ++st.table.revision;
    NEfil = N;
    show_fields();
    enable_editing();
}

void TSpecWindow::BanteriorClick()
{
    // The shown fields are stored first, so the edit is kept before another filter is shown.
    store_fields();
    if (NEfil > 1) {
        --NEfil;
        show_fields();
    }
}

void TSpecWindow::BproximoClick()
{
    store_fields();
    if (NEfil < st.table.nfil && NEfil < max_filters) {
        ++NEfil;
        show_fields();
    }
}

void TSpecWindow::BlistarClick()
{
    store_fields();
    // The typed count may differ from the table's; it never reaches past the entries.
    const int N = NEnfil;
    // A count of 0 or less lists only the heading.
    if (N > max_filters) {
        ui.log_line(invalid_count);
        return;
    }
    ui.log_line("Especificações:");
    for (int i = 1; i <= N; ++i) {
        const TFilter& f = st.table.filters[i];
        ui.log_line("Filtro #" + fmt_int(i) + ": n=" + fmt_int(f.n) + " Amin=" + fmt_real(5, 3, f.Amin) +
                    " Amax=" + fmt_real(5, 3, f.Amax) + " px=" + fmt_int(f.px) + " py=" + fmt_int(f.py));
    }
}

bool TSpecWindow::validate(int count)
{
    bool valid = true;
    // valid comes last in the &&, so every filter is checked and each broken rule is logged.
    for (int i = 1; i <= count; ++i)
        valid = specification_valid(ui, i, specification_of(st.table.filters[i])) && valid;
    return valid;
}

void TSpecWindow::BterminarClick()
{
    store_fields();
    const int N = NEnfil;
    if (N < 1 || N > max_filters) {
        ui.log_line(invalid_count);
        return;
    }
    int first = 1;
    int last = N;
    // When CBatual is checked only the current filter is set up. The first full run is what
    // enables CBatual.
    if (CBatual) {
        first = last = NEfil;
    } else {
        enabled.CBatual = true;
    }
    // A current filter beyond the typed count is validated too: it is initialised.
    if (!validate(std::max(N, last)))
        return;
    ui.log_line("Todas as especificações validadas");
    const TParams& params = st.params;
    for (int i = first; i <= last; ++i) {
        TFilter& f = st.table.filters[i];
        set_up_filter(f);
        ui.log_line("Filtro #" + fmt_int(i) + ": Ordem = " + fmt_int(f.n) + ", px = " + fmt_int(f.px) +
                    ", py = " + fmt_int(f.py) + ", Epsilon = " + fmt_real(params.cm, params.dc, f.epsilon) +
                    ", Alfa = " + fmt_real(params.cm, params.dc, f.alfa));
        // Each filter set up gets its extremes reset to maximum selectivity, replacing any that
        // were edited or read before.
        init_extremes(f.n, f.px, f.fx);
        list_extremes(ui, params, f.fx, f.n, f.px, passband_name, true, f.epsilon, f.alfa);
        init_extremes(f.n, f.py, f.fy);
        list_extremes(ui, params, f.fy, f.n, f.py, stopband_name, false, f.epsilon, f.alfa);
        f.unverified = false;
        f.results_stale = true;
    }
    ++st.table.revision;
    enabled.Bextremo = enabled.Batenuacao = enabled.Blistarextremos = true;
    st.menu.enable_computable();
    ui.log_line("O cálculo já pode ser feito");
    st.table.computed = false;
}

TFilter* TSpecWindow::chosen_filter()
{
    const int f = NEifiltro;
    // Bounded by nfil, so an entry that was initialised but lies past the table's count cannot be
    // edited.
    if (f < 1 || f > st.table.nfil) {
        ui.log_line("Filtro #" + fmt_int(f) + " inexistente");
        return nullptr;
    }
    return &st.table.filters[f];
}

bool TSpecWindow::chosen_index_valid(const TFilter& f)
{
    const int m = extreme_count(f.n, CBpassante ? f.px : f.py);
    const int k = NEindice;
    // k must fit both the band's count and the arrays. With m = 0 the message says there are none.
    if (k > m || k < 1 || k > max_extremes) {
        ui.log_line("Só existem " + fmt_int(m) +
                    (CBpassante ? " extremos na banda passante." : " extremos na banda de rejeição."));
        return false;
    }
    return true;
}

void TSpecWindow::BextremoClick()
{
    TFilter* f = chosen_filter();
    if (f == nullptr || !chosen_index_valid(*f))
        return;
    if (!extreme_computable(NEf)) {
        ui.log_line(extreme_range_message(NEifiltro));
        return;
    }
    TExtremes& values = CBpassante ? f->fx : f->fy;
    // The typed value is stored with its sign. NEat then shows the attenuation it gives with the
    // filter's stored epsilon and alfa.
    values[NEindice] = NEf;
    NEat = extreme_attenuation(NEf, CBpassante, f->epsilon, f->alfa);
    f->results_stale = true;
    ++st.table.revision;
    st.table.computed = false;
    ui.log_line("Extremo alterado");
}

void TSpecWindow::BatenuacaoClick()
{
    TFilter* f = chosen_filter();
    if (f == nullptr || !chosen_index_valid(*f))
        return;
    // An attenuation of 1000 dB or more gives v = 0, which extreme_computable accepts.
    const extended v = extreme_from_attenuation(NEat, CBpassante, f->epsilon, f->alfa);
    if (!extreme_computable(v)) {
        ui.log_line(extreme_range_message(NEifiltro));
        return;
    }
    TExtremes& values = CBpassante ? f->fx : f->fy;
    // The extreme keeps its sign: a stored −0.5 with v = 0.3 becomes −0.3, and a zero or negative
    // extreme gets −v. NEf shows the magnitude.
    values[NEindice] = values[NEindice] > 0 ? v : -v;
    NEf = v;
    f->results_stale = true;
    ++st.table.revision;
    st.table.computed = false;
    ui.log_line("Atenuação alterada");
}

void TSpecWindow::BlistarextremosClick()
{
    const int i = NEifiltro;
    // Out of range, nothing is logged.
    if (i < 1 || i > st.table.nfil)
        return;
    const TFilter& f = st.table.filters[i];
    const TParams& params = st.params;
    ui.log_line("Filtro #" + fmt_int(i) + ", ordem " + fmt_int(f.n) + ":");
    ui.log_line("Epsilon = " + fmt_real(params.cm, params.dc, f.epsilon));
    ui.log_line("Alfa = " + fmt_real(params.cm, params.dc, f.alfa));
    list_extremes(ui, params, f.fx, f.n, f.px, passband_name, true, f.epsilon, f.alfa);
    list_extremes(ui, params, f.fy, f.n, f.py, stopband_name, false, f.epsilon, f.alfa);
}

void TSpecWindow::show_read_table()
{
    // The count field follows the table read, so verifying and listing cover all of it.
    NEnfil = st.table.nfil;
    NEfil = 1;
    show_fields();
    enable_editing();
}
