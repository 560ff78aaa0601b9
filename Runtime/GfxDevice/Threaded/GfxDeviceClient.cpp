// The client device: its life, the transforms and simple state it keeps for itself, frames
// and presents, fences, thread ownership, statistics and display-list recording. The
// resource operations (render states, combiners, surfaces, shaders, textures, buffers,
// compute and GPU skinning) are in GfxDeviceClientResources.cpp.

#include "Runtime/GfxDevice/Threaded/GfxDeviceClient.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Utilities/StringUtility.h"
#include "Runtime/GfxDevice/GfxDeviceBatching.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/GfxThreadableDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/Threaded/GfxCommandWriter.h"
#include "Runtime/GfxDevice/Threaded/GfxDeviceWorker.h"
#include "Runtime/GfxDevice/Threaded/ThreadedDisplayList.h"
#include "Runtime/GfxDevice/Threaded/ThreadedVBO.h"

namespace W = GfxCommandWriter;

GfxDeviceClient::GfxDeviceClient(bool threaded, bool noLocalWorker, uint32_t ringSize, void* sharedBlock)
    : m_Threaded(threaded)
    , m_Serialize(threaded)
    , m_Streams(new ClientCommandStream[2])
    , m_CurrentStream(&m_Streams[kRingStream])
    , m_RecordingStream(&m_Streams[kRingStream])
    , m_SharedBlock(sharedBlock)
{
    const uint32_t size = ringSize != 0 ? ringSize : kDefaultRingSize;
    if (threaded)
    {
        if (sharedBlock != nullptr)
            m_Streams[kRingStream].buffer.CreateInMemory(ThreadedStreamBuffer::kModeRingInMemory, size, sharedBlock);
        else
            m_Streams[kRingStream].buffer.Create(ThreadedStreamBuffer::kModeRing, size);
        m_DynamicVBO.reset(new ThreadedDynamicVBO(*this));
    }
    m_Streams[kRecordingStream].buffer.Create(ThreadedStreamBuffer::kModeGrowable, 0);
    ResetMatrices();
    if (!noLocalWorker)
        m_Worker.reset(new GfxDeviceWorker(4, &m_Streams[kRingStream].buffer));

    // The back buffer's mirrors: their device surfaces are the real device's, and a target
    // without a device surface is the back buffer's on both sides.
    m_BackBufferColorMirror = NewClientDeviceObject<ClientRenderSurface>();
    m_BackBufferColorMirror->colorSurface = 1;
    m_BackBufferColorMirror->backBuffer = 1;
    m_BackBufferDepthMirror = NewClientDeviceObject<ClientRenderSurface>();
    m_BackBufferDepthMirror->backBuffer = 1;
    SetBackBufferColorSurface(m_BackBufferColorMirror);
    SetBackBufferDepthSurface(m_BackBufferDepthMirror);
}

GfxDeviceClient::~GfxDeviceClient()
{
    // The quit command goes into the ring whatever the current stream is: a recording is
    // never played again.
    GfxDeviceWorker* worker = m_Worker.get();
    if (m_Threaded && worker != nullptr && worker->GetThread() != nullptr)
    {
        // The worker destroys the real device on this thread once its own has ended: the
        // device comes back here first, so that its context is not left with a thread that
        // is gone.
        if (m_RealDevice != nullptr && m_ThreadOwnershipCount <= 0)
            TakeThreadOwnership();
        W::Quit(m_Streams[kRingStream].buffer);
        worker->WaitDone();
    }
    m_DynamicVBO.reset();
    // The worker destroys the real device.
    m_Worker.reset();
    m_RealDevice = nullptr;
    // The device states belong to the real device.
    for (auto& entry : m_BlendStates)
        DeleteClientDeviceObject(entry.second);
    for (auto& entry : m_StencilStates)
        DeleteClientDeviceObject(entry.second);
    for (auto& entry : m_DepthStates)
        DeleteClientDeviceObject(entry.second);
    for (auto& entry : m_RasterStates)
        DeleteClientDeviceObject(entry.second);
    DeleteClientDeviceObject(m_BackBufferColorMirror);
    DeleteClientDeviceObject(m_BackBufferDepthMirror);
}

bool GfxDeviceClient::StartWorker(GfxRendererKind kind, bool workerThread)
{
    if (m_Worker == nullptr)
        return false;
    GfxThreadableDevice* device = m_Worker->Start(kind, workerThread);
    return device != nullptr && StartWorker(device, workerThread);
}

