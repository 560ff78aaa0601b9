/*
 * Records which mesh channel feeds each program input and keeps two bit masks of the inputs and
 * channels in use. Bind adds one pair, checked first if asked, and Merge lays one set of bindings
 * over another.
 */
#include "Runtime/Shaders/ParserChannelBindings.h"

#include "Runtime/Core/Utilities/StringUtility.h"
#include "Runtime/Shaders/ShaderErrors.h"

namespace
{
const int kSourceChannelCount = 6;
const int kTargetVertex = 1;
const int kTargetColor = 2;
const int kTargetNormal = 3;
const int kTargetFirstTexCoord = 4;
const int kTargetLastTexCoord = 12;
const int kTargetFirstAttribute = 13;
} // namespace

bool IsValidChannelBinding(int source, int target, ShaderErrors* errors)
{
    const bool texCoordTarget = target >= kTargetFirstTexCoord && target <= kTargetLastTexCoord;
    // These targets accept every source, even -1 for an unknown name, so Bind still needs its own
    // range check after this one.
    if (target == 0 || (target >= kTargetFirstAttribute && target < kParserChannelTargetCount))
        return true;
    if ((source == 0 && target == kTargetVertex) || (source == 1 && target == kTargetNormal) ||
        (source == 2 && target == kTargetColor) || ((source == 3 || source == 4 || source == 5) && texCoordTarget))
        return true;
    if (errors != nullptr)
        errors->AddError(FormatString("Invalid channel binding (%d to %d)", source, target).c_str(), 0, false, false);
    return false;
}

void ParserChannelBindings::Reset()
{
    for (int32_t& entry : source)
        entry = -1;
    targetMask = 0;
    sourceMask = 0;
}

void ParserChannelBindings::Bind(int sourceChannel, int target, bool validate, ShaderErrors* errors)
{
    if (validate && !IsValidChannelBinding(sourceChannel, target, errors))
        return;
    // This also protects the array index and the shifts below, which a negative number would make
    // undefined.
    if (sourceChannel < 0 || sourceChannel >= kSourceChannelCount || target < 0 || target >= kParserChannelTargetCount)
        return;
    if (target != 0)
    {
        // Source 3 on target 5 stores source[5] = 3 and sets bit 5 (32) in targetMask and bit 3
        // (8) in sourceMask.
        source[target] = sourceChannel;
        targetMask |= 1u << target;
    }
    sourceMask |= 1u << sourceChannel;
}

void ParserChannelBindings::Merge(ParserChannelBindings& into, const ParserChannelBindings& from)
{
    for (int target = 0; target < kParserChannelTargetCount; ++target)
    {
        const int32_t sourceChannel = from.source[target];
        // Unbound targets hold -1 and are skipped, which leaves the binding in the destination as
        // it was.
        if (sourceChannel < 0 || sourceChannel >= kSourceChannelCount)
            continue;
        if (target != 0)
        {
            into.source[target] = sourceChannel;
            into.targetMask |= 1u << target;
        }
        into.sourceMask |= 1u << sourceChannel;
    }
}
