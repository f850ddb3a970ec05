/*
 * Checks the four numbers of a designer's mask and parses them from texts, on two levels:
 * mask_values_error checks the numbers alone, and mask_error adds the lowpass edge order. Each
 * parser stops at the first problem and leaves its Portuguese reason in error, which ends empty on
 * success.
 */
#include "specs/mask.h"

#include <cmath>

#include "model/numeric_field.h"

std::string mask_values_error(const TMask& mask)
{
    using std::isfinite;
    const struct {
        const char* name;
        extended value;
    } values[] = {{"Fp", mask.Fp}, {"Fs", mask.Fs}, {"Amax", mask.Amax}, {"Amin", mask.Amin}};
    for (const auto& v : values)
        if (!isfinite(v.value) || !(v.value > 0))
            return std::string(v.name) + " deve ser um número positivo";
    if (!(mask.Amin > mask.Amax))
        return "A atenuação mínima (Amin) deve ser maior que a máxima (Amax)";
    // 10^(Amin/10) must be an 80-bit number: epsilon and alfa are formed from it.
    if (!isfinite(std::pow(extended{10}, mask.Amin / 10)))
        return "Atenuação mínima (Amin) grande demais";
    return {};
}

std::string mask_error(const TMask& mask)
{
    if (std::string error = mask_values_error(mask); !error.empty())
        return error;
    if (!(mask.Fs > mask.Fp))
        return "A borda da banda de rejeição (Fs) deve ser maior que a da banda passante (Fp)";
    return {};
}

std::optional<TMask> parse_mask_values(const std::vector<std::string>& texts, std::string& error)
{
    // The count is checked before any parsing, so five texts are refused even when all of them are
    // numbers.
    if (texts.size() != 4) {
        error = "São precisos quatro números: Fp Fs Amax Amin";
        return std::nullopt;
    }
    extended v[4];
    const char* const names[] = {"Fp", "Fs", "Amax", "Amin"};
    for (int i = 0; i < 4; ++i)
        if (!parse_real_text(texts[i], v[i])) {
            error = std::string(names[i]) + ": \"" + texts[i] + "\" não é um número";
            return std::nullopt;
        }
    const TMask mask{v[0], v[1], v[2], v[3]};
    // Overwrites error, so a successful parse leaves it empty.
    error = mask_values_error(mask);
    if (!error.empty())
        return std::nullopt;
    return mask;
}

std::optional<TMask> parse_mask(const std::vector<std::string>& texts, std::string& error)
{
    const std::optional<TMask> mask = parse_mask_values(texts, error);
    if (!mask)
        return std::nullopt;
    // mask_error repeats the value checks, which have already passed here, and adds the check Fs >
    // Fp.
    error = mask_error(*mask);
    if (!error.empty())
        return std::nullopt;
    return mask;
}
