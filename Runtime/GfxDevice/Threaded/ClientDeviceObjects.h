#pragma once
// The objects a client device hands out at once for device objects that its worker makes
// later. A command that creates a device object carries the client object, the worker
// stores the device object into it, and every later command that names the device object
// carries the same client object, so creation always comes first in the stream. Objects
// the worker frees are allocated under the client's cell label.

#include <atomic>
#include <cstdint>
#include <cstring>
#include <new>

#include "Runtime/Core/Allocator/MemoryManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"

// The label of the client's cells and records that the worker frees.
constexpr MemoryLabel kMemClientDeviceObjects = kMemGfxThread;

template <class T, class... Args>
T* NewClientDeviceObject(Args&&... args)
{
    void* block = MallocWithLabel(sizeof(T), 16, kMemClientDeviceObjects, kAllocateOptionNone, "", __LINE__);
    return new (block) T(static_cast<Args&&>(args)...);
}

template <class T>
void DeleteClientDeviceObject(T* object)
{
    if (object == nullptr)
        return;
    object->~T();
    FreeWithLabel(object, kMemClientDeviceObjects);
}

// A render state of one of the four kinds: its description and the device's state, null
// until created. Its address is the handle callers keep.
struct ClientRenderState
{
    // The bytes of a GfxBlendState, GfxDepthState, GfxStencilState or GfxRasterState.
    alignas(8) uint8_t description[sizeof(GfxBlendState)] = {};
    void* deviceState = nullptr;

    template <class Description>
    void SetDescription(const Description& value)
    {
        static_assert(sizeof(Description) <= sizeof(description), "a description of 36 bytes at most");
        std::memcpy(description, &value, sizeof(value));
    }
    template <class Description>
    Description GetDescription() const
    {
        static_assert(sizeof(Description) <= sizeof(description), "a description of 36 bytes at most");
        Description value;
        std::memcpy(&value, description, sizeof(value));
        return value;
    }
};

// A combiner set: the device's set (first word, null until created) and a copy of the
// stage descriptions, which the worker frees with the record.
struct ClientTextureCombiners
{
    TextureCombiners* deviceCombiners = nullptr;
    Glintmark::TextureBinding* stages = nullptr;
    int32_t stageCount = 0;
};

// A render surface as the client knows it: the base fields callers read (texture, size,
// samples, the colour and back-buffer flags), the device's surface (null until created),
// the depth format of a depth surface and how the surface was used since it was bound.
struct ClientRenderSurface : RenderSurfaceBase
{
    enum UseState : int32_t
    {
        kUnused = 0,
        kCleared = 1,
        kDrawnInto = 2,
        kUnboundAfterUse = 3
    };

    RenderSurfaceBase* deviceSurface = nullptr;
    int32_t depthFormat = 0;
    int32_t useState = kUnused;
};

// The cell of a client's vertex buffer: the device buffer, stored by the worker and read by
// the client's thread.
struct ClientVBOCell
{
    std::atomic<VBO*> buffer{nullptr};

    VBO* Get() const { return buffer.load(std::memory_order_acquire); }
    void Set(VBO* vbo) { buffer.store(vbo, std::memory_order_release); }
};
static_assert(sizeof(ClientVBOCell) == 8, "a vertex-buffer cell is one pointer");

// The device's compute program, 0 until created.
struct ClientComputeProgram
{
    ComputeProgramHandle program = 0;
};

struct ClientComputeBuffer
{
    ComputeBufferHandle buffer = 0;
    int32_t size = 0;
};

// The device objects the client objects hold; null for none.
inline VBO* DeviceBufferOf(const ClientVBOCell* cell)
{
    return cell != nullptr ? cell->Get() : nullptr;
}

inline RenderSurfaceBase* DeviceSurfaceOf(const ClientRenderSurface* surface)
{
    return surface != nullptr ? surface->deviceSurface : nullptr;
}
