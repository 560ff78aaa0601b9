// The worker's side of the commands: the record read item by item, the real device's
// operation called with its fields, client objects replaced by the device objects they
// hold, and created device objects stored into their client objects.

#include <algorithm>
#include <vector>

#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Utilities/StringUtility.h"
#include "Runtime/GfxDevice/GPUSkinningInfo.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/Threaded/ClientDeviceObjects.h"
#include "Runtime/GfxDevice/Threaded/GfxCommands.h"
#include "Runtime/GfxDevice/Threaded/GfxDeviceWorker.h"

namespace
{
// Turns the client's state object into the device state it holds. A null client object gives a
// null device state, which is why the set commands read their pointer with ReadPointer and accept
// null.
template <class DeviceState>
DeviceState* StateIn(const ClientRenderState* state)
{
    return state != nullptr ? static_cast<DeviceState*>(state->deviceState) : nullptr;
}

// Copies the sixteen floats as they lie, with no transposition, so the writer must have stored
// them in the element order of m_Data.
Matrix4x4f MatrixFrom(const float values[16])
{
    Matrix4x4f matrix;
    std::memcpy(matrix.m_Data, values, sizeof(matrix.m_Data));
    return matrix;
}
} // namespace

// Performs one command whose identifier has already been read. Each case must read exactly the
// items the writer wrote, in the same order and with the same types, because the next identifier
// is taken from wherever the read position ends. A case reports a short or senseless record by
// returning with m_ReadFailed set; the return itself carries no result.
void GfxDeviceWorker::Dispatch(int32_t id, ThreadedStreamBuffer& stream)
{
    GfxThreadableDevice& device = *m_Device;
    switch (id)
    {
    case kGfxCmdInvalidateState:
        device.InvalidateState();
        return;
    case kGfxCmdSetStoredOption:
    {
        int32_t option;
        // A failed Read zeroes the value and sets m_ReadFailed, so the device call is skipped here
        // and nothing else needs reporting.
        if (Read(stream, option))
            device.SetStoredOption(option);
        return;
    }
    case kGfxCmdClear:
    {
        GfxCmdClear record;
        if (!Read(stream, record))
            return;
        device.Clear(record.flags, record.color, record.depth, record.stencil);
        // One of the publishing points: the writer may now reuse the space read so far. Cases
        // without this call leave their bytes held until a later release.
        stream.ReadReleaseData();
        return;
    }
    case kGfxCmdSetFlipWinding:
    case kGfxCmdSetInvertProjectionMatrix:
    case kGfxCmdSetSRGBWrite:
    case kGfxCmdSetWireframe:
    {
        int32_t flag;
        if (!Read(stream, flag))
            return;
        // The four commands share a record of one integer and differ only in the setter. The last
        // else stands for kGfxCmdSetWireframe, so a new label added to this group needs a branch
        // of its own or it would switch wireframe.
        if (id == kGfxCmdSetFlipWinding)
            device.SetFlipWinding(flag != 0);
        else if (id == kGfxCmdSetInvertProjectionMatrix)
            device.SetInvertProjectionMatrix(flag != 0);
        else if (id == kGfxCmdSetSRGBWrite)
            device.SetSRGBWrite(flag != 0);
        else
            device.SetWireframe(flag != 0);
        return;
    }
    case kGfxCmdCreateBlendState:
    case kGfxCmdCreateDepthState:
    case kGfxCmdCreateStencilState:
    case kGfxCmdCreateRasterState:
    {
        ClientRenderState* state;
        // The result is stored into this object, so null cannot be a valid value here and
        // ReadObject treats it as a stream out of step.
        if (!ReadObject(stream, state))
            return;
        // The description is read out of the client object, not out of the stream, so the object
        // must stay alive and unchanged until this command has been performed. The device state is
        // stored without a signal to the client: set commands later in the stream find it because
        // commands are performed in order.
        if (id == kGfxCmdCreateBlendState)
            state->deviceState = device.CreateBlendState(state->GetDescription<GfxBlendState>());
        else if (id == kGfxCmdCreateDepthState)
            state->deviceState = device.CreateDepthState(state->GetDescription<GfxDepthState>());
        else if (id == kGfxCmdCreateStencilState)
            state->deviceState = device.CreateStencilState(state->GetDescription<GfxStencilState>());
        else
            state->deviceState = device.CreateRasterState(state->GetDescription<GfxRasterState>());
        stream.ReadReleaseData();
        return;
    }
    case kGfxCmdSetBlendState:
    {
        ClientRenderState* state;
        float alphaRef;
        // The result can be ignored: a failed read leaves state null rather than uninitialised and
        // sets m_ReadFailed. The second item must be read in either case to keep to the layout of
        // the record.
        ReadPointer(stream, state);
        if (Read(stream, alphaRef))
            device.SetBlendState(StateIn<DeviceBlendState>(state), alphaRef);
        return;
    }
    case kGfxCmdSetDepthState:
    {
        ClientRenderState* state;
        // Null is a legal value here and reaches the device as a null depth state, unlike in the
        // create commands above.
        if (ReadPointer(stream, state))
            device.SetDepthState(StateIn<DeviceDepthState>(state));
        return;
    }
    case kGfxCmdSetStencilState:
    {
        ClientRenderState* state;
        int32_t stencilRef;
        ReadPointer(stream, state);
        if (Read(stream, stencilRef))
            device.SetStencilState(StateIn<DeviceStencilState>(state), stencilRef);
        return;
    }
    case kGfxCmdSetRasterState:
    {
        ClientRenderState* state;
        if (ReadPointer(stream, state))
            device.SetRasterState(StateIn<DeviceRasterState>(state));
        return;
    }
    case kGfxCmdSetInstanceScale:
    {
        float scale;
        if (Read(stream, scale))
            device.SetInstanceScale(scale);
        return;
    }
    case kGfxCmdSetNormalizeAndFlip:
    {
        GfxCmdNormalizeAndFlip record;
        if (Read(stream, record))
            device.SetNormalizeAndFlip(record.normalization, record.backface != 0);
        return;
    }
    case kGfxCmdSetFixedLighting:
    {
        GfxCmdFixedLighting record;
        if (Read(stream, record))
            device.SetFixedLighting(record.on != 0, record.separateSpecular != 0, record.colorMaterial);
        return;
    }
    case kGfxCmdSetMaterial:
    {
        GfxCmdMaterial record;
        if (Read(stream, record))
            device.SetMaterial(record.ambient, record.diffuse, record.specular, record.emissive, record.shininess);
        return;
    }
    case kGfxCmdSetColor:
    case kGfxCmdSetAmbient:
    {
        Vector4f color;
        if (!Read(stream, color))
            return;
        // The device receives a pointer to the first of the four components of this local, which
        // is valid only during the call.
        if (id == kGfxCmdSetColor)
            device.SetColor(&color.x);
        else
            device.SetAmbient(&color.x);
        return;
    }
    case kGfxCmdSetViewport:
    case kGfxCmdSetScissorRect:
    {
        GfxCmdRect rect;
        if (!Read(stream, rect))
            return;
        if (id == kGfxCmdSetViewport)
            device.SetViewport(rect.x, rect.y, rect.width, rect.height);
        else
            device.SetScissorRect(rect.x, rect.y, rect.width, rect.height);
        return;
    }
    case kGfxCmdDisableScissor:
        device.DisableScissor();
        return;
    case kGfxCmdCreateTextureCombiners:
    case kGfxCmdDeleteTextureCombiners:
    case kGfxCmdSetTextureCombiners:
        CombinerCommand(id, stream);
        return;
    case kGfxCmdSetTexture:
    {
        GfxCmdSetTexture record;
        if (Read(stream, record))
            device.SetTexture((ShaderType)record.stage, record.unit, record.samplerUnit, record.texture.id,
                              (TextureDimension)record.dimension, record.bias);
        return;
    }
    case kGfxCmdSetTextureParams:
    {
        GfxCmdTextureParams record;
        if (!Read(stream, record))
            return;
        device.SetTextureParams(record.texture.id, (TextureDimension)record.dimension, record.filter,
                                (TextureWrapMode)record.wrap, record.anisoLevel, record.hasMipMap != 0, record.further);
        stream.ReadReleaseData();
        return;
    }
    case kGfxCmdSetTextureTransform:
    {
        GfxCmdTextureTransform record;
        if (Read(stream, record))
            device.SetTextureTransform(record.unit, (TextureDimension)record.dimension, (TexGenMode)record.texGen,
                                       record.identity != 0, record.matrix);
        return;
    }
    case kGfxCmdSetTextureName:
    {
        // The fixed record comes first and the characters follow it directly, with no alignment.
        // The length includes the terminating zero: "abc" has length 4, and name[3] must be 0.
        GfxCmdTextureName record;
        if (!Read(stream, record))
            return;
        // The writer always writes at least the terminating zero.
        const uint8_t* name = record.length > 0 ? ReadInPlace(stream, (uint32_t)record.length, 1) : nullptr;
        // The device gets the bytes in place as a C string, so the last one has to be zero or it
        // would read on into the next command. A length of zero or less also ends here, since name
        // is then null and the index is never evaluated.
        if (name == nullptr || name[record.length - 1] != 0)
        {
            m_ReadFailed = true;
            return;
        }
        device.SetTextureName(record.texture.id, reinterpret_cast<const char*>(name));
        return;
    }
    case kGfxCmdSetRendererProperties:
    {
        GfxCmdPropertyCounts counts;
        if (!Read(stream, counts))
            return;
        // The counts are checked before they are cast to unsigned: a count of -1 would otherwise
        // become 4294967295 and ask for a huge read.
        if (!Counted(counts.entryCount) || !Counted(counts.valueCount))
            return;
        RendererPropertyList properties;
        properties.entryCount = counts.entryCount;
        properties.valueCount = counts.valueCount;
        // Entries come first, then values, and both are used where they lie in the stream. A
        // ReadReleaseData must therefore not be put before the device call.
        properties.entries = reinterpret_cast<const RendererPropertyEntry*>(
            ReadInPlace(stream, (uint32_t)counts.entryCount * (uint32_t)sizeof(RendererPropertyEntry), 4));
        properties.values =
            reinterpret_cast<const float*>(ReadInPlace(stream, (uint32_t)counts.valueCount * (uint32_t)sizeof(float), 4));
        // One test covers both arrays, because ReadInPlace sets the flag on failure and does not
        // clear it on success.
        if (!ReadFailed())
            device.SetRendererProperties(properties);
        return;
    }
    case kGfxCmdSetShaders:
        ShadersCommand(stream);
        return;
    case kGfxCmdDestroySubProgram:
    {
        Glintmark::SubProgram* subProgram;
        // A null subprogram is not taken as a sign of a bad stream here; it is passed on to the
        // device as it is.
        if (ReadPointer(stream, subProgram))
            device.DestroySubProgram(subProgram);
        return;
    }
    case kGfxCmdDeclareConstantBuffer:
    {
        int32_t bufferID;
        int32_t size;
        // Two separate items, not one record, so their order is part of the format. Should the
        // first read fail, bufferID is 0 and m_ReadFailed stays set even if the second succeeds.
        Read(stream, bufferID);
        if (Read(stream, size))
            device.DeclareConstantBuffer(bufferID, size);
        return;
    }
    case kGfxCmdDisableLights:
    {
        int32_t first;
        if (Read(stream, first))
            device.DisableLights(first);
        return;
    }
    case kGfxCmdSetLight:
    {
        int32_t index;
        GfxVertexLight light;
        // The index and the light are separate items, each read with the alignment of its own
        // type, so merging them into one struct could shift the light's position.
        Read(stream, index);
        if (Read(stream, light))
            device.SetLight(index, light);
        return;
    }
    case kGfxCmdEnableFog:
    {
        GfxFogParams fog;
        if (Read(stream, fog))
            device.EnableFog(fog);
        return;
    }
    case kGfxCmdDisableFog:
        device.DisableFog();
        return;
    case kGfxCmdBeginSkinning:
    {
        int32_t jobCount;
        // Skinning state lives in the worker's m_Skinning, not in the device. This opens the pass,
        // each kGfxCmdSkinMesh may add a job to it, and kGfxCmdEndSkinning closes it, so the three
        // must come in that order.
        if (Read(stream, jobCount))
            m_Skinning.Begin(jobCount);
        return;
    }
    case kGfxCmdSkinMesh:
        SkinMeshCommand(stream);
        return;
    case kGfxCmdEndSkinning:
        m_Skinning.End();
        return;
    case kGfxCmdBeginStaticBatching:
    case kGfxCmdStaticBatchMesh:
    case kGfxCmdEndStaticBatching:
    case kGfxCmdBeginDynamicBatching:
    case kGfxCmdDynamicBatchMesh:
    case kGfxCmdDynamicBatchSprite:
    case kGfxCmdEndDynamicBatching:
    case kGfxCmdAddBatchingStats:
        BatchingCommand(id, stream);
        return;
    case kGfxCmdCreateRenderColorSurface:
    case kGfxCmdCreateRenderDepthSurface:
    case kGfxCmdDestroyRenderSurface:
    case kGfxCmdDiscardContents:
    case kGfxCmdSetRenderTargets:
    case kGfxCmdSetRenderTargetsWithFlags:
    case kGfxCmdResolveColorSurface:
    case kGfxCmdResolveDepthIntoTexture:
    case kGfxCmdSetSurfaceFlags:
    case kGfxCmdGrabIntoRenderTexture:
        RenderSurfaceCommand(id, stream);
        return;
    case kGfxCmdUploadTexture2D:
    case kGfxCmdUploadTextureSubData2D:
    case kGfxCmdUploadTextureCube:
    case kGfxCmdUploadTexture3D:
    case kGfxCmdSpare111:
        TextureUploadCommand(id, stream);
        return;
    case kGfxCmdDeleteTexture:
    {
        GfxCmdTextureID texture;
        if (!Read(stream, texture))
            return;
        device.DeleteTexture(texture.id);
        stream.ReadReleaseData();
        return;
    }
    case kGfxCmdBeginFrame:
        device.BeginFrame();
        return;
    case kGfxCmdEndFrame:
        device.EndFrame();
        return;
    case kGfxCmdPresentFrame:
        PresentCommand(stream);
        return;
    case kGfxCmdInsertCPUFence:
        // The release comes before the counter moves, so a client that sees the fence passed also
        // finds the space before it given back. The increment has release order and pairs with the
        // acquire load in GetCPUFenceCounter: whoever reads the new value also sees the effects of
        // the commands performed earlier.
        stream.ReadReleaseData();
        m_CPUFenceCounter.fetch_add(1, std::memory_order_release);
        return;
    case kGfxCmdImmediateVertex:
    case kGfxCmdImmediateNormal:
    case kGfxCmdImmediateTexCoordAll:
    {
        GfxCmdVector3 v;
        if (!Read(stream, v))
            return;
        if (id == kGfxCmdImmediateVertex)
            device.ImmediateVertex(v.x, v.y, v.z);
        else if (id == kGfxCmdImmediateNormal)
            device.ImmediateNormal(v.x, v.y, v.z);
        else
            device.ImmediateTexCoordAll(v.x, v.y, v.z);
        // Each vertex, normal or coordinate publishes its own space, so a long immediate run gives
        // room back to the writer as it goes instead of holding it until kGfxCmdImmediateEnd.
        stream.ReadReleaseData();
        return;
    }
    case kGfxCmdImmediateColor:
    {
        Vector4f color;
        if (!Read(stream, color))
            return;
        device.ImmediateColor(color.x, color.y, color.z, color.w);
        stream.ReadReleaseData();
        return;
    }
    case kGfxCmdImmediateTexCoord:
    {
        GfxCmdTexCoord record;
        if (!Read(stream, record))
            return;
        device.ImmediateTexCoord(record.unit, record.x, record.y, record.z);
        stream.ReadReleaseData();
        return;
    }
    case kGfxCmdImmediateBegin:
    {
        int32_t type;
        if (Read(stream, type))
            device.ImmediateBegin((GfxPrimitiveType)type);
        return;
    }
    case kGfxCmdImmediateEnd:
        device.ImmediateEnd();
        stream.ReadReleaseData();
        return;
    case kGfxCmdResetFrameStats:
    case kGfxCmdBeginFrameStats:
    case kGfxCmdEndFrameStats:
    case kGfxCmdSaveStats:
    case kGfxCmdRestoreStats:
    case kGfxCmdSynchronizeStats:
        StatisticsCommand(id, stream);
        return;
    case kGfxCmdCreateGpuProgram:
    case kGfxCmdCreateShaderParameters:
    case kGfxCmdSpare110:
    case kGfxCmdRecoverInvalidState:
    case kGfxCmdFinishRendering:
    case kGfxCmdCaptureScreenshot:
    case kGfxCmdReadbackImage:
    case kGfxCmdSpare143:
    case kGfxCmdQuit:
    case kGfxCmdGiveUpThreadOwnership:
    case kGfxCmdTakeThreadOwnership:
    case kGfxCmdComputeSpare164:
        // The client blocks until these are answered, so each has to end in a SignalDone or leave
        // the stream marked as failed.
        SynchronousCommand(id, stream);
        return;
    case kGfxCmdVBOUpdateVertexData:
    case kGfxCmdVBOUpdateIndexData:
    case kGfxCmdVBODraw:
    case kGfxCmdVBODrawCustomIndexed:
    case kGfxCmdVBORecreate:
    case kGfxCmdVBOUnmapVertexStream:
    case kGfxCmdVBOSetVertexStreamMode:
    case kGfxCmdVBOSetIndicesDynamic:
    case kGfxCmdVBOCreate:
    case kGfxCmdVBODelete:
    case kGfxCmdVBOSpare20:
        VertexBufferCommand(id, stream);
        return;
    case kGfxCmdDynamicVBOChunk:
    case kGfxCmdDynamicVBODrawChunk:
        DynamicChunkCommand(id, stream);
        return;
    case kGfxCmdDisplayListCall:
        DisplayListCallCommand(stream);
        return;
    case kGfxCmdDisplayListEnd:
        if (m_Depth == 0)
        {
            // Only a list's bytes end so: the ring is out of step.
            ErrorString(FormatString("Gfx command not handled: %d (Last command: %d)", id, GetLastCommandId()).c_str());
            m_ReadFailed = true;
            return;
        }
        // Leaves the list's bytes for the stream that called the list. The stream parameter still
        // names the list's view, so nothing may be read from it after this.
        PopList();
        return;
    case kGfxCmdInsertPluginEvent:
    {
        int32_t eventId;
        if (Read(stream, eventId))
            device.InsertPluginEvent(eventId);
        return;
    }
    case kGfxCmdCapabilitiesReply:
    {
        const uint8_t* caps = reinterpret_cast<const uint8_t*>(&gGraphicsCaps);
        // Sends no more than the structure holds behind the offset. With a structure of 1000 bytes
        // and an offset of 200, a reply size of 900 would be cut to 800. The subtraction is
        // unsigned, so the offset must not exceed the size of the structure.
        uint32_t size = (uint32_t)std::min<size_t>(kGfxCapabilitiesReplySize,
                                                   sizeof(GraphicsCaps) - kGfxCapabilitiesReplyOffset);
        WriteReply(stream, caps + kGfxCapabilitiesReplyOffset, size);
        return;
    }
    case kGfxCmdDeleteGPUSkinningInfo:
    case kGfxCmdSkinOnGPU:
    case kGfxCmdUpdateSkinSourceData:
    case kGfxCmdUpdateSkinBonePoses:
        GPUSkinningCommand(id, stream);
        return;
    case kGfxCmdSetStereoTarget:
    case kGfxCmdSpare182:
    {
        int32_t value;
        if (!Read(stream, value))
            return;
        if (id == kGfxCmdSetStereoTarget)
            device.SetStereoTarget(value);
        else
            device.Spare182(value);
        return;
    }
    default:
        // The test comes after the case labels, so kGfxCmdComputeSpare164 never gets here: its own
        // case sends it to SynchronousCommand, because the client waits for it.
        if (id >= kGfxCmdComputeSpare163 && id <= kGfxCmdComputeSpare179)
        {
            ComputeCommand(id, stream);
            return;
        }
        // Every identifier the reader knows has its case above, but the matrix commands,
        // which ExecuteNextCommand performs itself.
        m_ReadFailed = true;
        return;
    }
}

