/*
 * Writes the whole filter table as one text document: the specification block, then, for a
 * computed table whose filters are all current, box-drawn sections of polynomials, poles, zeros,
 * ladders and lattices. Each section is a head from write_section_head followed by one row-writer
 * call per filter, and the call for the last filter closes the frame with the bottom rule.
 * TTableWriter carries the table, the parameters, the line sink and table_columns.
 * write_result_sections resets table_columns before each group of sections, because heads, rows
 * and rules all size themselves from it. Rules and cells take their widths from cell_width and the
 * fixed narrow parts (2 for the order, 3 for the arm), which keeps the vertical lines of rules and
 * cell lines aligned.
 */
#include "table/whole_table.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "model/lattice_text.h"
#include "model/text_file.h"
#include "model/text_forms.h"
#include "specs/spec_file.h"
#include "synthesis/outcome.h"

namespace {

// Numbered from 1 so that a role minus one indexes box_chars, whose eleven characters follow the
// same order.
enum TBoxRole {
    top_left = 1,
    top_junction,
    top_right,
    left_junction,
    crossing,
    right_junction,
    bottom_left,
    bottom_junction,
    bottom_right,
    horizontal,
    vertical,
};

// One drawing character as a string, so it can be concatenated with other text.
std::string box(TBoxRole role)
{
    return std::string(1, box_chars[role - 1]);
}

// The text forms stop padding at 255 characters; blank cells and rules follow
// them so that an absurd cmt cannot shear the columns.
int cell_width(const TParams& params)
{
    return std::min(params.cmt, 255);
}

// The three rules that cross the columns, by the characters at their ends and joints.
struct TRuleKind {
    TBoxRole left, junction, right;
};
// upper_head_rule joins the title frame to the heads below it, crossing_rule separates the heads
// from the rows and one filter from the next, and bottom_rule closes the section.
constexpr TRuleKind upper_head_rule{left_junction, top_junction, right_junction};
constexpr TRuleKind crossing_rule{left_junction, crossing, right_junction};
constexpr TRuleKind bottom_rule{bottom_left, bottom_junction, bottom_right};

// The narrow part left of the value columns: the order, and in the conventional
// lattice also the arm label.
enum class TNarrowPart { order, order_and_arm };

// Builds a rule from the left end, two lines over the order cell, and, for the lattice arm, a
// junction and three lines over the arm cell. Then come a junction and cell_width lines per value
// column, and the right end. For 3 columns of width 12 with only the order part, that is 1 + 2 + 3
// × 13 + 1 = 43 characters, the same layout TCellLine produces, so the junctions fall under the
// cells' vertical lines.
std::string rule(const TTableWriter& w, TRuleKind kind, int columns, TNarrowPart narrow)
{
    const char line = box_chars[horizontal - 1];
    const auto width = static_cast<std::size_t>(std::max(cell_width(w.params), 0));
    std::string s;
    s.reserve(static_cast<std::size_t>(columns) * (width + 1) + 8);
    s += box(kind.left);
    s.append(2, line);
    if (narrow == TNarrowPart::order_and_arm) {
        s += box(kind.junction);
        s.append(3, line);
    }
    for (int k = 1; k <= columns; ++k) {
        s += box(kind.junction);
        s.append(width, line);
    }
    return s + box(kind.right);
}

// One line of cells, each introduced by the vertical line; closed() adds the last one.
class TCellLine {
public:
    // params_ is held by reference, so a line must not outlive the parameters it formats with.
    explicit TCellLine(const TParams& params) : params_(params) { text_.reserve(256); }

