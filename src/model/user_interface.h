#pragma once
// The one way the core talks to the person: the message log and modal questions.
// The windowed program implements it with dialogs, the command-line program
// answers by rule, tests answer from a script.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

#include "numeric/extended.h"

// Entries of the save dialog's filter list, 1-based as the dialog counts them.
enum class TSaveFilter : int {
    last_used = 0,
    polynomials = 1,  // "Polinômios|*.x;*.y;*.f;*.e;*.p"
    roots = 2,        // "Raízes|*.r;*.z*"
    networks = 3,     // "Redes|*.val"
    any = 4,          // "Qualquer|*.*"
    // The exports, after the entries the dialog always had.
    spice = 5,       // "Netlists SPICE|*.cir"
    touchstone = 6,  // "Touchstone|*.s2p"
    svg = 7,         // "Imagens SVG|*.svg"
    png = 8,         // "Imagens PNG|*.png"
};

inline constexpr const char* save_filter_list =
    "Polinômios|*.x;*.y;*.f;*.e;*.p|Raízes|*.r;*.z*|Redes|*.val|Qualquer|*.*"
    "|Netlists SPICE|*.cir|Touchstone|*.s2p|Imagens SVG|*.svg|Imagens PNG|*.png";

// Thrown by the core to end the whole program at once (the user answered "Sim"
// to "Interromper (e terminar o programa)?"). Front ends catch it at the
// command boundary and quit without writing the configuration.
struct TEndProgram {};

class TUserInterface {
public:
    virtual ~TUserInterface() = default;

    // Appends one line to the log, cut to its first 255 characters.
    void log_line(const std::string& text);

    virtual bool ask_yes_no(const std::string& question) = 0;
    virtual void ask_int(const std::string& prompt, std::int32_t& value) = 0;
    virtual void ask_real(const std::string& prompt, extended& value) = 0;
    // An integer in min..max: asked again while the answer lies outside, and a
    // front end that can says which range is allowed.
    virtual void ask_int_in_range(const std::string& prompt, std::int32_t& value, std::int32_t min,
                                  std::int32_t max);
    // The same, but the user may cancel instead: false then, and `value` unchanged.
    virtual bool ask_int_or_cancel(const std::string& prompt, std::int32_t& value, std::int32_t min,
                                   std::int32_t max);
    // The chosen file's full name, or nothing when the user cancels.
    virtual std::optional<std::string> choose_open_file() = 0;
    virtual std::optional<std::string> choose_save_file(TSaveFilter filter) = 0;
    virtual void show_error(const std::string& message) = 0;

    // A long computation calls this where its state is consistent (each exchange
    // cycle, between filters), so that a front end may repaint and take input
    // there. True when the user asked to stop: the computation then stops as if
    // "Sim" had been answered to "Interromper?".
    virtual bool keep_alive() { return false; }
    // What the computation is working on, for a status line ("Filtro 3 de 40").
    virtual void show_progress(const std::string& text) { (void)text; }

    // Ends the program: never returns.
    [[noreturn]] void end_program() { throw TEndProgram{}; }

protected:
    virtual void write_log_line(const std::string& text) = 0;
};
