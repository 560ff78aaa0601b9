// The client device's resource operations: render states kept once per description, the
// recording forms of the setters with their patches, texture combiners, render-surface
// mirrors with their use marking and size check, the texture-generation masks, shaders
// bound from the main thread, texture data, vertex buffers, compute cells and GPU skinning.
// Client objects go into commands as they are; forwarded calls get the device objects they
// hold.

#include <algorithm>
#include <cstring>
#include <vector>

#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Utilities/StringUtility.h"
#include "Runtime/GfxDevice/GLES20/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/GPUSkinningInfo.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/GfxThreadableDevice.h"
#include "Runtime/GfxDevice/GpuProgramParamList.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/ShaderPropertyAccess.h"
#include "Runtime/GfxDevice/TextureCombinerStage.h"
#include "Runtime/GfxDevice/Threaded/GfxCommandWriter.h"
#include "Runtime/GfxDevice/Threaded/GfxDeviceClient.h"
#include "Runtime/GfxDevice/Threaded/GfxDeviceWorker.h"
#include "Runtime/GfxDevice/Threaded/ThreadedVBO.h"

namespace W = GfxCommandWriter;

namespace
{
// Null passes through as null. Any other pointer must be a surface this client handed out:
// static_cast checks nothing at run time, and the callers go on to use the mirror's own fields.
ClientRenderSurface* Mirror(RenderSurfaceBase* surface)
{
    return static_cast<ClientRenderSurface*>(surface);
}

// The handle callers hold is the address of the ClientTextureCombiners itself, cast at the end of
// CreateTextureCombiners. This is the way back, so only a handle from there may come in; null
// stays null.
ClientTextureCombiners* CombinersOf(TextureCombiners* combiners)
{
    return reinterpret_cast<ClientTextureCombiners*>(combiners);
}

// Copies a description's bytes into an array that can serve as a map key. Equality is therefore
// bytewise: two descriptions share a key only when all their bytes match, padding included, and a
// float of 0.0 differs from one of -0.0.
template <size_t Size, class Description>
std::array<uint8_t, Size> KeyOf(const Description& description)
{
    static_assert(sizeof(Description) == Size, "the whole description is compared");
    std::array<uint8_t, Size> key;
    std::memcpy(key.data(), &description, Size);
    return key;
}

// A GPU skinning record of the client: the device's record, whose values it passes through,
// and the destination buffer, which it keeps itself (a client buffer, whose device buffer
// the device record is handed when it skins).
class ClientGPUSkinningInfo : public GPUSkinningInfo
{
public:
    // The device record is borrowed: nothing in this class frees it, and DeleteGPUSkinningInfo
    // gives it back to the device. It must not be null, since the getters and setters use it
    // untested; CreateGPUSkinningInfo wraps only a record it really got.
    explicit ClientGPUSkinningInfo(GPUSkinningInfo* device) : m_Device(device) {}

    int GetVertexCount() const override { return m_Device->GetVertexCount(); }
    uint32_t GetChannelMask() const override { return m_Device->GetChannelMask(); }
    int GetStride() const override { return m_Device->GetStride(); }
    VBO* GetDestVBO() const override { return m_DestVBO; }
    int GetBonesPerVertex() const override { return m_Device->GetBonesPerVertex(); }
    void SetVertexCount(int count) override { m_Device->SetVertexCount(count); }
    void SetChannelMask(uint32_t mask) override { m_Device->SetChannelMask(mask); }
    void SetStride(int stride) override { m_Device->SetStride(stride); }
    // The device record is not told here. The new destination reaches the device side only with
    // the next SkinOnGPU, which reads it through GetDestVBO.
    void SetDestVBO(VBO* vbo) override { m_DestVBO = vbo; }
    void SetBonesPerVertex(int bones) override { m_Device->SetBonesPerVertex(bones); }
    // The work goes through the device's operations.
    void UpdateSourceData(const void*, const BoneInfluence*, bool) override {}
    void UpdateSourceBones(int, const Matrix4x4f*) override {}
    void EnqueueSkin(bool) override {}

    GPUSkinningInfo* GetDeviceInfo() const { return m_Device; }

private:
    GPUSkinningInfo* m_Device;
};

// The cast assumes a ThreadedVBO, which is what CreateVBO returns; a buffer of another class must
// not be set as a skinning destination. No buffer gives no cell.
ClientVBOCell* CellOf(VBO* vbo)
{
    return vbo != nullptr ? static_cast<ThreadedVBO*>(vbo)->GetCell() : nullptr;
}

// Overwrites bytes that a writer has already put in the stream and does not extend it, so offset
// plus the size of the value must lie within what was written. memcpy lets the offset have any
// alignment, and the value's type must be trivially copyable.
template <class Value>
void StoreAt(ThreadedStreamBuffer& stream, uint32_t offset, const Value& value)
{
    std::memcpy(stream.GetBuffer() + offset, &value, sizeof(value));
}
} // namespace

// Render states: one per description, made once.

template <class DeviceState>
DeviceState* GfxDeviceClient::DeviceStateOf(const void* state)
{
    // Undoes the cast that ends CreateState: the pointer callers hold is really a
    // ClientRenderState, and the device's own state is read out of it. Only the direct calls need
    // this, as commands carry the client state. Null, meaning no state, stays null.
    return state != nullptr ? static_cast<DeviceState*>(static_cast<const ClientRenderState*>(state)->deviceState)
                            : nullptr;
}

// Looks the description up by its bytes and returns the state already made for it, or makes one,
// enters it in the map and has the device object created by a direct call or a command. The kind
// must agree with the template types: 0 blend, 1 depth, 2 stencil, and anything else raster.
template <class Description, class DeviceState>
DeviceState* GfxDeviceClient::CreateState(
    std::map<std::array<uint8_t, sizeof(Description)>, ClientRenderState*>& states, const Description& description,
    int kind)
{
    auto key = KeyOf<sizeof(Description)>(description);
    auto found = states.find(key);
    if (found != states.end())
        return reinterpret_cast<DeviceState*>(found->second);
    // Only a description not seen before gets here. Asking twice for the same blend description
    // gives the same pointer both times and one create on the device, so callers may compare
    // states by address.
    ClientRenderState* state = NewClientDeviceObject<ClientRenderState>();
    state->SetDescription(description);
    // Entered before the device object exists, so a repeated request finds this state and issues
    // no second create, even if the command for the first is still waiting in the stream.
    states.emplace(key, state);
    if (!m_Serialize)
    {
        // Direct mode fills in deviceState before returning, so the state can be set at once. The
        // device is given the description held by the client state, not the caller's reference.
        switch (kind)
        {
        case 0:
            state->deviceState = m_RealDevice->CreateBlendState(state->GetDescription<GfxBlendState>());
            break;
        case 1:
            state->deviceState = m_RealDevice->CreateDepthState(state->GetDescription<GfxDepthState>());
            break;
        case 2:
            state->deviceState = m_RealDevice->CreateStencilState(state->GetDescription<GfxStencilState>());
            break;
        default:
            state->deviceState = m_RealDevice->CreateRasterState(state->GetDescription<GfxRasterState>());
            break;
        }
    }
    else if (kind == 0)
        W::CreateBlendState(Stream(), state);
    else if (kind == 1)
        W::CreateDepthState(Stream(), state);
    else if (kind == 2)
        W::CreateStencilState(Stream(), state);
    else
        W::CreateRasterState(Stream(), state);
    // What goes out is the client state under the device type's name, not a device object. It must
    // never be passed to the real device as it is; DeviceStateOf translates it first.
    return reinterpret_cast<DeviceState*>(state);
}

DeviceBlendState* GfxDeviceClient::CreateBlendState(const GfxBlendState& state)
{
    return CreateState<GfxBlendState, DeviceBlendState>(m_BlendStates, state, 0);
}

DeviceDepthState* GfxDeviceClient::CreateDepthState(const GfxDepthState& state)
{
    return CreateState<GfxDepthState, DeviceDepthState>(m_DepthStates, state, 1);
}

DeviceStencilState* GfxDeviceClient::CreateStencilState(const GfxStencilState& state)
{
    return CreateState<GfxStencilState, DeviceStencilState>(m_StencilStates, state, 2);
}

DeviceRasterState* GfxDeviceClient::CreateRasterState(const GfxRasterState& state)
{
    return CreateState<GfxRasterState, DeviceRasterState>(m_RasterStates, state, 3);
}

