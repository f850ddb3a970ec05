/*
 * Turns a normalised lowpass ladder into a lowpass, highpass, bandpass or bandstop ladder at the
 * requested frequencies and impedance. It lists the result in the log and, when the person agrees,
 * saves it as a network file. transform_of converts the request to rad/s. transformed_circuit
 * takes the dual first when asked, applies the transform and denormalises, and the caption, header
 * and summary describe the result. list_save_transformed_ladder drives the whole sequence: a
 * TTransformRefused from the transform ends it with one logged line, before anything else is
 * logged or saved.
 */
#include "transforms/transform_listing.h"

#include <cmath>
#include <numbers>
#include <utility>

#include "model/text_file.h"
#include "model/text_forms.h"
#include "synthesis/listings.h"

namespace {

// Henries and farads of a real band lie far below 1: the fixed form of the
// normalised listing would keep few of their digits, the exponent form keeps 18.
std::string denormalised_text(extended x)
{
    return text_exp(x, 26);
}

bool is_band(TTransformKind kind)
{
    return kind == TTransformKind::bandpass || kind == TTransformKind::bandstop;
}

// The unit frequencies are shown in: rad/s as given, or Hz with the prefix
// that keeps the number f from 1 to 1000.
std::pair<extended, std::string> unit_of(extended f, bool hz)
{
    // Frequencies in rad/s are never scaled.
    if (!hz)
        return {1, "rad/s"};
    // The prefixes are checked from the largest down, so the first scale not above f is taken:
    // 2.5E6 Hz reads 2.5 MHz, and 999 Hz stays in Hz.
    static const std::pair<extended, const char*> prefixes[] = {{1E9L, "GHz"}, {1E6L, "MHz"}, {1E3L, "kHz"}};
    for (const auto& [scale, name] : prefixes)
        if (f >= scale)
            return {scale, name};
    return {1, "Hz"};
}

std::string counts(const TCircuit& c)
{
    const int l = spread_of(c, TElementKind::inductor).count;
    const int k = spread_of(c, TElementKind::capacitor).count;
    // Singular or plural by count: 1 inductor and 3 capacitors read "1 indutor e 3 capacitores".
    return fmt_int(l) + (l == 1 ? " indutor e " : " indutores e ") + fmt_int(k) +
           (k == 1 ? " capacitor" : " capacitores");
}

std::string spread_line(const TCircuit& c, TElementKind kind)
{
    const TSpread s = spread_of(c, kind);
    const char* name = kind == TElementKind::inductor ? "indutores (H)" : "capacitores (F)";
    // An empty spread returns early, before largest / smallest is taken.
    if (s.count == 0)
        return std::string("Sem ") + (kind == TElementKind::inductor ? "indutores" : "capacitores");
    return std::string("Dispersão dos ") + name + ": maior " + short_real(s.largest) + ", menor " +
           short_real(s.smallest) + ", razão " + short_real(s.largest / s.smallest);
}

}  // namespace

std::string transform_kind_name(TTransformKind kind)
{
    switch (kind) {
    case TTransformKind::lowpass: return "passa-baixas";
    case TTransformKind::highpass: return "passa-altas";
    case TTransformKind::bandpass: return "passa-faixa";
    case TTransformKind::bandstop: return "rejeita-faixa";
    }
    // Reached only by a value outside the four kinds, which then gets an empty name.
    return "";
}

TTransform transform_of(const TTransformRequest& request)
{
    // A request in Hz is turned into rad/s: 1000 Hz becomes 2π × 1000 ≈ 6283.2 rad/s.
    const extended scale = request.hz ? 2 * std::numbers::pi_v<extended> : 1;
    // f2 counts only for the band kinds; the others get 0.
    return {request.kind, request.f1 * scale, is_band(request.kind) ? request.f2 * scale : 0};
}

TCircuit transformed_circuit(const TCircuit& lowpass, const TTransformRequest& request)
{
    // The dual is taken of the lowpass prototype, before the frequency transform.
    const TCircuit c = apply(transform_of(request), request.dual ? dual(lowpass) : lowpass);
    return denormalised(c, request.Z, 1);
}

std::string transform_caption(const TTransformRequest& request)
{
    const bool band = is_band(request.kind);
    // Both band edges share one unit, chosen from f1, and are shown as entered: f1 900 Hz and f2
    // 1200 Hz read "900 a 1200 Hz".
    const auto [scale, unit] = unit_of(request.f1, request.hz);
    if (band)
        return transform_kind_name(request.kind) + " de " + short_real(request.f1 / scale) + " a " +
               short_real(request.f2 / scale) + " " + unit;
    return transform_kind_name(request.kind) + ", borda em " + short_real(request.f1 / scale) + " " + unit;
}