// Create, delete and set all start with the client object; what follows depends on the command:
// flags for create, nothing for delete, two arrays for set. A null object means the stream is out
// of step, as every branch dereferences it.
void GfxDeviceWorker::CombinerCommand(int32_t id, ThreadedStreamBuffer& stream)
{
    ClientTextureCombiners* combiners;
    if (!ReadObject(stream, combiners))
        return;
    if (id == kGfxCmdCreateTextureCombiners)
    {
        GfxCmdCombinerFlags flags;
        // The stage count comes from the record but the stages themselves from the client object,
        // so that array must stay valid until this has run. It is freed by the delete command.
        if (Read(stream, flags))
            combiners->deviceCombiners =
                m_Device->CreateTextureCombiners(flags.stageCount, combiners->stages, nullptr,
                                                 flags.vertexColorOrLighting != 0, flags.addSpecular != 0);
        return;
    }
    if (id == kGfxCmdDeleteTextureCombiners)
    {
        // There may be no device object, for example when creation gave null. The client's memory
        // is freed all the same, and on this thread, so the client must not touch the object once
        // it has written the delete command.
        if (combiners->deviceCombiners != nullptr)
            m_Device->DeleteTextureCombiners(combiners->deviceCombiners);
        // The client's allocations end with the command.
        FreeWithLabel(combiners->stages, kMemClientDeviceObjects);
        // Comes last because the stages pointer just freed was read from this object.
        DeleteClientDeviceObject(combiners);
        return;
    }
    // The set command carries no count of its own: the size of both arrays follows from the
    // object's stageCount, which must still be what it was when the command was written. With 3
    // stages the stream holds three stage records followed by three colours; a negative count is
    // read as 0.
    uint32_t count = (uint32_t)std::max(combiners->stageCount, 0);
    const uint8_t* stages = ReadInPlace(stream, count * (uint32_t)sizeof(TextureStageRecord), 8);
    const uint8_t* colors = ReadInPlace(stream, count * (uint32_t)sizeof(Vector4f), 4);
    // The missing device object is tested only after both arrays have been read. Returning earlier
    // would leave their bytes in the stream, to be taken for the next command.
    if (ReadFailed() || combiners->deviceCombiners == nullptr)
        return;
    m_Device->SetTextureCombinersThreadable(combiners->deviceCombiners,
                                            reinterpret_cast<const TextureStageRecord*>(stages),
                                            reinterpret_cast<const Vector4f*>(colors));
}

