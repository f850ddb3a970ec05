#include "model/user_interface.h"

#include "model/text_forms.h"

void TUserInterface::log_line(const std::string& text)
{
    write_log_line(utf8_left(text, 255));
}
