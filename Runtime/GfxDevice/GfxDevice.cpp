/*
 * Carries the state and defaults that graphics devices share, and the process-wide pointers
 * through which callers reach a device. There is a current device and a real one; while no real
 * device is registered, requests for it go to the current one. Both pointers may name the same
 * object, so destroying through either one clears the other as well. The base methods work on
 * stored parameters, statistics and the list of vertex buffers, which is walked after a lost
 * context; many others do nothing or return a neutral value.
 */
#include "Runtime/GfxDevice/GfxDevice.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "Runtime/Core/Allocator/MemoryManager.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/GfxDeviceBatching.h"
#include "Runtime/GfxDevice/TextureIdMap.h"

// Null while there is no device. GetGfxDevice dereferences it without a test, so code that may run
// without a device asks IsGfxDevicePresent first.
GfxDevice* GfxDeviceDetail::s_CurrentDevice = nullptr;

namespace
{
using GfxDeviceDetail::s_CurrentDevice;
GfxDevice* s_RealDevice = nullptr;
ThreadID s_RealDeviceThread = {};
// Read and written with relaxed order: the mode is a value by itself and does not announce that
// other data is ready.
std::atomic<int> s_ThreadingMode(0);
PluginRenderEventDispatch s_PluginDispatch = nullptr;

// Identifiers are taken on any thread (texture constructors on the loading thread); the
// first one handed out is 11.
std::atomic<uint32_t> s_TextureIDCounter(10);
std::atomic<int> s_ComputeBufferIDCounter(0);

void ReportRecordingNotSupported()
{
    ErrorString("GfxDevice does not support recording");
}
// What an unfiltered device's states compare with: a state no device hands out, and a
// reference that equals no value, itself included.
const DeviceBlendState s_NeverBoundBlendState = {};
const DeviceDepthState s_NeverBoundDepthState = {};
// The device's members hold the address of a pointer, so these static pointer objects exist to be
// pointed at; they outlast a device's construction and use.
const DeviceBlendState* const s_NeverBoundBlendStatePointer = &s_NeverBoundBlendState;
const DeviceDepthState* const s_NeverBoundDepthStatePointer = &s_NeverBoundDepthState;
const float s_NeverBoundAlphaRef = std::numeric_limits<float>::quiet_NaN();
} // namespace

// Allocation and release name the same memory label, so the two operators have to change together.
// Derived devices inherit both.
void* GfxDevice::operator new(size_t size)
{
    return NewWithLabel(size, kMemGfxDevice, 16, "", __LINE__);
}

void GfxDevice::operator delete(void* block)
{
    FreeWithLabel(block, kMemGfxDevice);
}

GfxDevice::GfxDevice()
    : m_PendingProperties(kMemGfxDevice), m_PendingValues(kMemGfxDevice),
      m_BoundBlendState(&s_NeverBoundBlendStatePointer), m_BoundAlphaRef(&s_NeverBoundAlphaRef),
      m_BoundDepthState(&s_NeverBoundDepthStatePointer)
{
    // Gives each stage a valid table from the start; all of them share the built-in bindings until
    // a stage is pointed elsewhere.
    for (int stage = 0; stage < kShaderTypeCount; ++stage)
        m_StageBindings[stage] = &m_BuiltinParamBindings;
    InitTextureIdMap();
}

// Runs after the derived device's destructor, so calls made from here cannot reach a derived
// override any more.
GfxDevice::~GfxDevice()
{
    // The buffers belong to their owners: they only leave the list.
    m_VBOList.Clear();
    FreeStaticBatchIndexBuffer();
}

// State is invalidated on both sides of the external calls, since the device does not see what
// they change.
void GfxDevice::BeginExternalCalls()
{
    InvalidateState();
}

void GfxDevice::EndExternalCalls()
{
    InvalidateState();
}

void GfxDevice::SetStoredOption(int option)
{
    m_StoredOption = option;
}