// The fixed record gives one buffer size per stage, and the buffers follow it in stage order. A
// size of 0 has no bytes in the stream and leaves a null pointer: sizes 64, 0 and 16 for the first
// three stages mean a read of 64 bytes, a null second buffer, then a read of 16 bytes.
void GfxDeviceWorker::ShadersCommand(ThreadedStreamBuffer& stream)
{
    GfxCmdShaders record;
    if (!Read(stream, record))
        return;
    const uint8_t* buffers[kShaderTypeCount] = {};
    for (int stage = 0; stage < kShaderTypeCount; ++stage)
    {
        // A negative size makes the position of everything after it unknown, so reading stops at
        // once.
        if (!Counted(record.bufferSizes[stage]))
            return;
        if (record.bufferSizes[stage] > 0)
            buffers[stage] = ReadInPlace(stream, (uint32_t)record.bufferSizes[stage], 1);
    }
    if (ReadFailed())
        return;
    // The stream carries no channel map: the device binds the programs' inputs itself.
    VertexChannelMap channels;
    // The buffers still point into the stream, so the device must get them before any release.
    m_Device->SetShadersThreadable(channels, record.programs, record.params, buffers);
}

// Performs the commands the client waits for in WaitDone. Results go through pointers into the
// client's memory, which has to stay valid until the signal; they are therefore written before it,
// and not touched afterwards. Leaving the switch by break reaches the common SignalDone. A failed
// read returns without signalling, and the client's wait then ends through the out-of-step state.
void GfxDeviceWorker::SynchronousCommand(int32_t id, ThreadedStreamBuffer& stream)
{
    GfxThreadableDevice& device = *m_Device;
    switch (id)
    {
    case kGfxCmdCreateGpuProgram:
    {
        GfxCmdCreateGpuProgram record;
        // Both pointers are dereferenced below, so a null in either is handled like a record that
        // ran short.
        if (!Read(stream, record) || record.output == nullptr || record.result == nullptr)
        {
            m_ReadFailed = true;
            return;
        }
        *record.result = device.CreateGpuProgram(record.source, *record.output);
        // Keeps the stores to the result and the output ahead of the signal that wakes the client.
        // This case signals by itself and returns: a break would signal a second time, and a later
        // wait could then end before its command was performed.
        std::atomic_thread_fence(std::memory_order_seq_cst);
        SignalDone();
        stream.ReadReleaseData();
        return;
    }
    case kGfxCmdCreateShaderParameters:
    {
        GfxCmdShaderParameters record;
        if (!Read(stream, record))
            return;
        device.CreateShaderParameters(record.program, (FogMode)record.fogMode);
        break;
    }
    case kGfxCmdSpare110:
    {
        GfxCmdSpare110 record;
        if (!Read(stream, record) || record.result == nullptr)
        {
            m_ReadFailed = true;
            return;
        }
        std::pair<int, int> result = device.Spare110(record.first, record.values[0], record.values[1],
                                                     record.values[2], record.values[3], record.values[4]);
        // The result pointer must lead to room for two values, the first and second of the pair.
        record.result[0] = result.first;
        record.result[1] = result.second;
        stream.ReadReleaseData();
        break;
    }
    case kGfxCmdRecoverInvalidState:
    {
        uint8_t* result;
        if (!ReadObject(stream, result))
            return;
        *result = device.RecoverInvalidState() ? 1 : 0;
        break;
    }
    case kGfxCmdFinishRendering:
        device.FinishRendering();
        break;
    case kGfxCmdCaptureScreenshot:
    {
        GfxCmdCaptureScreenshot record;
        if (!Read(stream, record) || record.result == nullptr)
        {
            m_ReadFailed = true;
            return;
        }
        *record.result = device.CaptureScreenshot(record.x, record.y, record.width, record.height, record.rgba32) ? 1 : 0;
        stream.ReadReleaseData();
        break;
    }
    case kGfxCmdReadbackImage:
    {
        GfxCmdReadbackImage record;
        // The image is the client's own object, used by reference on this thread, so the client
        // must leave it alone until the wait returns.
        if (!Read(stream, record) || record.image == nullptr || record.result == nullptr)
        {
            m_ReadFailed = true;
            return;
        }
        *record.result = device.ReadbackImage(*record.image, record.x, record.y, record.width, record.height,
                                              record.destX, record.destY)
                             ? 1
                             : 0;
        break;
    }
    case kGfxCmdSpare143:
    {
        int64_t value;
        if (!Read(stream, value))
            return;
        device.Spare143(value);
        break;
    }
    case kGfxCmdQuit:
        // Set before the signal below, so the client's wait ends only when the worker is already
        // marked as having quit.
        m_Quit = true;
        break;
    case kGfxCmdGiveUpThreadOwnership:
        // The client gives the device back: this thread owns it again.
        device.TakeThreadOwnership();
        SetRealGfxDeviceThread();
        break;
    case kGfxCmdTakeThreadOwnership:
        // The command is named from the client's side: the client takes the device, so this thread
        // lets go of it. That happens before the signal, so the client must wait for the signal
        // before it takes the device over.
        device.GiveUpThreadOwnership();
        break;
    case kGfxCmdComputeSpare164:
    {
        // The stream holds the values in the order first, third, second, while the device takes
        // first, second, third: 1, 3, 2 in the stream becomes the call (1, 2, 3). All three have
        // the same type, so reordering these reads would swap arguments without any error.
        int64_t first;
        int64_t third;
        int64_t second;
        Read(stream, first);
        Read(stream, third);
        if (!Read(stream, second))
            return;
        device.ComputeSpare164(first, second, third);
        stream.ReadReleaseData();
        break;
    }
    default:
        // Returns without a signal. Each identifier that Dispatch sends here has a case above; a
        // new one needs a case too, or its client would be left waiting.
        return;
    }
    SignalDone();
}

