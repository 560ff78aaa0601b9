#pragma once
// The records a parsed pass is collected into while the grammar reads it: the pass with a
// copy of its render state, its fixed-function texture stages and its compiled programs;
// the use-pass and grab-pass records beside it. They live for one parse: the conversion
// turns them into runtime passes and the parse tree is destroyed after it.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Core/Utilities/EngineString.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/ParserChannelBindings.h"
#include "Runtime/Shaders/ParserState.h"
#include "Runtime/Shaders/ShaderParseTree.h"
#include "Runtime/Shaders/ShaderTags.h"

// A texture stage's combine expressions are packed into combiner words: from the top byte
// down the scale (1, 2 or 4), operand A, the operation and operand B. The defaults take the
// texture's colour and the texture's alpha.
const int32_t kDefaultCombineColor = 0x01010000;
const int32_t kDefaultCombineAlpha = 0x01050004;

struct ParserTextureStage
{
    FastPropertyName texture;
    // The texture matrix property; -1 for none.
    FastPropertyName matrix;
    int32_t combineColor = kDefaultCombineColor;
    int32_t combineAlpha = kDefaultCombineAlpha;
    ParserColor constantColor;
    bool hasConstantColor = false;
};

// The types of program parameters: 0 float, 1 int, 2 bool, 3 half, 4 short.
enum ParserParamType : int32_t
{
    kParserParamFloat = 0,
    kParserParamInt = 1,
    kParserParamBool = 2,
    kParserParamHalf = 3,
    kParserParamShort = 4
};

struct ParserValueParam
{
    std::string name;
    int32_t type;
    int32_t index;
    // Components.
    int32_t count;
};

struct ParserMatrixParam
{
    std::string name;
    int32_t type;
    int32_t index;
    int32_t rows;
};

struct ParserTextureParam
{
    std::string name;
    int32_t index;
    int32_t sampler;
    int32_t dimension;
};

struct ParserBufferParam
{
    std::string name;
    int32_t index;
};

struct ParserConstantBuffer
{
    std::string name;
    std::vector<ParserMatrixParam> matrices;
    std::vector<ParserValueParam> values;
    int32_t size;
};

struct ParserConstantBufferBinding
{
    std::string name;
    int32_t bindIndex;
};

// One compiled variant of a program: its text for one graphics interface and keyword set,
// with the parameters, textures, buffers and vertex bindings it expects.
struct ParserSubProgram
{
    ParserSubProgram();

    std::string source;
    ParserChannelBindings channels;
    // A bit per keyword index.
    uint64_t keywords = 0;
    std::vector<ParserValueParam> values;
    std::vector<ParserMatrixParam> matrices;
    std::vector<ParserTextureParam> textures;
    std::vector<ParserBufferParam> buffers;
    std::vector<ParserConstantBuffer> constantBuffers;
    std::vector<ParserConstantBufferBinding> constantBufferBindings;

    // The keyword set of the names; a name past the keyword table's limit sets no bit.
    void SetKeywords(const std::vector<std::string>& names);
    // Value and matrix parameters go into the constant buffer declared last, or into the
    // sub-program's own lists before the first.
    void AddValueParam(int32_t type, int32_t index, int32_t count, const char* name);
    void AddMatrixParam(int32_t type, int32_t index, const char* name, int32_t rows);
    void AddTextureParam(int32_t index, const char* name, int32_t dimension, int32_t sampler);
    void AddBufferParam(const char* name, int32_t index);
    void AddConstantBuffer(const char* name, int32_t size);
    void AddConstantBufferBinding(const char* name, int32_t bindIndex);
};

// A program block's sub-programs in source order.
typedef std::vector<std::unique_ptr<ParserSubProgram>> ParserProgram;

// Program types, the index of a pass's program slot: 1 "vp", 2 "fp", 3 "gp", 4 "hp",
// 5 "dp"; slot 0 is never filled.
const int kParserProgramSlotCount = 6;

namespace Glintmark
{
class ParserPass : public ParserBasePass
{
public:
    ParserPass() : ParserBasePass(kParserPassNormal) {}

    // The render state on top of the state stack when the pass closed.
    ParserState state;
    std::vector<ParserTextureStage> textureStages;
    // By program type; null where the pass has no program of that type.
    std::unique_ptr<ParserProgram> programs[kParserProgramSlotCount];
};

class ParserUsePass : public ParserBasePass
{
public:
    ParserUsePass() : ParserBasePass(kParserPassUse) {}

    // "shader name/PASS NAME" as written.
    EngineString passName;
};

class ParserGrabPass : public ParserBasePass
{
public:
    ParserGrabPass() : ParserBasePass(kParserPassGrab) {}

    // In capitals; empty by default.
    EngineString name;
    // Empty: the default grab texture.
    std::string textureName;
    ShaderTagMap tags;
};
} // namespace Glintmark