// The pattern of the plain setters below: with m_Serialize set, a command carrying the client
// object goes into the current stream; otherwise the real device is called at once with the device
// object taken out of it.
void GfxDeviceClient::SetBlendStateImpl(const DeviceBlendState* state, float alphaRef)
{
    if (m_Serialize)
        W::SetBlendState(Stream(), (ClientRenderState*)state, alphaRef);
    else
        m_RealDevice->SetBlendState(DeviceStateOf<DeviceBlendState>(state), alphaRef);
}

void GfxDeviceClient::SetRasterState(const DeviceRasterState* state)
{
    if (m_Serialize)
        W::SetRasterState(Stream(), (ClientRenderState*)state);
    else
        m_RealDevice->SetRasterState(DeviceStateOf<DeviceRasterState>(state));
}

void GfxDeviceClient::SetDepthStateImpl(const DeviceDepthState* state)
{
    if (m_Serialize)
        W::SetDepthState(Stream(), (ClientRenderState*)state);
    else
        m_RealDevice->SetDepthState(DeviceStateOf<DeviceDepthState>(state));
}

void GfxDeviceClient::SetStencilState(const DeviceStencilState* state, int stencilRef)
{
    if (m_Serialize)
        W::SetStencilState(Stream(), (ClientRenderState*)state, stencilRef);
    else
        m_RealDevice->SetStencilState(DeviceStateOf<DeviceStencilState>(state), stencilRef);
}

// The recording forms: always written, each value resolved now, and a value read from a
// source that changes becomes a patch of the recording at the value's place.

void GfxDeviceClient::RecordSetBlendState(const DeviceBlendState* state, const FloatPropertyRef& alphaRef,
                                          const Glintmark::PropertySheet* properties)
{
    // Stream() supplies the buffer to write to, while m_CurrentStream tells whether that is a
    // recording. Patches are added only for a recording; outside one the value resolved now is
    // final.
    ThreadedStreamBuffer& stream = Stream();
    if (!m_CurrentStream->IsRecording())
    {
        W::SetBlendState(stream, (ClientRenderState*)state, ResolveFloatRef(alphaRef, properties));
        return;
    }
    // A recording has no reader: the values are filled in where the writer laid them out.
    W::SetBlendState(stream, (ClientRenderState*)state, 0.0f);
    // The reference is the record's last item, right after the 8-byte state handle.
    uint32_t offset = stream.GetCurrentSize() - 4;
    // Resolving does two jobs here: it returns the value as it is now, which replaces the 0.0f
    // written above, and it may add a patch for this offset. If the stream ends at 100, the offset
    // is 96 and the reference fills bytes 96 to 99.
    StoreAt(stream, offset, ResolveFloatRef(alphaRef, properties, &m_RecordingStream->patches, offset));
}

void GfxDeviceClient::RecordSetMaterial(const ColorPropertyRef& ambient, const ColorPropertyRef& diffuse,
                                        const ColorPropertyRef& specular, const ColorPropertyRef& emissive,
                                        const FloatPropertyRef& shininess, const Glintmark::PropertySheet* properties)
{
    ThreadedStreamBuffer& stream = Stream();
    const ColorPropertyRef* refs[4] = {&ambient, &diffuse, &specular, &emissive};
    if (!m_CurrentStream->IsRecording())
    {
        // Outside a recording the four colours are resolved into locals first and written in one
        // go. The writer takes the address of the red component, so it relies on r, g, b and a
        // lying next to each other.
        ColorRGBAf colors[4];
        for (int i = 0; i < 4; ++i)
            colors[i] = ResolveColorRef(*refs[i], properties);
        W::SetMaterial(stream, &colors[0].r, &colors[1].r, &colors[2].r, &colors[3].r,
                       ResolveFloatRef(shininess, properties));
        return;
    }
    const float zero[4] = {};
    // The zeros only reserve space. The writer returns where the first colour lies, and the real
    // values are stored over them once their offsets are known.
    uint32_t offset = W::SetMaterial(stream, zero, zero, zero, zero, 0.0f);
    ParamPatchList* patches = &m_RecordingStream->patches;
    for (int i = 0; i < 4; ++i)
    {
        // Four floats make 16 bytes a colour: ambient lies at offset, diffuse at offset + 16,
        // specular at + 32 and emissive at + 48. The order of refs must stay that of the arguments
        // to W::SetMaterial.
        uint32_t at = offset + (uint32_t)i * 16u;
        StoreAt(stream, at, ResolveColorRef(*refs[i], properties, patches, at));
    }
    // The shininess follows the four colours, and 4 times 16 is 64. A new value in front of it in
    // the record would move this offset too.
    StoreAt(stream, offset + 64u, ResolveFloatRef(shininess, properties, patches, offset + 64u));
}

void GfxDeviceClient::RecordSetColor(const ColorPropertyRef& color, const Glintmark::PropertySheet* properties)
{
    ThreadedStreamBuffer& stream = Stream();
    if (!m_CurrentStream->IsRecording())
    {
        ColorRGBAf value = ResolveColorRef(color, properties);
        W::SetColor(stream, &value.r);
        return;
    }
    const float zero[4] = {};
    // Same scheme as RecordSetMaterial with a single colour: lay out zeros, then resolve with the
    // offset known and store over them.
    uint32_t offset = W::SetColor(stream, zero);
    StoreAt(stream, offset, ResolveColorRef(color, properties, &m_RecordingStream->patches, offset));
}

void GfxDeviceClient::RecordEnableFog(FogMode mode, const FloatPropertyRef& start, const FloatPropertyRef& end,
                                      const FloatPropertyRef& density, const ColorPropertyRef& color,
                                      const Glintmark::PropertySheet* properties)
{
    ThreadedStreamBuffer& stream = Stream();
    const bool recording = m_CurrentStream->IsRecording();
    GfxFogParams fog;
    fog.mode = mode;
    // In a recording the record is laid out first, so that the patches know where its
    // values lie.
    uint32_t offset = recording ? W::EnableFog(stream, fog) : 0;
    // A null patch list makes the resolves below plain look-ups; the offsets handed to them, which
    // then count from 0, are of no use to anyone in that case.
    ParamPatchList* patches = recording ? &m_RecordingStream->patches : nullptr;
    // The patch offsets are the record's start plus the field's place in GfxFogParams. They hold
    // only while the writer puts the struct into the stream as it is in memory, which the
    // whole-struct store below relies on too.
    fog.color = ResolveColorRef(color, properties, patches, offset + (uint32_t)offsetof(GfxFogParams, color));
    fog.start = ResolveFloatRef(start, properties, patches, offset + (uint32_t)offsetof(GfxFogParams, start));
    fog.end = ResolveFloatRef(end, properties, patches, offset + (uint32_t)offsetof(GfxFogParams, end));
    fog.density = ResolveFloatRef(density, properties, patches, offset + (uint32_t)offsetof(GfxFogParams, density));
    if (recording)
    {
        StoreAt(stream, offset, fog);
        // Remembers where the fog values lie in this recording. A second fog call in the same
        // recording overwrites it, so the position is that of the latest one.
        m_RecordingStream->fogCommandPosition = (int32_t)offset;
    }
    else
        W::EnableFog(stream, fog);
    // Kept in both cases, since SetShadersMainThread takes its fog mode from here to pick the
    // parameter lists. Without it shaders bound later would be prepared for an older mode.
    m_FogParams = fog;
}

// Texture combiners.

