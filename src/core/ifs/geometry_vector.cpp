#include "core/ifs/geometry_vector.h"

#include <cmath>

namespace vorlith {

namespace {

constexpr double RadiansPerDegree = 0.017453291908832165; // the program's value, not exact pi/180

} // namespace

void CalcLength(Vector& v) {
    const double x = v.X;
    const double y = v.Y;
    const double z = v.Z;
    v.Length = static_cast<float>(std::sqrt(x * x + y * y + z * z));
}

Vector ScaleVector(const Vector& v, float k) {
    Vector scaled{k * v.X, k * v.Y, k * v.Z, 0.0f};
    CalcLength(scaled);
    return scaled;
}

void NormalizeVector(Vector& v) {
    if (v.Length == 0.0f) {
        v.X = 0.0f;
        v.Y = 0.0f;
        v.Z = 0.0f;
        return;
    }
    v.X /= v.Length;
    v.Y /= v.Length;
    v.Z /= v.Length;
}

Vector RotateVector(const Vector& v, float degrees) {
    // The angle is held in single; its cosine and sine, the products and the sums run in double
    // and each coordinate is stored in single.
    const float radians = static_cast<float>(degrees * RadiansPerDegree);
    const double cosine = std::cos(static_cast<double>(radians));
    const double sine = std::sin(static_cast<double>(radians));
    const double x = v.X;
    const double y = v.Y;
    Vector turned{static_cast<float>(cosine * x - sine * y),
                  static_cast<float>(sine * x + cosine * y), 0.0f, 0.0f};
    CalcLength(turned);
    return turned;
}

} // namespace vorlith
