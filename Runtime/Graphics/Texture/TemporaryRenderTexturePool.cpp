/*
 * Lends render textures out and takes them back by moving instance identifiers between a set of
 * taken ones and a list of free ones. A request searches the free list for an exact match and
 * creates a texture when there is none. A release stamps the identifier with the frame counter,
 * which ReleaseUnusedTempBuffers advances and uses to find textures that have waited too long. One
 * pool object serves the process, and a level-load callback reaches it between its creation and
 * its destruction.
 */
#include "Runtime/Graphics/Texture/TemporaryRenderTexturePool.h"

#include <cstdint>
#include <new>

#include "Runtime/Core/Allocator/MemoryManager.h"
#include "Runtime/Core/Allocator/MemoryPool.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/BaseClasses/ClassTable.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Misc/StartupCallbacks.h"
#include "Runtime/Core/Utilities/StringUtility.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Texture/RenderTexture.h"
#include "Runtime/Graphics/Texture/RenderTextureScreen.h"
#include "Runtime/Misc/PlayerSettings.h"

namespace
{
// Memory pools of the list entries and the set nodes: bubbles of 32768 bytes.
const int kNodeBubbleBytes = 32768;

TemporaryRenderTexturePool* s_Pool = nullptr;

bool IsValidAntiAliasing(int samples)
{
    return samples == 1 || samples == 2 || samples == 4 || samples == 8;
}

// A requested side: below 1 the camera's side, divided by -side when negative. The
// division is in 64 bits: the smallest int has no positive counterpart.
int CameraRelativeSide(int requested, int cameraSide)
{
    if (requested >= 0)
        return cameraSide;
    // The fraction is dropped: a camera side of 1080 gives 270 for a request of -4 and 154 for -7.
    return (int)((int64_t)cameraSide / -(int64_t)requested);
}

RenderTexture* FindRenderTexture(InstanceID identifier)
{
    return dynamic_pptr_cast<RenderTexture>(PPtrToObject(identifier));
}

void ReleaseFreeTexturesAfterLevelLoad()
{
    // An age of 0 empties the free list: the call advances the frame counter before it compares,
    // so even a texture given back a moment ago has age 1.
    if (s_Pool != nullptr)
        s_Pool->ReleaseUnusedTempBuffers(0);
}
} // namespace

template <class T>
T* PoolNodeAllocator<T>::allocate(size_t count)
{
    if (count == 1)
    {
        // Made at the first node because the containers rebind the allocator to their own node
        // type; sizeof(T) is then the size of a whole node, not of the element in it.
        if (*m_Pool == nullptr)
            *m_Pool = new MemoryPool("mempoolalloc", (int)sizeof(T), kNodeBubbleBytes, kMemTexture);
        if ((int)sizeof(T) <= (*m_Pool)->GetBlockSize())
            if (void* block = (*m_Pool)->Allocate(sizeof(T)))
                return static_cast<T*>(block);
        throw std::bad_alloc();
    }
    // The quotient is the largest count whose byte size fits size_t. With 16-byte elements and a
    // 64-bit size_t, a count of 2^60 would otherwise wrap to 0 bytes.
    if (count > (size_t)-1 / sizeof(T))
        throw std::bad_alloc();
    void* block = MallocWithLabel(count * sizeof(T), 16, kMemTexture, kAllocateOptionNone, "", __LINE__);
    if (block == nullptr)
        throw std::bad_alloc();
    return static_cast<T*>(block);
}

template <class T>
void PoolNodeAllocator<T>::deallocate(T* block, size_t count) noexcept
{
    // Has to mirror the choice made in allocate, since the count alone tells a pool block from a
    // heap block.
    if (count == 1)
        (*m_Pool)->Deallocate(block);
    else
        FreeWithLabel(block, kMemTexture);
}

// The allocators keep the addresses of the two pool pointers, not their values, because the pools
// do not exist yet. This ties both containers to the address of this object.
TemporaryRenderTexturePool::TemporaryRenderTexturePool()
    : m_Free(PoolNodeAllocator<FreeEntry>(&m_EntryPool)),
      m_Taken(std::less<InstanceID>(), PoolNodeAllocator<InstanceID>(&m_NodePool))
{
}