void GfxDevice::SetInvertProjectionMatrix(bool invert)
{
    // The flip below negates in place, so repeating it for an unchanged flag would undo it: an
    // element of 1.5 becomes -1.5 on the first call and would return to 1.5 on a second.
    if (invert == m_InvertProjectionMatrix)
        return;
    m_InvertProjectionMatrix = invert;
    Vector4f params = m_BuiltinParamValues.GetVectorParam(kShaderVecProjectionParams);
    // Tells shaders the direction of the flip: -1 while inverted, 1 otherwise.
    params.x = invert ? -1.0f : 1.0f;
    m_BuiltinParamValues.SetVectorParam(kShaderVecProjectionParams, params);
    Matrix4x4f& projection = m_BuiltinParamValues.GetWritableMatrixParam(kShaderMatProj);
    projection.Get(1, 1) = -projection.Get(1, 1);
    projection.Get(1, 3) = -projection.Get(1, 3);
}

void GfxDevice::RecordSetBlendState(const DeviceBlendState*, const FloatPropertyRef&, const Glintmark::PropertySheet*)
{
    ReportRecordingNotSupported();
}

void GfxDevice::SetWorldMatrixWithKind(const Matrix4x4f& matrix, TransformType type)
{
    SetWorldMatrix(matrix);
    // The type packs two things: the masked bits hold the normalization mode, and a separate bit
    // says that back faces are flipped.
    SetNormalizeAndFlip((int)(type & kTransformNormalizationMask), (type & kTransformBackfaceFlip) != 0);
}

void GfxDevice::SetInstanceScale(float scale)
{
    // The scale travels in the fourth component; the other three are zero.
    m_BuiltinParamValues.SetInstanceScale(Vector4f(0.0f, 0.0f, 0.0f, scale));
}

void GfxDevice::RecordSetMaterial(const ColorPropertyRef&, const ColorPropertyRef&, const ColorPropertyRef&,
                                  const ColorPropertyRef&, const FloatPropertyRef&, const Glintmark::PropertySheet*)
{
    ReportRecordingNotSupported();
}

void GfxDevice::RecordSetColor(const ColorPropertyRef&, const Glintmark::PropertySheet*)
{
    ReportRecordingNotSupported();
}

// Copies both arrays, so the caller's list need not outlive the call. The old contents go first,
// which makes an empty or null list drop the properties set before.
void GfxDevice::SetRendererProperties(const RendererPropertyList& properties)
{
    m_PendingProperties.clear();
    m_PendingValues.clear();
    if (properties.entries != nullptr && properties.entryCount > 0)
        m_PendingProperties.assign(properties.entries, properties.entries + properties.entryCount);
    if (properties.values != nullptr && properties.valueCount > 0)
        m_PendingValues.assign(properties.values, properties.values + properties.valueCount);
}

GpuProgram* GfxDevice::CreateGpuProgram(const char* source, GpuProgramCreateResult& result)
{
    return CreateGpuProgramFromText(source, result);
}

// Counterpart of CreateGpuProgram: the program is deleted, so no one may hold on to it. Null is
// allowed, as for delete.
void GfxDevice::DestroyGpuProgram(GpuProgram* program)
{
    delete program;
}

void GfxDevice::DeclareConstantBuffer(int, int) {}

void GfxDevice::RecordEnableFog(FogMode, const FloatPropertyRef&, const FloatPropertyRef&, const FloatPropertyRef&,
                                const ColorPropertyRef&, const Glintmark::PropertySheet*)
{
    ReportRecordingNotSupported();
}

void GfxDevice::AddBatchingStats(int triangles, int vertices, int drawCalls)
{
    // The order differs from this method's parameters: AddBatch takes the draw calls first.
    m_Stats.AddBatch(drawCalls, triangles, vertices, 0);
}

void GfxDevice::SetRenderTargetsWithFlags(int colorCount, RenderSurfaceBase* const* colors, RenderSurfaceBase* depth,
                                          int mipLevel, CubemapFace face, uint32_t)
{
    // The flags are dropped here, which makes the call a plain SetRenderTargets.
    SetRenderTargets(colorCount, colors, depth, mipLevel, face);
}

