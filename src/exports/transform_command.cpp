/*
 * Lets the designer pick a frequency transform for one filter from the windows, vets it, and keeps
 * it for the graphs and exports. Transformar1Click asks in turn for the filter, the kind, the band
 * or cut-off, the impedance and the ladder form, and request_fault vets the request before
 * anything is stored. Only a request that passes updates chosen and the graph state and has its
 * transformed ladder listed.
 */
#include "exports/transform_command.h"

#include <cmath>

#include "exports/spice.h"
#include "model/text_forms.h"
#include "networks/filter_circuits.h"

namespace {

bool frequency_in_range(extended f)
{
    return f >= min_transform_frequency && f <= max_transform_frequency;
}

// The reason the request cannot be used, or "" when it can.
std::string request_fault(const TTransformRequest& r)
{
    const bool band = r.kind == TTransformKind::bandpass || r.kind == TTransformKind::bandstop;
    // f2 is checked only for the band kinds, since highpass uses f1 alone; the negated tests also
    // reject NaN.
    if (!frequency_in_range(r.f1) || (band && !frequency_in_range(r.f2)))
        return "frequência fora da faixa " + range_text(min_transform_frequency, max_transform_frequency) + " Hz";
    if (band && !(r.f2 > r.f1))
        return "a frequência superior deve ser maior que a inferior";
    if (!(r.Z >= min_transform_impedance && r.Z <= max_transform_impedance))
        return "impedância fora da faixa " + range_text(min_transform_impedance, max_transform_impedance) + " ohms";
    return "";
}

}  // namespace

void Transformar1Click(const TState& st, TGraphState& graphs, std::optional<TTransformRequest>& chosen,
                       TUserInterface& ui)
{
    const TFilterTable& table = st.table;
    if (table.nfil < 1) {
        ui.log_line("Número inexistente");
        return;
    }
    std::int32_t i = 1;
    if (!ui.ask_int_or_cancel("Número do filtro:", i, 1, table.nfil))
        return;
    // The previous choice is offered as the starting answers, and hz is forced because the
    // questions ask for Hz.
    TTransformRequest r = chosen ? *chosen : TTransformRequest{};
    r.hz = true;
    std::int32_t kind = static_cast<std::int32_t>(r.kind);
    if (!ui.ask_int_or_cancel("Transformação (0 passa-baixas, 1 passa-altas, 2 passa-faixa, 3 rejeita-faixa):", kind,
                              0, 3))
        return;
    r.kind = static_cast<TTransformKind>(kind);
    if (r.kind == TTransformKind::lowpass) {
        chosen.reset();
        graphs.transform.reset();
        graphs.transform_hz = false;
        graphs.real_ladders.clear();  // ladders of another frequency axis
        ui.log_line("Sem transformação: gráficos e exportações da passa-baixas normalizada");
        ui.log_line("--//--");
        return;
    }
    if (r.kind == TTransformKind::highpass) {
        ui.ask_real("Frequência de corte (Hz)", r.f1);
    } else {
        // When the upper edge is not above the lower one, twice the lower edge is proposed; for
        // example, f1 = 1000 Hz proposes f2 = 2000 Hz.
        if (!(r.f2 > r.f1))
            r.f2 = 2 * r.f1;
        ui.ask_real("Borda inferior da banda passante (Hz)", r.f1);
        ui.ask_real("Borda superior da banda passante (Hz)", r.f2);
    }
    ui.ask_real("Impedância (ohms; Rg onde a normalizada é 1)", r.Z);
    r.dual = ui.ask_yes_no("Rede ladder dual (primeira seção em série)?");
    // A refused request returns before chosen or graphs change, so the previous transform stays in
    // force.
    if (const std::string fault = request_fault(r); !fault.empty()) {
        ui.log_line("* Transformação recusada: " + fault);
        ui.log_line("--//--");
        return;
    }
    chosen = r;
    graphs.transform = transform_of(r);
    graphs.transform_hz = true;
    // The real ladders are cleared because they were made on the former frequency axis.
    graphs.real_ladders.clear();
    ui.log_line("Transformação: " + transform_caption(r) +
                "; os gráficos e a exportação mostram o filtro transformado");
    ui.log_line("Filtro no. " + fmt_int(i) + " transformado:");
    if (!table.computed) {
        ui.log_line("* Tabela não calculada");
    } else if (!has_results(table, i)) {
        ui.log_line(no_results_line(i));
    } else {
        // The transform is already stored at this point; a ladder that cannot be transformed is
        // only logged and does not undo it.
        try {
            const TCircuit lowpass = ladder_circuit(table.filters[static_cast<std::size_t>(i)], st.params);
            list_save_transformed_ladder(st.params, ui, lowpass, r);
        } catch (const TExportRefused& e) {
            ui.log_line(std::string("* Rede ladder não transformada: ") + e.what());
        }
    }
    ui.log_line("--//--");
}
