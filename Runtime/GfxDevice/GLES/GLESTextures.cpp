// Texture units, sampler settings, deletion and the texture combiners of the OpenGL ES
// devices: what both share. Binding itself (SetTexture) differs between the two devices and
// lives with each.

#include <GLES3/gl3.h>
#include <GLES2/gl2ext.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "Runtime/Core/Allocator/GpuMemoryRegistry.h"
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/GfxDevice/FixedFunctionState.h"
#include "Runtime/GfxDevice/GLES/GLESFunctions.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/GpuProgramParamList.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/ShaderPropertyAccess.h"
#include "Runtime/GfxDevice/TextureCombinerStage.h"
#include "Runtime/GfxDevice/TextureIdMap.h"

namespace
{
// Position, normal and colour take a vertex attribute each; every stage takes one more for
// its texture coordinates.
const int kFixedVertexAttributes = 3;
// Resolved stages and colours live on the stack up to these counts, as usual passes have a
// handful of stages.
const int kStagesOnStack = 22;
const int kColorsOnStack = 124;

// Keeps a pointer to the stage descriptions and neither copies nor frees them, so the array given
// to CreateTextureCombiners has to outlive the combiners.
class GLESTextureCombiners : public TextureCombiners
{
public:
    GLESTextureCombiners(int count, const Glintmark::TextureBinding* descriptions)
        : stageCount(count), stages(descriptions)
    {
    }
    int stageCount;
    const Glintmark::TextureBinding* stages;
};

// Room for count records: on the stack up to N, else in temporary heap memory.
template <class T, int N>
class StageArray
{
public:
    explicit StageArray(int count) : m_Heap(kMemTempAlloc)
    {
        if (count > N)
            m_Heap.resize_initialized((size_t)count);
        // Chosen once, so the accessors need no test: with N = 22, 22 records stay on the stack
        // and 23 go to the heap. The pointer may lead into this very object, so a StageArray is to
        // be used where it was made and not copied.
        m_Data = count > N ? m_Heap.data() : m_Stack.data();
    }
    T* data() { return m_Data; }
    T& operator[](int index) { return m_Data[index]; }

private:
    std::array<T, N> m_Stack;
    dynamic_array<T> m_Heap;
    T* m_Data;
};

// Answers 0 when there is no target to set parameters on: a dimension not listed, or 3D on OpenGL
// ES 2, whose core has no 3D textures. SetTextureParams stops at 0.
GLenum SamplerTarget(TextureDimension dimension, bool gles30)
{
    switch (dimension)
    {
    case kTexDim2D:
        return GL_TEXTURE_2D;
    case kTexDimCube:
        return GL_TEXTURE_CUBE_MAP;
    case kTexDim3D:
        return gles30 ? GL_TEXTURE_3D : 0;
    default:
        return 0;
    }
}

GLint WrapMode(TextureWrapMode wrap)
{
    // Any mode other than clamp repeats.
    return wrap == kTexWrapClamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
}
} // namespace

void GfxDeviceGLES::UpdateTexGenMasks(int unit)
{
    const GLESTextureUnitState& state = m_State.textureUnits[unit];
    uint32_t bit = 1u << unit;
    // The unit's bit is cleared and then set again if needed. For unit 2 the bit is 4, so a mask
    // of 0b0111 becomes 0b0011 when the unit no longer needs positions. The masks copy the unit's
    // flags, so this has to run after those change.
    m_State.texGenPositionMask = (m_State.texGenPositionMask & ~bit) | (state.texGenNeedsPosition ? bit : 0u);
    m_State.texGenNormalMask = (m_State.texGenNormalMask & ~bit) | (state.texGenNeedsNormal ? bit : 0u);
}

void GfxDeviceGLES::RecordTextureBinding(int unit, GLint name, TextureDimension dimension)
{
    GLESTextureUnitState& state = m_State.textureUnits[unit];
    // The count is only raised here: binding unit 3 makes it 4, and binding unit 0 afterwards
    // leaves it at 4. SetTextureCombinersThreadable sets it anew.
    m_State.textureUnitsInUse = std::max(m_State.textureUnitsInUse, unit + 1);
    state.texture = name;
    state.dimension = dimension;
    // A unit that still has -1 gets mode 0 with its binding; a mode already set is kept.
    if (state.texGen == -1)
        state.texGen = 0;
    UpdateTexGenMasks(unit);
}

void GfxDeviceGLES::SelectTextureUnit(int unit)
{
    // The remembered unit saves a GL call. Code that calls glActiveTexture directly must keep
    // activeTextureUnit in step, or later binds land on the wrong unit.
    if (unit == m_State.activeTextureUnit)
        return;
    gGL.glActiveTexture(GL_TEXTURE0 + (GLenum)unit);
    m_State.activeTextureUnit = unit;
}

