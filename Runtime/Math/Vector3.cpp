/*
 * Builds unit vectors and perpendicular pairs, with fixed fallbacks for inputs too short to give a
 * direction. OrthoNormalize settles a first, then b against it, and turns to OrthoNormalVector
 * when b is nearly parallel to a. NormalizeRobust shares only the threshold with them.
 */
#include "Runtime/Math/Vector3.h"

#include <cmath>

namespace
{
const float kOrthoEpsilon = 1e-5f;
}

Vector3f OrthoNormalVector(const Vector3f& n)
{
    // Drop the component that contributes least to the perpendicular's length.
    if (std::fabs(n.z) > 0.70710677f)
    {
        // For unit n, either branch takes the root of at least about 0.5, so k stays finite: (0,
        // 0, 1) gives (0, -1, 0).
        float k = 1.0f / std::sqrt(n.y * n.y + n.z * n.z);
        return Vector3f(0.0f, -n.z * k, n.y * k);
    }
    float k = 1.0f / std::sqrt(n.x * n.x + n.y * n.y);
    return Vector3f(-n.y * k, n.x * k, 0.0f);
}

void OrthoNormalize(Vector3f& a, Vector3f& b)
{
    float aLength = Magnitude(a);
    if (aLength > kOrthoEpsilon)
        a /= aLength;
    else
        a = Vector3f(1.0f, 0.0f, 0.0f);

    // Removes exactly b's part along a only because a already has length 1.
    b -= a * Dot(a, b);
    float bLength = Magnitude(b);
    if (bLength < kOrthoEpsilon)
        b = OrthoNormalVector(a);
    else
        b /= bLength;
}

Vector3f NormalizeRobust(const Vector3f& v, float& inverseLength)
{
    Vector3f clean = v;
    for (int i = 0; i < 3; ++i)
        if (std::fabs(clean[i]) < kOrthoEpsilon)
            clean[i] = 0.0f;

    float ax = std::fabs(clean.x), ay = std::fabs(clean.y), az = std::fabs(clean.z);
    int largest;
    if (ay > ax)
        largest = az > ay ? 2 : 1;
    else
        largest = az > ax ? 2 : 0;

    double length = std::fabs(clean[largest]);
    if (length == 0.0)
    {
        inverseLength = 0.0f;
        return Vector3f(0.0f, 1.0f, 0.0f);
    }
    // Divided by the largest magnitude first, the squares stay between 0 and 1.
    double p = clean[(largest + 1) % 3] / length;
    double q = clean[(largest + 2) % 3] / length;
    // The 1.0 is the largest component's own square: (3, 0, 4) has p 0.75, m 0.8, result (0.6, 0,
    // 0.8), inverse length 0.2.
    double m = 1.0 / std::sqrt(p * p + q * q + 1.0);

    Vector3f result;
    result[largest] = static_cast<float>(std::copysign(m, static_cast<double>(clean[largest])));
    result[(largest + 1) % 3] = static_cast<float>(p * m);
    result[(largest + 2) % 3] = static_cast<float>(q * m);
    inverseLength = static_cast<float>(m / length);
    return result;
}