void GfxDevice::ForgetActiveSurfaceUse() {}
void GfxDevice::ForgetSurfaceUse(RenderSurfaceBase*) {}
void GfxDevice::ResolveDepthIntoTexture(RenderSurfaceBase*, RenderSurfaceBase*) {}

RenderSurfaceBase* GfxDevice::GetBackBufferColorSurface()
{
    return m_BackBufferColor;
}

RenderSurfaceBase* GfxDevice::GetBackBufferDepthSurface()
{
    return m_BackBufferDepth;
}

void GfxDevice::SetBackBufferColorSurface(RenderSurfaceBase* surface)
{
    m_BackBufferColor = surface;
}

void GfxDevice::SetBackBufferDepthSurface(RenderSurfaceBase* surface)
{
    m_BackBufferDepth = surface;
}

bool GfxDevice::IsRenderTargetSizeSupported(int width, int height, RenderTextureFormat, DepthBufferFormat) const
{
    // Each side is held against the limit on its own, and the limit itself passes: at 4096, a 4096
    // by 4096 target is supported and a 4097 by 16 one is not. The formats play no part.
    return width <= gGraphicsCaps.maxRenderTextureSize && height <= gGraphicsCaps.maxRenderTextureSize;
}

TextureID GfxDevice::CreateTextureID()
{
    return CreateTextureIDWithoutDevice();
}

TextureID CreateTextureIDWithoutDevice()
{
    // fetch_add returns the value before the addition, hence the + 1: the counter's initial 10
    // gives 11. Relaxed order is enough, since the identifiers have to be distinct and guard no
    // other data.
    return s_TextureIDCounter.fetch_add(1, std::memory_order_relaxed) + 1;
}

// Nothing is recycled here: the counter moves on and a freed identifier is not handed out again by
// it.
void GfxDevice::FreeTextureID(TextureID) {}

intptr_t GfxDevice::CreateNativeTextureWrapper(intptr_t nativeTexture)
{
    return nativeTexture;
}

void GfxDevice::RegisterNativeTexture(TextureID texture, intptr_t nativeTexture)
{
    // GetNativeTextureName reads this entry back by the same identifier.
    RegisterTextureIdMapEntry(texture, nativeTexture);
}

std::pair<int, int> GfxDevice::Spare110(int64_t, int, int, int, int, int)
{
    return std::make_pair(1, 1);
}

void GfxDevice::Spare111(TextureID, int, int, int, const void*, int, int) {}

void GfxDevice::PresentFrame(const void*)
{
    PresentBackBuffer();
}

bool GfxDevice::RecoverInvalidState()
{
    return true;
}

void GfxDevice::Spare119() {}

// The fence defaults belong together: the fence is 0 here and in GetNextCPUFence, and
// WaitOnCPUFence returns at once.
uint32_t GfxDevice::InsertCPUFence()
{
    return 0;
}

uint32_t GfxDevice::GetNextCPUFence()
{
    return 0;
}

void GfxDevice::WaitOnCPUFence(uint32_t) {}
void GfxDevice::TakeThreadOwnership() {}
void GfxDevice::GiveUpThreadOwnership() {}

