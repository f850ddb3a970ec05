#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <iomanip>
#include <limits>
#include <random>
#include <vector>

#include "model/reference_text_forms.h"
#include "model/text_forms.h"

TEST(ExtendedPrecision, BuildKeepsThe64BitMantissa)
{
    volatile extended one = 1;
    EXPECT_NE(one + LDBL_EPSILON, one);
    EXPECT_EQ(LDBL_MANT_DIG, 64);
}

struct FixedCase {
    extended x;
    int w, d;
    const char* text;
};

TEST(TextForms, Fixed)
{
    const FixedCase cases[] = {
        {9.999L, 0, 2, "10.00"},
        {0.5L, 6, 2, "  0.50"},
        {-0.0001L, 0, 2, "-0.00"},
        {3, 0, 0, "3"},
        {1, 26, 18, "      1.000000000000000000"},
        {40, 5, 3, "40.000"},
        {0.125L, 0, 2, "0.13"},  // half up on the digit string
        {-2.5L, 0, 0, "-3"},
        {123456789.123456789L, 0, 4, "123456789.1235"},
        {1e20L, 0, 1, "100000000000000000000.0"},
        {1.23456789012345678901e-3L, 0, 20, "0.00123456789012346000"},  // 17 decimals then zeros
        {0, 8, 5, " 0.00000"},
        {1e36L, 0, 2, " 1.0E+0036"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(text_fixed(c.x, c.w, c.d), c.text) << "x=" << static_cast<double>(c.x) << " w=" << c.w << " d=" << c.d;
}

TEST(TextForms, Exponent)
{
    const FixedCase cases[] = {
        {1.5L, 0, 0, " 1.5E+0000"},
        {-1.5L, 12, 0, "-1.500E+0000"},
        {0, 23, 0, " 0.00000000000000E+0000"},
        {9.99999L, 10, 0, " 1.0E+0001"},
        {1e-13L, 23, 0, " 1.00000000000000E-0013"},
        {-1.1L, 23, 0, "-1.10000000000000E+0000"},
        {1.5L, 30, 0, "     1.50000000000000000E+0000"},  // at most 18 digits
        {1e-300L, 0, 0, " 1.0E-0300"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(text_exp(c.x, c.w), c.text) << "x=" << static_cast<double>(c.x) << " w=" << c.w;
}

// Next to the largest extended, 1.18973149535723176502E+4932, rounding half up
// would write a number above it, which no parser reads: the forms cut the
// digits there instead, and every form reads back.
TEST(TextForms, LargestValuesWriteNumbersThatReadBack)
{
    const extended largest = std::numeric_limits<extended>::max();
    const FixedCase cases[] = {
        {1.15E4932L, 0, 0, " 1.1E+4932"},
        {-1.15E4932L, 0, 0, "-1.1E+4932"},
        {largest, 0, 0, " 1.1E+4932"},
        {largest, 26, 0, " 1.18973149535723176E+4932"},
        {largest, 23, 0, " 1.18973149535723E+4932"},
        {largest, 24, 0, " 1.189731495357231E+4932"},
        {1.18E4932L, 12, 0, " 1.180E+4932"},  // below the top: rounded as ever
        {9.96E4931L, 0, 0, " 1.0E+4932"},
    };
    for (const auto& c : cases) {
        const std::string text = text_exp(c.x, c.w);
        EXPECT_EQ(text, c.text) << "w=" << c.w;
        EXPECT_TRUE(std::isfinite(std::strtold(text.c_str(), nullptr))) << text;
    }
    EXPECT_EQ(fmt_compact(largest), "1.18973149535723E+4932");
}

TEST(TextForms, NotANumber)
{
    const extended inf = std::numeric_limits<extended>::infinity();
    EXPECT_EQ(text_fixed(std::numeric_limits<extended>::quiet_NaN(), 5, 2), "  Nan");
    EXPECT_EQ(text_exp(inf, 6), "  +Inf");
    EXPECT_EQ(text_fixed(-inf, 0, 2), "-Inf");
    EXPECT_EQ(fmt_compact(-inf), "-Inf");
}

TEST(TextForms, FmtRealReadsSignedLowBytes)
{
    EXPECT_EQ(fmt_real(26, 18, 1), "      1.000000000000000000");
    EXPECT_EQ(fmt_real(5, 3, 40), "40.000");
    EXPECT_EQ(fmt_real(11, -1, 1.5L), " 1.50E+0000");
    EXPECT_EQ(fmt_real(11, 255, 1.5L), " 1.50E+0000");  // low byte 255 reads as -1
    EXPECT_EQ(fmt_real(256 + 5, 256 + 3, 40), "40.000");
    EXPECT_EQ(fmt_real(0, 100, 1).size(), 40u);  // cut to 40 characters
}

TEST(TextForms, Compact)
{
    const std::pair<extended, const char*> cases[] = {
        {1, "1"},          {40, "4E+1"},     {0.5L, "5E-1"},     {-1, "-1"},
        {-3.25L, "-3.25"}, {1.2345L, "1.2345"}, {0.01L, "1E-2"}, {1e-13L, "1E-13"},
        {0, "0"},          {12.5L, "1.25E+1"}, {-0.000125L, "-1.25E-4"},
    };
    for (const auto& [x, text] : cases)
        EXPECT_EQ(fmt_compact(x), text) << static_cast<double>(x);
}

TEST(TextForms, IntegersStringsAndBooleans)
{
    EXPECT_EQ(fmt_int(-12), "-12");
    EXPECT_EQ(text_int(7, 3), "  7");
    EXPECT_EQ(text_int(12345, 2), "12345");
    EXPECT_EQ(text_str("Amax/min", 15), "       Amax/min");
    EXPECT_EQ(text_str("Polinômios", 11), " Polinômios");  // counts characters, not bytes
    EXPECT_EQ(text_bool(true), "TRUE");
    EXPECT_EQ(text_bool(false), "FALSE");
}

TEST(TextForms, Power)
{
    EXPECT_NEAR(static_cast<double>(power(10, 0.1L)), 1.2589254117941673, 1e-15);
}

// The text forms of reals against today's formatter (decimal digits from the C
// library, rounded on the digit string), kept in reference_text_forms.h: byte
// for byte on 100 000 values of every magnitude of the extended range, and on
// the values where a rounding is decided by its last digit.
TEST(TextForms, AgreeWithTheLibraryFormatterOnRandomValues)
{
    std::mt19937_64 random(20261215);
    const auto uniform = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    // A 64-bit mantissa at a binary exponent: every bit pattern of an extended.
    const auto any_bits = [&](int low_exponent, int high_exponent) {
        const std::uint64_t mantissa = random() | (std::uint64_t{1} << 63);
        return std::ldexp(static_cast<extended>(mantissa), uniform(low_exponent, high_exponent) - 63);
    };
    std::vector<extended> values;
    for (int i = 0; i < 40000; ++i)
        values.push_back(any_bits(-16445, 16383));  // the whole range, subnormals included
    for (int i = 0; i < 40000; ++i)
        values.push_back(any_bits(-140, 140));  // 1E-42 .. 1E42, where the tables' numbers live
    for (int i = 0; i < 10000; ++i) {
        // Ties and near-ties of binary fractions with few bits (1/2^18 × 10^17 ends in .5).
        const extended small = std::ldexp(static_cast<extended>(uniform(1, 1 << 20)), -uniform(0, 70));
        values.push_back(small);
    }
    for (int i = 0; i < 10000; ++i) {
        // Next to powers of ten and to the halves of a decimal place.
        const extended decade = std::pow(10.0L, uniform(-25, 40));
        const extended half = (uniform(0, 99999) + 0.5L) * std::pow(10.0L, -uniform(0, 12));
        extended v = i % 2 == 0 ? decade : half;
        for (int k = uniform(-3, 3); k != 0; k += k > 0 ? -1 : 1)
            v = std::nextafter(v, k > 0 ? INFINITY : 0.0L);
        values.push_back(v);
    }
    values.insert(values.end(), {0.0L, -0.0L, 1, 10, 1E17L, 1E18L, 1E36L, std::nextafter(1E36L, 0.0L),
                                 LDBL_MAX, LDBL_MIN, LDBL_TRUE_MIN, 9.9999999999999999999L, 0.5L});
    int compared = 0;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const extended x = i % 3 == 0 ? -values[i] : values[i];
        const int w = uniform(0, 30);
        const int d = i % 50 == 0 ? uniform(0, 216) : uniform(0, 20);
        ASSERT_EQ(text_fixed(x, w, d), reference_forms::text_fixed(x, w, d))
            << std::setprecision(21) << x << " w=" << w << " d=" << d;
        ASSERT_EQ(text_exp(x, w), reference_forms::text_exp(x, w)) << std::setprecision(21) << x << " w=" << w;
        compared += 2;
    }
    EXPECT_GE(compared, 200000);
}
