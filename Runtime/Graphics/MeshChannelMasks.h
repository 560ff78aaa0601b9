#pragma once
// The bits of single vertex channels in a mesh's channel masks.

#include <cstdint>

#include "Runtime/GfxDevice/VertexBuffer.h"

inline constexpr uint32_t kPositionChannel = 1u << kShaderChannelVertex;
inline constexpr uint32_t kNormalChannel = 1u << kShaderChannelNormal;
inline constexpr uint32_t kColorChannel = 1u << kShaderChannelColor;
inline constexpr uint32_t kUV0Channel = 1u << kShaderChannelTexCoord0;
inline constexpr uint32_t kUV1Channel = 1u << kShaderChannelTexCoord1;
inline constexpr uint32_t kTangentChannel = 1u << kShaderChannelTangent;