    // Appends the text unpadded: callers pass text already of the cell's width, such as the
    // two-character order or the three-character arm label.
    TCellLine& label_cell(const std::string& text)
    {
        text_ += box_chars[vertical - 1];
        text_ += text;
        return *this;
    }
    TCellLine& order_cell(int n) { return label_cell(text_int(n, 2)); }
    TCellLine& continuation_cell() { return label_cell("  "); }
    // Numbers are formatted fixed to cmt characters with dct decimals, the width that blank_cell
    // and the rules also use.
    TCellLine& value_cell(extended x) { return label_cell(text_fixed(x, params_.cmt, params_.dct)); }
    TCellLine& blank_cell()
    {
        text_ += box_chars[vertical - 1];
        text_.append(static_cast<std::size_t>(std::max(cell_width(params_), 0)), ' ');
        return *this;
    }
    TCellLine& text_cell(const std::string& text) { return label_cell(text_str(text, params_.cmt)); }
    // Keeps a column in place when its value is hidden; x is not formatted at all when shown is
    // false.
    TCellLine& value_or_blank(bool shown, extended x) { return shown ? value_cell(x) : blank_cell(); }
    std::string closed() const { return text_ + box(vertical); }

private:
    const TParams& params_;
    std::string text_;
};

// Top rule, title line, head rules and the column heads of a section.
void write_section_head(TTableWriter& w, const std::string& title, const std::vector<std::string>& heads,
                        TNarrowPart narrow)
{
    const int columns = static_cast<int>(heads.size());
    const std::string upper = rule(w, upper_head_rule, columns, narrow);
    // The inner width is what lies between the two ends of any rule.
    const int inner = static_cast<int>(utf8_length(upper)) - 2;
    // The top frame is a plain line over the full inner width, with no junctions, since the title
    // line has no columns.
    w.write_line(box(top_left) + repeat_text(box(horizontal), inner) + box(top_right));
    const int title_length = static_cast<int>(utf8_length(title));
    // The title is padded with spaces to the inner width. A title longer than that gets no
    // padding, since repeat_text yields nothing for a count at or below zero.
    w.write_line(box(vertical) + title + repeat_text(" ", inner - title_length) + box(vertical));
    w.write_line(upper);
    TCellLine head(w.params);
    // The head cells match the widths of the row cells: " n" over the two-digit order and "a/b"
    // over the three-character arm label.
    head.label_cell(" n");
    if (narrow == TNarrowPart::order_and_arm)
        head.label_cell("a/b");
    for (const auto& text : heads)
        head.text_cell(text);
    w.write_line(head.closed());
    w.write_line(rule(w, crossing_rule, columns, narrow));
}

// Filters are 1-based, and a count past max_filters is cut so that every loop stays within the
// filters array.
int last_index(const TTableWriter& w)
{
    return std::min(w.table.nfil, max_filters);
}

// Rows of the polynomial, root and zero sections follow each other without a rule.
void end_plain_row(TTableWriter& w, int index, int columns)
{
    // columns must be the count the section head was built with, or the bottom rule will not meet
    // the frame.
    if (index == last_index(w))
        w.write_line(rule(w, bottom_rule, columns, TNarrowPart::order));
}

// Network sections separate their filters by a rule.
void end_network_row(TTableWriter& w, int index, int columns, TNarrowPart narrow)
{
    if (index == last_index(w))
        w.write_line(rule(w, bottom_rule, columns, narrow));
    else
        w.write_line(rule(w, crossing_rule, columns, narrow));
}

// The comparison is strict: a value whose magnitude equals tolm counts as zero, and its cell is
// left blank.
bool above_tolm(const TTableWriter& w, extended x)
{
    return std::fabs(x) > w.params.tolm;
}

// The coefficients a0 to a(table_columns), plus the cte column when shown. For table_columns 4
// with cte that makes 6 columns, the same count as write_poly_section's heads.
int poly_columns(const TTableWriter& w, bool with_cte)
{
    return w.table_columns + 1 + (with_cte ? 1 : 0);
}

// Two columns per root, so table_columns columns hold (table_columns + 1) / 2 roots.
int roots_columns(const TTableWriter& w)
{
    return w.table_columns;
}

// One frequency per pair of zeros: table_columns 5 gives 2 columns.
int zero_freq_columns(const TTableWriter& w)
{
    return w.table_columns / 2;
}

// The Rg/Rl column plus one L/C column per order.
int ladder_columns(const TTableWriter& w)
{
    return w.table_columns + 1;
}

// One column per expansion pass: (largest n + 1) div 2, for the three lattice sections.
int lattice_columns(const TTableWriter& w)
{
    // Order 5 gives 3 columns and order 4 gives 2.
    return (w.table_columns + 1) / 2;
}

// A count that a hand-made or damaged record could push past its array.
int clamped(int count, int capacity)
{
    // A negative count becomes 0, so no cell reads an element.
    return std::clamp(count, 0, capacity);
}

// Uses the same 1-based range as last_index, and gives 0 when the table holds no filter.
int largest_order(const TFilterTable& table)
{
    int largest = 0;
    for (int i = 1; i <= std::min(table.nfil, max_filters); ++i)
        largest = std::max(largest, table.filters[i].n);
    return largest;
}

int largest_zero_count(const TFilterTable& table)
{
    int largest = 0;
    for (int i = 1; i <= std::min(table.nfil, max_filters); ++i)
        largest = std::max(largest, table.filters[i].P.degree);
    return largest;
}

// The expansion alternates L and C passes, beginning with a series L on impedances
// and with a shunt C on admittances.
bool capacitor_column(const TTableWriter& w, int k)
{
    // On impedances (expandirz true), k = 1 is an L column and k = 2 a C column; on admittances it
    // is the reverse.
    return (k % 2 == 1) != w.params.expandirz;
}

// The imaginary part of an element's value as a reactance: a conductance element
// holds a susceptance, whose reactance is −1/x.
extended reactance(bool susceptance, extended x, extended tolm)
{
    // A value within tolm is returned unchanged rather than inverted, which avoids dividing by
    // zero. For x = 2 the reactance is −0.5.
    if (susceptance && std::fabs(x) > tolm)
        return -1 / x;
    return x;
}

// Each filter takes four lines. For each arm, the upper line holds the real parts of the odd
// elements and the lower line the reactances of the even elements, so column k holds elements 2k −
// 1 and 2k. With count 3 and L 2, column 2 shows element 3 above and a blank below. Only the first
// arm's upper line carries the order, and the rule follows both arms.
void write_conventional_lattice(TTableWriter& w)
{
    const int L = lattice_columns(w);
    std::vector<std::string> heads;
    for (int k = 1; k <= L; ++k)
        heads.push_back((capacitor_column(w, k) ? "C/X " : "L/X ") + fmt_int(k));
    write_section_head(w, "Lattice d. t.", heads, TNarrowPart::order_and_arm);
    for (int i = 1; i <= last_index(w); ++i) {
        const TFilter& f = w.table.filters[i];
        for (const bool second : {false, true}) {
            const TLatticeNet& arm = second ? f.lat_b : f.lat_a;
            const int count = clamped(arm.count, lattice_capacity);
            TCellLine upper(w.params);
            if (second)
                upper.continuation_cell();
            else
                upper.order_cell(f.n);
            upper.label_cell(text_str(lattice_arm_label(w.params, second), 3));
            TCellLine lower(w.params);
            // The lower line fills the order and arm cells with blanks of their widths, two and
            // three characters.
            lower.continuation_cell().label_cell("   ");
            for (int k = 1; k <= L; ++k) {
                const bool first_in = 2 * k - 1 <= count;
                upper.value_or_blank(first_in, first_in ? arm.elements[2 * k - 1].value.re : 0);
                const bool second_in = 2 * k <= count;
                extended x = 0;
                if (second_in) {
                    const TLatticeElement& e = arm.elements[2 * k];
                    x = reactance(e.kind == TLatticeKind::conductance, e.value.im, w.params.tolm);
                }
                // A reactance within tolm is left blank, like a missing element.
                lower.value_or_blank(second_in && above_tolm(w, x), x);
            }
            w.write_line(upper.closed());
            w.write_line(lower.closed());
        }
        end_network_row(w, i, L, TNarrowPart::order_and_arm);
    }
}

// The two unbalanced lattices differ in their heads and in which element of a pass
// holds the reactance below the side element of an even order.
struct TUnbalancedForm {
    const char* title;
    const char* capacitor_head;
    const char* inductor_head;
    TLatticeNet TFilter::*net;
    int even_offset;                 // element 4k − even_offset
    TLatticeRole susceptance_role;   // the role of the conductances that hold a susceptance there
};

// with_couplings reads element 4k below each side element and treats coupling conductances as
// susceptances. without_couplings reads element 4k − 1 and treats own conductances that way.
constexpr TUnbalancedForm with_couplings{"Lattice d. t. desb. c/acopl.", "C/MC,X ", "L/ML,X ",
                                         &TFilter::lat_com, 0, TLatticeRole::coupling};
constexpr TUnbalancedForm without_couplings{"Lattice d. t. desb. s/acopl.", "C/CM,X ", "L/LM,X ",
                                            &TFilter::lat_sem, 1, TLatticeRole::own};

// One filter per two-line row. The upper line holds the real part of each pass's side element, 4k
// − 3, and the lower line holds element j. For k = 2 the side element is 5; j is 6 for an odd
// order, and for an even order it is 8 with couplings and 7 without.
void write_unbalanced_lattice(TTableWriter& w, const TUnbalancedForm& form)
{
    const int L = lattice_columns(w);
    std::vector<std::string> heads;
    for (int k = 1; k <= L; ++k)
        heads.push_back((capacitor_column(w, k) ? form.capacitor_head : form.inductor_head) + fmt_int(k));
    write_section_head(w, form.title, heads, TNarrowPart::order);
    for (int i = 1; i <= last_index(w); ++i) {
        const TFilter& f = w.table.filters[i];
        const TLatticeNet& net = f.*form.net;
        const int count = clamped(net.count, lattice_capacity);
        const bool odd = f.n % 2 != 0;
        TCellLine upper(w.params);
        upper.order_cell(f.n);
        TCellLine lower(w.params);
        lower.continuation_cell();
        for (int k = 1; k <= L; ++k) {
            const int side = 4 * k - 3;
            upper.value_or_blank(side <= count, side <= count ? net.elements[side].value.re : 0);
            // Odd orders have real elements: the coupling or central element of the
            // pass; even orders give the reactance of the pass's resistive element.
            const int j = odd ? 4 * k - 2 : 4 * k - form.even_offset;
            extended x = 0;
            if (j <= count) {
                const TLatticeElement& e = net.elements[j];
                const bool susceptance = e.kind == TLatticeKind::conductance && e.role == form.susceptance_role;
                // For odd orders x is the real part and is never inverted; for even orders it is
                // the reactance of the imaginary part.
                x = odd ? e.value.re : reactance(susceptance, e.value.im, w.params.tolm);
            }
            lower.value_or_blank(j <= count && above_tolm(w, x), x);
        }
        w.write_line(upper.closed());
        w.write_line(lower.closed());
        end_network_row(w, i, L, TNarrowPart::order);
    }
}

}  // namespace

