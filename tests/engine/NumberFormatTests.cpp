/*
 * Checks the text that numbers turn into under different formats and cultures. A table of cases
 * runs each value through the invariant and the Brazilian culture, and further tests cover
 * non-finite values and patterns with placeholders. The last tests change the locale variables of
 * the process to see which culture becomes the current one. Their fixture saves those variables
 * first and puts them back afterwards, so that other tests see the environment they started with.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>

#include "engine/text/NumberFormat.h"

using namespace engine;

namespace {

// One row of the table: a value, a format and the text expected in each culture. The value is
// stored as a double and narrowed only when asFloat is set.
struct FormatCase {
    double value;
    bool asFloat;  // formatted as the float it would be in the game
    const char* format;
    const char* invariant;
    const char* brazilian;
};

// GoogleTest finds this by argument-dependent lookup and uses it to show the case in messages, so
// it must stay in the namespace of FormatCase.
void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.value << " as \"" << c.format << "\""; }

std::string FormatWith(const FormatCase& c, const Culture& culture) {
    // The cast matters for the digits: 0.1 as a float has the short text "0.1", but the same float
    // widened to double would read 0.10000000149011612.
    return c.asFloat ? NumberFormat::Format(static_cast<float>(c.value), c.format, culture)
                     : NumberFormat::Format(c.value, c.format, culture);
}

}  // namespace

class NumberFormatCase : public ::testing::TestWithParam<FormatCase> {};

TEST_P(NumberFormatCase, formatsInBothCultures) {
    const FormatCase& c = GetParam();
    EXPECT_EQ(FormatWith(c, Culture::Invariant()), c.invariant);
    EXPECT_EQ(FormatWith(c, Culture::FromLocaleName("pt_BR.UTF-8")), c.brazilian);
}

// The float nearest to 999.995 lies slightly below it, yet its shortest text is "999.995", so
// rounding half away from zero carries to 1,000.00 and adds a digit group. A result that rounds to
// zero loses its minus sign, as -0.004 does with "f2". In "#,##0.0#" the last "#" shows a digit
// only if there is one, hence "1,234.5".
INSTANTIATE_TEST_SUITE_P(
    Formats, NumberFormatCase,
    ::testing::Values(
        // Money: digit groups and two decimals.
        FormatCase{1234.5, true, "N", "1,234.50", "1.234,50"}, FormatCase{0, true, "N", "0.00", "0,00"},
        FormatCase{-1234567.891, false, "N", "-1,234,567.89", "-1.234.567,89"},
        FormatCase{999.995, true, "N", "1,000.00", "1.000,00"}, FormatCase{12, true, "N0", "12", "12"},
        FormatCase{1000000, true, "N0", "1,000,000", "1.000.000"},
        // Half away from zero, on the float's own decimal text.
        FormatCase{2.675, true, "f2", "2.68", "2,68"}, FormatCase{0.125, true, "F2", "0.13", "0,13"},
        FormatCase{-0.125, true, "F2", "-0.13", "-0,13"}, FormatCase{0.5, true, "F0", "1", "1"},
        FormatCase{2.5, true, "F0", "3", "3"}, FormatCase{59.5, true, "F0", "60", "60"},
        FormatCase{12345.678, false, "f2", "12345.68", "12345,68"},
        FormatCase{-0.004, true, "f2", "0.00", "0,00"}, FormatCase{7, true, "F", "7.00", "7,00"},
        FormatCase{5, true, "D2", "05", "05"},
        // Custom: "0.0" always one decimal, "0." none.
        FormatCase{16.666666, true, "0.0", "16.7", "16,7"}, FormatCase{59.94, true, "0.", "60", "60"},
        FormatCase{0.04, true, "0.0", "0.0", "0,0"},
        FormatCase{1234.5, true, "#,##0.0#", "1,234.5", "1.234,5"},
        FormatCase{3.14159, true, "0.00 km", "3.14 km", "3,14 km"},
        // Default text: the shortest that reads back to the same float.
        FormatCase{30, true, "", "30", "30"}, FormatCase{0.1, true, "", "0.1", "0,1"},
        FormatCase{-2.5, true, "", "-2.5", "-2,5"}, FormatCase{1e15, true, "", "1E+15", "1E+15"},
        FormatCase{0.00001, true, "", "1E-05", "1E-05"}, FormatCase{0.0001, true, "", "0.0001", "0,0001"},
        FormatCase{16777216, true, "", "16777216", "16777216"},
        // Unknown formats fall back to the default text instead of failing.
        FormatCase{1.5, true, "Q9", "1.5", "1,5"}, FormatCase{1.5, true, "N999", "1.5", "1,5"},
        FormatCase{1.5, true, "N100", "1.5", "1,5"}, FormatCase{1.5, true, "#,##", "2", "2"}));

TEST(NumberFormat, nonFiniteValuesHaveNamesInsteadOfDigits) {
    EXPECT_EQ(NumberFormat::Format(std::nanf(""), "N"), "NaN");
    EXPECT_EQ(NumberFormat::Format(1.0f / 0.0f, "f2"), "Infinity");
    EXPECT_EQ(NumberFormat::Format(-1.0 / 0.0, ""), "-Infinity");
}

TEST(NumberFormat, compositePatternsFillEachPlaceholderWithItsFormat) {
    const Culture inv = Culture::Invariant();
    // The number before the colon picks the argument and the rest is its format, so {1:0.} rounds
    // 59.99 to 60.
    EXPECT_EQ(NumberFormat::Composite("{0:0.0} ms ({1:0.} fps)", {16.6667f, 59.99f}, inv),
              "16.7 ms (60 fps)");
    EXPECT_EQ(NumberFormat::Composite("{1}/{0:N}", {1234.5f, 3}, Culture::FromLocaleName("pt_BR")),
              "3/1.234,50");
    // Doubled braces stand for literal ones, so only the second {0} is filled.
    EXPECT_EQ(NumberFormat::Composite("{{0}} {0}", {2}, inv), "{0} 2");
    // Placeholders that cannot be filled stay as written; the text is never lost.
    EXPECT_EQ(NumberFormat::Composite("{5} {x} {0", {1}, inv), "{5} {x} {0");
}

class CultureTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* v : kVars) {
            const char* old = std::getenv(v);
            // The text is copied because later setenv calls may invalidate the pointer from
            // getenv. An empty optional records a variable that was unset, which differs from one
            // set to "".
            saved_.push_back(old ? std::optional<std::string>(old) : std::nullopt);
            unsetenv(v);
        }
        Culture::ResetCurrent();
    }
    void TearDown() override {
        for (size_t i = 0; i < saved_.size(); ++i) {
            if (saved_[i]) setenv(kVars[i], saved_[i]->c_str(), 1);
            else unsetenv(kVars[i]);
        }
        // Drops the culture chosen during the test, so that the next use reads the restored
        // variables.
        Culture::ResetCurrent();
    }
    // The order matters: saved_ and the vars of each case in the table below are matched to these
    // names by index.
    static constexpr const char* kVars[] = {"LC_ALL", "LC_NUMERIC", "LANG"};
    std::vector<std::optional<std::string>> saved_;
};

TEST_F(CultureTest, theEnvironmentChoosesTheCultureInPosixOrder) {
    struct Case {
        const char* vars[3];  // LC_ALL, LC_NUMERIC, LANG; null for unset
        const char* money;
    };
    const Case cases[] = {
        {{nullptr, nullptr, nullptr}, "1,234.50"},  // nothing set: the C locale
        {{nullptr, nullptr, "pt_BR.UTF-8"}, "1.234,50"},
        {{nullptr, "C", "pt_BR.UTF-8"}, "1,234.50"},  // LC_NUMERIC beats LANG
        {{"pt_BR", "C", "en_US.UTF-8"}, "1.234,50"},  // LC_ALL beats both
        {{"", nullptr, "POSIX"}, "1,234.50"},         // an empty variable counts as unset
        {{nullptr, nullptr, "de_CH.UTF-8"}, "1'234.50"},
        {{nullptr, nullptr, "xx_YY"}, "1,234.50"},  // unknown language: invariant form
    };
    for (const Case& c : cases) {
        // All three variables are written for each case, with null removing one, so that nothing
        // is left over from the case before.
        for (size_t i = 0; i < 3; ++i) {
            const char* v = c.vars[i];
            if (v) setenv(kVars[i], v, 1);
            else unsetenv(kVars[i]);
        }
        // The current culture is kept between calls, so a change of environment counts only after
        // a reset.
        Culture::ResetCurrent();
        EXPECT_EQ(NumberFormat::Format(1234.5f, "N"), c.money)
            << "LC_ALL=" << (c.vars[0] ? c.vars[0] : "-") << " LC_NUMERIC=" << (c.vars[1] ? c.vars[1] : "-")
            << " LANG=" << (c.vars[2] ? c.vars[2] : "-");
    }
}

TEST_F(CultureTest, aSetCultureOverridesTheEnvironmentUntilReset) {
    setenv("LANG", "pt_BR.UTF-8", 1);
    Culture::ResetCurrent();
    // From here LANG still asks for Brazilian text, but the culture set by hand wins until the
    // reset below.
    Culture::SetCurrent(Culture::Invariant());
    EXPECT_EQ(NumberFormat::Format(1234.5f, "N"), "1,234.50");
    Culture::ResetCurrent();
    EXPECT_EQ(NumberFormat::Format(1234.5f, "N"), "1.234,50");
}