void GfxDeviceWorker::PresentCommand(ThreadedStreamBuffer& stream)
{
    GfxCmdPresent record;
    if (!Read(stream, record))
        return;
    GfxCmdPresentRegion region;
    // The region is in the stream only when hasRegion is set. Without it the local stays
    // uninitialised, so the same test has to guard its use below.
    if (record.hasRegion != 0 && !Read(stream, region))
        return;
    if (record.hasRegion != 0)
        m_Device->PresentFrame(&region);
    else
        m_Device->PresentBackBuffer();
    // Signalled after the frame has been presented, and only on request: a signal nobody waits for
    // would stay in the semaphore and let a later WaitForPresent return too early.
    if (record.signal != 0)
        SignalPresent();
    stream.ReadReleaseData();
}

// The first five commands work on the device's live counters. The client gets to see only the copy
// in m_Stats, which the synchronize command refreshes.
void GfxDeviceWorker::StatisticsCommand(int32_t id, ThreadedStreamBuffer& stream)
{
    GfxDeviceStats& live = m_Device->GetFrameStats();
    switch (id)
    {
    case kGfxCmdResetFrameStats:
        m_Device->ResetFrameStats();
        return;
    case kGfxCmdBeginFrameStats:
        live.BeginFrame();
        // Restarts the wait time together with the frame, so that the value read at the end covers
        // this frame alone.
        stream.ResetReadWaitTime();
        return;
    case kGfxCmdEndFrameStats:
        // The client's time counts what the worker spent working, not waiting for commands.
        live.EndWorkerFrame(stream.GetReadWaitTime());
        // For a frame that lasted 16 units with 6 spent waiting for commands, 10 count as work.
        return;
    case kGfxCmdSaveStats:
        m_Device->SaveStats();
        return;
    case kGfxCmdRestoreStats:
        m_Device->RestoreStats();
        return;
    case kGfxCmdSynchronizeStats:
    {
        // The copy is made on the worker's side while the client may ask for it through
        // CopyStatsTo, so the lock keeps a half-written set of counters from being read.
        MutexAutoLock lock(m_StatsMutex);
        m_Stats = live;
        return;
    }
    }
}