TemporaryRenderTexturePool::~TemporaryRenderTexturePool()
{
    // The containers return their element nodes to the pools, so they are emptied while the pools
    // still exist.
    m_Free.clear();
    m_Taken.clear();
    delete m_EntryPool;
    delete m_NodePool;
}

RenderTexture* TemporaryRenderTexturePool::GetTempBuffer(int width, int height, DepthBufferFormat depthFormat,
                                                         RenderTextureFormat format, uint32_t flags, int readWrite,
                                                         int antiAliasing)
{
    GfxDevice* device = GetTextureDevice();
    // Default formats become concrete ones before the search, so a request for the default and one
    // naming the same format share free textures.
    if (format == kRTFormatDefault)
        format = device != nullptr ? device->GetDefaultRenderTextureFormat() : kRTFormatARGB32;
    if (format == kRTFormatDefaultHDR)
        format = device != nullptr ? device->GetDefaultHDRRenderTextureFormat() : kRTFormatARGBHalf;
    const bool cubeMap = (flags & kFlagCubeMap) != 0;
    const int dimension = cubeMap ? kTexDimCube : kTexDim2D;

    const bool wantSRGB =
        readWrite == kReadWriteSRGB || (readWrite == kReadWriteDefault && IsLinearColorSpace());
    const RenderTextureFormat hdrFormat =
        device != nullptr ? device->GetDefaultHDRRenderTextureFormat() : kRTFormatARGBHalf;
    // The default HDR format goes without sRGB even when the caller asks for it. Settling this
    // before the search lets such requests match the textures made for them.
    const bool srgb = wantSRGB && format != hdrFormat;

    if (width < 1 || height < 1)
    {
        if (cubeMap)
            return nullptr;
        const RenderTextureScreen& screen = GetRenderTextureScreen();
        RectInt camera;
        if (screen.getCurrentCameraRect == nullptr || !screen.getCurrentCameraRect(camera))
            return nullptr;
        width = CameraRelativeSide(width, camera.width);
        height = CameraRelativeSide(height, camera.height);
    }
    if (cubeMap && (width != height || !IsPositivePowerOfTwo(width)))
        return nullptr;
    if (!IsValidAntiAliasing(antiAliasing))
        return nullptr;

    const bool depthOption = (flags & kFlagDepthSurfaceOption) != 0;
    for (auto entry = m_Free.begin(); entry != m_Free.end(); ++entry)
    {
        RenderTexture* texture = FindRenderTexture(entry->texture);
        // Sizes must be equal; a larger texture is not accepted. An entry whose texture no longer
        // exists is passed over here and stays listed until a release pass drops it.
        if (texture == nullptr || texture->GetDepthFormat() != depthFormat || texture->GetColorFormat() != format ||
            texture->GetDimension() != dimension || texture->GetSRGBReadWrite() != srgb ||
            texture->GetAntiAliasing() != antiAliasing || texture->GetDepthSurfaceOption() != depthOption ||
            texture->GetDataWidth() != width || texture->GetDataHeight() != height)
            continue;
        // The identifier is read out of the entry, so the insertion comes before the erase that
        // frees it. The iterator is invalid afterwards, and the loop is left by the return below.
        m_Taken.insert(entry->texture);
        m_Free.erase(entry);
        // Whatever its last user set: bilinear, clamped, no anisotropy.
        GLTextureSettings& settings = texture->GetSettings();
        settings.Reset();
        settings.m_WrapMode = kTexWrapClamp;
        settings.m_Aniso = 0;
        // Writing through the settings reference sends nothing to the device, so they are applied
        // here.
        texture->ApplySettings();
        const bool fromScript = (flags & kFlagCreatedFromScript) != 0;
        texture->SetCreatedFromScript(fromScript);
        if (fromScript)
            texture->DiscardContents();
        return texture;
    }

    // Counted before the creation, so a failed attempt uses up a number too. The first texture is
    // "TempBuffer 1".
    ++m_CreatedCount;
    RenderTexture* texture =
        static_cast<RenderTexture*>(CreateObjectOfClass(kClassRenderTexture, 0, kMemBaseObject, kCreateObjectDefault));
    if (texture == nullptr)
        return nullptr;
    // Reset lays down the defaults, the setters replace them, and AfterLoad comes last so that it
    // finds the requested values in place.
    texture->Reset();
    texture->SetHideFlags(kDontSave);
    texture->SetName(FormatString("TempBuffer %d", m_CreatedCount).c_str());
    texture->SetWidth(width);
    texture->SetHeight(height);
    texture->SetColorFormat(format);
    texture->SetDepthFormat(depthFormat);
    texture->SetDimension(dimension);
    texture->SetSRGBReadWrite(srgb);
    texture->SetAntiAliasing(antiAliasing);
    texture->SetDepthSurfaceOption(depthOption);
    texture->AfterLoad(kAfterLoadInstantiate);
    m_Taken.insert(texture->GetInstanceID());
    return texture;
}