// The early return for count <= 0 also keeps a negative count out of the size_t conversion in
// reserve.
std::string repeat_text(const std::string& s, int count)
{
    std::string text;
    if (count <= 0)
        return text;
    text.reserve(s.size() * static_cast<std::size_t>(count));
    for (int k = 1; k <= count; ++k)
        text += s;
    return text;
}

// The heads are cte (optional) then a0 to a(table_columns). write_poly_row must be called with the
// same with_cte and table_columns, so that the row has as many cells as the head.
void write_poly_section(TTableWriter& w, const std::string& title, bool with_cte)
{
    std::vector<std::string> heads;
    if (with_cte)
        heads.push_back("cte");
    for (int j = 0; j <= w.table_columns; ++j)
        heads.push_back("a" + fmt_int(j));
    write_section_head(w, title, heads, TNarrowPart::order);
}

// A coefficient is shown only when j is within the clamped degree and its magnitude exceeds tolm.
// The && short-circuits, so coef is never read past the degree. cte is written whenever asked for,
// zero included.
void write_poly_row(TTableWriter& w, int index, int n, const TPoly& poly, bool with_cte)
{
    TCellLine line(w.params);
    line.order_cell(n);
    if (with_cte)
        line.value_cell(poly.cte);
    const int degree = clamped(poly.degree, max_poly_degree);
    for (int j = 0; j <= w.table_columns; ++j) {
        const bool shown = j <= degree && above_tolm(w, poly.coef[j]);
        line.value_or_blank(shown, shown ? poly.coef[j] : 0);
    }
    w.write_line(line.closed());
    end_plain_row(w, index, poly_columns(w, with_cte));
}

