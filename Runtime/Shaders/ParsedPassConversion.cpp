/*
 * Turns the records of a parsed pass into runtime objects. ConvertParsedPass drives the work: it
 * converts the render state, then builds and attaches a program for each filled slot, then
 * converts the texture stages. BuildProgram groups sub-programs by keyword mask and picks which of
 * them to offer, and ConvertParsedSubProgram fills in the channels and parameters of one. Along
 * the way the properties read are gathered twice, in the pass's own record with a byte total and
 * in a list that the passes of a sub-shader share.
 */
#include "Runtime/Shaders/ParsedPassConversion.h"

#include <algorithm>
#include <vector>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Shaders/Pass.h"
#include "Runtime/Shaders/Program.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/ShaderKeywords.h"

namespace Glintmark
{
namespace
{
// The largest constant buffer a whole number of 16-byte rows can describe in an int.
const int64_t kLargestConstantBuffer = 0x7FFFFFF0;

// Turns away both the index for no property and the built-in properties, so callers can register
// whatever index a value carries without testing it first.
bool IsMaterialProperty(int32_t property)
{
    FastPropertyName name;
    name.index = property;
    return name.IsValid() && !name.IsBuiltin();
}

PropValue ConvertValue(const ParserValue& parsed)
{
    // A value bound to a property is read from the sheets when the pass is applied.
    return parsed.property.IsValid() ? MakePropValue(0.0f, parsed.property) : MakePropValue(parsed.value);
}

ColorValue ConvertColor(const ParserColor& parsed)
{
    ColorValue color;
    // A property for the whole colour wins over the components: they keep their defaults and are
    // not converted, so a reader must look at vectorPropertyID before the components.
    if (parsed.property.IsValid())
    {
        color.vectorPropertyID = parsed.property.index;
        return color;
    }
    color.r = ConvertValue(parsed.r);
    color.g = ConvertValue(parsed.g);
    color.b = ConvertValue(parsed.b);
    color.a = ConvertValue(parsed.a);
    return color;
}

// A whole colour property counts once with 16 bytes, component properties 4 bytes each.
void RegisterColorUse(dynamic_array<FastPropertyName>& ids, ProgramPropertySet& record, const ColorValue& color)
{
    if (color.vectorPropertyID != -1)
    {
        RegisterPropertyUse(ids, record, color.vectorPropertyID, kColorUseBytes);
        return;
    }
    // A mixed colour is allowed: with a property on r and a only, two entries of 4 bytes are
    // offered, and the plain numbers in g and b are dropped by RegisterPropertyUse.
    for (const PropValue* component : {&color.r, &color.g, &color.b, &color.a})
        RegisterPropertyUse(ids, record, component->propertyID, kFloatUseBytes);
}

// Converts and registers in one step, for values whose property belongs in the pass's record.
// Plain ConvertValue leaves no trace in the record or the list.
PropValue ConvertRegistered(const ParserValue& parsed, dynamic_array<FastPropertyName>& ids,
                            ProgramPropertySet& record)
{
    const PropValue value = ConvertValue(parsed);
    RegisterPropertyUse(ids, record, value.propertyID, kFloatUseBytes);
    return value;
}

ColorValue ConvertColorRegistered(const ParserColor& parsed, dynamic_array<FastPropertyName>& ids,
                                  ProgramPropertySet& record)
{
    const ColorValue color = ConvertColor(parsed);
    RegisterColorUse(ids, record, color);
    return color;
}

// The parsed order is pass, fail, depth-fail, comparison; the runtime keeps the comparison
// first.
StencilBlockValues ConvertStencil(const ParserValue& pass, const ParserValue& fail, const ParserValue& zFail,
                                  const ParserValue& comparison)
{
    StencilBlockValues block;
    block.comparison = ConvertValue(comparison);
    block.pass = ConvertValue(pass);
    block.fail = ConvertValue(fail);
    block.depthFail = ConvertValue(zFail);
    return block;
}

// The channel map of parsed bindings: each source narrowed to a byte, both masks, and
// whether every bound input takes its standard channel.
void CopyChannelBindings(const ParserChannelBindings& parsed, VertexChannelMap& channels)
{
    channels.targetMask = parsed.targetMask;
    channels.sourceMask = parsed.sourceMask;
    // Starts true and is only cleared, so a map with no bound inputs also counts as direct.
    channels.directMapping = true;
    for (int target = 0; target < kParserChannelTargetCount && target < kVertexInputCount; ++target)
    {
        const int32_t source = parsed.source[target];
        // The range is tested on the full integer before the cast; narrowing first could wrap a
        // large source into a valid-looking channel. Anything outside the range becomes -1, an
        // unbound input.
        channels.sources[target] = source >= kShaderChannelVertex && source < kShaderChannelCount ? (int8_t)source : -1;
        if (channels.sources[target] != -1 && VertexChannelDefaultInput(source) != target)
            channels.directMapping = false;
    }
}

// Half has no case of its own and shares the default with float, as does any unknown type number.
// Short is widened to int.
ShaderParamType ConvertParamType(int32_t type)
{
    switch (type)
    {
    case kParserParamInt:
    case kParserParamShort:
        return kShaderParamInt;
    case kParserParamBool:
        return kShaderParamBool;
    default:
        return kShaderParamFloat;
    }
}

// Serves both the loose parameters and those of a constant buffer: constantBuffer is the buffer's
// position in the parameter list, or -1 for parameters outside any buffer.
void AddValueParams(GpuProgramParamList& params, const std::vector<ParserValueParam>& values,
                    const std::vector<ParserMatrixParam>& matrices, int constantBuffer, ProgramPropertySet* record)
{
    for (const ParserValueParam& value : values)
        params.AddVectorParam(value.index, ConvertParamType(value.type), value.count, value.name.c_str(), constantBuffer,
                              record);
    for (const ParserMatrixParam& matrix : matrices)
        params.AddMatrixParam(matrix.index, ConvertParamType(matrix.type), matrix.name.c_str(), matrix.rows, 4,
                              constantBuffer, record);
}

// Rounded up to whole 16-byte rows; a negative size is none.
int ConstantBufferBytes(int32_t size)
{
    if (size <= 0)
        return 0;
    // The sum is done in 64 bits because adding 15 to a size near the int limit would overflow. A
    // size of 20 gives 35 / 16 = 2 rows, so 32 bytes; 16 stays 16. The largest int would round up
    // to 0x80000000 and is cut to the limit instead.
    return (int)std::min<int64_t>(((int64_t)size + 15) / 16 * 16, kLargestConstantBuffer);
}

// Without a device the answer is kGfxRendererNone, which BuildProgram takes as a sign not to
// filter variants by the native shadow capability.
int RendererKind()
{
    const GfxDevice* device = PeekGfxDevice();
    return device != nullptr ? device->GetRenderer() : kGfxRendererNone;
}
} // namespace

// Adds a property to the pass's record and to the sub-shader's list, once each. The size counts
// only on first entry to the record: a property read by two float values adds 4 bytes, not 8, and
// a later use with another size leaves the total as it is.
void RegisterPropertyUse(dynamic_array<FastPropertyName>& subShaderProperties, ProgramPropertySet& record,
                         int32_t property, uint32_t size)
{
    if (!IsMaterialProperty(property))
        return;
    // The binary search relies on record.ids being sorted; inserting at the found position keeps
    // it so. Appending instead would break later look-ups and let duplicates in.
    std::vector<int32_t>::iterator at = std::lower_bound(record.ids.begin(), record.ids.end(), property);
    if (at == record.ids.end() || *at != property)
    {
        record.ids.insert(at, property);
        record.totalBytes += size;
    }
    FastPropertyName name;
    name.index = property;
    // Checked apart from the record, because the list may already hold the property from an
    // earlier pass while this pass's record sees it for the first time. The list is unsorted and
    // keeps the order of first use.
    if (std::find(subShaderProperties.begin(), subShaderProperties.end(), name) == subShaderProperties.end())
        subShaderProperties.push_back(name);
}

// Copies the parsed state into the pass field by field. The choice between ConvertRegistered and
// plain ConvertValue decides whether a value's property enters the pass's record, so a new field
// needs that choice made too.
void ConvertParserState(const ParserState& parsed, dynamic_array<FastPropertyName>& ids, Pass& pass)
{
    ShaderState& state = pass.GetState();
    ProgramPropertySet& record = pass.GetPropertyUse();

    state.shininess = ConvertRegistered(parsed.shininess, ids, record);
    state.lighting = parsed.lighting ? 1 : 0;
    state.separateSpecular = parsed.separateSpecular ? 1 : 0;
    state.constantColor = ConvertColorRegistered(parsed.color, ids, record);
    state.diffuse = ConvertColorRegistered(parsed.matDiffuse, ids, record);
    state.ambient = ConvertColorRegistered(parsed.matAmbient, ids, record);
    state.specular = ConvertColorRegistered(parsed.matSpecular, ids, record);
    state.emission = ConvertColorRegistered(parsed.matEmission, ids, record);
    state.fogStart = ConvertRegistered(parsed.fogStart, ids, record);
    state.fogEnd = ConvertRegistered(parsed.fogEnd, ids, record);
    state.fogDensity = ConvertRegistered(parsed.fogDensity, ids, record);
    state.fogColor = ConvertColorRegistered(parsed.fogColor, ids, record);
    state.fogMode = parsed.fogMode;
    state.colorMaterial = parsed.colorMaterial;
    state.alphaTestReference = ConvertRegistered(parsed.alphaTestRef, ids, record);

    // The device state objects are made per property sheet: their properties are collected
    // with the state's own list when the shader's dependencies are resolved.
    state.cullMode = ConvertValue(parsed.cullMode);
    state.offsetUnits = ConvertValue(parsed.offsetUnits);
    state.offsetFactor = ConvertValue(parsed.offsetFactor);
    state.alphaTest = ConvertValue(parsed.alphaTestFunc);
    state.srcBlend = ConvertValue(parsed.srcBlend);
    state.dstBlend = ConvertValue(parsed.destBlend);
    state.srcBlendAlpha = ConvertValue(parsed.srcBlendAlpha);
    state.dstBlendAlpha = ConvertValue(parsed.destBlendAlpha);
    state.colorWriteMask = ConvertValue(parsed.colorMask);
    state.alphaToMask = ConvertValue(parsed.alphaToMask);
    state.blendOp = ConvertValue(parsed.blendOp);
    state.blendOpAlpha = ConvertValue(parsed.blendOpAlpha);
    state.depthTest = ConvertValue(parsed.zTest);
    state.depthWrite = ConvertValue(parsed.zWrite);

    // Unlike the stencil masks and operations below, the reference is registered in the pass's
    // record.
    state.stencilReference = ConvertRegistered(parsed.stencilRef, ids, record);
    state.stencilReadMask = ConvertValue(parsed.stencilReadMask);
    state.stencilWriteMask = ConvertValue(parsed.stencilWriteMask);
    state.stencilGeneral =
        ConvertStencil(parsed.stencilPass, parsed.stencilFail, parsed.stencilZFail, parsed.stencilComp);
    state.stencilFront = ConvertStencil(parsed.stencilPassFront, parsed.stencilFailFront, parsed.stencilZFailFront,
                                        parsed.stencilCompFront);
    state.stencilBack = ConvertStencil(parsed.stencilPassBack, parsed.stencilFailBack, parsed.stencilZFailBack,
                                       parsed.stencilCompBack);

    // Comes last because the state objects are made from the values set above; a field converted
    // after this call would not be part of them.
    state.CreateStateObjects(0, &GetGlobalProperties());
}

// Returns a new pass that the caller owns. The state goes first, then programs and stages, and all
// of them add to the one record held by the pass.
Pass* ConvertParsedPass(const ParserPass& parsed, ShaderErrors& errors,
                        dynamic_array<FastPropertyName>& subShaderProperties, Shader* shaderAsset)
{
    Pass* pass = new Pass(kPassNormal);
    ProgramPropertySet& record = pass->GetPropertyUse();
    ConvertParserState(parsed.state, subShaderProperties, *pass);

    CopyChannelBindings(parsed.state.channels, pass->GetChannelMap());
    pass->GetTags() = parsed.state.tags;
    pass->SetName(parsed.state.name.c_str());

    for (int type = 0; type < kParserProgramSlotCount; ++type)
    {
        // Slots without a program are skipped, slot 0 among them. A slot with an empty list still
        // yields a program, one with no variants.
        if (parsed.programs[type] == nullptr)
            continue;
        Program* program = BuildProgram(*parsed.programs[type], type, parsed.state.gpuProgramID, errors, &record);
        // The channels each program needs are merged into one mask for the pass: 0x1 from one
        // program and 0x4 from another give 0x5.
        pass->SetProgramChannels(pass->GetProgramChannels() | pass->GetState().AttachProgram(type, program));
        // Gives up the reference held here since BuildProgram; the program must not be used
        // through this pointer afterwards.
        program->Release();
    }

    std::vector<TextureBinding> stages(parsed.textureStages.size());
    for (size_t index = 0; index < stages.size(); ++index)
    {
        const ParserTextureStage& source = parsed.textureStages[index];
        TextureBinding& stage = stages[index];
        stage.textureProperty = source.texture.index;
        RegisterPropertyUse(subShaderProperties, record, stage.textureProperty, kTextureUseBytes);
        // A stage without a texture matrix carries -1 here, which the registration below ignores.
        stage.matrixProperty = source.matrix.index;
        RegisterPropertyUse(subShaderProperties, record, stage.matrixProperty, kTextureMatrixUseBytes);
        stage.colorCombiner = (uint32_t)source.combineColor;
        stage.alphaCombiner = (uint32_t)source.combineAlpha;
        // Without a constant colour the stage keeps its default, and no colour property is
        // registered for it.
        if (source.hasConstantColor)
        {
            stage.constantColor = ConvertColorRegistered(source.constantColor, subShaderProperties, record);
            stage.hasConstantColor = 1;
        }
    }
    pass->SetTextureStages(stages.data(), (int)stages.size());

    // The programs' parameters joined the pass's record on their own; the sub-shader's list
    // holds the union of its passes' properties.
    for (int32_t property : record.ids)
    {
        FastPropertyName name;
        name.index = property;
        if (std::find(subShaderProperties.begin(), subShaderProperties.end(), name) == subShaderProperties.end())
            subShaderProperties.push_back(name);
    }
    return pass;
}

// Builds one program from all variants of a block in three steps: convert and file them by keyword
// mask, choose per mask which to offer, then add the chosen ones. The result carries a reference
// that the caller must release.
Program* BuildProgram(const ParserProgram& subPrograms, int programType, int gpuProgramID, ShaderErrors& errors,
                      ProgramPropertySet* record)
{
    // An engine keyword: its index never changes.
    static const int kNativeShadowsKeyword = GetShaderKeywordIndex("SHADOWS_NATIVE");
    const uint64_t nativeShadowsBit = uint64_t(1) << kNativeShadowsKeyword;
    const int rendererKind = RendererKind();

    // Keyword sets in order of first appearance, and per set the sub-programs filed as
    // supported or not.
    std::vector<uint64_t> masks;
    std::vector<std::vector<SubProgram*>> supported;
    std::vector<std::vector<SubProgram*>> unsupported;
    for (const std::unique_ptr<ParserSubProgram>& parsed : subPrograms)
    {
        const uint64_t mask = parsed->keywords;
        // Position in masks also indexes supported and unsupported, so the three grow together.
        // Masks A, B, A give two groups, and the third sub-program joins group 0.
        size_t index = (size_t)(std::find(masks.begin(), masks.end(), mask) - masks.begin());
        if (index == masks.size())
        {
            masks.push_back(mask);
            supported.emplace_back();
            unsupported.emplace_back();
        }
        // Skips variants for native shadow maps where the device lacks them. The group was made
        // before this test, so a mask may end up with no sub-programs at all and then offers none.
        if (rendererKind != kGfxRendererNone && !gGraphicsCaps.hasNativeShadowMap && (mask & nativeShadowsBit) != 0)
            continue;
        // Tested on the source text before conversion, so a rejected variant creates no object and
        // registers no parameters.
        if (!IsGpuProgramSupported(parsed->source.c_str()))
            continue;
        SubProgram* converted = ConvertParsedSubProgram(*parsed, errors, record);
        (converted->IsSupported() ? supported : unsupported)[index].push_back(converted);
    }

    // A set offers its supported sub-programs, or, with none, the others, which the program
    // refuses: it is then marked as lacking a runnable variant for some keyword set.
    std::vector<std::pair<SubProgram*, uint64_t>> offered;
    for (size_t index = 0; index < masks.size(); ++index)
    {
        const bool haveSupported = !supported[index].empty();
        for (SubProgram* subProgram : haveSupported ? supported[index] : unsupported[index])
            offered.emplace_back(subProgram, masks[index]);
        // The rejected ones were never put in offered, so nothing else would free them. When a
        // mask has no supported variant they are offered instead and must not be deleted here.
        if (haveSupported)
            for (SubProgram* subProgram : unsupported[index])
                delete subProgram;
    }

    // The program is created with the number of variants, which is why they are all gathered in
    // offered first.
    Program* program = new Program((int)offered.size(), programType);
    program->SetFixedValue(gpuProgramID);
    for (const auto& [subProgram, mask] : offered)
    {
        ShaderKeywordSet keywords;
        keywords.SetMask(mask);
        program->AddVariant(subProgram, keywords);
    }
    return program;
}

// Makes a sub-program from its source, then completes it from the parsed record. Every kind of
// parameter is given the same property record, so the properties it reads can join those of the
// pass. The caller owns the result.
SubProgram* ConvertParsedSubProgram(const ParserSubProgram& parsed, ShaderErrors& errors, ProgramPropertySet* record)
{
    SubProgram* subProgram = new SubProgram(parsed.source.c_str(), &errors, record);

    VertexChannelMap& channels = subProgram->GetChannels();
    // Three sources in turn: bindings the new sub-program already has are kept, else the parsed
    // ones are copied, and if those are empty too the vertex channel is bound, so that the map
    // does not stay blank.
    if (channels.targetMask == 0)
        CopyChannelBindings(parsed.channels, channels);
    if (channels.targetMask == 0)
        channels.Bind(kShaderChannelVertex, 1);

    GpuProgramParamList& params = subProgram->GetParams();
    AddValueParams(params, parsed.values, parsed.matrices, -1, record);
    if (!parsed.constantBuffers.empty())
    {
        // The slots must exist before the loop sets them by index; each keeps its position from
        // the parsed list, and the parameters added below refer to it by that number.
        params.ResizeConstantBuffers((int)parsed.constantBuffers.size());
        GfxDevice* device = PeekGfxDevice();
        for (size_t index = 0; index < parsed.constantBuffers.size(); ++index)
        {
            const ParserConstantBuffer& buffer = parsed.constantBuffers[index];
            const int32_t nameID = FastPropertyName(buffer.name.c_str()).index;
            const int size = ConstantBufferBytes(buffer.size);
            // Stays -1 when no binding has the buffer's name. The search does not stop at a match,
            // so with two bindings of one name the last decides.
            int32_t bindIndex = -1;
            for (const ParserConstantBufferBinding& binding : parsed.constantBufferBindings)
                if (binding.name == buffer.name)
                    bindIndex = binding.bindIndex;
            params.SetConstantBuffer((int)index, nameID, size, bindIndex);
            // The device is told the same name and rounded size as the parameter list. With no
            // device this step is skipped and conversion goes on.
            if (device != nullptr)
                device->DeclareConstantBuffer(nameID, size);
            AddValueParams(params, buffer.values, buffer.matrices, (int)index, record);
        }
    }
    params.PrepareValues();

    for (const ParserTextureParam& texture : parsed.textures)
    {
        // The dimension is a plain integer from the parse, so it is brought into the enum's range
        // before the cast: a value above kTexDimAny becomes kTexDimAny.
        const int dimension = std::clamp<int>(texture.dimension, kTexDimNone, kTexDimAny);
        params.AddTextureParam(texture.index, texture.sampler, texture.name.c_str(), (TextureDimension)dimension,
                               record);
    }
    GpuProgram* gpuProgram = subProgram->GetGpuProgram();
    // Needs the full texture list, so it follows the loop above. Exactly maxTexImageUnits textures
    // still pass; one more marks the program. The mark is set before BuildProgram asks whether the
    // sub-program is supported.
    if (gpuProgram != nullptr && (int)params.GetTextureParams().size() > gGraphicsCaps.maxTexImageUnits)
        gpuProgram->MarkNotSupported();

    for (const ParserBufferParam& buffer : parsed.buffers)
        params.AddBufferParam(buffer.index, buffer.name.c_str(), record);
    return subProgram;
}
} // namespace Glintmark