namespace
{
// The corners of a cube's six faces, each face's four in order, as multiples of the half-extent.
const float kCubeCorners[24][3] = {
    {-1, -1, -1}, {1, -1, -1}, {1, 1, -1},  {-1, 1, -1}, {-1, -1, 1}, {-1, 1, 1}, {1, 1, 1},   {1, -1, 1},
    {-1, -1, -1}, {-1, 1, -1}, {-1, 1, 1},  {-1, -1, 1}, {1, -1, -1}, {1, -1, 1}, {1, 1, 1},   {1, 1, -1},
    {-1, -1, -1}, {-1, -1, 1}, {1, -1, 1},  {1, -1, -1}, {-1, 1, -1}, {1, 1, -1}, {1, 1, 1},   {-1, 1, 1},
};

// The sphere approximation: a dodecahedron, whose twenty corners lie in four rings of five
// (z = +-0.795 at radius 0.607 and z = +-0.188 at radius 0.982, the lower rings turned by 36
// degrees), drawn as its twelve pentagons fanned into three triangles each.
const float kSphereRadius = 1.258408f;
struct SphereCorners
{
    float d[20][3];
    SphereCorners()
    {
        const float z[4] = {0.795f, 0.188f, -0.188f, -0.795f};
        const float r[4] = {0.607f, 0.982f, 0.982f, 0.607f};
        for (int ring = 0; ring < 4; ++ring)
            for (int k = 0; k < 5; ++k)
            {
                double angle = (72.0 * k + (ring >= 2 ? 36.0 : 0.0)) * 3.14159265358979 / 180.0;
                d[ring * 5 + k][0] = r[ring] * (float)std::cos(angle);
                d[ring * 5 + k][1] = r[ring] * (float)std::sin(angle);
                d[ring * 5 + k][2] = z[ring];
            }
    }
};

// Top, upper middle, lower middle and bottom rings start at corners 0, 5, 10 and 15.
void SpherePentagon(int index, int out[5])
{
    // The top cap, ring 0 in ascending order.
    if (index == 0)
    {
        for (int k = 0; k < 5; ++k)
            out[k] = k;
        return;
    }
    // The bottom cap runs through its ring backwards, so that seen from outside it winds the same
    // way as the top cap.
    if (index == 11)
    {
        for (int k = 0; k < 5; ++k)
            out[k] = 15 + (4 - k);
        return;
    }
    // Pentagons 1 to 5 and 6 to 10 each go once around the axis; the modulo closes the circle.
    // Index 5 has k = 4 and next = 0, giving the corners 4, 9, 14, 5, 0.
    int k = (index - 1) % 5;
    int next = (k + 1) % 5;
    if (index <= 5)
    {
        // Two corners of the top ring, two of the upper middle and one of the lower middle between
        // them.
        int upper[5] = {k, 5 + k, 10 + k, 5 + next, next};
        std::copy(upper, upper + 5, out);
    }
    else
    {
        // The mirrored case: two corners of the bottom ring, two of the lower middle and one of
        // the upper middle. Index 6 gives 15, 16, 11, 6, 10.
        int lower[5] = {15 + k, 15 + next, 10 + next, 5 + next, 10 + k};
        std::copy(lower, lower + 5, out);
    }
}
} // namespace

// The size is measured from the centre: a cube at x = 3 with size 0.5 reaches from 2.5 to 3.5. The
// vertices go through the immediate calls between one begin and one end, so it must not be called
// inside another such pair.
void GfxDevice::ImmediateShape(int shape, float x, float y, float z, float size)
{
    if (shape == kImmediateShapeCube)
    {
        ImmediateBegin(kPrimitiveQuads);
        ImmediateNormal(0.0f, 0.0f, 0.0f);
        for (const float* corner : kCubeCorners)
            ImmediateVertex(x + corner[0] * size, y + corner[1] * size, z + corner[2] * size);
        ImmediateEnd();
        return;
    }
    if (shape == kImmediateShapeSphere)
    {
        // Built when the first sphere is drawn and shared by later ones; position and size are
        // applied per vertex below.
        static const SphereCorners corners;
        float scale = size * kSphereRadius;
        ImmediateBegin(kPrimitiveTriangles);
        ImmediateNormal(0.0f, 0.0f, 0.0f);
        for (int face = 0; face < 12; ++face)
        {
            int pentagon[5];
            SpherePentagon(face, pentagon);
            // Fans the pentagon from its first corner: 0 1 2, then 0 2 3, then 0 3 4. Twelve faces
            // of three triangles make 108 vertices.
            for (int triangle = 1; triangle <= 3; ++triangle)
                for (int corner : {pentagon[0], pentagon[triangle], pentagon[triangle + 1]})
                    ImmediateVertex(x + corners.d[corner][0] * scale, y + corners.d[corner][1] * scale,
                                    z + corners.d[corner][2] * scale);
        }
        ImmediateEnd();
        return;
    }
    // An unknown shape is reported before any immediate call is made, so no begin is left open.
    ErrorString("Unknown ImmediateShape");
}

