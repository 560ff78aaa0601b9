// The fixed-function vocabulary on the Metal device: world, view and projection (converted
// to Metal's clip space), lights, a material, the constant colour, texture units with their
// combiners, matrices and coordinate generation. Before a draw without the engine's programs
// the device condenses it into a FixedFunctionState, takes (or has generated) the Metal
// programs of that key and writes their constants from the built-in values.

#include <algorithm>
#include <cstring>

#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/Metal/FixedFunctionShaderMetal.h"
#include "Runtime/GfxDevice/Metal/GfxDeviceMetal.h"
#include "Runtime/GfxDevice/Metal/VertexBufferMetal.h"
#include "Runtime/GfxDevice/ShaderPropertyAccess.h"
#include "Runtime/GfxDevice/TextureCombinerStage.h"

namespace
{
// Entry point names looked up in the compiled library. They have to match the function names that
// the source builders emit, for the joint source as well as for the single-stage ones.
const char kVertexEntry[] = "ffpMtlVProgMain";
const char kFragmentEntry[] = "ffpMtlFShaderMain";
// A stage whose texture dimension is not known when the combiners are made.
const uint64_t kUnknownDimension = 15;
const int kAlphaTestAlways = 8;

Vector4f ToVector(const float values[4])
{
    return Vector4f(values[0], values[1], values[2], values[3]);
}

// The two parameter lists every generated program shares: the uniform structs' layouts.
struct FixedFunctionParamsMetal
{
    GpuProgramParamList vertex;
    GpuProgramParamList fragment;
    FixedFunctionParamsMetal() { InitFixedFunctionParamsMetal(vertex, fragment); }
};

const FixedFunctionParamsMetal& GetFixedFunctionParamsMetal()
{
    // Built on the first call and kept for the life of the process, so the pointers to its two
    // lists that program selection stores in m_CurrentParams never dangle.
    static const FixedFunctionParamsMetal params;
    return params;
}

// Reads one unit's four bits out of the packed word: with dimensions 0xF52, unit 0 gives 2, unit 1
// gives 5 and unit 2 gives 15, the unknown value. Sixteen units fill the 64 bits; a higher unit
// would shift by 64 or more, which is undefined, so it is answered as unknown without shifting.
uint64_t PackedDimension(uint64_t dimensions, int unit)
{
    return unit < 16 ? (dimensions >> (4 * unit)) & 0xF : kUnknownDimension;
}
} // namespace

void GfxDeviceMetal::SetWorldMatrix(const Matrix4x4f& matrix)
{
    m_WorldMatrix = matrix;
    // The dirty bits are 1 for world, 2 for view and 4 for projection. GetWorldViewMatrix
    // recomputes its product when either of the first two is set.
    m_MatrixDirty |= 1;
    ++m_BuiltinRevision;
}

void GfxDeviceMetal::SetViewMatrix(const Matrix4x4f& matrix)
{
    // Sets the world bit along with the view bit, because this call also resets the world matrix
    // at its end.
    m_MatrixDirty |= 3;
    ++m_BuiltinRevision;
    m_ViewMatrix = matrix;
    m_BuiltinParamValues.SetMatrixParam(kShaderMatView, matrix);
    // The product takes the device projection held at this moment. SetProjectionMatrix does not
    // rewrite kShaderMatViewProj itself, so the order of the two calls matters to this value.
    Matrix4x4f viewProjection = m_DeviceProjectionMatrix;
    Matrix4x4MultiplyInPlace(viewProjection, matrix);
    m_BuiltinParamValues.SetMatrixParam(kShaderMatViewProj, viewProjection);
    // Every object sets its own world matrix after the camera's view.
    Matrix4x4SetIdentity(m_WorldMatrix);
}

