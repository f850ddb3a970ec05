/*
 * Answers --order. It reads the four mask numbers, finds each family's lowest order, and gathers
 * one line per family, then the trouble and details lines. When a fifth argument is given, it
 * writes the ladder families' filters to that file as a specification file. The gathered lines go
 * to out only at the end, so a usage error or a write error returns before anything is printed
 * there.
 */
#include "app/batch_order.h"

#include <algorithm>
#include <iomanip>
#include <sstream>

#include "app/batch_run.h"
#include "model/io_error.h"
#include "model/params.h"
#include "model/text_forms.h"
#include "order/lowest_order.h"
#include "specs/mask.h"
#include "order/order_table.h"

const char* const order_help =
    "  --order FP FS AMAX AMIN [ESPECIFICAÇÕES]\n"
    "                    a ordem mínima de cada aproximação para a máscara: atenuação\n"
    "                    de no máximo AMAX dB até FP e de no mínimo AMIN dB a partir de\n"
    "                    FS (FP e FS na mesma unidade); com ESPECIFICAÇÕES, escreve os\n"
    "                    filtros de Butterworth, Chebyshev, Chebyshev inverso e Cauer\n"
    "                    nas formas realizáveis em ladder\n";

namespace {

// Printed after the message of every usage error.
constexpr const char* order_usage = "Uso: ondrel-batch --order FP FS AMAX AMIN [ESPECIFICAÇÕES]\n";

// Without std::fixed the precision counts significant digits, so the edge is printed with 12 of
// them.
std::string number_text(extended x, int digits)
{
    std::ostringstream s;
    s << std::setprecision(digits) << x;
    return s.str();
}

// Fixed decimals: a margin of 0.5 prints as "0.500".
std::string fixed_text(extended x, int decimals)
{
    std::ostringstream s;
    s << std::fixed << std::setprecision(decimals) << x;
    return s.str();
}

}  // namespace

// True when --order appears anywhere, so that run_order can refuse it when it is not the first
// argument.
bool asks_for_order(const std::vector<std::string>& args)
{
    return std::find(args.begin(), args.end(), "--order") != args.end();
}

int run_order(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    const auto usage_error = [&](const std::string& message) {
        err << "ondrel-batch: " << message << '\n' << order_usage;
        return static_cast<int>(batch_failed);
    };
    // --order must be the first argument.
    if (args.empty() || args[0] != "--order")
        return usage_error("--order vem antes de tudo e não se combina com outras opções");
    const std::vector<std::string> values(args.begin() + 1, args.end());
    if (values.size() < 4)
        return usage_error("são precisos quatro números: FP FS AMAX AMIN");
    if (values.size() > 5)
        return usage_error("argumentos demais depois de FP FS AMAX AMIN ESPECIFICAÇÕES");
    std::string error;
    // Only the first four values form the mask; a fifth value is the path of the file.
    const auto mask = parse_mask({values.begin(), values.begin() + 4}, error);
    if (!mask)
        return usage_error(error);

    const std::vector<TFamilyOrder> families = lowest_orders(*mask, TParams{});
    std::ostringstream lines;  // printed whole, after the file is written or not asked for
    for (const TFamilyOrder& f : families)
        lines << f.name() << ' ' << (f.order > 0 ? fmt_int(f.order) : std::string(">40")) << '\n';
    for (const TFamilyOrder& f : families) {
        if (!f.trouble.empty())
            lines << "* " << f.name() << ": " << f.trouble << '\n';
        if (f.order > 0)
            lines << "details " << f.name() << " n " << f.order << " px " << f.px << " py " << f.py
                  << " edge " << number_text(f.edge, 12) << " margin " << fixed_text(f.margin, 3)
                  << '\n';
    }
    if (values.size() == 5) {
        const std::string& path = values[4];
        // The lattice the default parameters ask for has no order 1.
        const std::vector<TFilterSpec> filters = family_filters(ladder_families(families), *mask, 2);
        // When no family reaches the mask, the lines are still printed, but the status is failure
        // and no file is written.
        if (filters.empty()) {
            err << "ondrel-batch: nenhuma família atinge a máscara até a ordem 40; " << path
                << " não foi escrito\n";
            out << lines.str();
            return batch_failed;
        }
        // Warns when any family's lowest order is 1, because it was written with order 2.
        if (std::any_of(families.begin(), families.end(), [](const TFamilyOrder& f) { return f.order == 1; }))
            lines << "* Filtros de ordem 1 escritos em " << path
                  << " com ordem 2, que também atende a máscara (não há lattice de ordem 1)\n";
        try {
            write_family_specifications(filters, path);
        } catch (const TIoError& e) {
            err << "ondrel-batch: " << e.what() << '\n';
            return batch_failed;
        }
    }
    out << lines.str();
    return batch_computed;
}
