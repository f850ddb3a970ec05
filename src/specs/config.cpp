#include "specs/config.h"

#include <optional>

#include "model/text_file.h"
#include "model/text_forms.h"

namespace {

// The 15 booleans of the file, in the order of its lines 2..16.
bool TParams::*const config_booleans[] = {
    &TParams::norm,      &TParams::salvarf,    &TParams::imzeros,   &TParams::salvarcte,
    &TParams::salvarladder, &TParams::listarz22, &TParams::salvarlattice, &TParams::expandirz,
    &TParams::salvarcom, &TParams::salvarsem,  &TParams::permitir,  &TParams::listarxy,
    &TParams::fnegativo, &TParams::pxmin,      &TParams::pymin,
};
std::int32_t TParams::*const config_integers[] = {
    &TParams::term, &TParams::cmt, &TParams::dct, &TParams::cm, &TParams::dc,
};
extended TParams::*const config_reals[] = {
    &TParams::tolr, &TParams::xr0,  &TParams::xi0,   &TParams::tolm,  &TParams::tolo,
    &TParams::tolp, &TParams::told, &TParams::toln, &TParams::Amax0, &TParams::Amin0,
};

void copy_file_members(const TParams& from, TParams& to)
{
    for (auto member : config_booleans)
        to.*member = from.*member;
    for (auto member : config_integers)
        to.*member = from.*member;
    for (auto member : config_reals)
        to.*member = from.*member;
}

// Every parameter of the window "Parâmetros": those of the file and salvarcfg.
template <class Visit>
void for_each_window_member(Visit visit)
{
    for (auto member : config_booleans)
        visit(member);
    visit(&TParams::salvarcfg);
    for (auto member : config_integers)
        visit(member);
    for (auto member : config_reals)
        visit(member);
}

// The tolerances are relative (to a coefficient, a pivot's row, a root's size):
// from 1E-2 up nothing of a filter is left to compute, and a dispersion of 1 or
// more drops every coefficient of a polynomial.
constexpr extended max_tolerance = 1E-2L;

// No field of a file is wider.
constexpr std::int32_t max_field_width = 255;

struct TToleranceName {
    extended TParams::*member;
    const char* label;  // as the window "Parâmetros" names it
    const char* name;
};
const TToleranceName tolerance_names[] = {
    {&TParams::tolr, "Tolerância p/raízes", "tolr"},
    {&TParams::tolm, "Tolerância p/magnitudes", "tolm"},
    {&TParams::tolo, "Tolerância p/otimização", "tolo"},
    {&TParams::tolp, "Tolerância p/pivot", "tolp"},
    {&TParams::told, "Tolerância p/derivadas", "told"},
    {&TParams::toln, "Dispersão máxima para polinômios", "toln"},
};

}  // namespace

std::optional<std::string> params_fault(const TParams& params)
{
    // Only these three terminations exist; a table's field needs a character.
    if (params.term < 0 || params.term > 2)
        return "\"Terminações para rede \"ladder\"\" (term) deve ser 0, 1 ou 2, não " + fmt_int(params.term);
    if (params.cmt < 1 || params.cmt > max_field_width)
        return "\"Campo para reais nas tabelas\" (cmt) deve ser de 1 a " + fmt_int(max_field_width) + ", não " +
               fmt_int(params.cmt);
    for (const TToleranceName& t : tolerance_names) {
        const extended value = params.*(t.member);
        if (!(value > 0 && value <= max_tolerance))
            return "\"" + std::string(t.label) + "\" (" + t.name + ") deve ser maior que 0 e até " +
                   fmt_compact(max_tolerance) + ", não " + fmt_compact(value);
    }
    return std::nullopt;
}

void read_config(TParams& params, TUserInterface& ui, const std::string& path)
{
    std::optional<TTextFileReader> in;
    try {
        in.emplace(path);
    } catch (const TIoError&) {
        ui.log_line("Arquivo de configuração \"" + path + "\" não encontrado. Configuração normal usada.");
        return;
    }
    if (in->read_line() != config_version) {
        ui.log_line("Versão diferente de \"" + std::string(config_version) +
                    "\". Arquivo ignorado. Configuração normal usada.");
        return;
    }
    TParams read = params;
    for (auto member : config_booleans) {
        if (in->at_end())
            throw TIoError(path + ": fim inesperado do arquivo");
        const std::string line = in->read_line();
        read.*member = !line.empty() && line[0] == 'T';
    }
    for (auto member : config_integers)
        read.*member = in->read_int();
    for (auto member : config_reals)
        read.*member = in->read_real();
    in->skip_line();
    if (const auto fault = params_fault(read))
        throw TIoError(path + ": " + *fault);
    copy_file_members(read, params);
    ui.log_line("Configuração lida do arquivo " + path);
}

void write_config(const TParams& params, const std::string& path)
{
    TTextFileWriter out(path);
    out.write_line(config_version);
    for (auto member : config_booleans)
        out.write_line(text_bool(params.*member));
    for (auto member : config_integers)
        out.write_line(fmt_int(params.*member));
    for (auto member : {&TParams::tolr, &TParams::xr0, &TParams::xi0, &TParams::tolm, &TParams::tolo,
                        &TParams::tolp, &TParams::told})
        out.write_line(text_exp(params.*member, 23));
    // toln and Amax0 share line 29: the blank leading the second is the separator.
    // A negative Amax0 has its sign there instead, and gets a blank of its own:
    // glued to toln it could not be read back.
    const std::string Amax0 = text_exp(params.Amax0, 23);
    out.write_line(text_exp(params.toln, 23) + (Amax0.starts_with('-') ? " " : "") + Amax0);
    out.write_line(text_exp(params.Amin0, 23));
    out.close();
}

void TParamsWindow::params_to_window(const TParams& params)
{
    for_each_window_member([&](auto member) {
        if (params.*member != shown_.*member)
            controls.*member = params.*member;
        shown_.*member = params.*member;
    });
}

void TParamsWindow::window_to_params(TParams& params) const
{
    for_each_window_member([&](auto member) {
        if (controls.*member != shown_.*member)
            params.*member = controls.*member;
    });
}

void TParamsWindow::Button1Click(TParams& params, TUserInterface& ui)
{
    window_to_params(params);
    params_to_window(params);
    ui.log_line("Configuração atualizada");
}