TextureCombiners* GfxDeviceClient::CreateTextureCombiners(int stageCount, const Glintmark::TextureBinding* stages,
                                                          const Glintmark::PropertySheet* properties,
                                                          bool vertexColorOrLighting, bool addSpecular)
{
    // No stages at all is allowed and gives combiners with a count of 0. A count below zero, one
    // above the device's texture units, or stages promised without an array give null.
    if (stageCount < 0 || stageCount > gGraphicsCaps.maxTexUnits || (stageCount > 0 && stages == nullptr))
        return nullptr;
    // All refusals happen in this loop or before it, ahead of the first allocation, so returning
    // null leaves nothing to free and no command in the stream.
    for (int i = 0; i < stageCount; ++i)
    {
        if (m_RealDevice != nullptr && !m_RealDevice->IsCombinerStageSupported(stages[i].colorCombiner))
            return nullptr;
        // A 3D texture in a stage needs a device that samples 3D textures.
        if (stages[i].textureProperty != -1)
        {
            ShaderPropertySource source;
            const TexturePropertyRecord* record =
                ResolveProgramTexture(properties, stages[i].textureProperty, kTexDimAny, source);
            // The test looks at the texture found in the property sheet now. A property that
            // cannot be found does not refuse the combiners.
            if (source != kPropertyNotFound && record->boundDimension == kTexDim3D && !gGraphicsCaps.has3DTextures)
                return nullptr;
        }
    }
    ClientTextureCombiners* combiners = NewClientDeviceObject<ClientTextureCombiners>();
    combiners->stageCount = stageCount;
    if (stageCount > 0)
    {
        combiners->stages = static_cast<Glintmark::TextureBinding*>(
            MallocWithLabel(sizeof(Glintmark::TextureBinding) * (size_t)stageCount, 16, kMemClientDeviceObjects,
                            kAllocateOptionNone, __FILE__, __LINE__));
        // The client keeps its own copy of the bindings because SetTextureCombiners resolves
        // properties and colours from them on each later call, when the caller's array may be
        // gone.
        std::memcpy((void*)combiners->stages, stages, sizeof(Glintmark::TextureBinding) * (size_t)stageCount);
    }
    if (!m_Serialize)
        combiners->deviceCombiners =
            m_RealDevice->CreateTextureCombiners(stageCount, stages, properties, vertexColorOrLighting, addSpecular);
    else
    {
        MarkNotReplayable();
        // The command carries neither the stages nor the sheet: the bindings travel inside the
        // client object. For that reason the copy above has to be complete before this line.
        W::CreateTextureCombiners(Stream(), combiners, vertexColorOrLighting, addSpecular);
    }
    return reinterpret_cast<TextureCombiners*>(combiners);
}

void GfxDeviceClient::DeleteTextureCombiners(TextureCombiners*& reference)
{
    // The caller's handle is cleared on both paths, so deleting twice through the same variable
    // does nothing the second time. Other copies of the handle are not cleared.
    ClientTextureCombiners* combiners = CombinersOf(reference);
    if (combiners == nullptr)
        return;
    // With commands in use nothing is freed here: commands written earlier may still name this
    // object, so its end has to come in stream order, behind them.
    if (m_Serialize)
        W::DeleteTextureCombiners(Stream(), combiners);
    else
    {
        if (combiners->deviceCombiners != nullptr)
            m_RealDevice->DeleteTextureCombiners(combiners->deviceCombiners);
        // The bindings and the device combiners are reached only through the client object, so
        // both go before it does. The label must match the one the array was allocated with.
        FreeWithLabel(combiners->stages, kMemClientDeviceObjects);
        DeleteClientDeviceObject(combiners);
    }
    reference = nullptr;
}

// Fills one texture record for a recording and, where the texture may change, adds a patch
// pointing at the record's place in the stream. It does not touch the stream itself; the caller
// stores the filled record at the same offset.
void GfxDeviceClient::WriteRecordedTextureRecord(const Glintmark::TextureBinding& binding,
                                                 const Glintmark::PropertySheet* sheet, TextureStageRecord& record,
                                                 uint32_t offset)
{
    ShaderPropertySource source;
    const TexturePropertyRecord* found = ResolveProgramTexture(sheet, binding.textureProperty, kTexDimAny, source);
    // Written even when the property was not found, so the resolve has to return a usable record
    // in that case too. The command then has sensible contents, and only the replay is ruled out
    // below.
    WriteProgramTextureRecord(*found, binding.textureProperty, sheet, record);
    if (source == kPropertyNotFound)
    {
        MarkNotReplayable();
        return;
    }
    // Flags of 0 mean that nothing about this texture has to be refreshed, so no patch is added.
    // Otherwise the patch keeps the address of the found record, which must stay valid for as long
    // as the patch is used.
    const uint32_t flags = TexturePatchFlags(source, *found, sheet);
    if (flags != 0)
        m_RecordingStream->patches.textures.push_back({binding.textureProperty, 0, found, flags, offset});
}

// Resolves the texture of each stage on this thread, brings the generation masks up to date, then
// either forwards to the device or writes one command holding all records and constant colours. A
// null handle changes nothing, not even the masks.
void GfxDeviceClient::SetTextureCombiners(TextureCombiners* reference, const Glintmark::PropertySheet* properties)
{
    ClientTextureCombiners* combiners = CombinersOf(reference);
    if (combiners == nullptr)
        return;
    const int count = combiners->stageCount;
    // The masks are client-side state that the TexGen queries read, so they are updated before the
    // branch on m_Serialize and hold in direct mode as well.
    for (int i = 0; i < count; ++i)
    {
        ShaderPropertySource source;
        const TexturePropertyRecord* record =
            ResolveProgramTexture(properties, combiners->stages[i].textureProperty, kTexDimAny, source);
        UpdateTexGenMasks(i, record->texGen);
    }
    // Units past the stages generate nothing.
    const uint32_t kept = count >= 32 ? ~0u : (1u << count) - 1u;
    // With two stages kept is 3, so the bits of units 2 to 31 are dropped; with none it is 0 and
    // both masks become empty. The count of 32 and more is split off because shifting a 32-bit
    // value by 32 is undefined.
    m_TexGenPositionMask &= kept;
    m_TexGenNormalMask &= kept;
    if (!m_Serialize)
    {
        // The device resolves the properties itself in this mode, so no records are built.
        m_RealDevice->SetTextureCombiners(combiners->deviceCombiners, properties);
        return;
    }
    ThreadedStreamBuffer& stream = Stream();
    const bool recording = m_CurrentStream->IsRecording();
    // One entry per stage, sized up front so that records and colours can be handed to the writer
    // as plain arrays. In a recording these stay placeholders that only reserve the space.
    std::vector<TextureStageRecord> records((size_t)count);
    std::vector<Vector4f> colors((size_t)count, Vector4f(0.0f, 0.0f, 0.0f, 0.0f));
    if (!recording)
    {
        for (int i = 0; i < count; ++i)
        {
            const Glintmark::TextureBinding& binding = combiners->stages[i];
            ShaderPropertySource source;
            const TexturePropertyRecord* found =
                ResolveProgramTexture(properties, binding.textureProperty, kTexDimAny, source);
            WriteProgramTextureRecord(*found, binding.textureProperty, properties, records[(size_t)i]);
            ColorRGBAf color = ResolveColorRef(binding.constantColor, properties);
            colors[(size_t)i] = Vector4f(color.r, color.g, color.b, color.a);
        }
        W::SetTextureCombiners(stream, combiners, records.data(), colors.data());
        return;
    }
    // A recording has no reader: the records and colours are filled in where the writer laid
    // them out, so that the patches know where each value lies.
    W::SetTextureCombiners(stream, combiners, records.data(), colors.data());
    // The places are worked out backwards from the end of the stream: the colours come last and
    // the records right before them. With three stages colorsAt is three vectors before the end,
    // and recordsAt three records before that. Anything the writer added behind the colours would
    // shift both.
    const uint32_t end = stream.GetCurrentSize();
    const uint32_t colorsAt = end - (uint32_t)count * (uint32_t)sizeof(Vector4f);
    const uint32_t recordsAt = colorsAt - (uint32_t)count * (uint32_t)sizeof(TextureStageRecord);
    for (int i = 0; i < count; ++i)
    {
        const Glintmark::TextureBinding& binding = combiners->stages[i];
        const uint32_t recordAt = recordsAt + (uint32_t)i * (uint32_t)sizeof(TextureStageRecord);
        TextureStageRecord record;
        // The record is built in a local and then copied in whole, while its patch is given the
        // offset in the stream.
        WriteRecordedTextureRecord(binding, properties, record, recordAt);
        StoreAt(stream, recordAt, record);
        const uint32_t colorAt = colorsAt + (uint32_t)i * (uint32_t)sizeof(Vector4f);
        ColorRGBAf color = ResolveColorRef(binding.constantColor, properties, &m_RecordingStream->patches, colorAt);
        StoreAt(stream, colorAt, Vector4f(color.r, color.g, color.b, color.a));
    }
}

// Texture units, their generation masks, programs and textures.

void GfxDeviceClient::UpdateTexGenMasks(int unit, TexGenMode mode)
{
    // There is one bit per unit in a 32-bit mask, so units outside 0 to 31 are ignored.
    if (unit < 0 || unit >= 32)
        return;
    // Both masks are written for each change, so a unit that goes from object to sphere-map
    // generation loses its position bit and gains its normal bit. Other modes clear both.
    const uint32_t bit = 1u << unit;
    if (mode == kTexGenObject || mode == kTexGenEyeLinear)
        m_TexGenPositionMask |= bit;
    else
        m_TexGenPositionMask &= ~bit;
    if (mode == kTexGenSphereMap || mode == kTexGenCubeReflect || mode == kTexGenCubeNormal)
        m_TexGenNormalMask |= bit;
    else
        m_TexGenNormalMask &= ~bit;
}

