#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "core/ifs/geometry_vector.h"

namespace vorlith {
namespace {

TEST(GeometryVector, CalcLengthSquaresInDouble) {
    struct Case {
        const char* name;
        Vector v;
        float length;
    };
    const Case cases[] = {
        {"3-4-5", {3.0f, 4.0f, 0.0f, 0.0f}, 5.0f},
        {"Z counts", {1.0f, 2.0f, -2.0f, 0.0f}, 3.0f},
        {"squares beyond the single range", {3e20f, 4e20f, 0.0f, 0.0f}, 5e20f},
        {"squares below the single range", {3e-25f, 4e-25f, 0.0f, 0.0f}, 5e-25f},
        {"stale length replaced", {0.0f, 0.0f, 0.0f, 9.0f}, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Vector v = c.v;
        CalcLength(v);
        EXPECT_EQ(v.Length, c.length);
        EXPECT_EQ(v.X, c.v.X);
    }
}

TEST(GeometryVector, ScaleVectorRecalculatesLengthAndLeavesItsArgument) {
    const Vector v{3.0f, -4.0f, 0.0f, 99.0f};
    EXPECT_EQ(ScaleVector(v, 2.5f), (Vector{7.5f, -10.0f, 0.0f, 12.5f}));
    EXPECT_EQ(v.Length, 99.0f);
}

TEST(GeometryVector, NormalizeVectorDividesByTheStoredLength) {
    struct Case {
        const char* name;
        Vector v;
        Vector normalized;
    };
    const Case cases[] = {
        {"unit length kept", {3.0f, 4.0f, 0.0f, 5.0f}, {0.6f, 0.8f, 0.0f, 5.0f}},
        {"zero vector", {0.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f}},
        {"zero length clears the coordinates", {3.0f, 4.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f}},
        {"stored length, not the true one", {3.0f, 4.0f, 0.0f, 2.0f}, {1.5f, 2.0f, 0.0f, 2.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Vector v = c.v;
        NormalizeVector(v);
        EXPECT_EQ(v, c.normalized);
    }
}

TEST(GeometryVector, RotateVectorTurnsCounterClockwise) {
    const Vector east{1.0f, 0.0f, 0.0f, 1.0f};
    const Vector north = RotateVector(east, 90.0f);
    EXPECT_NEAR(north.X, 0.0f, 1e-6);
    EXPECT_NEAR(north.Y, 1.0f, 1e-6);
    EXPECT_EQ(north.Z, 0.0f);
    EXPECT_EQ(north.Length, 1.0f);

    const Vector south = RotateVector(east, -90.0f);
    EXPECT_NEAR(south.X, 0.0f, 1e-6);
    EXPECT_NEAR(south.Y, -1.0f, 1e-6);

    const double sixth = std::numbers::pi / 6.0;
    const Vector turned = RotateVector({3.0f, 4.0f, 7.0f, 0.0f}, 30.0f);
    EXPECT_NEAR(turned.X, 3.0 * std::cos(sixth) - 4.0 * std::sin(sixth), 1e-5);
    EXPECT_NEAR(turned.Y, 3.0 * std::sin(sixth) + 4.0 * std::cos(sixth), 1e-5);
    EXPECT_EQ(turned.Z, 0.0f); // Z is dropped, and with it its share of the length
    EXPECT_FLOAT_EQ(turned.Length, 5.0f);
}

TEST(GeometryVector, RotateVectorRoundsTheAngleToSingle) {
    // 180 times the program's degree factor rounds to the single just below pi, whose sine is
    // about 1.51e-7; unrounded it would be 1.10e-7, and with the exact factor about -8.7e-8.
    const Vector turned = RotateVector({1.0f, 0.0f, 0.0f, 0.0f}, 180.0f);
    EXPECT_FLOAT_EQ(turned.Y, 1.509958e-7f);
    EXPECT_EQ(turned.X, -1.0f);
}

} // namespace
} // namespace vorlith
