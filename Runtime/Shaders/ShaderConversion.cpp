// From a shader's text to the runtime shader the device runs: ParseShader and the conversion
// of the parsed shader, its sub-shaders, UsePass and GrabPass records.

#include <algorithm>
#include <string>

#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/Shaders/ParsedPass.h"
#include "Runtime/Shaders/ParsedPassConversion.h"
#include "Runtime/Shaders/Pass.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/RuntimeShader.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderErrors.h"
#include "Runtime/Shaders/ShaderParser.h"
#include "Runtime/Shaders/SubShader.h"
#include "Runtime/Shaders/TexEnv.h"

namespace Glintmark
{
namespace
{
// The text after the last "/" names the pass, the text before it the shader, whole.
int AppendUsedPasses(const ParserUsePass& usePass, SubShader& subShader, ShaderDependencies& dependencies,
                     bool shaderIsBaked, ShaderErrors& errors)
{
    const std::string text(usePass.passName.c_str(), usePass.passName.size());
    // The split is at the last slash because shader names may hold slashes themselves:
    // "Glass/Frosted/BASE" looks for the pass "BASE" in the shader "Glass/Frosted". A slash at
    // position 0 leaves no shader name, so it is refused like a missing one.
    const size_t slash = text.rfind('/');
    if (slash == std::string::npos || slash == 0)
    {
        errors.AddError(("UsePass: unable to separate shader/passname part in '" + text + "'").c_str(), -1, false);
        return 0;
    }
    // The look-up can give a shader that has no runtime shader at the moment, so both pointers are
    // tested before its passes are read.
    const Shader* shader = FindDependencyShader(text.substr(0, slash), dependencies, shaderIsBaked);
    const RuntimeShader* runtime = shader != nullptr ? shader->GetRuntimeShader() : nullptr;
    if (runtime == nullptr || runtime->GetSubShaderCount() == 0)
        return 0;
    // Just the first sub-shader of the named shader is searched. The result is the number of
    // passes appended, and 0 makes the caller give up the sub-shader being built.
    return runtime->GetSubShader(0)->AppendPassesNamed(text.substr(slash + 1), subShader);
}

// Turns the parsed properties into a newly allocated sheet, which ConvertParsedShader hands to the
// runtime shader. Kinds that match no case add nothing to it.
PropertySheet* BuildDefaultProperties(const ParserShader& parsed)
{
    PropertySheet* sheet = new PropertySheet();
    for (const ParserProperty& property : parsed.properties)
    {
        const FastPropertyName name(property.name.c_str());
        const float* value = property.defaultValue;
        switch (property.kind)
        {
        case kParserPropertyColor:
            // The name is registered as a colour before its value is set; the four numbers
            // themselves are stored as for a vector.
            sheet->AddColorProperty(name);
            sheet->SetVectorXYZW(name, value[0], value[1], value[2], value[3]);
            break;
        case kParserPropertyVector:
            sheet->SetVectorXYZW(name, value[0], value[1], value[2], value[3]);
            break;
        // The limits of a range stay in the parsed property; the sheet receives its default number
        // alone.
        case kParserPropertyFloat:
        case kParserPropertyRange:
            sheet->SetFloat(name, value[0]);
            break;
        case kParserPropertyTexture:
        {
            const ParserTextureDefault& texture = property.texture;
            // The parser stores plain integers here. Clamping keeps the casts below within the two
            // enumerations: a dimension above kTexDimAny becomes kTexDimAny, one below kTexDimNone
            // becomes kTexDimNone.
            const int dimension = std::clamp<int>(texture.dimension, kTexDimNone, kTexDimAny);
            const int texGen = std::clamp<int>(texture.texGen, kTexGenDisabled, kTexGenCubeNormal);
            sheet->SetTexEnv(name, new TexEnv((TextureDimension)dimension, (TexGenMode)texGen,
                                              texture.defaultTexture.c_str(), texture.matrixName.c_str()));
            break;
        }
        default:
            break;
        }
    }
    return sheet;
}
} // namespace

// Needs neither the errors nor the dependencies, since a grab pass names no other shader. The
// caller adds the new pass to its sub-shader.
Pass* ConvertGrabPass(const ParserGrabPass& parsed)
{
    Pass* pass = new Pass(kPassGrab);
    pass->SetName(parsed.name.c_str());
    pass->GetTags() = parsed.tags;
    // Without a name in the text the setter is not called, and the pass keeps what its constructor
    // gave it.
    if (!parsed.textureName.empty())
        pass->SetGrabTextureName(FastPropertyName(parsed.textureName.c_str()));
    return pass;
}

// Converts the pass records in the order they were written. Null means that a used pass could not
// be found; the caller then leaves this sub-shader out and goes on with the next.
SubShader* ConvertParsedSubShader(const ParserSubShader& parsed, ShaderDependencies& dependencies,
                                  bool shaderIsBaked, ShaderErrors& errors, Shader* shaderAsset)
{
    SubShader* subShader = new SubShader();
    subShader->ReservePasses((int)parsed.passes.size());
    for (const std::unique_ptr<ParserBasePass>& record : parsed.passes)
    {
        switch (record->kind)
        {
        case kParserPassNormal:
            // Each normal pass is given the same referenced-property collection, the one that
            // belongs to this sub-shader.
            subShader->AddPass(ConvertParsedPass(static_cast<const ParserPass&>(*record), errors,
                                                 subShader->GetReferencedProperties(), shaderAsset));
            break;
        case kParserPassUse:
            // A sub-shader that misses a pass it uses cannot draw as written.
            if (AppendUsedPasses(static_cast<const ParserUsePass&>(*record), *subShader, dependencies, shaderIsBaked,
                                 errors) == 0)
            {
                // Passes converted before the failing record go with the sub-shader, so no partly
                // filled one reaches the runtime shader.
                delete subShader;
                return nullptr;
            }
            break;
        case kParserPassGrab:
            subShader->AddPass(ConvertGrabPass(static_cast<const ParserGrabPass&>(*record)));
            break;
        default:
            break;
        }
    }
    subShader->GetTags() = parsed.tags;
    subShader->SetLOD(parsed.lod);
    return subShader;
}

// Builds the runtime shader even when no sub-shader survives; ConvertShaderTree decides whether
// the result can be used. The caller owns it.
RuntimeShader* ConvertParsedShader(const ParserShader& parsed, ShaderDependencies& dependencies, bool shaderIsBaked,
                                   ShaderErrors& errors, Shader* shaderAsset)
{
    // What this text names is recorded afresh unless the list is final.
    if (!shaderIsBaked)
        dependencies.clear();

    RuntimeShader* runtime = new RuntimeShader();
    if (!parsed.fallback.empty())
    {
        // Falling back to itself is only a warning. The fallback name is left unset, so
        // ResolveFallback has no self-reference to follow.
        if (parsed.fallback == parsed.name)
            errors.AddError(("can't fallback to the same shader name '" + parsed.fallback + "'").c_str(), 0, true);
        else
            runtime->SetFallbackName(parsed.fallback.c_str());
    }
    runtime->SetCustomEditorName(parsed.customEditor.c_str());
    for (const auto& [dependencyName, shaderName] : parsed.dependencies)
        runtime->AddDependency(dependencyName.c_str(), shaderName.c_str());
    // The sheet must be in place before ResolveDependencies, which is passed it through
    // GetDefaultProperties.
    runtime->SetDefaultProperties(BuildDefaultProperties(parsed));

    runtime->ReserveSubShaders((int)parsed.subShaders.size());
    for (const std::unique_ptr<ParserSubShader>& subShader : parsed.subShaders)
        if (SubShader* converted = ConvertParsedSubShader(*subShader, dependencies, shaderIsBaked, errors, shaderAsset))
            runtime->AddSubShader(converted);

    // Look-ups by name keep a fixed order: used passes during the loop above, then the fallback,
    // then the named dependencies. They all work on the same dependency list.
    runtime->ResolveFallback(dependencies, shaderIsBaked);
    runtime->ResolveDependencies(runtime->GetDefaultProperties(), dependencies, shaderIsBaked);
    return runtime;
}
} // namespace Glintmark

