/*
 * Writes the filter table as a text block and reads it back. The block has a count line and a
 * column heading, then two lines per filter: order, Amax, px and the passband extremes, then Amin,
 * py and the stopband extremes. Reading parses every filter first, then checks each one with the
 * verification's rules. Only a file with no broken rule replaces the table. Storing it recomputes
 * epsilon, alfa, X and Y, marks the table as not computed and enables the computation in the menu.
 */
#include "specs/spec_file.h"

#include <algorithm>

#include "model/text_file.h"
#include "model/text_forms.h"
#include "specs/extremes.h"

std::vector<std::string> specification_block(const TFilterTable& table)
{
    std::vector<std::string> lines;
    // The count written is nfil itself, while the loop stops at max_filters.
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

const char* const refused = "Arquivo de especificações recusado; a tabela ficou como estava";

// Extremes are read only where their number is known and fits the arrays. For
// an order or a zero count out of range the rest of the line is skipped instead
// (line A's rest is skipped anyway), so that the filters after it are still read
// and checked.
bool extremes_countable(int n, int p)
{
    return n >= 1 && n <= max_order && p >= 0 && p <= n;
}

void read_extremes(TTextFileReader& in, int n, int p, TExtremes& f)
{
    for (int k = 1; k <= extreme_count(n, p); ++k)
        f[k] = in.read_real();
}

TFilterSpec read_filter(TTextFileReader& in)
{
    TFilterSpec spec;
    spec.n = in.read_int();
    spec.Amax = in.read_real();
    spec.px = in.read_int();
    if (extremes_countable(spec.n, spec.px))
        read_extremes(in, spec.n, spec.px, spec.fx);
    in.skip_line();
    spec.Amin = in.read_real();
    spec.py = in.read_int();
    if (extremes_countable(spec.n, spec.py))
        read_extremes(in, spec.n, spec.py, spec.fy);
    else
        in.skip_line();
    return spec;
}

}  // namespace

std::optional<std::vector<TFilterSpec>> read_spec_file(TUserInterface& ui, const std::string& path)
{
    TTextFileReader in(path);
    const int N = in.read_int();
    in.skip_line();
    if (N < 1 || N > max_filters) {
        ui.log_line("Número inválido de filtros");
        ui.log_line(refused);
        return std::nullopt;
    }
    // Skips the column heading line, read only after the count has been accepted. The skip_line
    // above drops the rest of the count line.
    in.skip_line();
    std::vector<TFilterSpec> filters;
    // Every filter is read before any is checked, so a number that cannot be parsed throws before
    // any rule is logged.
    for (int i = 1; i <= N; ++i)
        filters.push_back(read_filter(in));
    bool valid = true;
    for (int i = 1; i <= N; ++i) {
        const TFilterSpec& spec = filters[static_cast<std::size_t>(i - 1)];
        // valid comes last in the &&, so every rule of every filter is checked and logged, even
        // after one has failed.
        valid = specification_valid(ui, i, spec) && valid;
        valid = extremes_valid(ui, i, spec) && valid;
    }
    if (!valid) {
        ui.log_line(refused);
        return std::nullopt;
    }
    return filters;
}

void store_specification(TFilter& f, const TFilterSpec& spec)
{
    // Copies only the TFilterSpec part of the filter. The rest of it is set by set_up_filter and
    // the flags below.
    static_cast<TFilterSpec&>(f) = spec;
    set_up_filter(f);
    f.unverified = false;  // checked on the way in, as the verification does
    f.results_stale = true;
}

void store_specifications(TFilterTable& table, const std::vector<TFilterSpec>& filters)
{
    // Entries past max_filters are cut off. Entries past N keep their old contents but lie outside
    // nfil.
    const int N = std::min(static_cast<int>(filters.size()), max_filters);
    for (int i = 1; i <= N; ++i)
        store_specification(table.filters[i], filters[static_cast<std::size_t>(i - 1)]);
    table.nfil = N;
    table.computed = false;
    ++table.revision;
}

bool read_specifications(TState& st, TUserInterface& ui, const std::string& path)
{
    const auto filters = read_spec_file(ui, path);
    if (!filters)
        return false;
    store_specifications(st.table, *filters);
    ui.log_line("Especificações lidas para " + fmt_int(st.table.nfil) + " filtros");
    // Enabled only after the table is stored. A refused file returns earlier and leaves the menu
    // as it was.
    st.menu.enable_computable();
    ui.log_line("O cálculo já pode ser feito");
    return true;
}

void Salvar1Click(TState& st, TUserInterface& ui)
{
    const auto path = ui.choose_save_file(TSaveFilter::any);
    // A cancelled dialog writes and logs nothing.
    if (!path)
        return;
    write_specifications(st.table, *path);
    ui.log_line("Especificações salvas no arquivo " + *path);
}

bool Ler1Click(TState& st, TUserInterface& ui)
{
    const auto path = ui.choose_open_file();
    if (!path)
        return false;
    // A cancelled dialog gives false, as a refused file does.
    return read_specifications(st, ui, *path);
}
