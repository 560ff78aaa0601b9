#include "Runtime/Camera/LightFalloff.h"

float LightFalloff(float t)
{
    // The fade starts at the float just above 0.64 and spans the rest to 1.
    const float kFadeStart = 0.64000005f;
    const float kFadeLength = 0.35999995f;
    if (t > 1.0f)
        return 0.0f;
    float attenuation = 1.0f / (1.0f + 25.0f * t);
    if (t >= kFadeStart)
        attenuation *= 1.0f - (t - kFadeStart) / kFadeLength;
    return attenuation;
}