GLuint GfxDeviceGLES::GetOrCreateGLTexture(TextureID texture)
{
    GLuint name = FindGLTexture(texture);
    // 0 can stand for "no name yet" because glGenTextures never hands out 0.
    if (name != 0)
        return name;
    gGL.glGenTextures(1, &name);
    RegisterTextureIdMapEntry(texture, (intptr_t)name);
    return name;
}

GLuint GfxDeviceGLES::FindGLTexture(TextureID texture)
{
    return (GLuint)QueryTextureIdMapEntry(texture);
}

void GfxDeviceGLES::BindTextureOnUnit0(TextureID texture, TextureDimension dimension)
{
    SetTexture(kShaderFragment, 0, 0, texture, dimension, INFINITY);
}

void GfxDeviceGLES::SetTextureParams(TextureID texture, TextureDimension dimension, int filter, TextureWrapMode wrap,
                                     int anisoLevel, bool hasMipMap, int)
{
    // glTexParameteri acts on the texture bound at the active unit, so the texture needs a name
    // and a binding before any parameter is set.
    GetOrCreateGLTexture(texture);
    BindTextureOnUnit0(texture, dimension);
    GLenum target = SamplerTarget(dimension, IsGLES30());
    if (target == 0)
        return;

    // The parameter comes from an extension, and GL would report an error for it where that is
    // missing. The level is capped at the device's maximum.
    if (gGraphicsCaps.hasAnisoFilter)
        gGL.glTexParameteri(target, GL_TEXTURE_MAX_ANISOTROPY_EXT, std::min(gGraphicsCaps.maxAnisoLevel, anisoLevel));
    gGL.glTexParameteri(target, GL_TEXTURE_WRAP_S, WrapMode(wrap));
    gGL.glTexParameteri(target, GL_TEXTURE_WRAP_T, WrapMode(wrap));

    // Trilinear filtering needs mip maps to blend between.
    if (filter == 2 && !hasMipMap)
        filter = 1;
    GLint magnification = filter == 0 ? GL_NEAREST : GL_LINEAR;
    GLint minification = magnification;
    // Mip maps count for minification alone. Filter 2 with mip maps gives GL_LINEAR_MIPMAP_LINEAR;
    // without them it has dropped to 1 and both filters are GL_LINEAR. A mip map filter on a
    // texture lacking those levels would leave it incomplete, and it would not sample its image.
    if (hasMipMap)
        minification = filter == 0 ? GL_NEAREST_MIPMAP_NEAREST
                                   : (filter == 1 ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR);
    gGL.glTexParameteri(target, GL_TEXTURE_MAG_FILTER, magnification);
    gGL.glTexParameteri(target, GL_TEXTURE_MIN_FILTER, minification);
}

void GfxDeviceGLES::SetTextureTransform(int unit, TextureDimension dimension, TexGenMode texGen, bool identity,
                                        const float matrix[16])
{
    if (unit < 0 || unit >= kGLESTextureUnitCount)
        return;
    GLESTextureUnitState& state = m_State.textureUnits[unit];
    SetTexGenModeGLES(state, texGen);
    if (identity || matrix == nullptr)
        Matrix4x4SetIdentity(state.matrix);
    else
        std::memcpy(state.matrix.m_Data, matrix, sizeof(state.matrix.m_Data));
    state.identityMatrix = identity;
    // This reads the matrix stored just above, and UpdateTexGenMasks reads the unit's texgen
    // flags, so both come after those are set.
    state.projectedMatrix = IsProjectedTextureMatrix(dimension, identity, state.matrix);
    UpdateTexGenMasks(unit);
}

void GfxDeviceGLES::SetTextureName(TextureID, const char*) {}

void GfxDeviceGLES::DeleteTexture(TextureID texture)
{
    GLuint name = FindGLTexture(texture);
    if (name == 0)
        return;
    UnregisterGpuMemory(texture);
    gGL.glDeleteTextures(1, &name);
    if (IsGLES30() && gGraphicsCaps.isMaliEmulator)
    {
        // The emulator hands a deleted name out again while it is still bound somewhere:
        // one spare name keeps it from coming back at once. The spare is never used.
        GLuint spare = 0;
        gGL.glGenTextures(1, &spare);
    }
    // GL drops a deleted texture from the current context's units by itself, and the recorded
    // state has to follow. Otherwise a new texture given the same name could be taken for one
    // already bound. The clamp keeps the walk inside the textureUnits array.
    int units = std::clamp(gGraphicsCaps.maxTexImageUnits, 0, kGLESTextureUnitCount);
    for (int unit = 0; unit < units; ++unit)
        if (m_State.textureUnits[unit].texture == (GLint)name)
            ResetTextureUnitState(m_State.textureUnits[unit]);
    // If the entry stayed, GetOrCreateGLTexture would go on handing out the deleted name.
    RemoveTextureIdMapEntry(texture);
}