// Parses and converts in one go. The tree goes to outParsed and stays there even when the
// conversion gives null, so the caller can still read it.
Glintmark::RuntimeShader* ParseShader(const char* text, size_t length, ShaderDependencies& dependencies,
                                      bool shaderIsBaked, std::unique_ptr<Glintmark::ParserShader>& outParsed,
                                      ShaderErrors& errors, int32_t rendererKind, Shader* shaderAsset)
{
    // Errors left from an earlier parse would make ConvertShaderTree reject the new tree, so they
    // are removed before the parser reports its own.
    errors.RemoveNonProgramErrors();
    outParsed = ParseShaderText(text, length, rendererKind, errors);
    return ConvertShaderTree(outParsed.get(), dependencies, shaderIsBaked, errors, shaderAsset);
}

// The half of ParseShader that needs no text, usable on a tree read earlier. Returns a runtime
// shader the caller owns, or null for no tree, a list with errors, or no sub-shader left.
Glintmark::RuntimeShader* ConvertShaderTree(const Glintmark::ParserShader* parsed, ShaderDependencies& dependencies,
                                            bool shaderIsBaked, ShaderErrors& errors, Shader* shaderAsset)
{
    // Warnings do not stop the conversion; one entry that is no warning does.
    if (parsed == nullptr || errors.HasErrors())
        return nullptr;

    // The programs made now name this shader in their messages; a nested parse of a shader
    // found by name puts the name back.
    const std::string programShaderName = CurrentShaderName;
    // Each run of the grammar overwrites g_ParsedShaderName, so it must hold this tree's name on
    // entry and is copied before the conversion can parse another shader.
    CurrentShaderName = g_ParsedShaderName;
    Glintmark::RuntimeShader* runtime =
        Glintmark::ConvertParsedShader(*parsed, dependencies, shaderIsBaked, errors, shaderAsset);
    CurrentShaderName = programShaderName;
    if (runtime->GetSubShaderCount() > 0)
        return runtime;
    // A text with its fallback switched off accepts having nothing to draw, so the warning is left
    // out. The result is null in both cases.
    if (!parsed->fallbackOff)
        errors.AddError("No subshaders can run on this graphics card", -1, true);
    delete runtime;
    return nullptr;
}
