/*
 * Clears networks that failed or came out inexact from a filter, records this in its outcome, and
 * summarises a range of the table in one line. settle_ladder and settle_lattices set the flags and
 * clear the elements. outcome_summary later reads those flags and names the filters, compacted by
 * filter_number_list.
 */
#include "synthesis/outcome.h"

#include <algorithm>
#include <vector>

#include "model/text_forms.h"

namespace {

void leave_out_ladder(TFilter& f)
{
    // Only the elements are zeroed and f.n is kept; the listing skips zero elements.
    for (int k = 1; k <= std::min(f.n, max_order); ++k) {
        f.lad_c[k] = 0;
        f.lad_l[k] = 0;
    }
}

void leave_out_lattices(TFilter& f)
{
    // Zero counts make each block list as empty; the stored elements are not touched.
    f.lat_a.count = 0;
    f.lat_b.count = 0;
    f.lat_com.count = 0;
    f.lat_sem.count = 0;
}

// "2 filtros: 3, 18" or "1 filtro: 7".
std::string counted_filters(const std::vector<int>& numbers)
{
    const auto count = static_cast<int>(numbers.size());
    return fmt_int(count) + (count == 1 ? " filtro: " : " filtros: ") + filter_number_list(numbers);
}

}  // namespace

void settle_ladder(TFilter& filter, bool failed)
{
    if (failed)
        filter.outcome.ladder_unrealised = true;
    // A ladder already flagged inexact is cleared as well, without being marked unrealised.
    if (failed || filter.outcome.ladder_inexact)
        leave_out_ladder(filter);
}

void settle_lattices(TFilter& filter, bool failed)
{
    if (failed)
        filter.outcome.lattice_unrealised = true;
    // lattice_unrealised is tested besides failed, so a flag left by an earlier pass still clears
    // the blocks.
    if (failed || filter.outcome.lattice_unrealised || filter.outcome.lattice_inexact)
        leave_out_lattices(filter);
}

std::string filter_number_list(const std::vector<int>& numbers)
{
    std::string text;
    for (std::size_t i = 0; i < numbers.size();) {
        std::size_t j = i;
        while (j + 1 < numbers.size() && numbers[j + 1] == numbers[j] + 1)
            ++j;
        if (!text.empty())
            text += ", ";
        // Runs of three or more become a range, while a run of two stays as two numbers: 3,4,5,9
        // gives "3-5, 9" and 7,8 gives "7, 8".
        if (j - i >= 2) {
            text += fmt_int(numbers[i]) + "-" + fmt_int(numbers[j]);
        } else {
            text += fmt_int(numbers[i]);
            if (j > i)
                text += ", " + fmt_int(numbers[j]);
        }
        i = j + 1;
    }
    return text;
}

std::string outcome_summary(const TFilterTable& table, int first, int last)
{
    std::vector<int> response, inexact, unrealised;
    // The range is clamped to 1..max_filters, and a filter can appear in more than one list when
    // several flags are set.
    for (int i = std::max(first, 1); i <= std::min(last, max_filters); ++i) {
        const TFilterOutcome& o = table.filters[i].outcome;
        if (o.response_inexact)
            response.push_back(i);
        if (o.inexact())
            inexact.push_back(i);
        if (o.unrealised())
            unrealised.push_back(i);
    }
    std::string text;
    const auto add = [&text](const std::string& what, const std::vector<int>& numbers) {
        if (!numbers.empty())
            text += (text.empty() ? "" : "; ") + what + " em " + counted_filters(numbers);
    };
    add("resposta imprecisa nos extremos", response);
    add("rede imprecisa (omitida)", inexact);
    add("rede não realizada", unrealised);
    // Parts join with "; ", as in "* Resumo: rede não realizada em 1 filtro: 7"; with no flagged
    // filter the result is empty and log_outcome_summary prints nothing.
    return text.empty() ? text : "* Resumo: " + text;
}

void log_outcome_summary(TUserInterface& ui, const TFilterTable& table, int first, int last)
{
    const std::string summary = outcome_summary(table, first, last);
    if (!summary.empty())
        ui.log_line(summary);
}
