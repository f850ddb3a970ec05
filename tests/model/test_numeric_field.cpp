/*
 * Tests the numeric field's general number format and its integer and real parsers against tables
 * of cases; each parse checks both its verdict and that a rejected text leaves the output
 * untouched.
 */
#include <gtest/gtest.h>

#include <limits>

#include "model/numeric_field.h"

TEST(NumericField, GeneralFormat)
{
    // Up to 15 significant digits are kept; 0.0001 stays plain while 0.00001 switches to 1E-5, and
    // 999999999999999.9 rounds up to 1E15.
    const std::pair<extended, const char*> cases[] = {
        {1, "1"},           {40, "40"},          {0.1L, "0.1"},       {-1.1L, "-1.1"},
        {0.0001L, "0.0001"}, {0.00001L, "1E-5"}, {1e-13L, "1E-13"},  {1e20L, "1E20"},
        {0, "0"},           {1e15L, "1E15"},     {123456.789L, "123456.789"},
        {1.0L / 3, "0.333333333333333"},         {-2.5e-7L, "-2.5E-7"},
        {999999999999999.9L, "1E15"},            {14.0183L, "14.0183"},
    };
    for (const auto& [x, text] : cases)
        EXPECT_EQ(field_general_format(x), text) << static_cast<double>(x);
}

TEST(NumericField, ParseInteger)
{
    struct Case {
        const char* text;
        bool valid;
        std::int32_t value;
    };
    // Leading spaces, a sign, and $ or 0x hexadecimal are accepted, but a trailing space is not;
    // the int32 range is exact, so -2147483648 passes while 2147483648 fails.
    const Case cases[] = {
        {"12", true, 12},  {" 12", true, 12}, {"-7", true, -7},   {"+3", true, 3},
        {"$1F", true, 31}, {"0x10", true, 16}, {"12 ", false, 0}, {"", false, 0},
        {"1.5", false, 0}, {"--1", false, 0}, {"2147483648", false, 0}, {"-2147483648", true, INT32_MIN},
        {"abc", false, 0}, {"-", false, 0},
    };
    for (const auto& c : cases) {
        // Preset to 99 so that a failed parse must leave it unchanged.
        std::int32_t v = 99;
        EXPECT_EQ(parse_int_text(c.text, v), c.valid) << '"' << c.text << '"';
        EXPECT_EQ(v, c.valid ? c.value : 99) << '"' << c.text << '"';
    }
}

TEST(NumericField, ParseReal)
{
    struct Case {
        const char* text;
        bool valid;
        extended value;
    };
    // A comma decimal, a trailing space and an overflow fail, but an underflowing value parses to
    // zero or to the nearest subnormal.
    const Case cases[] = {
        {"1.5e-3", true, 1.5e-3L}, {"1,5", false, 0},  {" 12", true, 12},    {"12 ", false, 0},
        {"-1.1", true, -1.1L},     {"4E+1", true, 40},  {".5", true, 0.5L},   {"5.", true, 5},
        {"1E-0013", true, 1e-13L}, {"", false, 0},      {"e5", false, 0},     {"1e", false, 0},
        {"+2", true, 2},           {"1.0.0", false, 0}, {"1e99999", false, 0},
        // Below the smallest normal number: the nearest subnormal, or zero.
        {"3.36210314311209E-4932", true, 3.36210314311209E-4932L},
        {"3.6451995318824746025E-4951", true, std::numeric_limits<extended>::denorm_min()},
        {"-1e-99999", true, 0},
    };
    for (const auto& c : cases) {
        extended v = 99;
        EXPECT_EQ(parse_real_text(c.text, v), c.valid) << '"' << c.text << '"';
        EXPECT_EQ(v, c.valid ? c.value : 99) << '"' << c.text << '"';
    }
}
