#pragma once
// OrmelEngine.Gradient, a plain class owning a native colour gradient behind m_Ptr from
// construction until the collector finalizes it (there is no explicit release), and the
// key records GradientColorKey and GradientAlphaKey. Scripts only make and drop gradients
// here; the keys are the value types that gradient fields are written with.
#include "scriptapi/Core/NativeValueShell.h"
#include "scriptapi/Math/Color.h"

namespace OrmelEngine
{
struct GradientColorKey
{
    Color color;
    float time;

    void ctor(Color col, float keyTime)
    {
        color = col;
        time = keyTime;
    }
    BREVIX_VALUETYPE(GradientColorKey)
};

struct GradientAlphaKey
{
    float alpha;
    float time;

    void ctor(float keyAlpha, float keyTime)
    {
        alpha = keyAlpha;
        time = keyTime;
    }
    BREVIX_VALUETYPE(GradientAlphaKey)
};

struct Gradient : brevix::Object
{
    ORMEL_NATIVE_VALUE_SHELL(Gradient)
};
} // namespace OrmelEngine
