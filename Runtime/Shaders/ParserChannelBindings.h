#pragma once
// Which vertex channel feeds which program input, as a shader text declares it: the
// BINDCHANNELS command of a pass and the BIND items of a compiled sub-program.
//
// Targets are the program inputs the text names: 1 VERTEX, 2 COLOR, 3 NORMAL, 4 TEXCOORD,
// 5 to 12 TEXCOORD0 to TEXCOORD7, 13 to 28 ATTR0 to ATTR15; 0 is no input. Sources are the
// mesh's channels as ShaderChannelFromName reads their names: 0 vertex, 1 normal, 2 colour,
// 3 texcoord, 4 texcoord1, 5 tangent; -1 an unknown name.

#include <cstdint>

class ShaderErrors;

const int kParserChannelTargetCount = 29;

// Whether the channel may feed the input; a refused pair is reported to the errors (when
// given) as "Invalid channel binding (source to target)".
bool IsValidChannelBinding(int source, int target, ShaderErrors* errors);

struct ParserChannelBindings
{
    // The source bound to each target; -1 for none.
    int32_t source[kParserChannelTargetCount];
    uint32_t targetMask;
    uint32_t sourceMask;

    ParserChannelBindings() { Reset(); }

    // No target bound, both masks 0.
    void Reset();
    // Binds the pair, with validate set only when IsValidChannelBinding accepts it. Target 0
    // marks the source used without binding an input. A source that is no channel (an
    // unknown name) or a target beyond the inputs records nothing.
    void Bind(int source, int target, bool validate, ShaderErrors* errors);
    // Every target bound in `from` takes its source in `into`; the others keep theirs.
    static void Merge(ParserChannelBindings& into, const ParserChannelBindings& from);
};