// Columns come in pairs per root: odd k is headed "re/im r" and even k "w/Q r", with r = (k + 1) /
// 2.
void write_roots_section(TTableWriter& w, const std::string& title)
{
    std::vector<std::string> heads;
    for (int k = 1; k <= roots_columns(w); ++k) {
        const int r = (k + 1) / 2;
        heads.push_back((k % 2 == 1 ? "re/im " : "w/Q ") + fmt_int(r));
    }
    write_section_head(w, title, heads, TNarrowPart::order);
}

// Two lines per filter, where column k shows root r = (k + 1) / 2. An odd k gives the real part
// above and the imaginary part below; an even k gives the natural frequency above and Q below.
// Columns past count are blank: with count 3, columns 1 and 2 show root 1 in full, column 3 shows
// the parts of root 2, and column 4 is blank.
void write_roots_row(TTableWriter& w, int index, int n, int count, const TOrderArray& re,
                     const TOrderArray& im)
{
    count = clamped(count, max_order);
    TCellLine first(w.params);
    first.order_cell(n);
    TCellLine second(w.params);
    second.continuation_cell();
    for (int k = 1; k <= roots_columns(w); ++k) {
        if (k > count) {
            first.blank_cell();
            second.blank_cell();
            continue;
        }
        const int r = (k + 1) / 2;
        const extended x = re[r];
        const extended y = im[r];
        // wn is the root's distance from the origin: for −1 + j1, wn = 1.414.
        const extended wn = std::sqrt(x * x + y * y);
        if (k % 2 == 1) {
            first.value_or_blank(above_tolm(w, x), x);
            second.value_or_blank(above_tolm(w, y), y);
        } else {
            first.value_cell(wn);
            // A root on the imaginary axis has no damping: its Q is infinite.
            if (above_tolm(w, x))
                second.value_cell(-wn / (2 * x));
            else
                second.text_cell("inf");
        }
    }
    w.write_line(first.closed());
    w.write_line(second.closed());
    end_plain_row(w, index, roots_columns(w));
}

