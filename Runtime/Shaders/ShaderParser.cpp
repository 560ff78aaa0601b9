/*
 * Runs the grammar over one shader text and tests compiled sub-programs against a renderer kind.
 * ParseShaderText fills the global parse context, lets the grammar build the tree through it, then
 * takes the context down again. The context is shared, so one parse has to return before the next
 * starts.
 */
#include "Runtime/Shaders/ShaderParser.h"

#include <cstring>

#include "Runtime/Shaders/ParsedPass.h"
#include "Runtime/Shaders/ParserState.h"
#include "Runtime/Shaders/ShaderErrors.h"
#include "Runtime/Shaders/ShaderGrammar.h"
#include "Runtime/Shaders/ShaderLexer.h"

namespace Glintmark
{
namespace
{
void SetColor(ParserColor& color, float r, float g, float b, float a)
{
    color.r.SetLiteral(r);
    color.g.SetLiteral(g);
    color.b.SetLiteral(b);
    color.a.SetLiteral(a);
    color.property = FastPropertyName();
}
} // namespace

void InitDefaultParserState(ParserState& state)
{
    // Drops whatever the caller's state held; fields not set below keep ParserState's own initial
    // values.
    state = ParserState();
    state.zTest.SetLiteral(4.0f);
    state.zWrite.SetLiteral(1.0f);
    state.cullMode.SetLiteral(2.0f);
    state.srcBlend.SetLiteral(1.0f);
    state.srcBlendAlpha.SetLiteral(1.0f);
    state.colorMask.SetLiteral(15.0f);
    for (ParserColor* color : {&state.color, &state.matDiffuse, &state.matAmbient, &state.matSpecular, &state.matEmission})
        SetColor(*color, 0.0f, 0.0f, 0.0f, 1.0f);
    state.stencilComp.SetLiteral(8.0f);
    state.stencilCompFront.SetLiteral(8.0f);
    state.stencilCompBack.SetLiteral(8.0f);
    state.stencilReadMask.SetLiteral(255.0f);
    state.stencilWriteMask.SetLiteral(255.0f);
    state.fogStart.SetProperty("ormel_FogStart");
    state.fogEnd.SetProperty("ormel_FogEnd");
    state.fogDensity.SetProperty("ormel_FogDensity");
    SetColor(state.fogColor, 0.0f, 0.0f, 0.0f, 0.0f);
    // Has to follow SetColor, which clears the colour's property name.
    state.fogColor.property.Init("ormel_FogColor");
    state.fogMode = -1;
    state.gpuProgramID = -1;
}
} // namespace Glintmark

std::unique_ptr<Glintmark::ParserShader> ParseShaderText(const char* text, size_t length, int32_t rendererKind,
                                                         ShaderErrors& errors)
{
    if (length >= 3 && memcmp(text, "\xEF\xBB\xBF", 3) == 0)
    {
        text += 3;
        length -= 3;
    }

    g_ParseRendererKind = rendererKind;
    Glintmark::ParserState defaults;
    Glintmark::InitDefaultParserState(defaults);
    g_ParserStateStack.clear();
    // The stack holds a pointer to a local, so it has to be emptied before this function returns.
    g_ParserStateStack.push_back(&defaults);
    g_ParsedShaderName.clear();
    g_ParsedShaderName.reserve(99);
    g_ParseErrors = &errors;
    ClearParserProgramSlots();

    std::unique_ptr<Glintmark::ParserShader> shader(new Glintmark::ParserShader());
    g_ParsedShader = shader.get();

    int result;
    {
        // Token texts live for this block only; the tree may outlast them because it keeps
        // standard strings.
        ShaderTempStringScope strings;
        BeginShaderLexing(text, length);
        result = ParseShaderGrammar();
        EndShaderLexing();
    }

    g_ParsedShader = nullptr;
    g_ParseErrors = nullptr;
    ClearParserProgramSlots();
    // What a stopped grammar left above the defaults; the defaults are this run's own.
    while (g_ParserStateStack.size() > 1)
        Glintmark::PopParserState();
    g_ParserStateStack.clear();

    // A stopped grammar leaves a half-built tree, which is destroyed here.
    if (result != 0)
        shader.reset();
    return shader;
}

bool IsSubProgramExcludedForRenderer(int32_t rendererKind, const char* interfaces)
{
    // Indexed by renderer kind, so the null entries hold places. The search is for a plain
    // substring, and the blank in "gles " matters: for the list "glesdesktop ", kind 8 finds no
    // "gles " and is excluded, while kind 10 is kept.
    static const char* const kKeywords[] = {"opengl", "d3d9", "d3d11", "ps3", nullptr, nullptr, "xbox360", nullptr,
                                            "gles ", "flash", "glesdesktop ", nullptr, "psp2", "ps4", "xboxone"};
    if (interfaces == nullptr || rendererKind < 0 || rendererKind >= (int32_t)(sizeof(kKeywords) / sizeof(kKeywords[0])))
        return false;
    const char* keyword = kKeywords[rendererKind];
    return keyword != nullptr && strstr(interfaces, keyword) == nullptr;
}
