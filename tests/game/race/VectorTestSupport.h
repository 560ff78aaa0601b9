#pragma once
// Comparisons of the script API's vectors for the race tests.
#include <gtest/gtest.h>

#include <string>

#include "Runtime/Math/Vector3.h"
#include "scriptapi/Math/Vector3.h"

namespace racetest
{
// The engine's vector as the script API's.
inline OrmelEngine::Vector3 V(Vector3f v) { return OrmelEngine::Vector3{v.x, v.y, v.z}; }

// Each coordinate within the tolerance; `what` names the check in a failure.
inline void ExpectNear(OrmelEngine::Vector3 actual, OrmelEngine::Vector3 expected, float tolerance = 1e-5f,
                       const std::string& what = "")
{
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}
} // namespace racetest