void write_zero_freq_section(TTableWriter& w, const std::string& title)
{
    std::vector<std::string> heads;
    for (int i = 1; i <= zero_freq_columns(w); ++i)
        heads.push_back("w" + fmt_int(i));
    write_section_head(w, title, heads, TNarrowPart::order);
}

// count is the number of zeros, but only count / 2 frequencies are shown, read from im[1] up, and
// values within tolm are blank. With count 5, pairs is 2.
void write_zero_freq_row(TTableWriter& w, int index, int n, int count, const TOrderArray& im)
{
    const int pairs = clamped(count, max_order) / 2;
    TCellLine line(w.params);
    line.order_cell(n);
    for (int i = 1; i <= zero_freq_columns(w); ++i) {
        const bool shown = i <= pairs && above_tolm(w, im[i]);
        line.value_or_blank(shown, shown ? im[i] : 0);
    }
    w.write_line(line.closed());
    end_plain_row(w, index, zero_freq_columns(w));
}

void write_ladder_table(TTableWriter& w)
{
    // The ladder section is written only when salvarladder asks for it.
    if (!w.params.salvarladder)
        return;
    std::vector<std::string> heads{"Rg/Rl"};
    for (int k = 1; k <= w.table_columns; ++k)
        heads.push_back("L/C " + fmt_int(k));
    write_section_head(w, "Ladder LC d. t.", heads, TNarrowPart::order);
    for (int i = 1; i <= last_index(w); ++i) {
        const TFilter& f = w.table.filters[i];
        // n bounds the element columns, while the order cell still shows f.n as stored.
        const int n = clamped(f.n, max_order);
        TCellLine upper(w.params);
        // The first column pairs Rg above with Rl below.
        upper.order_cell(f.n).value_cell(f.Rg);
        TCellLine lower(w.params);
        lower.continuation_cell().value_cell(f.Rl);
        // Exact zero, not tolm: a failed or absent element is stored as 0, while a
        // genuinely tiny element is still part of the circuit.
        for (int k = 1; k <= w.table_columns; ++k) {
            const bool in_filter = k <= n;
            upper.value_or_blank(in_filter && f.lad_l[k] != 0, in_filter ? f.lad_l[k] : 0);
            lower.value_or_blank(in_filter && f.lad_c[k] != 0, in_filter ? f.lad_c[k] : 0);
        }
        w.write_line(upper.closed());
        w.write_line(lower.closed());
        end_network_row(w, i, ladder_columns(w), TNarrowPart::order);
    }
}