bool GfxDeviceClient::StartWorker(GfxThreadableDevice* device, bool workerThread)
{
    if (m_Worker == nullptr || device == nullptr)
        return false;
    if (m_Worker->GetDevice() != device && m_Worker->Start(device, workerThread) == nullptr)
        return false;
    m_RealDevice = device;
    // What the client adopts is read while this thread holds the device, which the worker's
    // thread has taken over; the device learns it is not on the worker's thread meanwhile.
    TakeThreadOwnership();
    m_Renderer = device->GetRenderer();
    m_UsesOpenGLDepthRange = device->UsesOpenGLDepthRange();
    m_TexturesStartAtBottom = device->TexturesStartAtBottom();
    m_StoredOption = device->GetStoredOption();
    m_GpuProgramMaker = device->GetGpuProgramMaker();
    m_BackBufferColorMirror->deviceSurface = device->GetBackBufferColorSurface();
    m_BackBufferDepthMirror->deviceSurface = device->GetBackBufferDepthSurface();
    device->SetOnWorkerThread(false);
    GiveUpThreadOwnership();
    return true;
}

void GfxDeviceClient::RequestCapabilities()
{
    W::RequestCapabilities(m_Streams[kRingStream].buffer, m_Reply);
    size_t copied = std::min<size_t>({m_Reply.size(), (size_t)kGfxCapabilitiesReplySize,
                                      sizeof(GraphicsCaps) - kGfxCapabilitiesReplyOffset});
    std::memcpy(reinterpret_cast<uint8_t*>(&gGraphicsCaps) + kGfxCapabilitiesReplyOffset, m_Reply.data(), copied);
}

void GfxDeviceClient::StagesSetByList(const uint8_t stageFlags[kShaderTypeCount])
{
    std::memcpy(m_RecordingStream->stageFlags, stageFlags, kShaderTypeCount);
}

bool GfxDeviceClient::CanWaitForWorker(const char* operation)
{
    if (m_Worker == nullptr)
    {
        // Nothing of this client performs the command, and a pointer to the answer would
        // mean nothing to whoever reads the shared ring.
        ErrorString(FormatString("GfxDeviceClient: %s needs a worker of its own to answer; nothing is waited for",
                                 operation)
                        .c_str());
        return false;
    }
    if (m_CurrentStream->IsRecording())
    {
        // A display list plays it when nobody waits, and its answer would go to a frame of
        // this call that is gone by then.
        ErrorString(
            FormatString("GfxDeviceClient: %s cannot be recorded in a display list; nothing is waited for", operation)
                .c_str());
        return false;
    }
    return true;
}

bool GfxDeviceClient::WaitForWorker()
{
    m_CurrentStream->buffer.WriteSubmitData();
    return m_Worker != nullptr && m_Worker->WaitDone();
}

void GfxDeviceClient::ResetMatrices()
{
    Matrix4x4f identity;
    Matrix4x4SetIdentity(identity);
    m_WorldMatrix = identity;
    m_ProjectionMatrix = identity;
    m_WorldViewMatrix = identity;
    m_BuiltinParamValues.SetMatrixParam(kShaderMatView, identity);
    m_BuiltinParamValues.SetMatrixParam(kShaderMatProj, identity);
    m_BuiltinParamValues.SetMatrixParam(kShaderMatViewProj, identity);
    m_MatrixDirty = 7;
}

void GfxDeviceClient::InvalidateState()
{
    ResetMatrices();
    // The next fog call differs from this record whatever it asks for.
    m_FogParams.mode = -1;
    m_FogParams.color = ColorRGBAf(-1.0f, -1.0f, -1.0f, -1.0f);
    m_FogParams.start = m_FogParams.end = m_FogParams.density = -1.0f;
    if (m_Serialize)
        W::InvalidateState(Stream());
    else
        m_RealDevice->InvalidateState();
}

void GfxDeviceClient::BeginExternalCalls() {}
void GfxDeviceClient::EndExternalCalls() {}

void GfxDeviceClient::SetStoredOption(int option)
{
    GfxDevice::SetStoredOption(option);
    if (m_Serialize)
        W::SetStoredOption(Stream(), option);
    else
        m_RealDevice->SetStoredOption(option);
}

void GfxDeviceClient::SetInvertProjectionMatrix(bool invert)
{
    if (invert == m_InvertProjectionMatrix)
        return;
    GfxDevice::SetInvertProjectionMatrix(invert);
    if (m_Serialize)
        W::SetInvertProjectionMatrix(Stream(), invert);
    else
        m_RealDevice->SetInvertProjectionMatrix(invert);
}

void GfxDeviceClient::SetSRGBWrite(bool enable)
{
    m_SRGBWrite = enable;
    if (m_Serialize)
        W::SetSRGBWrite(Stream(), enable);
    else
        m_RealDevice->SetSRGBWrite(enable);
}

bool GfxDeviceClient::GetSRGBWrite()
{
    return m_SRGBWrite;
}