// Reads a job of kSkinJobSize raw bytes followed by the client's buffer cell, and adds the job to
// the pass opened by kGfxCmdBeginSkinning. The local copy is aligned to 16 bytes because it is
// then used as a SkinJob, while the stream places the record on 8 bytes only.
void GfxDeviceWorker::SkinMeshCommand(ThreadedStreamBuffer& stream)
{
    struct alignas(16) SkinRecord
    {
        uint8_t bytes[kSkinJobSize];
    };
    SkinRecord job;
    const uint8_t* record = ReadInPlace(stream, kSkinJobSize, 8);
    ClientVBOCell* cell = nullptr;
    if (record == nullptr || !ReadPointer(stream, cell))
        return;
    // The record outlives the command: the job runs after the read position moves on.
    std::memcpy(job.bytes, record, kSkinJobSize);
    // The release must follow the copy: from here on the writer may overwrite the bytes that
    // record points to.
    stream.ReadReleaseData();
    SkinJob& skin = *reinterpret_cast<SkinJob*>(job.bytes);
    VBO* destination = DeviceBufferOf(cell);
    if (destination == nullptr)
    {
        // Nowhere to write: the job never runs, and what it owns goes now.
        if (GetSkinJobRoutines().release != nullptr)
            GetSkinJobRoutines().release(skin);
        return;
    }
    m_Skinning.Add(skin, destination);
}