// Each lattice form has its own flag, so any combination of the three sections may appear, always
// in this order.
void write_lattice_tables(TTableWriter& w)
{
    if (w.params.salvarlattice)
        write_conventional_lattice(w);
    if (w.params.salvarcom)
        write_unbalanced_lattice(w, with_couplings);
    if (w.params.salvarsem)
        write_unbalanced_lattice(w, without_couplings);
}

void write_result_sections(TTableWriter& w)
{
    const TParams& params = w.params;
    const int count = last_index(w);
    const auto& filters = w.table.filters;

    // table_columns is set before each group of sections, because heads, rows and rules all read
    // it. F, E and the poles use the largest order.
    w.table_columns = largest_order(w.table);
    // One row per filter for the polynomial member named by poly, so the last call draws the
    // bottom rule.
    auto write_poly_rows = [&](TPoly TFilter::*poly, bool with_cte) {
        for (int i = 1; i <= count; ++i)
            write_poly_row(w, i, filters[i].n, filters[i].*poly, with_cte);
    };
    if (params.salvarf) {
        write_poly_section(w, "Polinomios F(s)", params.salvarcte);
        write_poly_rows(&TFilter::F, params.salvarcte);
    }
    // E and its poles are always written, while F is written only when salvarf asks for it.
    write_poly_section(w, "Polinômios E(s)", params.salvarcte);
    write_poly_rows(&TFilter::E, params.salvarcte);
    write_roots_section(w, "Polos");
    for (int i = 1; i <= count; ++i)
        write_roots_row(w, i, filters[i].n, filters[i].E.degree, filters[i].pole_re, filters[i].pole_im);

    // P and its zeros are sized by the largest zero count instead, and P always carries its cte
    // column.
    w.table_columns = largest_zero_count(w.table);
    write_poly_section(w, "Polinômios P(s)", true);
    write_poly_rows(&TFilter::P, true);
    // No zero section is written when no filter has a zero, since it would have no columns.
    if (w.table_columns > 0) {
        // With imzeros, only the zero frequencies from zero_im are listed. Otherwise the zeros get
        // the same pair layout as the poles, with parts, frequency and Q.
        if (params.imzeros) {
            write_zero_freq_section(w, "Zeros");
            for (int i = 1; i <= count; ++i)
                write_zero_freq_row(w, i, filters[i].n, filters[i].P.degree, filters[i].zero_im);
        } else {
            write_roots_section(w, "Zeros de transmissão");
            for (int i = 1; i <= count; ++i)
                write_roots_row(w, i, filters[i].n, filters[i].P.degree, filters[i].zero_re,
                                filters[i].zero_im);
        }
    }

    // Set back to the largest order for the ladder and lattice sections.
    w.table_columns = largest_order(w.table);
    write_ladder_table(w);
    write_lattice_tables(w);
}

void write_whole_table(const TState& st, const std::string& path)
{
    // w's line sink captures out by reference, so w must not be used once out is gone.
    TTextFileWriter out(path);
    TTableWriter w{st.table, st.params, [&out](const std::string& line) { out.write_line(line); }};
    // The specification block comes first in both cases, so a table not yet computed still saves
    // its specifications.
    for (const auto& line : specification_block(st.table))
        w.write_line(line);
    // A filter changed since the computation has no results: no column of the
    // sections would be its own.
    if (st.table.computed && filters_where(st.table, &TFilter::results_stale).empty())
        write_result_sections(w);
    else
        w.write_line("Tabela não calculada. Apenas cabeçalho escrito");
    out.close();
}

void Salvar2Click(TState& st, TUserInterface& ui)
{
    // This line is logged before the dialog, so it appears even when the choice is cancelled and
    // nothing is written.
    ui.log_line("Salvando a tabela de filtros...");
    const auto path = ui.choose_save_file(TSaveFilter::any);
    if (!path)
        return;
    write_whole_table(st, *path);
    // Repeats write_whole_table's stale test in order to name the filters that kept the file to
    // its header. The message appears only for a computed table.
    const std::vector<int> without = filters_where(st.table, &TFilter::results_stale);
    if (st.table.computed && !without.empty())
        ui.log_line("* Filtros sem resultados: " + filter_number_list(without) +
                    " (a especificação mudou depois do cálculo); apenas o cabeçalho foi escrito");
    ui.log_line("Tabela salva como " + *path);
}