void GfxDeviceClient::SetFlipWinding(bool flip)
{
    if (m_Serialize)
        W::SetFlipWinding(Stream(), flip);
    else
        m_RealDevice->SetFlipWinding(flip);
}

void GfxDeviceClient::SetWireframe(bool wireframe)
{
    m_Wireframe = wireframe;
    if (m_Serialize)
        W::SetWireframe(Stream(), wireframe);
    else
        m_RealDevice->SetWireframe(wireframe);
}

bool GfxDeviceClient::GetWireframe() const
{
    return m_Wireframe;
}

void GfxDeviceClient::SetWorldMatrix(const Matrix4x4f& matrix)
{
    m_WorldMatrix = matrix;
    m_MatrixDirty |= 1;
    if (m_Serialize)
        W::SetWorldMatrix(Stream(), matrix);
    else
        m_RealDevice->SetWorldMatrix(matrix);
}

void GfxDeviceClient::SetViewMatrix(const Matrix4x4f& matrix)
{
    m_BuiltinParamValues.SetMatrixParam(kShaderMatView, matrix);
    Matrix4x4f viewProjection = m_BuiltinParamValues.GetMatrixParam(kShaderMatProj);
    Matrix4x4MultiplyInPlace(viewProjection, matrix);
    m_BuiltinParamValues.SetMatrixParam(kShaderMatViewProj, viewProjection);
    Matrix4x4SetIdentity(m_WorldMatrix);
    m_MatrixDirty |= 3;
    if (m_Serialize)
        W::SetViewMatrix(Stream(), matrix);
    else
        m_RealDevice->SetViewMatrix(matrix);
}

void GfxDeviceClient::SetProjectionMatrix(const Matrix4x4f& matrix)
{
    m_MatrixDirty |= 4;
    m_ProjectionMatrix = matrix;
    Matrix4x4f device = matrix;
    CalculateDeviceProjectionMatrix(device, m_UsesOpenGLDepthRange, m_InvertProjectionMatrix);
    m_BuiltinParamValues.SetMatrixParam(kShaderMatProj, device);
    if (m_Serialize)
        W::SetProjectionMatrix(Stream(), matrix);
    else
        m_RealDevice->SetProjectionMatrix(matrix);
}

void GfxDeviceClient::GetWorldViewMatrix(Matrix4x4f& outMatrix) const
{
    if (m_MatrixDirty & 3)
    {
        m_WorldViewMatrix = m_BuiltinParamValues.GetMatrixParam(kShaderMatView);
        Matrix4x4MultiplyInPlace(m_WorldViewMatrix, m_WorldMatrix);
        m_MatrixDirty &= ~3u;
    }
    outMatrix = m_WorldViewMatrix;
}

const float* GfxDeviceClient::GetWorldMatrix() const
{
    return m_WorldMatrix.m_Data;
}

const float* GfxDeviceClient::GetViewMatrix() const
{
    return m_BuiltinParamValues.GetMatrixParam(kShaderMatView).m_Data;
}

const float* GfxDeviceClient::GetProjectionMatrix() const
{
    return m_ProjectionMatrix.m_Data;
}

const float* GfxDeviceClient::GetDeviceProjectionMatrix() const
{
    return m_BuiltinParamValues.GetMatrixParam(kShaderMatProj).m_Data;
}

void GfxDeviceClient::SetInstanceScale(float scale)
{
    GfxDevice::SetInstanceScale(scale);
    if (m_Serialize)
        W::SetInstanceScale(Stream(), scale);
    else
        m_RealDevice->SetInstanceScale(scale);
}

void GfxDeviceClient::SetNormalizeAndFlip(int normalization, bool backface)
{
    if (m_Serialize)
        W::SetNormalizeAndFlip(Stream(), normalization, backface);
    else
        m_RealDevice->SetNormalizeAndFlip(normalization, backface);
}

void GfxDeviceClient::SetFixedLighting(bool on, bool separateSpecular, int colorMaterial)
{
    if (m_Serialize)
        W::SetFixedLighting(Stream(), on, separateSpecular, colorMaterial);
    else
        m_RealDevice->SetFixedLighting(on, separateSpecular, colorMaterial);
}

void GfxDeviceClient::SetMaterial(const float ambient[4], const float diffuse[4], const float specular[4],
                                  const float emissive[4], float shininess)
{
    if (m_Serialize)
        W::SetMaterial(Stream(), ambient, diffuse, specular, emissive, shininess);
    else
        m_RealDevice->SetMaterial(ambient, diffuse, specular, emissive, shininess);
}

void GfxDeviceClient::SetColor(const float color[4])
{
    if (m_Serialize)
        W::SetColor(Stream(), color);
    else
        m_RealDevice->SetColor(color);
}