void GfxDeviceMetal::SetProjectionMatrix(const Matrix4x4f& matrix)
{
    m_ProjectionMatrix = matrix;
    // Two copies are kept: m_ProjectionMatrix stays as the caller gave it, while this one is
    // converted in place and is the one shaders receive.
    m_DeviceProjectionMatrix = matrix;
    CalculateDeviceProjectionMatrix(m_DeviceProjectionMatrix, m_UsesOpenGLDepthRange, m_InvertProjectionMatrix);
    m_BuiltinParamValues.SetMatrixParam(kShaderMatProj, m_DeviceProjectionMatrix);
    m_MatrixDirty |= 4;
    ++m_BuiltinRevision;
}

void GfxDeviceMetal::GetWorldViewMatrix(Matrix4x4f& outMatrix) const
{
    // The product is made on demand and cached, so several world changes between two reads cost
    // one multiplication. The method is const yet writes the cache and the dirty bits, so
    // simultaneous calls from two threads would race.
    if (m_MatrixDirty & 3)
    {
        m_WorldViewMatrix = m_ViewMatrix;
        Matrix4x4MultiplyInPlace(m_WorldViewMatrix, m_WorldMatrix);
        // Clears only the world and view bits: a mask of 7 becomes 4, and the projection bit stays
        // for whoever handles it.
        m_MatrixDirty &= ~3u;
    }
    outMatrix = m_WorldViewMatrix;
}

const float* GfxDeviceMetal::GetWorldMatrix() const
{
    return m_WorldMatrix.m_Data;
}

const float* GfxDeviceMetal::GetViewMatrix() const
{
    return m_ViewMatrix.m_Data;
}

const float* GfxDeviceMetal::GetProjectionMatrix() const
{
    return m_ProjectionMatrix.m_Data;
}

const float* GfxDeviceMetal::GetDeviceProjectionMatrix() const
{
    return m_DeviceProjectionMatrix.m_Data;
}

void GfxDeviceMetal::SetNormalizeAndFlip(int normalization, bool backface)
{
    // The revision moves only when the normalization mode really changes. A change of mirroring
    // marks the raster state dirty instead and leaves the revision alone.
    if (normalization != m_NormalizationMode)
        ++m_BuiltinRevision;
    m_NormalizationMode = normalization;
    if (backface != m_Mirror)
    {
        m_Mirror = backface;
        m_RasterDirty = true;
    }
}

void GfxDeviceMetal::SetInstanceScale(float scale)
{
    GfxDevice::SetInstanceScale(scale);
    ++m_BuiltinRevision;
}

void GfxDeviceMetal::SetFixedLighting(bool on, bool separateSpecular, int colorMaterial)
{
    // These three only feed the program key. They take effect when FillFixedFunctionStateMetal
    // next runs, and no constant is written here.
    m_LightingOn = on;
    m_SeparateSpecular = separateSpecular;
    m_ColorMaterialMode = colorMaterial;
}

void GfxDeviceMetal::SetMaterial(const float ambient[4], const float diffuse[4], const float specular[4],
                                 const float emissive[4], float shininess)
{
    // Only diffuse keeps its fourth component; the other three colours take three components and a
    // fixed 1. The values wait in members and reach the built-in parameters during program
    // selection, and only while lighting is on.
    std::copy(ambient, ambient + 3, m_MaterialAmbient);
    std::copy(diffuse, diffuse + 4, m_MaterialDiffuse);
    std::copy(specular, specular + 3, m_MaterialSpecular);
    std::copy(emissive, emissive + 3, m_MaterialEmission);
    m_MaterialAmbient[3] = m_MaterialSpecular[3] = m_MaterialEmission[3] = 1.0f;
    m_MaterialShininess = FixedFunctionShininess(shininess);
}

void GfxDeviceMetal::SetColor(const float color[4])
{
    m_BuiltinParamValues.SetVectorParam(kShaderVecFFColor, ToVector(color));
}

void GfxDeviceMetal::DisableLights(int firstLight)
{
    // Also sets the light count that goes into the program key; SetLight does not change it. With
    // firstLight 2, lights 0 and 1 stay and the rest are overwritten with black and a default
    // direction, so no stale light is left in the constants. A negative value clamps to 0 and
    // clears them all.
    m_LightCount = std::clamp(firstLight, 0, kLightLimit);
    for (int light = m_LightCount; light < kLightLimit; ++light)
    {
        m_BuiltinParamValues.SetVectorParam(kShaderVecLightColor0 + light, Vector4f(0.0f, 0.0f, 0.0f, 0.0f));
        m_BuiltinParamValues.SetVectorParam(kShaderVecLightPosition0 + light, Vector4f(0.0f, 0.0f, 1.0f, 0.0f));
    }
}