void GfxDevice::Spare138() {}
void GfxDevice::Spare143(int64_t) {}

void GfxDevice::ResetFrameStats()
{
    m_Stats.ResetFrame();
}

void GfxDevice::BeginFrameStats()
{
    m_Stats.BeginFrame();
}

void GfxDevice::EndFrameStats()
{
    m_Stats.EndFrame();
}

// There is one saved set, so a second save overwrites the first and pairs cannot be nested. Counts
// added between a save and its restore are taken back.
void GfxDevice::SaveStats()
{
    m_SavedStats.CopyCountersFrom(m_Stats);
}

void GfxDevice::RestoreStats()
{
    m_Stats.CopyCountersFrom(m_SavedStats);
}

void GfxDevice::SynchronizeStats() {}

int GfxDevice::GetCurrentTargetWidth() const
{
    return 0;
}

int GfxDevice::GetCurrentTargetHeight() const
{
    return 0;
}

void GfxDevice::Spare152() {}
void GfxDevice::Spare153() {}

RenderTextureFormat GfxDevice::GetDefaultRenderTextureFormat()
{
    return 0;
}

RenderTextureFormat GfxDevice::GetDefaultHDRRenderTextureFormat()
{
    return 2;
}

void* GfxDevice::GetNativeDevicePointer()
{
    return nullptr;
}

void* GfxDevice::GetNativeTexturePointer(TextureID)
{
    return nullptr;
}

uint32_t GfxDevice::GetNativeTextureName(TextureID texture)
{
    // The map holds pointer-sized values; the result keeps the low 32 bits, the width of an OpenGL
    // texture name.
    return (uint32_t)QueryTextureIdMapEntry(texture);
}

// The dispatch runs at once, on the calling thread. While none is set the event is dropped.
void GfxDevice::InsertPluginEvent(int eventId)
{
    if (s_PluginDispatch != nullptr)
        s_PluginDispatch(eventId);
}

int GfxDevice::CreateComputeBufferID()
{
    // The first identifier is 1, by the same fetch_add and + 1 as for textures.
    return s_ComputeBufferIDCounter.fetch_add(1, std::memory_order_relaxed) + 1;
}

void GfxDevice::FreeComputeBufferID(int) {}
void GfxDevice::ComputeSpare163(int64_t, const void*, int64_t) {}
void GfxDevice::ComputeSpare164(int64_t, int64_t, int64_t) {}
void GfxDevice::ComputeSpare165(int64_t, int64_t, int) {}
void GfxDevice::ComputeSpare166(int, int64_t) {}
void GfxDevice::ComputeSpare167(int, int64_t) {}
void GfxDevice::ComputeSpare168() {}

// Without compute support of its own, the base hands out handle 0.
ComputeProgramHandle GfxDevice::CreateComputeProgram(const uint8_t*, size_t)
{
    return 0;
}

void GfxDevice::DestroyComputeProgram(ComputeProgramHandle&) {}
// Writes nothing to the handle array, which keeps whatever the caller had put there.
void GfxDevice::CreateComputeConstantBuffers(int, const uint32_t*, ComputeBufferHandle*) {}
void GfxDevice::DestroyComputeConstantBuffers(int, ComputeBufferHandle*) {}
void GfxDevice::ComputeSpare173(int64_t, int64_t, int64_t, int) {}
void GfxDevice::ComputeSpare174(int64_t) {}
void GfxDevice::ComputeSpare175(const ComputeBufferHandle*, int, int, const int*, const int*, const int*, const void*,
                                int64_t)
{
}
void GfxDevice::ComputeSpare176(const ComputeSpareTables&) {}
void GfxDevice::ComputeSpare177(const void*, int, int, int) {}
void GfxDevice::ComputeSpare178(int, int, int) {}
void GfxDevice::ComputeSpare179(int, int64_t, int) {}
void GfxDevice::SetStereoTarget(int) {}