bool GfxDeviceClient::TexGenNeedsPosition(int unit)
{
    // An active vertex shader makes the answer false whatever the masks say. The masks are left as
    // they are, so they count again once SetShadersMainThread clears the flag. The range test also
    // keeps the shift below defined.
    if (m_RecordingStream->stageFlags[kShaderVertex] != 0 || unit < 0 || unit >= 32)
        return false;
    return (m_TexGenPositionMask >> unit) & 1u;
}

bool GfxDeviceClient::TexGenNeedsNormal(int unit)
{
    if (m_RecordingStream->stageFlags[kShaderVertex] != 0 || unit < 0 || unit >= 32)
        return false;
    return (m_TexGenNormalMask >> unit) & 1u;
}

bool GfxDeviceClient::AnyTexGenNeedsPosition()
{
    // The same answer as asking TexGenNeedsPosition for all 32 units, in a single test.
    return m_RecordingStream->stageFlags[kShaderVertex] == 0 && m_TexGenPositionMask != 0;
}

bool GfxDeviceClient::AnyTexGenNeedsNormal()
{
    return m_RecordingStream->stageFlags[kShaderVertex] == 0 && m_TexGenNormalMask != 0;
}

void GfxDeviceClient::SetTexture(ShaderType stage, int unit, int samplerUnit, TextureID texture,
                                 TextureDimension dimension, float bias)
{
    if (m_Serialize)
        W::SetTexture(Stream(), stage, unit, samplerUnit, texture, dimension, bias);
    else
        m_RealDevice->SetTexture(stage, unit, samplerUnit, texture, dimension, bias);
}

void GfxDeviceClient::SetTextureParams(TextureID texture, TextureDimension dimension, int filter,
                                       TextureWrapMode wrap, int anisoLevel, bool hasMipMap, int further)
{
    if (m_Serialize)
        W::SetTextureParams(Stream(), texture, dimension, filter, wrap, anisoLevel, hasMipMap, further);
    else
        m_RealDevice->SetTextureParams(texture, dimension, filter, wrap, anisoLevel, hasMipMap, further);
}

void GfxDeviceClient::SetTextureTransform(int unit, TextureDimension dimension, TexGenMode texGen, bool identity,
                                          const float matrix[16])
{
    // Done ahead of the branch, so that the masks follow the call whether it is written as a
    // command or forwarded.
    UpdateTexGenMasks(unit, texGen);
    if (m_Serialize)
        W::SetTextureTransform(Stream(), unit, dimension, texGen, identity, matrix);
    else
        m_RealDevice->SetTextureTransform(unit, dimension, texGen, identity, matrix);
}

void GfxDeviceClient::SetTextureName(TextureID texture, const char* name)
{
    if (m_Serialize)
        W::SetTextureName(Stream(), texture, name);
    else
        m_RealDevice->SetTextureName(texture, name);
}

void GfxDeviceClient::SetRendererProperties(const RendererPropertyList& properties)
{
    if (m_Serialize)
        W::SetRendererProperties(Stream(), properties);
    else
        m_RealDevice->SetRendererProperties(properties);
}

// Needs an answer at once, unlike most commands. The device is called directly if there is no
// threading or this side holds the device; otherwise the request goes to the worker and the call
// blocks. Without a worker it logs an error and returns null.
GpuProgram* GfxDeviceClient::CreateGpuProgram(const char* source, GpuProgramCreateResult& result)
{
    if (!m_Threaded)
        return m_RealDevice->CreateGpuProgram(source, result);
    if (m_ThreadOwnershipCount > 0)
        return m_RealDevice->CreateGpuProgram(source, result);
    if (m_Worker == nullptr)
    {
        ErrorString("GfxDeviceClient: CreateGpuProgram needs a worker of its own to answer; nothing is waited for");
        return nullptr;
    }
    // Into the ring even while a display list is recorded: the program is made now.
    GpuProgram* program = nullptr;
    // The command holds the address of the local program, and the result and source belong to the
    // caller. The wait below must therefore not be dropped or moved behind the return: the worker
    // would write into a dead stack frame.
    W::CreateGpuProgram(m_Streams[kRingStream].buffer, source, result, &program);
    m_Worker->WaitDone();
    return program;
}

// Picks each stage's program and parameter list for the current fog mode, makes sure the lists are
// laid out, and notes which stages are active. Then it passes programs and values to the device or
// writes them into the stream. Stages without a sub-program stay null with a size of 0.
void GfxDeviceClient::SetShadersMainThread(Glintmark::SubProgram* const stageTables[kShaderTypeCount],
                                           const Glintmark::PropertySheet* properties)
{
    // A negative mode is raised to 0, so a mode of -1 picks the lists of mode 0.
    const FogMode fogMode = (FogMode)std::max(m_FogParams.mode, 0);
    ClientCommandStream& recording = *m_RecordingStream;
    // Flags of the previous shaders must go first, as the loop below only sets them. They are kept
    // in m_RecordingStream even when nothing is being recorded; IsShaderActive and the TexGen
    // queries read them there.
    std::memset(recording.stageFlags, 0, sizeof(recording.stageFlags));
    GpuProgram* programs[kShaderTypeCount] = {};
    GpuProgramParamList* lists[kShaderTypeCount] = {};
    int32_t sizes[kShaderTypeCount] = {};
    for (int stage = 0; stage < kShaderTypeCount; ++stage)
    {
        Glintmark::SubProgram* table = stageTables != nullptr ? stageTables[stage] : nullptr;
        if (table == nullptr)
            continue;
        programs[stage] = GetSubProgramGpuProgram(table);
        lists[stage] = GetSubProgramParams(table, fogMode);
        if (lists[stage] == nullptr)
            continue;
        // A list is laid out once and then found prepared, so the cost of waiting for the worker
        // falls on the first use of a program with a fog mode.
        if (lists[stage]->GetState() != GpuProgramParamList::kStatePrepared && programs[stage] != nullptr)
        {
            // The device lays out the program's parameters for the fog mode before anything
            // reads the list.
            if (m_Threaded && m_ThreadOwnershipCount <= 0 && m_Worker != nullptr)
            {
                // Written into the ring, not into Stream(), since a recording would not be run
                // now. The wait is needed because the list is read on this thread a few lines
                // further on.
                W::CreateShaderParameters(m_Streams[kRingStream].buffer, programs[stage], fogMode);
                m_Worker->WaitDone();
            }
            else if (m_RealDevice != nullptr)
                m_RealDevice->CreateShaderParameters(programs[stage], fogMode);
        }
        // Must come after the layout above and before the size is asked for: the buffers and the
        // record's length depend on that size.
        lists[stage]->PrepareValues();
        sizes[stage] = lists[stage]->GetValuesSize();
        if (programs[stage] != nullptr)
        {
            if (programs[stage]->GetStageKind() == stage)
                recording.stageFlags[stage] = 1;
            // A GLSL program holds both stages.
            if (programs[stage]->GetProgramKind() == 6)
                recording.stageFlags[kShaderVertex] = recording.stageFlags[kShaderFragment] = 1;
        }
    }
    recording.hasShaders = true;

    if (!m_Serialize)
    {
        // The values go into one buffer per stage for the time of the call.
        std::vector<uint8_t> buffers[kShaderTypeCount];
        const uint8_t* values[kShaderTypeCount] = {};
        for (int stage = 0; stage < kShaderTypeCount; ++stage)
            if (lists[stage] != nullptr)
            {
                // The extra 16 bytes also mean that a list without values still gets a non-null
                // pointer here, because the buffer is never empty.
                buffers[stage].resize((size_t)std::max(sizes[stage], 0) + 16);
                // The same pointer is passed as destination and as start, and there is no patch
                // list: offsets matter only in a recording.
                lists[stage]->WriteParamValues(properties, buffers[stage].data(), buffers[stage].data(), nullptr,
                                               nullptr);
                values[stage] = buffers[stage].data();
            }
        // Stands in when the vertex stage has no channel map, so that the device always gets a
        // reference to a map. It is shared by all calls and never changed.
        static const VertexChannelMap kNoChannels;
        const VertexChannelMap* channels = GetSubProgramChannels(stageTables[kShaderVertex]);
        // An array of pointers does not convert to one of pointers to const, hence the copy.
        const GpuProgramParamList* constLists[kShaderTypeCount];
        std::copy(lists, lists + kShaderTypeCount, constLists);
        m_RealDevice->SetShadersThreadable(channels != nullptr ? *channels : kNoChannels, programs, constLists,
                                           values);
        return;
    }

    ThreadedStreamBuffer& stream = Stream();
    const bool recordingNow = m_CurrentStream->IsRecording();
    const GpuProgramParamList* constLists[kShaderTypeCount];
    std::copy(lists, lists + kShaderTypeCount, constLists);
    std::vector<uint8_t> buffers[kShaderTypeCount];
    const uint8_t* values[kShaderTypeCount] = {};
    for (int stage = 0; stage < kShaderTypeCount; ++stage)
        if (sizes[stage] > 0)
        {
            // The buffer is zeroed because in a recording it is written out as a placeholder.
            // Outside one the real values are filled in before the writer sees them.
            buffers[stage].assign((size_t)sizes[stage] + 16, 0);
            if (!recordingNow)
                lists[stage]->WriteParamValues(properties, buffers[stage].data(), buffers[stage].data(), nullptr,
                                               nullptr);
            values[stage] = buffers[stage].data();
        }
    W::SetShaders(stream, programs, constLists, values, sizes);
    if (!recordingNow)
        return;
    // A recording has no reader: each stage's values are written where the writer laid them
    // out, so that the patches count from the recording's start.
    uint32_t total = 0;
    for (int size : sizes)
        total += (uint32_t)std::max(size, 0);
    // The values are the last thing in the record, one stage after another, so their start is the
    // end less their total. With sizes of 48, 0 and 32 the total is 80: the first stage starts 80
    // bytes before the end and the third 32 bytes before it.
    uint32_t at = stream.GetCurrentSize() - total;
    uint8_t* start = reinterpret_cast<uint8_t*>(stream.GetBuffer());
    for (int stage = 0; stage < kShaderTypeCount; ++stage)
    {
        if (sizes[stage] <= 0)
            continue;
        bool unbound = false;
        // Here destination and start differ: the values go to start + at, and the patch offsets
        // are measured from the start of the buffer. A parameter whose property is unbound makes
        // the recording unfit for replay.
        lists[stage]->WriteParamValues(properties, start + at, start, &recording.patches, &unbound);
        if (unbound)
            MarkNotReplayable();
        // Moves on by the exact size with no alignment added, matching the total used to find the
        // first place.
        at += (uint32_t)sizes[stage];
    }
}