void TemporaryRenderTexturePool::ReleaseTempBuffer(RenderTexture* texture)
{
    if (texture == nullptr)
        return;
    const InstanceID identifier = texture->GetInstanceID();
    auto taken = m_Taken.find(identifier);
    if (taken == m_Taken.end())
    {
        ReportLogMessage("Attempting to release RenderTexture that were not gotten as a temp buffer", 0, "", __LINE__,
                         kLogModeError, identifier, 0);
        return;
    }
    m_Taken.erase(taken);
    // Appending with the current stamp keeps the list in order of release, the order in which
    // GetTempBuffer searches it.
    m_Free.push_back(FreeEntry{m_FrameCount, identifier});
}

void TemporaryRenderTexturePool::ReleaseUnusedTempBuffers(int maxAge)
{
    ++m_FrameCount;
    for (auto entry = m_Free.begin(); entry != m_Free.end();)
    {
        // With a maxAge of 15, a texture given back at frame 100 survives up to frame 115 and goes
        // in the call that makes the counter 116. The subtraction is in 64 bits so that distant
        // stamps cannot overflow it.
        const int64_t age = (int64_t)m_FrameCount - entry->frame;
        if (age <= maxAge && age >= 0)
        {
            ++entry;
            continue;
        }
        if (RenderTexture* texture = FindRenderTexture(entry->texture))
            DeleteObject(texture);
        // The entry goes whether or not its texture was found. The erase supplies the next
        // position, which is why the loop header does not advance.
        entry = m_Free.erase(entry);
    }
}

void TemporaryRenderTexturePool::ReleaseAllTempBuffers()
{
    // Textures still on loan go as well, so borrowers must not use their pointers after this call.
    for (InstanceID identifier : m_Taken)
        if (RenderTexture* texture = FindRenderTexture(identifier))
            DeleteObject(texture);
    for (const FreeEntry& entry : m_Free)
        if (RenderTexture* texture = FindRenderTexture(entry.texture))
            DeleteObject(texture);
    m_Taken.clear();
    m_Free.clear();
}

void CreateTemporaryRenderTexturePool()
{
    // A repeated call keeps the existing pool and does not register the callback twice.
    if (s_Pool != nullptr)
        return;
    s_Pool = new TemporaryRenderTexturePool();
    GetGlobalCallbacks()[kGlobalCallbackDidLoadLevel].Register(ReleaseFreeTexturesAfterLevelLoad);
}

TemporaryRenderTexturePool* GetTemporaryRenderTexturePool()
{
    return s_Pool;
}

void DestroyTemporaryRenderTexturePool()
{
    // Unregistered first, so no level load calls into a pool that is going away. Deleting the pool
    // leaves its textures alive; ReleaseAllTempBuffers has to come before this if they are to go
    // too.
    GetGlobalCallbacks()[kGlobalCallbackDidLoadLevel].Unregister(ReleaseFreeTexturesAfterLevelLoad);
    delete s_Pool;
    s_Pool = nullptr;
}