void GfxDeviceClient::SetViewport(int x, int y, int width, int height)
{
    m_Viewport[0] = x;
    m_Viewport[1] = y;
    m_Viewport[2] = width;
    m_Viewport[3] = height;
    if (m_Serialize)
        W::SetViewport(Stream(), x, y, width, height);
    else
        m_RealDevice->SetViewport(x, y, width, height);
}

void GfxDeviceClient::GetViewport(int outRect[4]) const
{
    std::memcpy(outRect, m_Viewport, sizeof(m_Viewport));
}

void GfxDeviceClient::SetScissorRect(int x, int y, int width, int height)
{
    m_ScissorRect[0] = x;
    m_ScissorRect[1] = y;
    m_ScissorRect[2] = width;
    m_ScissorRect[3] = height;
    m_ScissorState = 1;
    if (m_Serialize)
        W::SetScissorRect(Stream(), x, y, width, height);
    else
        m_RealDevice->SetScissorRect(x, y, width, height);
}

void GfxDeviceClient::DisableScissor()
{
    m_ScissorState = 0;
    if (m_Serialize)
        W::DisableScissor(Stream());
    else
        m_RealDevice->DisableScissor();
}

bool GfxDeviceClient::IsScissorEnabled() const
{
    return m_ScissorState == 1;
}

void GfxDeviceClient::GetScissorRect(int outRect[4]) const
{
    std::memcpy(outRect, m_ScissorRect, sizeof(m_ScissorRect));
}

void GfxDeviceClient::DisableLights(int firstLight)
{
    if (firstLight <= 7)
        for (int light = std::max(firstLight, 0); light < 8; ++light)
            m_BuiltinParamValues.SetVectorParam(kShaderVecLightColor0 + light, Vector4f(0.0f, 0.0f, 0.0f, 0.0f));
    if (m_Serialize)
        W::DisableLights(Stream(), firstLight);
    else
        m_RealDevice->DisableLights(firstLight);
}

void GfxDeviceClient::SetLight(int light, const GfxVertexLight& data)
{
    if (light < 0 || light > 7)
        return;
    ComputeVertexLight(*this, light, data);
    if (m_Serialize)
        W::SetLight(Stream(), light, data);
    else
        m_RealDevice->SetLight(light, data);
}

void GfxDeviceClient::SetAmbient(const float ambient[4])
{
    m_BuiltinParamValues.SetVectorParam(kShaderVecLightModelAmbient,
                                        Vector4f(ambient[0], ambient[1], ambient[2], ambient[3]));
    if (m_Serialize)
        W::SetAmbient(Stream(), ambient);
    else
        m_RealDevice->SetAmbient(ambient);
}

void GfxDeviceClient::EnableFog(const GfxFogParams& fog)
{
    m_FogParams = fog;
    if (!m_Serialize)
    {
        m_RealDevice->EnableFog(fog);
        return;
    }
    uint32_t offset = W::EnableFog(Stream(), fog);
    if (m_CurrentStream->IsRecording())
        m_RecordingStream->fogCommandPosition = (int32_t)offset;
}

void GfxDeviceClient::DisableFog()
{
    m_FogParams.mode = kFogDisabled;
    if (!m_Serialize)
    {
        m_RealDevice->DisableFog();
        return;
    }
    W::DisableFog(Stream());
    if (m_CurrentStream->IsRecording())
        m_RecordingStream->fogCommandPosition = ClientCommandStream::kFogDisabled;
}

// Batching and CPU skinning: only a worker thread takes them over; otherwise the real device
// batches on the calling thread, even while a display list is recorded.

void GfxDeviceClient::BeginSkinning(int jobCount)
{
    if (m_Threaded)
        W::BeginSkinning(Stream(), jobCount);
    GfxDevice::BeginSkinning(jobCount);
}

bool GfxDeviceClient::SkinMesh(const SkinJob& job, VBO* destination)
{
    // A job that names its destination memory already skins where it stands.
    void* named = nullptr;
    std::memcpy(&named, reinterpret_cast<const uint8_t*>(&job) + kSkinJobDestinationOffset, sizeof(named));
    if (!m_Threaded || named != nullptr || destination == nullptr || !m_Serialize)
        return GfxDevice::SkinMesh(job, destination);
    W::SkinMesh(Stream(), job, static_cast<ThreadedVBO*>(destination)->GetCell());
    return true;
}

void GfxDeviceClient::EndSkinning()
{
    if (m_Threaded)
        W::EndSkinning(Stream());
    GfxDevice::EndSkinning();
}

void GfxDeviceClient::BeginStaticBatching(const VertexChannelMap& channels, GfxPrimitiveType topology)
{
    if (m_Threaded)
        W::BeginStaticBatching(Stream(), channels, topology);
    else
        m_RealDevice->BeginStaticBatching(channels, topology);
}