void GfxDeviceMetal::SetLight(int light, const GfxVertexLight& data)
{
    if (light < 0 || light >= kLightLimit)
        return;
    // The type is kept apart from the light's constants because it is part of the program key:
    // another type can select another program.
    m_LightTypes[light] = data.type;
    ComputeVertexLight(*this, light, data);
}

void GfxDeviceMetal::SetAmbient(const float ambient[4])
{
    m_BuiltinParamValues.SetVectorParam(kShaderVecLightModelAmbient, ToVector(ambient));
}

TextureCombiners* GfxDeviceMetal::CreateTextureCombiners(int stageCount, const Glintmark::TextureBinding* stages,
                                                         const Glintmark::PropertySheet* properties, bool, bool)
{
    // The caller owns the result and hands it back through DeleteTextureCombiners. The stage array
    // is not copied, only pointed to, so it must outlive the combiners. A null array counts as
    // zero stages.
    MetalTextureCombiners* combiners = new MetalTextureCombiners();
    combiners->stageCount = stages != nullptr ? std::max(stageCount, 0) : 0;
    combiners->stages = stages;
    // Fills all sixteen four-bit entries, not just those of the stages, so that an entry without a
    // stage reads as unknown rather than as dimension 0. A stage whose texture does not resolve,
    // or has no definite dimension yet, is unknown too.
    for (int stage = 0; stage < 16; ++stage)
    {
        uint64_t dimension = kUnknownDimension;
        if (stage < combiners->stageCount)
        {
            ShaderPropertySource source;
            const TexturePropertyRecord* record =
                ResolveProgramTexture(properties, stages[stage].textureProperty, kTexDimAny, source);
            if (record != nullptr && record->boundDimension > kTexDimNone && record->boundDimension < kTexDimAny)
                dimension = (uint64_t)record->boundDimension;
        }
        combiners->dimensions |= dimension << (4 * stage);
    }
    return combiners;
}

void GfxDeviceMetal::DeleteTextureCombiners(TextureCombiners*& combiners)
{
    delete combiners;
    // The pointer is taken by reference and cleared, so a repeated call deletes null, which does
    // nothing.
    combiners = nullptr;
}

void GfxDeviceMetal::SetTextureCombiners(TextureCombiners* combiners, const Glintmark::PropertySheet* properties)
{
    const MetalTextureCombiners* set = static_cast<const MetalTextureCombiners*>(combiners);
    // Null leaves the current units as they are, unlike SetTextureCombinersThreadable, where null
    // sets the unit count to 0.
    if (set == nullptr)
        return;
    // Bounded by the size of the two local arrays. Entries from count upwards stay unfilled; the
    // call below applies the same bound or a smaller one, so it does not read them.
    const int count = std::min(set->stageCount, kFixedFunctionUnits);
    TextureStageRecord bindings[kFixedFunctionUnits];
    Vector4f colors[kFixedFunctionUnits];
    for (int stage = 0; stage < count; ++stage)
    {
        ResolveTextureStage(set->stages[stage], properties, bindings[stage], colors[stage]);
        const uint64_t dimension = PackedDimension(set->dimensions, stage);
        // A dimension found when the combiners were made replaces the one just resolved; the other
        // flag bits are kept. An unknown entry leaves the resolved dimension standing.
        if (dimension != kUnknownDimension)
            bindings[stage].flags =
                (uint16_t)((bindings[stage].flags & ~kTextureStageDimensionMask) | (uint16_t)dimension);
    }
    SetTextureCombinersThreadable(combiners, bindings, colors);
}

