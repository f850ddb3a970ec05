/*
 * Answers the core's questions from a first-in, first-out script that a test builds by chaining
 * the builder methods, each of which appends one Answer and returns the object. Every ask_ and
 * choose_ override goes through take, which records the prompt, checks the front entry's kind and
 * prompt, and pops it. A mismatch or an empty script fails the test and throws. The number prompts
 * also record the value they were offered, and the save dialog records its filter.
 */
#include "support/scripted_ui.h"

#include <gtest/gtest.h>

namespace {

// Names a question kind for failure messages; "?" covers a value outside the enum.
const char* kind_name(TScriptedUI::Kind kind)
{
    switch (kind) {
    case TScriptedUI::Kind::yes_no: return "yes/no question";
    case TScriptedUI::Kind::integer: return "integer prompt";
    case TScriptedUI::Kind::real: return "real prompt";
    case TScriptedUI::Kind::open_file: return "open dialog";
    case TScriptedUI::Kind::save_file: return "save dialog";
    }
    return "?";
}

}  // namespace

TScriptedUI& TScriptedUI::yes_no(const std::string& prompt, bool answer)
{
    script_.push_back({Kind::yes_no, prompt, answer, {}, {}, false, {}, {}});
    return *this;
}

TScriptedUI& TScriptedUI::integer(const std::string& prompt, std::int32_t answer)
{
    script_.push_back({Kind::integer, prompt, false, answer, {}, false, {}, {}});
    return *this;
}

TScriptedUI& TScriptedUI::real(const std::string& prompt, extended answer)
{
    script_.push_back({Kind::real, prompt, false, {}, answer, false, {}, {}});
    return *this;
}

// Stored with kind real and keep set, which take also accepts for an integer prompt; both values
// stay empty, so the caller's value is left as it was.
TScriptedUI& TScriptedUI::keep(const std::string& prompt)
{
    script_.push_back({Kind::real, prompt, false, {}, {}, true, {}, {}});
    return *this;
}

// Stored as an integer entry with cancel set and no value; only ask_int_or_cancel looks at that
// flag, so a plain ask_int that takes it leaves the value unchanged.
TScriptedUI& TScriptedUI::cancel(const std::string& prompt)
{
    script_.push_back({Kind::integer, prompt, false, {}, {}, false, {}, {}, true});
    return *this;
}

TScriptedUI& TScriptedUI::open_file(std::optional<std::string> path)
{
    script_.push_back({Kind::open_file, "", false, {}, {}, false, std::move(path), {}});
    return *this;
}

TScriptedUI& TScriptedUI::save_file(std::optional<std::string> path, TSaveFilter expected)
{
    script_.push_back({Kind::save_file, "", false, {}, {}, false, std::move(path), expected});
    return *this;
}

TScriptedUI::Answer TScriptedUI::take(Kind kind, const std::string& prompt)
{
    // The prompt is recorded before any check, so asked also holds the question that failed.
    asked.push_back(prompt);
    const bool number = kind == Kind::integer || kind == Kind::real;
    if (script_.empty()) {
        // ADD_FAILURE marks the test failed without ending it; the throw then stops the command
        // that asked.
        ADD_FAILURE() << "unscripted " << kind_name(kind) << ": \"" << prompt << "\"";
        throw TUnscriptedQuestion("unscripted " + std::string(kind_name(kind)) + ": " + prompt);
    }
    Answer a = script_.front();
    // Example: keep("") followed by ask_int("n") passes, while real("x", 1) followed by
    // ask_int("n") fails.
    const bool kind_matches = a.kind == kind || (number && a.keep);
    if (!kind_matches || (!a.prompt.empty() && a.prompt != prompt)) {
        ADD_FAILURE() << "expected " << kind_name(a.kind) << " \"" << a.prompt << "\", got "
                      << kind_name(kind) << " \"" << prompt << "\"";
        throw TUnscriptedQuestion("unexpected " + std::string(kind_name(kind)) + ": " + prompt);
    }
    script_.pop_front();
    return a;
}

bool TScriptedUI::ask_yes_no(const std::string& question)
{
    return take(Kind::yes_no, question).yes;
}

void TScriptedUI::ask_int(const std::string& prompt, std::int32_t& value)
{
    proposed_ints.push_back(value);
    const Answer a = take(Kind::integer, prompt);
    if (!a.keep && a.int_value)
        value = *a.int_value;
}

bool TScriptedUI::ask_int_or_cancel(const std::string& prompt, std::int32_t& value, std::int32_t min,
                                    std::int32_t max)
{
    // A cancel entry at the front is consumed here and reported as cancelled; any other entry goes
    // to the base implementation.
    if (!script_.empty() && script_.front().cancel) {
        proposed_ints.push_back(value);
        take(Kind::integer, prompt);
        return false;
    }
    return TUserInterface::ask_int_or_cancel(prompt, value, min, max);
}

void TScriptedUI::ask_real(const std::string& prompt, extended& value)
{
    proposed_reals.push_back(value);
    const Answer a = take(Kind::real, prompt);
    if (!a.keep && a.real_value)
        value = *a.real_value;
}

std::optional<std::string> TScriptedUI::choose_open_file()
{
    return take(Kind::open_file, "").path;
}

std::optional<std::string> TScriptedUI::choose_save_file(TSaveFilter filter)
{
    save_filters.push_back(filter);
    const Answer a = take(Kind::save_file, "");
    // last_used, save_file's default, turns the check off; any other value must equal the filter
    // the dialog was opened with.
    if (a.filter != TSaveFilter::last_used) {
        EXPECT_EQ(static_cast<int>(filter), static_cast<int>(a.filter)) << "save dialog filter entry";
    }
    return a.path;
}

void TScriptedUI::show_error(const std::string& message)
{
    errors.push_back(message);
}

std::vector<std::string> TScriptedUI::log_from(std::size_t first) const
{
    // A start at or past the end yields an empty list instead of an iterator past the end.
    if (first >= log.size())
        return {};
    return {log.begin() + static_cast<std::ptrdiff_t>(first), log.end()};
}

std::string TScriptedUI::log_text() const
{
    std::string text;
    for (const auto& line : log)
        text += line + '\n';
    return text;
}
