#include <gtest/gtest.h>

#include "core/storage/app_information.h"
#include "core/text/pattern_format.h"

namespace vorlith {
namespace {

struct PatternCase {
    double value;
    const char* withRequiredDecimal; // "0.0##"
    const char* withoutRequired;     // "0.##"
};

TEST(PatternFormat, Table) {
    const PatternCase cases[] = {
        {1.0, "1.0", "1"},        {0.0, "0.0", "0"},
        {1.5, "1.5", "1.5"},      {2.25, "2.25", "2.25"},
        {0.125, "0.125", "0.13"}, {0.0005, "0.001", "0"},
        {-0.0004, "0.0", "0"},    {-1.75, "-1.75", "-1.75"},
        {9.9996, "10.0", "10"},   {123.4567, "123.457", "123.46"},
        {0.995, "0.995", "0.99"}, {1.0f / 3.0f, "0.333", "0.33"},
    };
    for (const PatternCase& c : cases) {
        EXPECT_EQ(FormatOneToThreeDecimals(c.value), c.withRequiredDecimal) << c.value;
        EXPECT_EQ(FormatUpToTwoDecimals(c.value), c.withoutRequired) << c.value;
    }
}

TEST(AppInformation, VersionTextAndAuthorLine) {
    AppInformation info;
    info.Version = 1.0f;
    info.Notice = "Copyright (C) 2026.  ";
    info.Author = "A. Writer";
    EXPECT_EQ(VersionText(info), "Version 1.0");
    EXPECT_EQ(AuthorLine(info), "Copyright (C) 2026.  By A. Writer");
}

} // namespace
} // namespace vorlith