void GfxDeviceGLES::BindInternalTextureGLES(int unit, GLuint name)
{
    if (unit < 0 || unit >= kGLESTextureUnitCount)
        return;
    SelectTextureUnit(unit);
    gGL.glBindTexture(GL_TEXTURE_2D, name);
    // Recorded so that the unit's state matches what GL now has bound. The name comes from the
    // caller and not from the texture identifier map.
    m_State.textureUnits[unit].texture = (GLint)name;
}

void GfxDeviceGLES::ForgetInternalTextureGLES(GLuint name)
{
    // No GL call is made and the texture is not deleted here; the units just forget the name, so
    // that it is not mistaken for a current binding if GL hands it out again.
    for (GLESTextureUnitState& unit : m_State.textureUnits)
        if (unit.texture == (GLint)name)
            ResetTextureUnitState(unit);
}

void* GfxDeviceGLES::GetNativeTexturePointer(TextureID texture)
{
    // The pointer is the mapped GL name itself in pointer width, not an address to read through.
    return (void*)QueryTextureIdMapEntry(texture);
}

TextureCombiners* GfxDeviceGLES::CreateTextureCombiners(int stageCount, const Glintmark::TextureBinding* stages,
                                                        const Glintmark::PropertySheet*, bool, bool)
{
    // Stages and fixed attributes together must stay below the attribute limit. With a limit of
    // 16, 12 stages pass (12 + 3 = 15) and 13 give null.
    if (stageCount < 0 || stageCount + kFixedVertexAttributes >= gGraphicsCaps.maxVertexAttribs)
        return nullptr;
    return new GLESTextureCombiners(stageCount, stages);
}

void GfxDeviceGLES::DeleteTextureCombiners(TextureCombiners*& combiners)
{
    delete combiners;
    combiners = nullptr;
}

void GfxDeviceGLES::SetTextureCombiners(TextureCombiners* combiners, const Glintmark::PropertySheet* properties)
{
    if (combiners == nullptr)
        return;
    const GLESTextureCombiners& set = *static_cast<const GLESTextureCombiners*>(combiners);
    // SetTextureCombinersThreadable clamps to this count or a lower one, so it does not read past
    // the two arrays filled here.
    int count = std::min(set.stageCount, gGraphicsCaps.maxTexImageUnits);
    if (count < 0 || (count > 0 && set.stages == nullptr))
        return;

    StageArray<TextureStageRecord, kStagesOnStack> bindings(count);
    StageArray<Vector4f, kColorsOnStack> colors(count);
    // Properties are looked up here, so the threadable half works from plain records and needs no
    // property sheet.
    for (int stage = 0; stage < count; ++stage)
        ResolveTextureStage(set.stages[stage], properties, bindings[stage], colors[stage]);
    SetTextureCombinersThreadable(combiners, bindings.data(), colors.data());
}

void GfxDeviceGLES::SetTextureCombinersThreadable(TextureCombiners* combiners, const TextureStageRecord* stages,
                                                  const Vector4f* stageColors)
{
    const GLESTextureCombiners* set = static_cast<const GLESTextureCombiners*>(combiners);
    int units = std::clamp(gGraphicsCaps.maxTexImageUnits, 0, kGLESTextureUnitCount);
    // Null combiners count as no stages: nothing is applied, and the loop further down clears the
    // texgen bits of all units.
    int count = set != nullptr ? std::clamp(set->stageCount, 0, units) : 0;
    // Replaces the old count, where RecordTextureBinding could only raise it, so units used by an
    // earlier pass drop out.
    m_State.textureUnitsInUse = count;
    for (int stage = 0; stage < count; ++stage)
    {
        // Stage n goes to unit n. A null stage or colour array leaves that part of the unit's
        // state as it was.
        if (stages != nullptr)
            ApplyTextureStage(*this, stage, stage, stages[stage]);
        GLESTextureUnitState& unit = m_State.textureUnits[stage];
        if (stageColors != nullptr)
        {
            unit.color[0] = stageColors[stage].x;
            unit.color[1] = stageColors[stage].y;
            unit.color[2] = stageColors[stage].z;
            unit.color[3] = stageColors[stage].w;
        }
        if (set->stages != nullptr)
        {
            unit.colorCombiner = set->stages[stage].colorCombiner;
            unit.alphaCombiner = set->stages[stage].alphaCombiner;
        }
    }
    // Units past the stages generate nothing.
    for (int unit = count; unit < units; ++unit)
    {
        // Just the mask bits are cleared; the unit keeps its recorded texture and texgen mode.
        m_State.texGenPositionMask &= ~(1u << unit);
        m_State.texGenNormalMask &= ~(1u << unit);
    }
    // The next draw goes through the fixed-function path.
    m_State.currentProgram = nullptr;
    // Unit 0 ends up active whichever units the stages used.
    SelectTextureUnit(0);
}