bool GfxDeviceClient::IsShaderActive(ShaderType stage) const
{
    // Reports what the last SetShadersMainThread put down on the client side; the device is not
    // asked and no command is waited for. A stage out of range is simply not active.
    return stage >= 0 && stage < kShaderTypeCount && m_RecordingStream->stageFlags[stage] != 0;
}

void GfxDeviceClient::DestroySubProgram(Glintmark::SubProgram* subProgram)
{
    if (m_Serialize)
        W::DestroySubProgram(Stream(), subProgram);
    else
        m_RealDevice->DestroySubProgram(subProgram);
}

void GfxDeviceClient::DeclareConstantBuffer(int id, int size)
{
    if (m_Serialize)
        W::DeclareConstantBuffer(Stream(), id, size);
    else
        m_RealDevice->DeclareConstantBuffer(id, size);
}

void GfxDeviceClient::UploadTexture2D(TextureID texture, TextureDimension dimension, const uint8_t* data,
                                      int dataSize, int width, int height, TextureFormat format, int mipCount,
                                      uint32_t uploadFlags, int skipMipLevels, int usageMode, int colorSpace)
{
    // Comes before the branch, so that it applies whichever way the upload goes. The other uploads
    // below do the same.
    MarkNotReplayable();
    if (m_Serialize)
        W::UploadTexture2D(Stream(), texture, dimension, data, dataSize, width, height, format, mipCount, uploadFlags,
                           skipMipLevels, usageMode, colorSpace);
    else
        m_RealDevice->UploadTexture2D(texture, dimension, data, dataSize, width, height, format, mipCount,
                                      uploadFlags, skipMipLevels, usageMode, colorSpace);
}

void GfxDeviceClient::UploadTextureSubData2D(TextureID texture, const uint8_t* data, int dataSize, int mipLevel,
                                             int x, int y, int width, int height, TextureFormat format,
                                             int colorSpace)
{
    MarkNotReplayable();
    if (m_Serialize)
        W::UploadTextureSubData2D(Stream(), texture, data, dataSize, mipLevel, x, y, width, height, format,
                                  colorSpace);
    else
        m_RealDevice->UploadTextureSubData2D(texture, data, dataSize, mipLevel, x, y, width, height, format,
                                             colorSpace);
}

void GfxDeviceClient::UploadTextureCube(TextureID texture, const uint8_t* data, int dataSize, int faceDataSize,
                                        int size, TextureFormat format, int mipCount, uint32_t uploadFlags,
                                        int colorSpace)
{
    MarkNotReplayable();
    if (m_Serialize)
        W::UploadTextureCube(Stream(), texture, data, dataSize, faceDataSize, size, format, mipCount, uploadFlags,
                             colorSpace);
    else
        m_RealDevice->UploadTextureCube(texture, data, dataSize, faceDataSize, size, format, mipCount, uploadFlags,
                                        colorSpace);
}

void GfxDeviceClient::UploadTexture3D(TextureID texture, const uint8_t* data, int dataSize, int width, int height,
                                      int depth, TextureFormat format, int mipCount, uint32_t uploadFlags)
{
    MarkNotReplayable();
    if (m_Serialize)
        W::UploadTexture3D(Stream(), texture, data, dataSize, width, height, depth, format, mipCount, uploadFlags);
    else
        m_RealDevice->UploadTexture3D(texture, data, dataSize, width, height, depth, format, mipCount, uploadFlags);
}

void GfxDeviceClient::DeleteTexture(TextureID texture)
{
    if (m_Serialize)
        W::DeleteTexture(Stream(), texture);
    else
        m_RealDevice->DeleteTexture(texture);
}

// Vertex buffers.

VBO* GfxDeviceClient::CreateVBO()
{
    ThreadedVBO* vbo = new ThreadedVBO(*this);
    // The client keeps track of the buffers it made; DeleteVBO takes them out again, so a buffer
    // must be deleted there and not by a plain delete.
    LinkVBO(vbo);
    return vbo;
}

void GfxDeviceClient::DeleteVBO(VBO* vbo)
{
    if (vbo == nullptr)
        return;
    // Unlinked while it still exists, so that the client is not left holding a deleted buffer.
    UnlinkVBO(vbo);
    delete vbo;
}

DynamicVBO& GfxDeviceClient::GetDynamicVBO()
{
    // Threaded, the client's own dynamic buffer is used, so that the caller does not touch the
    // device's buffer from this thread.
    if (m_Threaded)
        return *m_DynamicVBO;
    return m_RealDevice->GetDynamicVBO();
}

// GPU skinning: the device's records are made and read on this thread; their work goes
// through commands.

GPUSkinningInfo* GfxDeviceClient::CreateGPUSkinningInfo()
{
    // Null means that there is no device or that it gave no record, and callers have to expect it.
    // The wrapper is then not made at all.
    GPUSkinningInfo* device = m_RealDevice != nullptr ? m_RealDevice->CreateGPUSkinningInfo() : nullptr;
    return device != nullptr ? new ClientGPUSkinningInfo(device) : nullptr;
}

void GfxDeviceClient::DeleteGPUSkinningInfo(GPUSkinningInfo* info)
{
    if (info == nullptr)
        return;
    // Taken out before the wrapper is deleted below. The wrapper can go at once even with skinning
    // commands pending, since those carry the device record and the buffer's cell but never the
    // wrapper.
    GPUSkinningInfo* device = static_cast<ClientGPUSkinningInfo*>(info)->GetDeviceInfo();
    if (m_Threaded)
        W::DeleteGPUSkinningInfo(Stream(), device);
    else
        m_RealDevice->DeleteGPUSkinningInfo(device);
    delete info;
}

void GfxDeviceClient::SkinOnGPU(GPUSkinningInfo* info, bool lastThisFrame)
{
    if (info == nullptr)
        return;
    ClientGPUSkinningInfo* client = static_cast<ClientGPUSkinningInfo*>(info);
    if (m_Threaded)
    {
        // The destination goes along as a cell, read now. A later SetDestVBO on the wrapper does
        // not alter a skin command already written.
        W::SkinOnGPU(Stream(), client->GetDeviceInfo(), CellOf(client->GetDestVBO()), lastThisFrame);
        return;
    }
    // The device record has to know its destination before it skins. It is set again on each call,
    // because the wrapper keeps a client buffer and its setter does not reach the device record.
    client->GetDeviceInfo()->SetDestVBO(DeviceBufferOf(CellOf(client->GetDestVBO())));
    m_RealDevice->SkinOnGPU(client->GetDeviceInfo(), lastThisFrame);
}

