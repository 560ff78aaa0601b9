#include "tests/fuzz/ShaderTextHarness.h"

#include <cstdlib>

#include "Runtime/Shaders/ParsedPass.h"
#include "Runtime/Shaders/ShaderErrors.h"
#include "Runtime/Shaders/ShaderNameTables.h"
#include "Runtime/Shaders/ShaderParser.h"

namespace
{
void Require(bool promise)
{
    if (!promise)
        abort();
}

// Touches every record, so that a dangling or half-made one shows.
size_t Walk(const Glintmark::ParserShader& shader)
{
    size_t seen = shader.name.size() + shader.fallback.size() + shader.customEditor.size();
    for (const Glintmark::ParserProperty& property : shader.properties)
        seen += property.name.size() + property.attributes.size() + property.texture.defaultTexture.size();
    for (const auto& subShader : shader.subShaders)
        for (const auto& basePass : subShader->passes)
        {
            Require(basePass != nullptr);
            if (basePass->kind != Glintmark::kParserPassNormal)
                continue;
            const auto& pass = static_cast<const Glintmark::ParserPass&>(*basePass);
            seen += pass.state.name.size() + pass.state.tags.size() + pass.textureStages.size();
            Require(pass.programs[0] == nullptr);
            for (const auto& program : pass.programs)
                if (program != nullptr)
                    for (const auto& subProgram : *program)
                        seen += subProgram->source.size() + subProgram->values.size() + subProgram->textures.size() +
                                subProgram->constantBuffers.size();
        }
    return seen;
}
} // namespace

int32_t ShaderTextRendererKind(size_t size)
{
    static const int32_t kKinds[] = {4, 8, 11};
    return kKinds[size % 3];
}

void ReadShaderText(const uint8_t* data, size_t size, int32_t rendererKind)
{
    // Names only accumulate over a parse; empty the tables now and then, so that a long run
    // keeps reaching the keyword table's limit and stays small.
    static int s_Inputs = 0;
    if (++s_Inputs % 256 == 0)
        CleanupShaderNameTables();

    ShaderErrors errors;
    std::unique_ptr<Glintmark::ParserShader> shader =
        ParseShaderText(reinterpret_cast<const char*>(data), size, rendererKind, errors);
    Require(g_ParsedShader == nullptr && g_ParseErrors == nullptr && g_ParserStateStack.empty());
    if (shader == nullptr)
        Require(errors.HasErrors());
    else
        Walk(*shader);
}