void GfxDeviceClient::StaticBatchMesh(uint32_t firstVertex, uint32_t vertexCount, const IndexBufferData& indices,
                                      uint32_t firstIndexByte, uint32_t indexCount)
{
    if (m_Threaded)
        W::StaticBatchMesh(Stream(), firstVertex, vertexCount, indices, firstIndexByte, indexCount);
    else
        m_RealDevice->StaticBatchMesh(firstVertex, vertexCount, indices, firstIndexByte, indexCount);
}

void GfxDeviceClient::EndStaticBatching(VBO& vbo, const Matrix4x4f& matrix, TransformType type, int sourceChannels)
{
    ThreadedVBO& threaded = static_cast<ThreadedVBO&>(vbo);
    if (m_Threaded)
        W::EndStaticBatching(Stream(), threaded.GetCell(), matrix, type, sourceChannels);
    else if (VBO* device = DeviceBufferOf(threaded.GetCell()))
        m_RealDevice->EndStaticBatching(*device, matrix, type, sourceChannels);
}

void GfxDeviceClient::BeginDynamicBatching(const VertexChannelMap& channels, uint32_t channelMask, size_t vertexCount,
                                           size_t indexCount, GfxPrimitiveType topology)
{
    if (m_Threaded)
        W::BeginDynamicBatching(Stream(), channels, channelMask, vertexCount, indexCount, topology);
    else
        m_RealDevice->BeginDynamicBatching(channels, channelMask, vertexCount, indexCount, topology);
}

void GfxDeviceClient::DynamicBatchMesh(const Matrix4x4f& matrix, const VertexBufferData& vertices,
                                       uint32_t firstVertex, uint32_t vertexCount, const IndexBufferData& indices,
                                       uint32_t firstIndexByte, uint32_t indexCount)
{
    if (m_Threaded)
        W::DynamicBatchMesh(Stream(), matrix, vertices, firstVertex, vertexCount, indices, firstIndexByte,
                            indexCount);
    else
        m_RealDevice->DynamicBatchMesh(matrix, vertices, firstVertex, vertexCount, indices, firstIndexByte,
                                       indexCount);
}

void GfxDeviceClient::EndDynamicBatching(TransformType type)
{
    if (m_Threaded)
        W::EndDynamicBatching(Stream(), type);
    else
        m_RealDevice->EndDynamicBatching(type);
}

void GfxDeviceClient::DynamicBatchSprite(const Matrix4x4f* matrix, const SpriteVertex* vertices, int vertexCount,
                                         const uint16_t* indices, int indexCount, ColorRGBA32 color)
{
    if (m_Threaded)
        W::DynamicBatchSprite(Stream(), matrix, vertices, vertexCount, indices, indexCount, color);
    else
        m_RealDevice->DynamicBatchSprite(matrix, vertices, vertexCount, indices, indexCount, color);
}

void GfxDeviceClient::AddBatchingStats(int triangles, int vertices, int drawCalls)
{
    if (m_Threaded)
        W::AddBatchingStats(Stream(), triangles, vertices, drawCalls);
    else
        m_RealDevice->AddBatchingStats(triangles, vertices, drawCalls);
}

// Frames, presents and the lost device.

bool GfxDeviceClient::PresentsAtFrameEnd()
{
    return m_Threaded || m_RealDevice == nullptr || m_RealDevice->PresentsAtFrameEnd();
}

void GfxDeviceClient::BeginFrame()
{
    m_InsideFrame = true;
    if (!m_Serialize)
    {
        m_RealDevice->BeginFrame();
        return;
    }
    // The frame before was presented first: the worker is never more than a frame behind.
    if (m_PresentPending)
    {
        if (m_Worker != nullptr)
            m_Worker->WaitForPresent();
        m_PresentPending = false;
    }
    W::BeginFrame(Stream());
}

void GfxDeviceClient::EndFrame()
{
    if (!m_InsideFrame)
        return;
    m_InsideFrame = false;
    if (m_Serialize)
        W::EndFrame(Stream());
    else
        m_RealDevice->EndFrame();
}

void GfxDeviceClient::PresentBackBuffer()
{
    PresentFrame(nullptr);
}

void GfxDeviceClient::PresentFrame(const void* context)
{
    m_BackBufferColorMirror->useState = ClientRenderSurface::kUnused;
    m_BackBufferDepthMirror->useState = ClientRenderSurface::kUnused;
    if (!m_Serialize)
    {
        m_RealDevice->PresentBackBuffer();
        return;
    }
    // Only the first present after a frame's start asks for the signal the next BeginFrame
    // waits for.
    const bool wasPending = m_PresentPending;
    m_PresentPending = true;
    ++m_PresentNumber;
    W::PresentFrame(Stream(), !wasPending, static_cast<const GfxCmdPresentRegion*>(context), m_PresentNumber);
}

