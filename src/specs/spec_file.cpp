#include "specs/spec_file.h"

#include "engine/poly.h"
#include "model/text_file.h"
#include "model/text_forms.h"
#include "specs/extremes.h"
#include "specs/spec_window.h"

std::vector<std::string> specification_block(const TFilterTable& table)
{
    std::vector<std::string> lines;
    lines.push_back(fmt_int(table.nfil) + " filtros");
    lines.push_back(" n " + text_str("Amax/min", 15) + " px/y" + " fx/y");
    for (int i = 1; i <= table.nfil && i <= max_filters; ++i) {
        const TFilter& f = table.filters[i];
        std::string a = text_int(f.n, 2) + " " + text_fixed(f.Amax, 15, 10) + text_int(f.px, 5);
        for (int k = 1; k <= extreme_count(f.n, f.px) && k <= max_extremes; ++k)
            a += " " + text_str(fmt_compact(f.fx[k]), 2);
        std::string b = "   " + text_fixed(f.Amin, 15, 10) + text_int(f.py, 5);
        for (int k = 1; k <= extreme_count(f.n, f.py) && k <= max_extremes; ++k)
            b += " " + text_str(fmt_compact(f.fy[k]), 2);
        lines.push_back(a);
        lines.push_back(b);
    }
    return lines;
}

void write_specifications(const TFilterTable& table, const std::string& path)
{
    TTextFileWriter out(path);
    for (const auto& line : specification_block(table))
        out.write_line(line);
    out.close();
}

namespace {

// An order or zero count that would reach past the filter's arrays.
void check_bounds(const TTextFileReader& in, int i, int n, const char* zeros_name, int p)
{
    if (n < 1 || n > max_order)
        throw TIoError(in.path() + ": filtro #" + fmt_int(i) + ": ordem " + fmt_int(n) +
                       " fora dos limites (1 a " + fmt_int(max_order) + ")");
    if (p < 0 || p > n)
        throw TIoError(in.path() + ": filtro #" + fmt_int(i) + ": " + zeros_name + " = " + fmt_int(p) +
                       " fora dos limites (0 a " + fmt_int(n) + ")");
}

void read_filter(TTextFileReader& in, int i, TFilter& f)
{
    f.n = in.read_int();
    f.Amax = in.read_real();
    f.px = in.read_int();
    check_bounds(in, i, f.n, "px", f.px);
    for (int k = 1; k <= extreme_count(f.n, f.px); ++k)
        f.fx[k] = in.read_real();
    in.skip_line();
    f.Amin = in.read_real();
    f.py = in.read_int();
    check_bounds(in, i, f.n, "py", f.py);
    for (int k = 1; k <= extreme_count(f.n, f.py); ++k)
        f.fy[k] = in.read_real();
    compute_epsilon_alfa(f);
    f.X = initial_char_poly(f.n, f.px);
    f.Y = initial_char_poly(f.n, f.py);
}

}  // namespace

void read_specifications(TState& st, TUserInterface& ui, const std::string& path, TSpecWindow* window)
{
    TTextFileReader in(path);
    TFilterTable& table = st.table;
    table.computed = false;
    const int N = in.read_int();
    in.skip_line();
    if (N < 1 || N > max_filters) {
        ui.log_line("Número inválido de filtros");
        table.nfil = 0;
        return;
    }
    in.skip_line();
    // Filters are read into a copy, so a filter broken halfway is never left usable.
    table.nfil = 0;
    for (int i = 1; i <= N; ++i) {
        TFilter f = table.filters[i];
        read_filter(in, i, f);
        table.filters[i] = f;
        table.nfil = i;
    }
    ui.log_line("Especificações lidas para " + fmt_int(table.nfil) + " filtros");
    if (window != nullptr)
        window->show_read_table();
    st.menu.enable_computable();
    ui.log_line("O cálculo já pode ser feito");
    table.computed = false;
}

void Salvar1Click(TState& st, TUserInterface& ui)
{
    const auto path = ui.choose_save_file(TSaveFilter::any);
    if (!path)
        return;
    write_specifications(st.table, *path);
    ui.log_line("Especificações salvas no arquivo " + *path);
}

void Ler1Click(TState& st, TUserInterface& ui, TSpecWindow* window)
{
    const auto path = ui.choose_open_file();
    if (!path)
        return;
    read_specifications(st, ui, *path, window);
}