int GfxDevice::Spare181()
{
    return 0;
}

int GfxDevice::Spare182(int)
{
    return 0;
}

void GfxDevice::LinkVBO(VBO* vbo)
{
    // At the front: the walks reach the newest buffer first.
    ListNode<VBO>& node = vbo->GetListNode();
    // Taken out of its present list first, so that linking a buffer again moves it to the front
    // instead of entering it twice.
    node.RemoveFromList();
    m_VBOList.PushFront(node);
}

// Has to happen before the buffer is freed, or the walks below would reach a dead object.
void GfxDevice::UnlinkVBO(VBO* vbo)
{
    vbo->GetListNode().RemoveFromList();
}

void GfxDevice::MarkAllVBOsLost()
{
    // The next node is read after the call, so MarkBuffersLost must not take its buffer out of the
    // list.
    for (ListNode<VBO>* node = m_VBOList.Begin(); node != m_VBOList.End(); node = node->GetNext())
        node->GetOwner()->MarkBuffersLost();
}

// The second half of handling a lost context. As in the walk above, a buffer has to stay linked
// while it is being recreated.
void GfxDevice::RecreateAllVBOs()
{
    for (ListNode<VBO>* node = m_VBOList.Begin(); node != m_VBOList.End(); node = node->GetNext())
        node->GetOwner()->Recreate();
    // The dynamic buffer gets its own call, after the listed ones.
    GetDynamicVBO().Recreate();
}

GfxDevice& GetGfxDevice()
{
    return *s_CurrentDevice;
}

bool IsGfxDevicePresent()
{
    return s_CurrentDevice != nullptr;
}

// Stores the pointer and nothing more: a device set before is not deleted, so whoever replaces it
// must still hold it.
void SetGfxDevice(GfxDevice* device)
{
    s_CurrentDevice = device;
}

void DestroyGfxDevice()
{
    GfxDevice* device = s_CurrentDevice;
    // Both pointers are cleared before the delete, so code that runs during destruction finds no
    // device instead of one half torn down. A real device that is a different object stays
    // registered.
    s_CurrentDevice = nullptr;
    if (device == s_RealDevice)
        s_RealDevice = nullptr;
    delete device;
}

GfxDevice& GetRealGfxDevice()
{
    // With neither device set there is nothing to return, so one of them must exist before this is
    // called.
    return s_RealDevice != nullptr ? *s_RealDevice : *s_CurrentDevice;
}

GfxDevice& GetRealGfxDeviceForTextures()
{
    return GetRealGfxDevice();
}

bool IsRealGfxDeviceRegistered()
{
    return s_RealDevice != nullptr;
}

void SetRealGfxDevice(GfxDevice* device)
{
    s_RealDevice = device;
}

void SetRealGfxDeviceThread()
{
    // Records the calling thread, so the call has to come from the thread that the real device is
    // to belong to.
    s_RealDeviceThread = Thread::GetCurrentThreadID();
}

ThreadID GetRealGfxDeviceThread()
{
    return s_RealDeviceThread;
}

void DestroyRealGfxDevice()
{
    GfxDevice* device = s_RealDevice;
    // Without a registered real device nothing happens, and the current device is left alone even
    // though GetRealGfxDevice would return it.
    if (device == nullptr)
        return;
    s_RealDevice = nullptr;
    // The same order as in DestroyGfxDevice: a current pointer to this object is cleared before
    // the object goes.
    if (device == s_CurrentDevice)
        s_CurrentDevice = nullptr;
    delete device;
}

void SetGfxThreadingMode(int mode)
{
    s_ThreadingMode.store(mode, std::memory_order_relaxed);
}

int GetGfxThreadingMode()
{
    return s_ThreadingMode.load(std::memory_order_relaxed);
}

// Null switches the dispatch off; InsertPluginEvent tests for it.
void SetPluginRenderEventDispatch(PluginRenderEventDispatch dispatch)
{
    s_PluginDispatch = dispatch;
}