void GfxDeviceClient::UpdateSkinSourceData(GPUSkinningInfo* info, const void* vertices,
                                           const BoneInfluence* weights, bool dirty)
{
    if (info == nullptr)
        return;
    GPUSkinningInfo* device = static_cast<ClientGPUSkinningInfo*>(info)->GetDeviceInfo();
    if (!m_Threaded)
    {
        m_RealDevice->UpdateSkinSourceData(device, vertices, weights, dirty);
        return;
    }
    W::UpdateSkinSourceData(Stream(), device, vertices, weights, dirty);
    // The caller's data is read by the worker: the call returns once it has been.
    WaitOnCPUFence(InsertCPUFence());
}

void GfxDeviceClient::UpdateSkinBonePoses(GPUSkinningInfo* info, int boneCount, const Matrix4x4f* poses)
{
    if (info == nullptr)
        return;
    // Like the other skinning calls, it unwraps the device record first. Unlike
    // UpdateSkinSourceData, it does not wait for the worker before returning.
    GPUSkinningInfo* device = static_cast<ClientGPUSkinningInfo*>(info)->GetDeviceInfo();
    if (m_Threaded)
        W::UpdateSkinBonePoses(Stream(), device, boneCount, poses);
    else
        m_RealDevice->UpdateSkinBonePoses(device, boneCount, poses);
}

// Render surfaces: mirrors handed out at once, with how each was used since it was bound.

RenderSurfaceBase* GfxDeviceClient::CreateRenderColorSurface(TextureID texture, int width, int height, int samples,
                                                             TextureDimension dimension, RenderTextureFormat format,
                                                             uint32_t createFlags, int further)
{
    ClientRenderSurface* mirror = NewClientDeviceObject<ClientRenderSurface>();
    // The mirror keeps what the client needs without asking the device: the size for the check in
    // SetRenderTargetsImpl and the texture for the use tracking.
    mirror->textureID = texture;
    mirror->width = width;
    mirror->height = height;
    mirror->dimension = dimension;
    if (m_Serialize)
        W::CreateRenderColorSurface(Stream(), mirror, texture, width, height, samples, dimension, format, createFlags,
                                    further);
    else
        mirror->deviceSurface = m_RealDevice->CreateRenderColorSurface(texture, width, height, samples, dimension,
                                                                       format, createFlags, further);
    // The caller gets the mirror straight away. With commands in use deviceSurface is not set by
    // this method, so code on this side must pass the mirror on and not rely on that field.
    return mirror;
}

RenderSurfaceBase* GfxDeviceClient::CreateRenderDepthSurface(TextureID texture, int width, int height, int samples,
                                                             TextureDimension dimension, DepthBufferFormat format,
                                                             uint32_t createFlags)
{
    ClientRenderSurface* mirror = NewClientDeviceObject<ClientRenderSurface>();
    mirror->textureID = texture;
    mirror->width = width;
    mirror->height = height;
    mirror->dimension = dimension;
    // Only a depth surface records its format here; the colour variant leaves this field as it was
    // made.
    mirror->depthFormat = format;
    if (m_Serialize)
        W::CreateRenderDepthSurface(Stream(), mirror, texture, width, height, samples, dimension, format,
                                    createFlags);
    else
        mirror->deviceSurface = m_RealDevice->CreateRenderDepthSurface(texture, width, height, samples, dimension,
                                                                       format, createFlags);
    return mirror;
}

void GfxDeviceClient::DestroyRenderSurface(RenderSurfaceBase*& surface)
{
    ClientRenderSurface* mirror = Mirror(surface);
    if (mirror == nullptr)
        return;
    // A target that goes away is no longer bound: nothing marks it afterwards.
    for (ClientRenderSurface*& active : m_ActiveColors)
        if (active == mirror)
            active = nullptr;
    if (m_ActiveDepth == mirror)
        m_ActiveDepth = nullptr;
    // With commands in use the mirror is left alone from here on, as earlier commands may still
    // name it. In direct mode the device surface is destroyed first, because the mirror holds the
    // only pointer to it used here.
    if (m_Serialize)
        W::DestroyRenderSurface(Stream(), mirror);
    else
    {
        if (mirror->deviceSurface != nullptr)
            m_RealDevice->DestroyRenderSurface(mirror->deviceSurface);
        DeleteClientDeviceObject(mirror);
    }
    surface = nullptr;
}

// Compares the targets bound so far with those about to be bound and marks the ones that were used
// and now leave. It has to run before m_ActiveColors and m_ActiveDepth are overwritten, since it
// reads the old set from there.
void GfxDeviceClient::TrackSurfaceUnbinding(int colorCount, RenderSurfaceBase* const* colors,
                                            RenderSurfaceBase* depth)
{
    for (int i = 0; i < 4; ++i)
    {
        ClientRenderSurface* active = m_ActiveColors[i];
        if (active == nullptr || active->useState == ClientRenderSurface::kUnused)
            continue;
        // Slots are compared one by one. If a surface drawn into in slot 0 is replaced there it is
        // marked as unbound, even if the new set has it in slot 1. Slots at or past colorCount
        // count as empty.
        ClientRenderSurface* next = i < colorCount && colors != nullptr ? Mirror(colors[i]) : nullptr;
        if (next != active || next->textureID != active->textureID)
            active->useState = ClientRenderSurface::kUnboundAfterUse;
    }
    // An unused depth surface is left unused: unbinding matters only after something was cleared
    // or drawn.
    if (m_ActiveDepth != nullptr && m_ActiveDepth != Mirror(depth) &&
        m_ActiveDepth->useState != ClientRenderSurface::kUnused)
        m_ActiveDepth->useState = ClientRenderSurface::kUnboundAfterUse;
}

// Shared by both public forms, where null flags mean the form without them. It updates the
// client's view of the bound targets, reports a size mismatch, then writes a command with the
// mirrors or calls the device with the surfaces they hold.
void GfxDeviceClient::SetRenderTargetsImpl(int colorCount, RenderSurfaceBase* const* colors,
                                           RenderSurfaceBase* depth, int mipLevel, CubemapFace face,
                                           const uint32_t* flags)
{
    // The client has four colour slots, so a count of 6 becomes 4 and a negative one 0. The loops
    // and arrays below depend on this range.
    colorCount = std::clamp(colorCount, 0, 4);
    if (m_Stats.IsTiming())
        TrackSurfaceUnbinding(colorCount, colors, depth);
    // All four slots are written, so a call with one colour also clears slots 1 to 3 of the
    // earlier targets.
    for (int i = 0; i < 4; ++i)
        m_ActiveColors[i] = i < colorCount && colors != nullptr ? Mirror(colors[i]) : nullptr;
    m_ActiveDepth = Mirror(depth);

    // Only the first colour is compared with the depth surface, and a back-buffer colour is
    // exempt. A mismatch is logged but the targets are still set.
    ClientRenderSurface* first = m_ActiveColors[0];
    if (first != nullptr && first->backBuffer == 0 && m_ActiveDepth != nullptr &&
        (m_ActiveDepth->width != first->width || m_ActiveDepth->height != first->height))
        ErrorString("Dimensions of color surface does not match dimensions of depth surface");

    if (m_Serialize)
    {
        if (flags != nullptr)
            W::SetRenderTargetsWithFlags(Stream(), colorCount, m_ActiveColors, m_ActiveDepth, mipLevel, face, *flags);
        else
            W::SetRenderTargets(Stream(), colorCount, m_ActiveColors, m_ActiveDepth, mipLevel, face);
        return;
    }
    // Null entries below colorCount are replaced by the device's back-buffer colour surface, so
    // the device is not given a null for a requested slot. Slots past the count stay null.
    RenderSurfaceBase* deviceColors[4] = {};
    for (int i = 0; i < colorCount; ++i)
    {
        deviceColors[i] = DeviceSurfaceOf(m_ActiveColors[i]);
        if (deviceColors[i] == nullptr)
            deviceColors[i] = m_RealDevice->GetBackBufferColorSurface();
    }
    // The same fallback as for colours: no depth surface means the one of the back buffer.
    RenderSurfaceBase* deviceDepth = DeviceSurfaceOf(m_ActiveDepth);
    if (deviceDepth == nullptr)
        deviceDepth = m_RealDevice->GetBackBufferDepthSurface();
    if (flags != nullptr)
        m_RealDevice->SetRenderTargetsWithFlags(colorCount, deviceColors, deviceDepth, mipLevel, face, *flags);
    else
        m_RealDevice->SetRenderTargets(colorCount, deviceColors, deviceDepth, mipLevel, face);
}

