/*
 * Reads --highpass, --bandpass, --bandstop and --dual into a TBatchTransform while the arguments
 * are parsed. After all options are read, check_transform_options completes the single request
 * from the export scale's units, impedance and frequency. It must run after the export options are
 * taken, because it reads them. list_transformed later lists a computed filter's ladder as that
 * request transforms it.
 */
#include "app/batch_transform.h"

#include <cmath>

#include "graphs/response.h"
#include "model/numeric_field.h"
#include "networks/filter_circuits.h"
#include "model/text_forms.h"

const char* const transform_options_help =
    "  --highpass FC     transforma a rede ladder em passa-altas com borda em FC\n"
    "  --bandpass F1 F2  em passa-faixa com bordas da banda passante F1 < F2\n"
    "  --bandstop F1 F2  em rejeita-faixa com bordas da banda passante F1 < F2 em torno\n"
    "                    da banda de rejeição (frequências em rad/s, ou em Hz com --hz;\n"
    "                    de 1E-3 a 1E12); com uma transformação, --list, --spice,\n"
    "                    --touchstone e --plot mostram o filtro transformado\n"
    "  --dual            a rede ladder dual: primeira seção em série\n";

namespace {

// "de 1E-3 a 1E+12", as the exports say their ranges.
std::string frequency_range()
{
    return range_text(min_transform_frequency, max_transform_frequency);
}

extended frequency_value(const std::vector<std::string>& args, std::size_t& i, const std::string& option)
{
    // A next argument beginning with "--" counts as missing, so "--highpass --hz" reports the
    // missing frequency instead of reading "--hz" as one; "-5" is read and then fails the range.
    if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0)
        throw TBatchUsageError(option + " requer " + (option == "--highpass" ? "uma frequência" : "duas frequências"));
    const std::string& text = args[++i];
    extended f = 0;
    if (!parse_real_text(text, f) || !std::isfinite(f))
        throw TBatchUsageError(option + " requer frequências numéricas, não \"" + text + "\"");
    if (!(f >= min_transform_frequency && f <= max_transform_frequency))
        throw TBatchUsageError(option + ": frequência " + text + " fora da faixa " + frequency_range() +
                               " (rad/s, ou Hz com --hz)");
    return f;
}

}  // namespace

bool take_transform_option(const std::vector<std::string>& args, std::size_t& i, TBatchTransform& transform)
{
    const std::string a = args[i];
    TTransformRequest request;
    if (a == "--highpass") {
        request.kind = TTransformKind::highpass;
        request.f1 = frequency_value(args, i, a);
    } else if (a == "--bandpass" || a == "--bandstop") {
        request.kind = a == "--bandpass" ? TTransformKind::bandpass : TTransformKind::bandstop;
        request.f1 = frequency_value(args, i, a);
        request.f2 = frequency_value(args, i, a);
        // Here i stands on F2, so args[i - 1] is F1's text: "--bandpass 10 5" gives "requer F1 <
        // F2, não 10 e 5".
        if (!(request.f2 > request.f1))
            throw TBatchUsageError(a + " requer F1 < F2, não " + args[i - 1] + " e " + args[i]);
    } else if (a == "--dual") {
        // --dual does not count in given, so it may join any one transformation.
        transform.dual = true;
        return true;
    } else {
        return false;
    }
    // Each transformation counts, and the last one given is kept; check_transform_options then
    // refuses a count above one.
    ++transform.given;
    transform.request = request;
    return true;
}

void check_transform_options(TBatchTransform& transform, const TBatchExports& exports)
{
    if (transform.given > 1)
        throw TBatchUsageError("dê uma só transformação (--highpass, --bandpass ou --bandstop)");
    if (!transform.request && !transform.dual)
        return;
    if (!transform.request)
        transform.request = TTransformRequest{};  // the dual of the lowpass
    TTransformRequest& request = *transform.request;
    // The characteristic plot is refused with --dual alone as well, since the request exists by
    // now.
    for (const auto& [kind, file] : exports.plots)
        if (kind == kind_characteristic)
            throw TBatchUsageError("--plot caracteristica: a função característica normalizada é a do passa-baixas "
                                   "normalizado e não tem sentido com uma transformação");
    const TExportScale& scale = exports.request.scale;
    // --frequency is refused only with a real transformation; with --dual alone it gives the
    // lowpass edge.
    if (transform.given > 0 && exports.frequency_given)
        throw TBatchUsageError("--frequency não vale com uma transformação: as frequências são as dela");
    if (!(scale.Z >= min_transform_impedance && scale.Z <= max_transform_impedance))
        throw TBatchUsageError("--impedance fora da faixa " +
                               range_text(min_transform_impedance, max_transform_impedance) + " ohms");
    request.dual = transform.dual;
    request.hz = scale.hz;
    request.Z = scale.Z;
    if (transform.given == 0) {  // --dual alone: the lowpass at the --frequency edge
        // With --dual alone the edge is the scale's w_factor, so the default frequency must also
        // fall in the transform range.
        request.f1 = scale.w_factor;
        if (!(request.f1 >= min_transform_frequency && request.f1 <= max_transform_frequency))
            throw TBatchUsageError("--frequency fora da faixa " + frequency_range() + " com --dual");
    }
}

void list_transformed(const TState& st, TUserInterface& ui, int number, const TTransformRequest& request)
{
    try {
        // number has been checked against the table by check_list_numbers. A refusal is logged and
        // the listing goes on; other exceptions reach the caller.
        const TCircuit lowpass = ladder_circuit(st.table.filters[static_cast<std::size_t>(number)], st.params);
        list_save_transformed_ladder(st.params, ui, lowpass, request);
    } catch (const TExportRefused& e) {
        ui.log_line(std::string("* Rede ladder não transformada: ") + e.what());
    }
}