void GfxDeviceMetal::SetTextureCombinersThreadable(TextureCombiners* combiners, const TextureStageRecord* stages,
                                                   const Vector4f* stageColors)
{
    const MetalTextureCombiners* set = static_cast<const MetalTextureCombiners*>(combiners);
    // The capabilities allow more units than the device keeps records for.
    const int limit = std::clamp(gGraphicsCaps.maxTexUnits, 0, kFixedFunctionUnits);
    // Null combiners give a count of 0, so the loop below, which dereferences the set, does not
    // run.
    const int count = set != nullptr ? std::clamp(set->stageCount, 0, limit) : 0;
    m_TextureUnitCount = count;
    ++m_BuiltinRevision;
    for (int unit = 0; unit < count; ++unit)
    {
        MetalTextureUnitState& record = m_TextureUnits[unit];
        if (stages != nullptr)
        {
            ApplyTextureStage(*this, unit, unit, stages[unit]);
            record.dimension = (uint8_t)(stages[unit].flags & kTextureStageDimensionMask);
        }
        // A null colour array leaves each unit's former colour in place, just as null stages leave
        // its texture state and dimension.
        if (stageColors != nullptr)
        {
            record.color[0] = stageColors[unit].x;
            record.color[1] = stageColors[unit].y;
            record.color[2] = stageColors[unit].z;
            record.color[3] = stageColors[unit].w;
        }
        if (set->stages != nullptr)
        {
            record.colorCombiner = set->stages[unit].colorCombiner;
            record.alphaCombiner = set->stages[unit].alphaCombiner;
        }
    }
    // Units past the stages generate nothing.
    for (int unit = count; unit < kFixedFunctionUnits; ++unit)
    {
        // AnyTexGenNeedsPosition and AnyTexGenNeedsNormal test the whole masks without the unit
        // count, so a bit left behind by an earlier, longer set would make them answer true.
        m_TexGenPositionMask &= ~(1u << unit);
        m_TexGenNormalMask &= ~(1u << unit);
    }
}

void GfxDeviceMetal::SetTextureTransform(int unit, TextureDimension dimension, TexGenMode texGen, bool identity,
                                         const float matrix[16])
{
    if (unit < 0 || unit >= kFixedFunctionUnits)
        return;
    MetalTextureUnitState& record = m_TextureUnits[unit];
    ++m_BuiltinRevision;
    SetTexGenModeMetal(unit, texGen);
    if (identity || matrix == nullptr)
        Matrix4x4SetIdentity(record.matrix);
    else
        std::memcpy(record.matrix.m_Data, matrix, sizeof(record.matrix.m_Data));
    record.identityMatrix = identity ? 1 : 0;
    // Has to follow the store above, since the test reads the matrix from the record.
    record.projectedMatrix = IsProjectedTextureMatrix(dimension, identity, record.matrix) ? 1 : 0;
}

// The unit is not checked here; callers pass one below kFixedFunctionUnits. The mode is narrowed
// to a byte, so -1 is stored as 255, the value ResetTextureUnitMetal gives.
void GfxDeviceMetal::SetTexGenModeMetal(int unit, int mode)
{
    MetalTextureUnitState& record = m_TextureUnits[unit];
    record.texGen = (uint8_t)mode;
    record.texGenNeedsPosition = TexGenNeedsPositions(mode) ? 1 : 0;
    record.texGenNeedsNormal = TexGenNeedsNormals(mode) ? 1 : 0;
    const uint32_t bit = 1u << unit;
    // The masks repeat the per-unit flags so that a question about any unit is one comparison. For
    // unit 2 the bit is 4: a mask of 1 becomes 5 when the mode needs positions, and 5 goes back to
    // 1 when it does not.
    m_TexGenPositionMask = record.texGenNeedsPosition ? m_TexGenPositionMask | bit : m_TexGenPositionMask & ~bit;
    m_TexGenNormalMask = record.texGenNeedsNormal ? m_TexGenNormalMask | bit : m_TexGenNormalMask & ~bit;
}

