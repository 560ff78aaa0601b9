#include "Runtime/GfxDevice/BuiltinShaderParams.h"

#include <cstring>

BuiltinParamValues::BuiltinParamValues() : m_InstanceScale(0.0f, 0.0f, 0.0f, 0.0f)
{
    for (Vector4f& vector : m_Vectors)
        vector = Vector4f(0.0f, 0.0f, 0.0f, 0.0f);
    // A light that was never set lies at +x, not at the eye.
    for (int light = 0; light < 8; ++light)
        m_Vectors[kShaderVecLightPosition0 + light].x = 1.0f;
    std::memset(m_Matrices, 0, sizeof(m_Matrices));
}
