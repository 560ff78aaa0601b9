#pragma once
// Helpers of the script math tests: what a call raises, texts and near comparisons.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "platform/script_runtime/Exception.h"
#include "platform/script_runtime/corlib/Core.h"
#include "scriptapi/Math/Quaternion.h"
#include "scriptapi/Math/Vector4.h"

namespace mathtest
{
inline constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

struct Raised
{
    brevix::Class* klass = nullptr;
    std::string message;
};

// The class and message of the script exception the call raises; no class when it
// raises none.
template <class F>
Raised RaisedBy(F call)
{
    try
    {
        call();
    }
    catch (const brevix::ScriptException& e)
    {
        return Raised{e.object()->klass, brevix::ExceptionMessage(e.object())};
    }
    return Raised{};
}

inline std::string Text(brevix::String* s) { return brevix::ToUtf8(s); }

inline void ExpectNear(OrmelEngine::Vector3 actual, OrmelEngine::Vector3 expected, float tolerance = 1e-5f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

inline void ExpectNear(OrmelEngine::Quaternion actual, OrmelEngine::Quaternion expected, float tolerance = 1e-5f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
    EXPECT_NEAR(actual.w, expected.w, tolerance);
}
} // namespace mathtest