void GfxDeviceMetal::ResetTextureUnitMetal(int unit)
{
    ++m_BuiltinRevision;
    MetalTextureUnitState& record = m_TextureUnits[unit];
    Matrix4x4SetIdentity(record.matrix);
    std::fill(std::begin(record.color), std::end(record.color), -1.0f);
    record.colorCombiner = 0xFFFFFFFFu;
    record.alphaCombiner = 0xFFFFFFFFu;
    record.dimension = 0;
    record.texGen = 0xFF;
    record.identityMatrix = 1;
    record.projectedMatrix = 0;
    record.texGenNeedsPosition = 0;
    record.texGenNeedsNormal = 0;
}

bool GfxDeviceMetal::TexGenNeedsPosition(int unit)
{
    // Coordinate generation belongs to the generated vertex program. With a user vertex program
    // bound, or for a unit past the active ones, the record's flag is ignored.
    return unit >= 0 && unit < m_TextureUnitCount && m_UserPrograms[kShaderVertex] == nullptr &&
           m_TextureUnits[unit].texGenNeedsPosition;
}

bool GfxDeviceMetal::TexGenNeedsNormal(int unit)
{
    return unit >= 0 && unit < m_TextureUnitCount && m_UserPrograms[kShaderVertex] == nullptr &&
           m_TextureUnits[unit].texGenNeedsNormal;
}

bool GfxDeviceMetal::AnyTexGenNeedsPosition()
{
    return m_TexGenPositionMask != 0 && m_UserPrograms[kShaderVertex] == nullptr;
}

bool GfxDeviceMetal::AnyTexGenNeedsNormal()
{
    return m_TexGenNormalMask != 0 && m_UserPrograms[kShaderVertex] == nullptr;
}

uint32_t GfxDeviceMetal::EffectiveTexGenMask(uint32_t mask) const
{
    if (m_UserPrograms[kShaderVertex] != nullptr)
        return 0;
    // Keeps the bits of active units: with 3 units the filter is binary 111, so a mask of 1010
    // becomes 0010. With no units the filter is 0.
    return mask & ((1u << m_TextureUnitCount) - 1u);
}

FixedFunctionState GfxDeviceMetal::FillFixedFunctionStateMetal(const VertexChannelMap& channels) const
{
    FixedFunctionKeyInputs inputs;
    inputs.fill = 0;
    inputs.lightingOn = m_LightingOn;
    inputs.separateSpecular = m_SeparateSpecular;
    inputs.colorMaterialMode = m_ColorMaterialMode;
    inputs.lightCount = m_LightCount;
    inputs.lightTypes = m_LightTypes;
    inputs.noVertexColors = !m_VertexColorBound;
    // Normals count as present when at least one of the fixed-function inputs is fed from the
    // normal channel, whichever input that is.
    for (int input = kFirstFixedFunctionInputMetal; input <= kLastFixedFunctionInputMetal; ++input)
        inputs.vertexHasNormals = inputs.vertexHasNormals || channels.sources[input] == kShaderChannelNormal;
    inputs.unitCount = m_TextureUnitCount;
    inputs.fogMode = m_FogParams.mode;
    // No native alpha test to leave it to: every function but none and always is emulated.
    const int alphaTest = m_CurrentBlend != nullptr ? m_CurrentBlend->sourceState.alphaTest : 0;
    // Functions 0, 8 and -1 all give 0, so they share one program instead of generating identical
    // ones; 5, for example, stays 5 and becomes part of the key. Without a current blend state the
    // function is taken as 0.
    inputs.alphaTest = alphaTest == 0 || alphaTest == kAlphaTestAlways || alphaTest == -1 ? 0 : alphaTest;
    return BuildFixedFunctionKey(inputs, m_TextureUnits);
}