void GfxDeviceClient::SetRenderTargets(int colorCount, RenderSurfaceBase* const* colors, RenderSurfaceBase* depth,
                                       int mipLevel, CubemapFace face)
{
    SetRenderTargetsImpl(colorCount, colors, depth, mipLevel, face, nullptr);
}

void GfxDeviceClient::SetRenderTargetsWithFlags(int colorCount, RenderSurfaceBase* const* colors,
                                                RenderSurfaceBase* depth, int mipLevel, CubemapFace face,
                                                uint32_t flags)
{
    SetRenderTargetsImpl(colorCount, colors, depth, mipLevel, face, &flags);
}

// Overwrites the use state of the bound surfaces, with separate states and switches for colour and
// depth. It does nothing unless the statistics are timing, so in other runs the states are not
// kept up by clears and draws.
void GfxDeviceClient::MarkActiveSurfaces(int colorState, int depthState, bool colors, bool depth)
{
    if (!m_Stats.IsTiming())
        return;
    if (colors)
        for (ClientRenderSurface* active : m_ActiveColors)
            if (active != nullptr)
                active->useState = colorState;
    if (depth && m_ActiveDepth != nullptr)
        m_ActiveDepth->useState = depthState;
}

void GfxDeviceClient::Clear(uint32_t clearFlags, const ColorRGBAf& color, float depth, int stencil)
{
    // Bit 1 marks the colours, and either of bits 2 and 4 marks the depth surface. Flags of 7 mark
    // both kinds, flags of 4 the depth surface alone.
    MarkActiveSurfaces(ClientRenderSurface::kCleared, ClientRenderSurface::kCleared, (clearFlags & 1) != 0,
                       (clearFlags & 6) != 0);
    if (m_Serialize)
        W::Clear(Stream(), clearFlags, color, depth, stencil);
    else
        m_RealDevice->Clear(clearFlags, color, depth, stencil);
}

void GfxDeviceClient::PrepareDrawState(bool)
{
    // Only marks the targets: nothing is written to the stream and the argument is ignored. A draw
    // counts as touching colour and depth alike.
    MarkActiveSurfaces(ClientRenderSurface::kDrawnInto, ClientRenderSurface::kDrawnInto, true, true);
}

void GfxDeviceClient::ResolveColorSurface(RenderSurfaceBase* source, RenderSurfaceBase* destination)
{
    if (m_Serialize)
        W::ResolveColorSurface(Stream(), Mirror(source), Mirror(destination));
    else
        m_RealDevice->ResolveColorSurface(DeviceSurfaceOf(Mirror(source)), DeviceSurfaceOf(Mirror(destination)));
}

void GfxDeviceClient::DiscardContents(RenderSurfaceBase*& surface)
{
    ClientRenderSurface* mirror = Mirror(surface);
    if (mirror == nullptr)
        return;
    // Discarded contents no longer count as used, so TrackSurfaceUnbinding will pass over this
    // surface until something is drawn or cleared again. The caller's pointer is kept, as the
    // surface itself lives on.
    mirror->useState = ClientRenderSurface::kUnused;
    if (m_Serialize)
        W::DiscardContents(Stream(), mirror);
    else
        m_RealDevice->DiscardContents(mirror->deviceSurface);
}

void GfxDeviceClient::ForgetActiveSurfaceUse()
{
    // Resets the marks without looking at whether timing is on, so no state from an earlier timed
    // stretch is left on the bound targets.
    for (ClientRenderSurface* active : m_ActiveColors)
        if (active != nullptr)
            active->useState = ClientRenderSurface::kUnused;
    if (m_ActiveDepth != nullptr)
        m_ActiveDepth->useState = ClientRenderSurface::kUnused;
}

void GfxDeviceClient::ForgetSurfaceUse(RenderSurfaceBase* surface)
{
    // Works on any surface, bound or not; null is ignored.
    if (ClientRenderSurface* mirror = Mirror(surface))
        mirror->useState = ClientRenderSurface::kUnused;
}

void GfxDeviceClient::ResolveDepthIntoTexture(RenderSurfaceBase* color, RenderSurfaceBase* depth)
{
    if (m_Serialize)
        W::ResolveDepthIntoTexture(Stream(), Mirror(color), Mirror(depth));
    else
        m_RealDevice->ResolveDepthIntoTexture(DeviceSurfaceOf(Mirror(color)), DeviceSurfaceOf(Mirror(depth)));
}

RenderSurfaceBase* GfxDeviceClient::GetActiveRenderColorSurface(int index)
{
    // Returns the mirror, which callers may hand back to the client's other surface calls. Null
    // means an empty slot or an index outside 0 to 3.
    return index >= 0 && index < 4 ? m_ActiveColors[index] : nullptr;
}

RenderSurfaceBase* GfxDeviceClient::GetActiveRenderDepthSurface()
{
    return m_ActiveDepth;
}

bool GfxDeviceClient::IsRenderTargetSizeSupported(int width, int height, RenderTextureFormat format,
                                                  DepthBufferFormat depthFormat) const
{
    // Without a device the base class answers. The real device is asked directly, with no command
    // and no wait, in threaded mode too.
    if (m_RealDevice == nullptr)
        return GfxDevice::IsRenderTargetSizeSupported(width, height, format, depthFormat);
    return m_RealDevice->IsRenderTargetSizeSupported(width, height, format, depthFormat);
}

void GfxDeviceClient::SetSurfaceFlags(RenderSurfaceBase* surface, uint32_t flags, uint32_t keepMask)
{
    if (m_Serialize)
        W::SetSurfaceFlags(Stream(), Mirror(surface), flags, keepMask);
    else
        m_RealDevice->SetSurfaceFlags(DeviceSurfaceOf(Mirror(surface)), flags, keepMask);
}

void GfxDeviceClient::GrabIntoRenderTexture(RenderSurfaceBase* color, RenderSurfaceBase* depth, int x, int y,
                                            int width, int height)
{
    if (m_Serialize)
        W::GrabIntoRenderTexture(Stream(), Mirror(color), Mirror(depth), x, y, width, height);
    else
        m_RealDevice->GrabIntoRenderTexture(DeviceSurfaceOf(Mirror(color)), DeviceSurfaceOf(Mirror(depth)), x, y,
                                            width, height);
}

RenderTextureFormat GfxDeviceClient::GetDefaultRenderTextureFormat()
{
    // Only the GLES 2.0 device is asked, through its own class, for the format of the first bound
    // colour target. Other renderers get format 0, and so does a real device that is not of that
    // class.
    if (m_Renderer != kGfxRendererOpenGLES20)
        return 0;
    GfxDeviceGLES20* gles = dynamic_cast<GfxDeviceGLES20*>(m_RealDevice);
    return gles != nullptr ? gles->GetSurfaceFormat(DeviceSurfaceOf(m_ActiveColors[0])) : 0;
}

RenderTextureFormat GfxDeviceClient::GetDefaultHDRRenderTextureFormat()
{
    // The capability table is consulted only on GLES 2.0, where an unsupported format 2 falls back
    // to the default format. Other renderers get 2 without a check.
    if (m_Renderer == kGfxRendererOpenGLES20 && !gGraphicsCaps.supportsRenderTextureFormat[2])
        return GetDefaultRenderTextureFormat();
    return 2;
}

// Compute: cells handed out at once, at most 16 buffers a call.

void GfxDeviceClient::ComputeSpare163(int64_t first, const void* data, int64_t dataSize)
{
    MarkNotReplayable();
    if (m_Serialize)
        W::ComputeSpare163(Stream(), first, data, dataSize);
    else
        m_RealDevice->ComputeSpare163(first, data, dataSize);
}

void GfxDeviceClient::ComputeSpare164(int64_t first, int64_t second, int64_t third)
{
    if (!m_Serialize)
    {
        m_RealDevice->ComputeSpare164(first, second, third);
        return;
    }
    // Asked before anything is written: if the worker cannot be waited for, the call ends here and
    // leaves no command behind.
    if (!CanWaitForWorker("ComputeSpare164"))
        return;
    W::ComputeSpare164(Stream(), first, second, third);
    // The call returns only after the worker has caught up, so it behaves like the direct call
    // above as far as the caller can tell.
    WaitForWorker();
}

