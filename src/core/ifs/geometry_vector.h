#pragma once

namespace vorlith {

// A small geometry record. Length holds the Euclidean length of (X, Y, Z) after CalcLength,
// ScaleVector or RotateVector; the program's vectors lie in the X-Y plane.
struct Vector {
    float X = 0.0f;
    float Y = 0.0f;
    float Z = 0.0f;
    float Length = 0.0f;

    friend bool operator==(const Vector&, const Vector&) = default;
};

// Sets v.Length to the square root of X^2 + Y^2 + Z^2, computed in double and stored in single.
void CalcLength(Vector& v);

// (k X, k Y, k Z), the products in single precision, with its Length recalculated.
Vector ScaleVector(const Vector& v, float k);

// Divides X, Y and Z by v.Length in single precision, leaving Length as it is; a Length of 0
// sets X, Y and Z to 0 instead.
void NormalizeVector(Vector& v);

// v turned by `degrees` in the X-Y plane, counter-clockwise for a positive angle when y points
// up; Z becomes 0 and the Length is recalculated.
Vector RotateVector(const Vector& v, float degrees);

} // namespace vorlith