bool GfxDeviceClient::IsValidState()
{
    return m_RealDevice == nullptr || m_RealDevice->IsValidState();
}

bool GfxDeviceClient::RecoverInvalidState()
{
    if (IsValidState())
        return true;
    if (m_Renderer == kGfxRendererOpenGLES20 || m_Renderer == kGfxRendererOpenGLES20Alternate)
        MarkAllVBOsLost();
    ReloadGraphicsResources(kReloadRenderTextures);
    const bool wasInFrame = m_InsideFrame;
    if (wasInFrame)
        EndFrame();
    TakeThreadOwnership();
    bool recovered = m_RealDevice->RecoverInvalidState();
    GiveUpThreadOwnership();
    if (wasInFrame && recovered)
        BeginFrame();
    return recovered;
}

void GfxDeviceClient::Spare119()
{
    GetRealGfxDevice().Spare119();
}

void GfxDeviceClient::FinishRendering()
{
    if (!m_Serialize)
    {
        m_RealDevice->FinishRendering();
        return;
    }
    if (!CanWaitForWorker("FinishRendering"))
        return;
    W::FinishRendering(Stream());
    WaitForWorker();
}

uint32_t GfxDeviceClient::InsertCPUFence()
{
    if (!m_Threaded)
        return 0;
    W::InsertCPUFence(m_Streams[kRingStream].buffer);
    return ++m_CPUFence;
}

uint32_t GfxDeviceClient::GetNextCPUFence()
{
    return m_Threaded ? m_CPUFence + 1 : 0;
}

void GfxDeviceClient::WaitOnCPUFence(uint32_t fence)
{
    if (!m_Threaded)
        return;
    if ((int32_t)(fence - m_CPUFence) > 0)
    {
        ErrorString("CPU fence is invalid or very old!");
        return;
    }
    if (m_Worker != nullptr)
        m_Worker->WaitForFence(fence);
}

void GfxDeviceClient::TakeThreadOwnership()
{
    if (!m_Threaded)
        return;
    if (m_ThreadOwnershipCount++ > 0)
        return;
    // The worker gives the device up and signals; from then on this thread calls it.
    ThreadedStreamBuffer& ring = m_Streams[kRingStream].buffer;
    W::TakeThreadOwnership(ring);
    if (m_Worker != nullptr && m_Worker->GetThread() != nullptr)
        m_Worker->WaitDone();
    if (m_RealDevice != nullptr)
        m_RealDevice->TakeThreadOwnership();
    SetRealGfxDeviceThread();
    m_Serialize = false;
}

void GfxDeviceClient::GiveUpThreadOwnership()
{
    if (!m_Threaded)
        return;
    if (m_ThreadOwnershipCount-- >= 2)
        return;
    if (m_RealDevice != nullptr)
        m_RealDevice->GiveUpThreadOwnership();
    m_Serialize = true;
    ThreadedStreamBuffer& ring = m_Streams[kRingStream].buffer;
    W::GiveUpThreadOwnership(ring);
    if (m_Worker != nullptr && m_Worker->GetThread() != nullptr)
        m_Worker->WaitDone();
}

// Immediate mode, read-backs and the spares.

void GfxDeviceClient::ImmediateVertex(float x, float y, float z)
{
    if (m_Serialize)
        W::ImmediateVertex(Stream(), x, y, z);
    else
        m_RealDevice->ImmediateVertex(x, y, z);
}

void GfxDeviceClient::ImmediateNormal(float x, float y, float z)
{
    if (m_Serialize)
        W::ImmediateNormal(Stream(), x, y, z);
    else
        m_RealDevice->ImmediateNormal(x, y, z);
}

void GfxDeviceClient::ImmediateColor(float r, float g, float b, float a)
{
    if (m_Serialize)
        W::ImmediateColor(Stream(), r, g, b, a);
    else
        m_RealDevice->ImmediateColor(r, g, b, a);
}

void GfxDeviceClient::ImmediateTexCoordAll(float x, float y, float z)
{
    if (m_Serialize)
        W::ImmediateTexCoordAll(Stream(), x, y, z);
    else
        m_RealDevice->ImmediateTexCoordAll(x, y, z);
}

void GfxDeviceClient::ImmediateTexCoord(int unit, float x, float y, float z)
{
    if (m_Serialize)
        W::ImmediateTexCoord(Stream(), unit, x, y, z);
    else
        m_RealDevice->ImmediateTexCoord(unit, x, y, z);
}

void GfxDeviceClient::ImmediateBegin(GfxPrimitiveType type)
{
    if (m_Serialize)
        W::ImmediateBegin(Stream(), type);
    else
        m_RealDevice->ImmediateBegin(type);
}