void GfxDeviceMetal::SelectFixedFunctionProgramsMetal(const VertexChannelMap& channels)
{
    const FixedFunctionState key = FillFixedFunctionStateMetal(channels);
    auto vertex = m_FixedFunctionVertexPrograms.find(key);
    auto fragment = m_FixedFunctionFragmentPrograms.find(key);
    // The two stages are cached separately under the same key, so one can be present without the
    // other. Each branch compiles just what is absent. The result is stored even when it is null,
    // so a key that failed is found next time and not compiled again.
    if (vertex == m_FixedFunctionVertexPrograms.end() && fragment == m_FixedFunctionFragmentPrograms.end())
    {
        // One library for both functions.
        mtl::Ref<mtl::Library> library = CompileMetalLibrary(BuildFixedFunctionSourceMetal(key));
        vertex = m_FixedFunctionVertexPrograms
                     .emplace(key, CreateGpuProgramMetalFromLibrary(GpuProgramMetal::kStageVertex, library.Get(),
                                                                    kVertexEntry))
                     .first;
        fragment = m_FixedFunctionFragmentPrograms
                       .emplace(key, CreateGpuProgramMetalFromLibrary(GpuProgramMetal::kStageFragment, library.Get(),
                                                                      kFragmentEntry))
                       .first;
    }
    else if (vertex == m_FixedFunctionVertexPrograms.end())
    {
        vertex = m_FixedFunctionVertexPrograms
                     .emplace(key, CreateGpuProgramMetalFromSource(GpuProgramMetal::kStageVertex,
                                                                   BuildVertexOnlySourceMetal(key), kVertexEntry))
                     .first;
    }
    else if (fragment == m_FixedFunctionFragmentPrograms.end())
    {
        fragment = m_FixedFunctionFragmentPrograms
                       .emplace(key, CreateGpuProgramMetalFromSource(GpuProgramMetal::kStageFragment,
                                                                     BuildFragmentOnlySourceMetal(key), kFragmentEntry))
                       .first;
    }

    const FixedFunctionParamsMetal& params = GetFixedFunctionParamsMetal();
    // The maps keep ownership; these are plain pointers, valid as long as the entries remain in
    // the maps.
    m_CurrentPrograms[kShaderVertex] = vertex->second.get();
    m_CurrentPrograms[kShaderFragment] = fragment->second.get();
    m_CurrentParams[kShaderVertex] = &params.vertex;
    m_CurrentParams[kShaderFragment] = &params.fragment;
    // A key whose source did not compile draws nothing; the error was printed once.
    if (m_CurrentPrograms[kShaderVertex] == nullptr || m_CurrentPrograms[kShaderFragment] == nullptr)
        return;

    m_ConstantRing.BeginBlock();
    // Both stages are reserved within one block before any constant is written. The sizes are the
    // same for every key, because all generated programs share the two uniform layouts.
    m_ConstantRing.ReserveStage(kShaderVertex, kFixedFunctionVertexUniformBytes);
    m_ConstantRing.ReserveStage(kShaderFragment, kFixedFunctionFragmentUniformBytes);
    m_ConstantRing.EndBlock();

    BuiltinParamValues& values = m_BuiltinParamValues;
    // Relies on the colour parameters having consecutive indices, one per unit.
    for (int unit = 0; unit < m_TextureUnitCount; ++unit)
        values.SetVectorParam(kShaderVecTextureEnvColor0 + unit, ToVector(m_TextureUnits[unit].color));
    // With lighting off the material parameters keep whatever they held before.
    if (m_LightingOn)
    {
        values.SetVectorParam(kShaderVecFFMatEmission, ToVector(m_MaterialEmission));
        values.SetVectorParam(kShaderVecFFMatAmbient, ToVector(m_MaterialAmbient));
        values.SetVectorParam(kShaderVecFFMatDiffuse, ToVector(m_MaterialDiffuse));
        values.SetVectorParam(kShaderVecFFMatSpecular, ToVector(m_MaterialSpecular));
        values.SetVectorParam(kShaderVecFFMatShininess,
                              Vector4f(m_MaterialShininess, m_MaterialShininess, m_MaterialShininess,
                                       m_MaterialShininess));
    }
    // Comes last, since it copies from the values set above; a parameter changed after this point
    // would miss the draw's constants.
    m_CurrentPrograms[kShaderVertex]->WriteBuiltinConstants(params.vertex, values);
    m_CurrentPrograms[kShaderFragment]->WriteBuiltinConstants(params.fragment, values);
}
