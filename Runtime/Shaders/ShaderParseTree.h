#pragma once
// The parse tree of one shader text above the pass level: the parsed shader with its
// properties, sub-shaders, fallback and dependencies. The grammar's actions fill it while
// the text is read, the conversion turns it into a runtime shader, and it is destroyed
// right after, converted or not. Strings here are standard strings: nothing of the tree
// outlives the parse.
//
// The actions reach the tree under construction through the parse context below: one
// parse runs at a time, on the main thread.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/Shaders/ShaderTags.h"

class ShaderErrors;
class StackAllocator;

namespace Glintmark
{
struct ParserState;

// The kinds of the parsed pass records.
enum ParserPassKind : int32_t
{
    kParserPassNormal = 0,
    kParserPassUse = 1,
    kParserPassGrab = 2
};

// The base of every parsed pass record; a sub-shader owns its records through it.
class ParserBasePass
{
public:
    explicit ParserBasePass(ParserPassKind passKind) : kind(passKind) {}
    virtual ~ParserBasePass() = default;
    ParserBasePass(const ParserBasePass&) = delete;
    ParserBasePass& operator=(const ParserBasePass&) = delete;

    ParserPassKind kind;
};

// The kinds of a property declaration.
enum ParserPropertyKind : int32_t
{
    kParserPropertyColor = 0,
    kParserPropertyVector = 1,
    kParserPropertyFloat = 2,
    kParserPropertyRange = 3,
    kParserPropertyTexture = 4
};

// The flags that two attributes become instead of staying in the attribute list.
enum ParserPropertyFlags : int32_t
{
    kParserPropertyHideInInspector = 1 << 0,
    kParserPropertyPerRendererData = 1 << 1
};

// What a texture property declares besides its name.
struct ParserTextureDefault
{
    std::string matrixName;
    // The quoted name of the texture drawn when nothing is bound.
    std::string defaultTexture;
    // 0 "NONE", 1 "1D", 2 "2D", 3 "3D", 4 "cubemap", 5 "any".
    int32_t dimension = 5;
    int32_t texGen = 0;
};

struct ParserProperty
{
    std::string name;
    std::string description;
    // In source order, without the two that become flags.
    std::vector<std::string> attributes;
    ParserPropertyKind kind = kParserPropertyColor;
    int32_t flags = 0;
    // Colour and vector: the four components; float: element 0; range: the default, then
    // the minimum and the maximum.
    float defaultValue[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    // Texture properties only.
    ParserTextureDefault texture;
};

class ParserSubShader
{
public:
    ParserSubShader() = default;
    ParserSubShader(const ParserSubShader&) = delete;
    ParserSubShader& operator=(const ParserSubShader&) = delete;

    // In source order; the kind tells the records apart.
    std::vector<std::unique_ptr<ParserBasePass>> passes;
    // From the state on top of the state stack when the sub-shader closes.
    ShaderTagMap tags;
    int32_t lod = 0;
};

class ParserShader
{
public:
    ParserShader() = default;
    ParserShader(const ParserShader&) = delete;
    ParserShader& operator=(const ParserShader&) = delete;

    std::vector<ParserProperty> properties;
    // In source order, those inside categories included.
    std::vector<std::unique_ptr<ParserSubShader>> subShaders;
    std::string name;
    std::string customEditor;
    // Empty without a fallback declaration.
    std::string fallback;
    // (dependency name, shader name) in source order.
    std::vector<std::pair<std::string, std::string>> dependencies;
    // The fallback-off declaration; it leaves the fallback name as it is.
    bool fallbackOff = false;
};
} // namespace Glintmark

// The parse context: set while a parse runs and reset to null at its end, except the name,
// which keeps the last parsed shader's name until the next parse starts.
extern Glintmark::ParserShader* g_ParsedShader;
extern ShaderErrors* g_ParseErrors;
// The device's renderer kind the text is read for.
extern int32_t g_ParseRendererKind;
extern std::string g_ParsedShaderName;
// The grammar's state stack, its top at the back; its bottom entry is the default state the
// parse run owns. (A vector: nothing is allocated before the first parse.)
extern std::vector<Glintmark::ParserState*> g_ParserStateStack;
// Where the lexer takes token texts from during one parse.
extern StackAllocator* g_ShaderTempStringAllocator;
