#pragma once
// The render state a shader text sets for its passes, as the grammar reads it: depth, cull,
// blend, colour mask, alpha test, offset, fixed-function lighting, material and fog,
// stencil, channel bindings, and the pass's name, tags and level of detail.
//
// The grammar keeps these records on a stack (g_ParserStateStack): a category, a sub-shader
// and a pass each work on a copy of the record below, so a pass starts from everything
// written before it around it, and keeps a copy of the record when it closes. Almost every
// value is either a literal or a material property read at draw time; both are kept side
// by side, and enumerated words are kept as their numbers, in floats.

#include <cstdint>

#include "Runtime/Core/Utilities/EngineString.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/ParserChannelBindings.h"
#include "Runtime/Shaders/ShaderParseTree.h"
#include "Runtime/Shaders/ShaderTags.h"

// A literal (property -1), or a property whose value is read at draw time (value 0).
struct ParserValue
{
    float value = 0.0f;
    FastPropertyName property;

    void SetLiteral(float literal)
    {
        value = literal;
        property = FastPropertyName();
    }
    void SetProperty(const char* name)
    {
        value = 0.0f;
        property.Init(name);
    }
};

struct ParserColor
{
    ParserValue r, g, b, a;
    // The whole colour taken from one property; -1 when the components say.
    FastPropertyName property;
};

namespace Glintmark
{
struct ParserState
{
    // The pass's name in capitals; empty by default.
    EngineString name;
    ParserValue zTest, zWrite, alphaTestFunc, alphaTestRef, shininess, cullMode, offsetFactor, offsetUnits;
    bool lighting = false;
    ParserValue alphaToMask, srcBlend, destBlend, srcBlendAlpha, destBlendAlpha, blendOp, blendOpAlpha, colorMask;
    ParserColor color, matDiffuse, matAmbient, matSpecular, matEmission;
    bool separateSpecular = false;
    ParserValue stencilPass, stencilFail, stencilZFail, stencilComp;
    ParserValue stencilPassFront, stencilFailFront, stencilZFailFront, stencilCompFront;
    ParserValue stencilPassBack, stencilFailBack, stencilZFailBack, stencilCompBack;
    ParserValue stencilReadMask, stencilWriteMask, stencilRef;
    ParserValue fogStart, fogEnd, fogDensity;
    ParserColor fogColor;
    // -1 takes the scene's fog mode.
    int32_t fogMode = 0;
    int32_t gpuProgramID = 0;
    // 1 emission, 2 ambient and diffuse.
    int32_t colorMaterial = 0;
    ParserChannelBindings channels;
    ShaderTagMap tags;
    int32_t lod = 0;
};

// Pushes a copy of the record on top of the state stack and answers it.
ParserState& PushParserState();
// Removes the record on top and destroys it.
void PopParserState();
// The record on top; the stack is never empty while the grammar runs.
inline ParserState& TopParserState()
{
    return *g_ParserStateStack.back();
}
} // namespace Glintmark
