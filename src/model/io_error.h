#pragma once
// File errors: an exception carrying the program's message in Portuguese, which
// names the file, what could not be done and the system's reason.

#include <stdexcept>
#include <string>

struct TIoError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The reason behind an errno value in Portuguese ("não há espaço livre no disco").
// The C library's own text, in English in the C locale, is left only for the rare
// values without a translation here, after the number.
std::string io_reason(int errnum);

// "<path>: <what>: <reason>"
[[noreturn]] void throw_io_error(const std::string& path, const std::string& what, int errnum);

// What could not be done, in the messages above.
inline constexpr const char* io_cannot_create = "não foi possível criar o arquivo";
inline constexpr const char* io_cannot_write = "não foi possível escrever o arquivo";
inline constexpr const char* io_cannot_save = "não foi possível salvar o arquivo";
inline constexpr const char* io_cannot_open = "não foi possível abrir o arquivo";
inline constexpr const char* io_cannot_read = "não foi possível ler o arquivo";
inline constexpr const char* io_cannot_create_folder = "não foi possível criar a pasta";