void GfxDeviceClient::ImmediateEnd()
{
    PrepareDrawState(true);
    if (m_Serialize)
        W::ImmediateEnd(Stream());
    else
        m_RealDevice->ImmediateEnd();
}

bool GfxDeviceClient::CaptureScreenshot(int x, int y, int width, int height, uint8_t* rgba32)
{
    if (!m_Serialize)
        return m_RealDevice->CaptureScreenshot(x, y, width, height, rgba32);
    if (!CanWaitForWorker("CaptureScreenshot"))
        return false;
    uint8_t result = 0;
    W::CaptureScreenshot(Stream(), x, y, width, height, rgba32, &result);
    return WaitForWorker() && result != 0;
}

bool GfxDeviceClient::ReadbackImage(ImageDescription& image, int x, int y, int width, int height, int destX,
                                    int destY)
{
    if (!m_Serialize)
        return m_RealDevice->ReadbackImage(image, x, y, width, height, destX, destY);
    if (!CanWaitForWorker("ReadbackImage"))
        return false;
    uint8_t result = 0;
    W::ReadbackImage(Stream(), image, x, y, width, height, destX, destY, &result);
    return WaitForWorker() && result != 0;
}

void GfxDeviceClient::Spare143(int64_t value)
{
    if (!m_Serialize)
    {
        m_RealDevice->Spare143(value);
        return;
    }
    if (!CanWaitForWorker("Spare143"))
        return;
    W::Spare143(Stream(), value);
    WaitForWorker();
}

std::pair<int, int> GfxDeviceClient::Spare110(int64_t first, int a, int b, int c, int d, int e)
{
    MarkNotReplayable();
    if (!m_Serialize)
        return m_RealDevice->Spare110(first, a, b, c, d, e);
    if (!CanWaitForWorker("Spare110"))
        return std::make_pair(1, 1);
    int32_t result[2];
    W::Spare110(Stream(), first, a, b, c, d, e, result);
    WaitForWorker();
    return std::make_pair(result[0], result[1]);
}

void GfxDeviceClient::Spare111(TextureID texture, int a, int b, int c, const void* data, int dataSize, int last)
{
    MarkNotReplayable();
    if (m_Serialize)
        W::Spare111(Stream(), texture, a, b, c, data, dataSize, last);
    else
        m_RealDevice->Spare111(texture, a, b, c, data, dataSize, last);
}

// Statistics: the counters come from the worker (SynchronizeStats); the client times its
// own frame.

void GfxDeviceClient::ResetFrameStats()
{
    GfxFrameCounters& counters = m_Stats.GetCounters();
    counters.frameCounters[1] = 0;
    counters.frameCounters[2] = 0;
    counters.clearTime = 0;
    counters.shadowCasters = 0;
    m_Stats.SetFrameCPUTime(0.0f);
    if (m_Serialize)
        W::ResetFrameStats(Stream());
    else
        m_RealDevice->ResetFrameStats();
}

void GfxDeviceClient::BeginFrameStats()
{
    m_BackBufferColorMirror->useState = ClientRenderSurface::kUnused;
    m_BackBufferDepthMirror->useState = ClientRenderSurface::kUnused;
    m_Stats.BeginFrame();
    if (!m_Serialize)
    {
        m_RealDevice->BeginFrameStats();
        return;
    }
    Stream().ResetWriteWaitTime();
    W::BeginFrameStats(Stream());
}

void GfxDeviceClient::EndFrameStats()
{
    if (!m_Serialize)
    {
        m_Stats.EndFrame();
        m_RealDevice->EndFrameStats();
        return;
    }
    // Waiting for room in the ring is the worker's time, not the client's.
    m_Stats.EndFrameExcluding(Stream().GetWriteWaitTime());
    W::EndFrameStats(Stream());
}

void GfxDeviceClient::SaveStats()
{
    GfxDevice::SaveStats();
    if (m_Serialize)
        W::SaveStats(Stream());
    else
        m_RealDevice->SaveStats();
}

void GfxDeviceClient::RestoreStats()
{
    GfxDevice::RestoreStats();
    if (m_Serialize)
        W::RestoreStats(Stream());
    else
        m_RealDevice->RestoreStats();
}

