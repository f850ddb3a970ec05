#pragma once
// The program parameters: the configuration file "zedaruz.cfg" and the logic of
// the window "Parâmetros".

#include <optional>
#include <string>

#include "model/params.h"
#include "model/user_interface.h"

inline constexpr const char* config_file_name = "zedaruz.cfg";
inline constexpr const char* config_version = "1.0i de 16/03/2019";

// Reads the parameters of the file. A missing file or one of another version
// leaves them as they are, with a log line. A number that cannot be parsed, or
// one outside the range the program can use (params_fault), throws TIoError
// after putting back the values held before the call: a half-read
// configuration is never used.
void read_config(TParams& params, TUserInterface& ui, const std::string& path = config_file_name);
void write_config(const TParams& params, const std::string& path = config_file_name);

// The first parameter of the file outside the range the computation and the
// files can use, as a message in Portuguese that names it and gives the range;
// nothing when every one is usable.
std::optional<std::string> params_fault(const TParams& params);

// The parameters window: the state of its controls, which "Aplicar" copies into
// the parameters. Closing the window without "Aplicar" changes nothing.
class TParamsWindow {
public:
    TParams controls;  // the controls' states; only the window's own members are used

    // Shows the parameters in force. A control the user edited keeps the edit,
    // unless its parameter changed since the window last showed it (a prompt's
    // answer is newer than the edit).
    void params_to_window(const TParams& params);
    // Only the controls the user edited change their parameters: a parameter
    // changed elsewhere since the last showing is not put back.
    void window_to_params(TParams& params) const;
    void Button1Click(TParams& params, TUserInterface& ui);  // "Aplicar"

private:
    TParams shown_;  // the parameters as the window last showed them
};
