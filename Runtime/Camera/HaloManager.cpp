/*
 * Keeps a level's halos in one flat array and passes them to an installed draw function when the
 * render manager renders this object. Owners take a handle from AddHalo, overwrite their entry
 * through UpdateHalo and give it back with RemoveHalo, with a linear search matching handle to
 * entry. The draw function is shared by the whole process, while the entries belong to the
 * instance.
 */
#include "Runtime/Camera/HaloManager.h"

#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"

namespace
{
HaloManager::DrawCall s_DrawCall = nullptr;
}

HaloManager::HaloManager(MemoryLabel label, ObjectCreationMode mode) : LevelGameManager(label, mode), m_Halos(label)
{
}

HaloManager::~HaloManager()
{
    if (RenderManager* renderManager = GetRenderManagerPtr())
        renderManager->RemoveCameraRenderable(this);
}

void HaloManager::AfterLoad(AfterLoadMode mode)
{
    Super::AfterLoad(mode);
    // Loading twice must not draw the halos twice.
    RenderManager& renderManager = GetRenderManager();
    renderManager.RemoveCameraRenderable(this);
    renderManager.AddCameraRenderable(this, kRenderQueue);
}

void HaloManager::SetDrawCall(DrawCall call)
{
    s_DrawCall = call;
}

void HaloManager::RenderRenderable(const CullResults& cullResults)
{
    if (s_DrawCall != nullptr && !m_Halos.empty())
        s_DrawCall(*this, cullResults);
}

int32_t HaloManager::AddHalo()
{
    Entry entry;
    entry.position = Vector3f(0.0f, 0.0f, 0.0f);
    entry.color = ColorRGBA32(0, 0, 0, 255);
    entry.size = 1.0f;
    // Handles ascend through the array, so the last one is the largest and adding 1 cannot
    // collide. With 1, 2, 3 held, removing 2 makes the next handle 4; removing 3 instead makes it
    // 3 again.
    entry.handle = m_Halos.empty() ? 1 : m_Halos.back().handle + 1;
    entry.layerBit = 1;
    m_Halos.push_back(entry);
    return entry.handle;
}

int HaloManager::IndexOf(int32_t handle) const
{
    for (size_t i = 0; i < m_Halos.size(); ++i)
        if (m_Halos[i].handle == handle)
            return (int)i;
    return -1;
}

const HaloManager::Entry* HaloManager::FindHalo(int32_t handle) const
{
    const int index = IndexOf(handle);
    // The pointer goes into the array, so a later AddHalo or RemoveHalo can invalidate it.
    return index >= 0 ? &m_Halos[(size_t)index] : nullptr;
}

void HaloManager::UpdateHalo(int32_t handle, ColorRGBA32 color, uint32_t layerBit, const Vector3f& position,
                             float size)
{
    const int index = IndexOf(handle);
    if (index < 0)
        return;
    Entry& entry = m_Halos[(size_t)index];
    entry.position = position;
    entry.color = color;
    entry.size = size;
    entry.layerBit = layerBit;
}

void HaloManager::RemoveHalo(int32_t handle)
{
    const int index = IndexOf(handle);
    // Erasing in place, not swapping in the last entry, keeps the ascending order AddHalo relies
    // on.
    if (index >= 0)
        m_Halos.erase(m_Halos.begin() + index);
}

HaloManager* GetHaloManagerPtr()
{
    return dynamic_pptr_cast<HaloManager>(GetManagerFromContext(kHaloManagerSlot));
}

ORMEL_IMPLEMENT_CLASS(HaloManager, nullptr, nullptr, nullptr);
