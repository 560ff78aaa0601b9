#pragma once
// The animation curve as a value: keyframes (time, value, in slope, out slope) and what the
// curve does before its first and after its last key. Evaluation keeps two caches of the
// segment last used; a new or freshly read curve has them invalid (time +infinity).
// Stored as "AnimationCurve" (version 2): "m_Curve" (a vector of "Keyframe"),
// "m_PreInfinity" and "m_PostInfinity".

#include <cstdint>
#include <limits>

#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Transfer/SerializeTraits.h"

struct Keyframe
{
    float time = 0.0f;
    float value = 0.0f;
    float inSlope = 0.0f;
    float outSlope = 0.0f;

    static const char* GetTypeString() { return "Keyframe"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(time, "time");
        transfer.Transfer(value, "value");
        transfer.Transfer(inSlope, "inSlope");
        transfer.Transfer(outSlope, "outSlope");
    }
};
static_assert(sizeof(Keyframe) == 16, "a keyframe is its four floats");

class AnimationCurve
{
public:
    struct Cache
    {
        float time = std::numeric_limits<float>::infinity();
        float timeEnd = 0.0f;
        int32_t index = 0;
        float coefficients[4] = {};
    };

    typedef dynamic_array<Keyframe> Keyframes;

    AnimationCurve() : m_Curve(kMemAnimation) {}

    Keyframes& GetKeys() { return m_Curve; }
    const Keyframes& GetKeys() const { return m_Curve; }
    int32_t GetPreInfinity() const { return m_PreInfinity; }
    int32_t GetPostInfinity() const { return m_PostInfinity; }
    void SetPreInfinity(int32_t mode) { m_PreInfinity = mode; }
    void SetPostInfinity(int32_t mode) { m_PostInfinity = mode; }
    void InvalidateCache()
    {
        m_Cache = Cache();
        m_ClampCache = Cache();
    }
    bool IsCacheValid() const { return m_Cache.time != std::numeric_limits<float>::infinity(); }

    static const char* GetTypeString() { return "AnimationCurve"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(2);
        transfer.Transfer(m_Curve, "m_Curve");
        transfer.Transfer(m_PreInfinity, "m_PreInfinity");
        transfer.Transfer(m_PostInfinity, "m_PostInfinity");
        if constexpr (TransferFunction::kIsReading)
            InvalidateCache();
    }

private:
    Cache m_Cache;
    Cache m_ClampCache;
    Keyframes m_Curve;
    // 2: the curve holds its end values.
    int32_t m_PreInfinity = 2;
    int32_t m_PostInfinity = 2;
};
