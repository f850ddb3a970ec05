/*
 * Default helpers built on the front end's own calls: log text is cut by characters, not bytes,
 * and ranged questions repeat the plain question.
 */
#include "model/user_interface.h"

#include "model/text_forms.h"

void TUserInterface::log_line(const std::string& text)
{
    write_log_line(utf8_left(text, 255));
}

void TUserInterface::ask_int_in_range(const std::string& prompt, std::int32_t& value, std::int32_t min,
                                      std::int32_t max)
{
    do {
        ask_int(prompt, value);
    } while (value < min || value > max);
}

bool TUserInterface::ask_int_or_cancel(const std::string& prompt, std::int32_t& value, std::int32_t min,
                                       std::int32_t max)
{
    // This default never cancels, so it keeps asking until the answer lies in range and then
    // reports success.
    ask_int_in_range(prompt, value, min, max);
    return true;
}