std::vector<std::string> transform_header(const TTransformRequest& request)
{
    std::vector<std::string> lines;
    lines.push_back("Rede ladder LC duplamente terminada " + transform_caption(request) +
                    (request.dual ? ", forma dual (primeira seção em série)" : ", primeira seção em paralelo") +
                    "; impedâncias x " + short_real(request.Z));
    lines.push_back("Seções numeradas a partir do gerador, alternando paralelo e série; os elementos da seção k"
                    " são Lk, Ck (Lka, Lkb, ... quando há mais de um)");
    switch (request.kind) {
    case TTransformKind::lowpass:
        break;
    case TTransformKind::highpass:
        lines.push_back("Passa-altas, p = wc/s: cada L da passa-baixas vira um C = 1/(wc L), cada C um"
                        " L = 1/(wc C); um tanque continua tanque");
        break;
    case TTransformKind::bandpass:
        lines.push_back("Passa-faixa, p = (s^2 + w0^2)/(B s), w0^2 = w1 w2, B = w2 - w1: cada L vira L e C"
                        " em série, cada C vira L e C em paralelo, ressonantes em w0");
        break;
    case TTransformKind::bandstop:
        lines.push_back("Rejeita-faixa, p = B s/(s^2 + w0^2), w0^2 = w1 w2, B = w2 - w1: cada L vira L e C"
                        " em paralelo, cada C vira L e C em série, ressonantes em w0");
        break;
    }
    if (is_band(request.kind)) {
        // Two lines: the log cuts a line at 255 characters.
        lines.push_back("Cada tanque (zero de transmissão finito) vira quatro elementos na forma de Foster:"
                        " dois tanques paralelos em série (ramo em série) ou dois L-C série em paralelo (ramo"
                        " em paralelo).");
        lines.push_back("Por quê: elementos positivos para todo tanque (resíduos de uma reatância), e cada par"
                        " ressona numa das duas imagens do zero e o cria sozinho, afinado à parte");
    }
    return lines;
}

std::vector<std::string> transform_summary(const TCircuit& lowpass, const TTransformRequest& request)
{
    // Both forms are transformed for the element counts, whatever form was asked for, while the
    // spreads describe the requested form only.
    TTransformRequest usual = request;
    usual.dual = false;
    TTransformRequest other = request;
    other.dual = true;
    const TCircuit c = transformed_circuit(lowpass, request);
    return {"Forma usual: " + counts(transformed_circuit(lowpass, usual)) + "; forma dual: " +
                counts(transformed_circuit(lowpass, other)),
            spread_line(c, TElementKind::inductor), spread_line(c, TElementKind::capacitor)};
}

void list_save_transformed_ladder(const TParams&, TUserInterface& ui, const TCircuit& lowpass,
                                  const TTransformRequest& request)
{
    TCircuit c;
    try {
        // Only the requested form's transform is guarded here, and nothing below is logged unless
        // it succeeds.
        c = transformed_circuit(lowpass, request);
    } catch (const TTransformRefused& e) {
        ui.log_line(std::string("* Rede ladder não transformada: ") + e.what());
        return;
    }
    ui.log_line("Rede ladder LC d. t. " + transform_caption(request) + (request.dual ? ", forma dual:" : ":"));
    for (const std::string& line : transform_header(request))
        ui.log_line(line);
    ui.log_line("Rg: " + denormalised_text(c.Rg));
    ui.log_line("Rl: " + denormalised_text(c.Rl));
    // Wire elements are left out of both the listing and the file.
    for (const TCircuitElement& e : c.elements)
        if (e.kind != TElementKind::wire)
            ui.log_line(e.name + ": " + denormalised_text(e.value));
    for (const std::string& line : transform_summary(lowpass, request))
        ui.log_line(line);
    // Declining, or cancelling the file choice, leaves the listing in the log and writes no file.
    if (!ui.ask_yes_no("Salvar rede ladder transformada?"))
        return;
    const auto path = ui.choose_save_file(TSaveFilter::networks);
    if (!path)
        return;
    TTextFileWriter out(*path);
    // The file gives RG and RL first, then one name and value per element, in the same exponent
    // form as the log.
    out.write_line("RG " + denormalised_text(c.Rg));
    out.write_line("RL " + denormalised_text(c.Rl));
    for (const TCircuitElement& e : c.elements)
        if (e.kind != TElementKind::wire)
            out.write_line(e.name + " " + denormalised_text(e.value));
    out.close();
    ui.log_line("Rede ladder transformada salva em " + *path);
}