void GfxDeviceClient::ComputeSpare165(int64_t first, int64_t second, int third)
{
    if (m_Serialize)
        W::ComputeSpare165(Stream(), first, second, third);
    else
        m_RealDevice->ComputeSpare165(first, second, third);
}

void GfxDeviceClient::ComputeSpare166(int first, int64_t second)
{
    if (m_Serialize)
        W::ComputeSpare166(Stream(), first, second);
    else
        m_RealDevice->ComputeSpare166(first, second);
}

void GfxDeviceClient::ComputeSpare167(int first, int64_t second)
{
    if (m_Serialize)
        W::ComputeSpare167(Stream(), first, second);
    else
        m_RealDevice->ComputeSpare167(first, second);
}

void GfxDeviceClient::ComputeSpare168()
{
    if (m_Serialize)
        W::ComputeSpare168(Stream());
    else
        m_RealDevice->ComputeSpare168();
}

ComputeProgramHandle GfxDeviceClient::CreateComputeProgram(const uint8_t* code, size_t codeSize)
{
    ClientComputeProgram* program = NewClientDeviceObject<ClientComputeProgram>();
    if (m_Serialize)
    {
        MarkNotReplayable();
        W::CreateComputeProgram(Stream(), program, code, codeSize);
    }
    else
        program->program = m_RealDevice->CreateComputeProgram(code, codeSize);
    // The handle is the client object's address and not the device's handle, so it is valid at
    // once even though the command may not have run yet.
    return (ComputeProgramHandle)program;
}

void GfxDeviceClient::DestroyComputeProgram(ComputeProgramHandle& reference)
{
    ClientComputeProgram* program = reinterpret_cast<ClientComputeProgram*>(reference);
    if (program == nullptr)
        return;
    // The client object is deleted here only in direct mode, after its device program. Otherwise
    // the command takes the object along, behind earlier commands that may use it.
    if (m_Serialize)
        W::DestroyComputeProgram(Stream(), program);
    else
    {
        m_RealDevice->DestroyComputeProgram(program->program);
        DeleteClientDeviceObject(program);
    }
    reference = 0;
}

namespace
{
// Returns true when the call must be dropped, having logged why: with a limit of 16, a count of 17
// is refused and 16 is not. The fixed arrays in the callers rely on it. It does not look at counts
// of 0 or below, which the callers test themselves.
bool RefuseComputeBuffers(int count, const char* operation)
{
    if (count <= kGfxMaxComputeBuffers)
        return false;
    ErrorString(FormatString("%s refused: %d buffers, at most %d", operation, count, (int)kGfxMaxComputeBuffers)
                    .c_str());
    return true;
}
} // namespace

void GfxDeviceClient::CreateComputeConstantBuffers(int count, const uint32_t* sizes, ComputeBufferHandle* outBuffers)
{
    // Nothing is created in part: on any of these conditions the caller's handles are left
    // untouched.
    if (count <= 0 || outBuffers == nullptr || RefuseComputeBuffers(count, "CreateComputeConstantBuffers"))
        return;
    ClientComputeBuffer* buffers[kGfxMaxComputeBuffers] = {};
    // All client objects and handles exist before the device hears of them, so the caller can use
    // the handles in later commands at once. Missing sizes count as 0.
    for (int i = 0; i < count; ++i)
    {
        buffers[i] = NewClientDeviceObject<ClientComputeBuffer>();
        buffers[i]->size = sizes != nullptr ? (int32_t)sizes[i] : 0;
        outBuffers[i] = (ComputeBufferHandle)buffers[i];
    }
    if (m_Serialize)
    {
        W::CreateComputeConstantBuffers(Stream(), count, buffers);
        return;
    }
    // The sizes are read back from the client objects because the caller's array may be null. The
    // device writes its handles into an array of its own, since outBuffers already holds the
    // client's.
    uint32_t deviceSizes[kGfxMaxComputeBuffers] = {};
    ComputeBufferHandle created[kGfxMaxComputeBuffers] = {};
    for (int i = 0; i < count; ++i)
        deviceSizes[i] = (uint32_t)buffers[i]->size;
    m_RealDevice->CreateComputeConstantBuffers(count, deviceSizes, created);
    for (int i = 0; i < count; ++i)
        buffers[i]->buffer = created[i];
}

void GfxDeviceClient::DestroyComputeConstantBuffers(int count, ComputeBufferHandle* handles)
{
    if (count <= 0 || handles == nullptr || RefuseComputeBuffers(count, "DestroyComputeConstantBuffers"))
        return;
    // The handles are turned back into client objects before anything is freed or cleared.
    ClientComputeBuffer* buffers[kGfxMaxComputeBuffers] = {};
    for (int i = 0; i < count; ++i)
        buffers[i] = reinterpret_cast<ClientComputeBuffer*>(handles[i]);
    if (m_Serialize)
        W::DestroyComputeConstantBuffers(Stream(), count, buffers);
    else
    {
        ComputeBufferHandle device[kGfxMaxComputeBuffers] = {};
        for (int i = 0; i < count; ++i)
        {
            // The device handle must be read out before the next line deletes the object that
            // holds it. A zero handle in the list is passed on as 0.
            device[i] = buffers[i] != nullptr ? buffers[i]->buffer : 0;
            DeleteClientDeviceObject(buffers[i]);
        }
        m_RealDevice->DestroyComputeConstantBuffers(count, device);
    }
    // Clears the caller's handles on both paths; they are addresses of client objects that must
    // not be used again.
    for (int i = 0; i < count; ++i)
        handles[i] = 0;
}

void GfxDeviceClient::ComputeSpare173(int64_t first, int64_t second, int64_t third, int fourth)
{
    if (m_Serialize)
        W::ComputeSpare173(Stream(), first, second, third, fourth);
    else
        m_RealDevice->ComputeSpare173(first, second, third, fourth);
}

void GfxDeviceClient::ComputeSpare174(int64_t value)
{
    if (m_Serialize)
        W::ComputeSpare174(Stream(), value);
    else
        m_RealDevice->ComputeSpare174(value);
}

void GfxDeviceClient::ComputeSpare175(const ComputeBufferHandle* handles, int count, int third,
                                      const int* firstValues, const int* secondValues, const int* thirdValues,
                                      const void* data, int64_t dataSize)
{
    if (count <= 0 || handles == nullptr || RefuseComputeBuffers(count, "ComputeSpare175"))
        return;
    // The array is as large as the limit that RefuseComputeBuffers has just enforced, so the loop
    // cannot run past its end.
    ClientComputeBuffer* buffers[kGfxMaxComputeBuffers] = {};
    for (int i = 0; i < count; ++i)
        buffers[i] = reinterpret_cast<ClientComputeBuffer*>(handles[i]);
    if (m_Serialize)
    {
        W::ComputeSpare175(Stream(), buffers, count, third, firstValues, secondValues, thirdValues, data, dataSize);
        return;
    }
    ComputeBufferHandle device[kGfxMaxComputeBuffers] = {};
    // Swaps the client objects for the device's handles at the same index, so the value arrays
    // that go along still line up. An empty entry becomes 0 and does not shorten the list.
    for (int i = 0; i < count; ++i)
        device[i] = buffers[i] != nullptr ? buffers[i]->buffer : 0;
    m_RealDevice->ComputeSpare175(device, count, third, firstValues, secondValues, thirdValues, data, dataSize);
}

void GfxDeviceClient::ComputeSpare176(const ComputeSpareTables& tables)
{
    if (m_Serialize)
        W::ComputeSpare176(Stream(), tables);
    else
        m_RealDevice->ComputeSpare176(tables);
}

void GfxDeviceClient::ComputeSpare177(const void* pointer, int a, int b, int c)
{
    if (m_Serialize)
        W::ComputeSpare177(Stream(), pointer, a, b, c);
    else
        m_RealDevice->ComputeSpare177(pointer, a, b, c);
}

void GfxDeviceClient::ComputeSpare178(int a, int b, int c)
{
    if (m_Serialize)
        W::ComputeSpare178(Stream(), a, b, c);
    else
        m_RealDevice->ComputeSpare178(a, b, c);
}

void GfxDeviceClient::ComputeSpare179(int a, int64_t b, int c)
{
    if (m_Serialize)
        W::ComputeSpare179(Stream(), a, b, c);
    else
        m_RealDevice->ComputeSpare179(a, b, c);
}
