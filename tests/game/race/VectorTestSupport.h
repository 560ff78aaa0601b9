#pragma once
// Comparisons of the script API's vectors for the race tests.
#include <gtest/gtest.h>

#include <string>

#include "scriptapi/Math/Vector3.h"

namespace racetest
{
// Each coordinate within the tolerance; `what` names the check in a failure.
inline void ExpectNear(OrmelEngine::Vector3 actual, OrmelEngine::Vector3 expected, float tolerance,
                       const std::string& what = "")
{
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}
} // namespace racetest