void GfxDeviceClient::SynchronizeStats()
{
    if (m_Threaded)
    {
        // The worker's copy of the previous request: the client never waits for numbers.
        if (m_Worker != nullptr)
            m_Worker->CopyStatsTo(m_Stats);
        W::SynchronizeStats(Stream());
        return;
    }
    if (m_RealDevice == nullptr)
        return;
    GfxDeviceStats& live = m_RealDevice->GetFrameStats();
    GfxFrameCounters& to = m_Stats.GetCounters();
    const GfxFrameCounters& from = live.GetCounters();
    const int64_t kept[3] = {to.frameCounters[1], to.frameCounters[2], to.clearTime};
    const int32_t shadowCasters = to.shadowCasters;
    to = from;
    to.frameCounters[1] = kept[0];
    to.frameCounters[2] = kept[1];
    to.clearTime = kept[2];
    // Counted by the render loops on this side, like the clear time.
    to.shadowCasters = shadowCasters;
    m_Stats.SetClientCPUTime(live.GetClientCPUTime());
}

void GfxDeviceClient::ReloadResources() {}

void GfxDeviceClient::InsertPluginEvent(int eventId)
{
    if (m_Serialize)
        W::InsertPluginEvent(Stream(), eventId);
    else
        m_RealDevice->InsertPluginEvent(eventId);
}

void GfxDeviceClient::SetStereoTarget(int eye)
{
    if (m_Serialize)
        W::SetStereoTarget(Stream(), eye);
    else
        m_RealDevice->SetStereoTarget(eye);
}

int GfxDeviceClient::Spare182(int value)
{
    if (m_Serialize)
    {
        W::Spare182(Stream(), value);
        return 0;
    }
    return m_RealDevice->Spare182(value);
}

// The direct operations: the real device on this thread while it holds it.

void* GfxDeviceClient::GetNativeDevicePointer()
{
    TakeThreadOwnership();
    void* pointer = m_RealDevice != nullptr ? m_RealDevice->GetNativeDevicePointer() : nullptr;
    GiveUpThreadOwnership();
    return pointer;
}

void* GfxDeviceClient::GetNativeTexturePointer(TextureID texture)
{
    TakeThreadOwnership();
    void* pointer = m_RealDevice != nullptr ? m_RealDevice->GetNativeTexturePointer(texture) : nullptr;
    GiveUpThreadOwnership();
    return pointer;
}

uint32_t GfxDeviceClient::GetNativeTextureName(TextureID texture)
{
    TakeThreadOwnership();
    uint32_t name = m_RealDevice != nullptr ? m_RealDevice->GetNativeTextureName(texture) : 0;
    GiveUpThreadOwnership();
    return name;
}

intptr_t GfxDeviceClient::CreateNativeTextureWrapper(intptr_t nativeTexture)
{
    TakeThreadOwnership();
    intptr_t wrapper = m_RealDevice != nullptr ? m_RealDevice->CreateNativeTextureWrapper(nativeTexture) : 0;
    GiveUpThreadOwnership();
    return wrapper;
}

void GfxDeviceClient::RegisterNativeTexture(TextureID texture, intptr_t nativeTexture)
{
    TakeThreadOwnership();
    if (m_RealDevice != nullptr)
        m_RealDevice->RegisterNativeTexture(texture, nativeTexture);
    GiveUpThreadOwnership();
}

// Display lists.

bool GfxDeviceClient::BeginRecording()
{
    if (m_RecordingDepth >= m_RecordingBufferCount)
    {
        ErrorString("GfxDeviceClient: display lists are recorded one at a time");
        return false;
    }
    ClientCommandStream& previous = *m_RecordingStream;
    ++m_RecordingDepth;
    m_IsRecording = true;
    m_RecordingStream = &m_Streams[m_RecordingDepth];
    std::memcpy(m_RecordingStream->stageFlags, previous.stageFlags, kShaderTypeCount);
    m_RecordingStream->hasShaders = false;
    m_CurrentStream = m_RecordingStream;
    m_Serialize = true;
    return true;
}

bool GfxDeviceClient::EndRecording(GfxDisplayList** outList)
{
    if (outList != nullptr)
        *outList = nullptr;
    if (m_RecordingDepth <= 0)
        return false;
    ClientCommandStream& recording = *m_RecordingStream;
    W::EndDisplayList(recording.buffer);
    const bool replayable = !recording.notReplayable;
    ThreadedDisplayList* list = new ThreadedDisplayList(*this, recording.buffer.GetBuffer(),
                                                        recording.buffer.GetCurrentSize(), recording);
    recording.ResetRecording();

    --m_RecordingDepth;
    m_IsRecording = m_RecordingDepth > 0;
    m_Serialize = m_RecordingDepth > 0 || (m_Threaded && m_ThreadOwnershipCount <= 0);
    m_CurrentStream = &m_Streams[m_RecordingDepth];
    m_RecordingStream = &m_Streams[m_RecordingDepth];

    // What was recorded is performed now.
    list->Call();
    if (!replayable)
    {
        list->Release();
        return false;
    }
    if (outList != nullptr)
        *outList = list;
    else
        list->Release();
    return true;
}