// Leaving the switch by break reaches the release at the end, while return skips it. The two begin
// commands return, so their space stays held until a later command of the batch publishes it.
void GfxDeviceWorker::BatchingCommand(int32_t id, ThreadedStreamBuffer& stream)
{
    GfxThreadableDevice& device = *m_Device;
    switch (id)
    {
    case kGfxCmdBeginStaticBatching:
    {
        GfxCmdStaticBatchBegin record;
        if (Read(stream, record))
            device.BeginStaticBatching(record.channels, (GfxPrimitiveType)record.topology);
        return;
    }
    case kGfxCmdStaticBatchMesh:
    {
        GfxCmdStaticBatchMesh record;
        if (!Read(stream, record))
            return;
        device.StaticBatchMesh((uint32_t)record.firstVertex, (uint32_t)record.vertexCount, record.indices,
                               (uint32_t)record.firstIndexByte, (uint32_t)record.indexCount);
        break;
    }
    case kGfxCmdEndStaticBatching:
    {
        GfxCmdStaticBatchEnd record;
        if (!Read(stream, record))
            return;
        // Without a device buffer behind the client's one the device is not called, but the record
        // has been read in full and its space is still released.
        if (VBO* vbo = DeviceBufferOf(record.vbo))
            device.EndStaticBatching(*vbo, MatrixFrom(record.matrix), (TransformType)record.transformType,
                                     record.sourceChannels);
        break;
    }
    case kGfxCmdBeginDynamicBatching:
    {
        GfxCmdDynamicBatchBegin record;
        if (Read(stream, record))
            device.BeginDynamicBatching(record.channels, record.channelMask, (size_t)record.vertexCount,
                                        (size_t)record.indexCount, (GfxPrimitiveType)record.topology);
        return;
    }
    case kGfxCmdDynamicBatchMesh:
    {
        GfxCmdDynamicBatchMesh record;
        if (!Read(stream, record))
            return;
        device.DynamicBatchMesh(MatrixFrom(record.matrix), record.vertices, (uint32_t)record.firstVertex,
                                (uint32_t)record.vertexCount, record.indices, (uint32_t)record.firstIndexByte,
                                (uint32_t)record.indexCount);
        break;
    }
    case kGfxCmdDynamicBatchSprite:
    {
        GfxCmdDynamicBatchSprite record;
        if (!Read(stream, record))
            return;
        Matrix4x4f matrix = MatrixFrom(record.matrix);
        ColorRGBA32 color;
        // Takes the colour over bit by bit, with no conversion, so the writer must have packed it
        // in the byte layout of ColorRGBA32.
        std::memcpy(&color, &record.color, sizeof(color));
        device.DynamicBatchSprite(&matrix, record.vertices, record.vertexCount, record.indices, record.indexCount,
                                  color);
        break;
    }
    case kGfxCmdEndDynamicBatching:
    {
        int32_t type;
        if (!Read(stream, type))
            return;
        device.EndDynamicBatching((TransformType)type);
        break;
    }
    case kGfxCmdAddBatchingStats:
    {
        GfxCmdBatchingStats record;
        if (!Read(stream, record))
            return;
        device.AddBatchingStats(record.triangles, record.vertices, record.drawCalls);
        break;
    }
    }
    // Stands after the device calls on purpose: the mesh, sprite, end and counter commands give
    // their space back only when the device has finished with the call.
    stream.ReadReleaseData();
}
