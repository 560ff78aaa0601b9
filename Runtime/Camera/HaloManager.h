#pragma once
// The halo manager: the halos of a level, one entry per halo (a light's or a halo
// component's) in the order they were taken. Each entry is the glow's centre, colour, size
// and the layer bit of its owner; handles count up from 1 and stay unique while their entry
// exists. The manager stores nothing in files.
//
// The manager is a camera renderable at queue 3000: every camera's loop draws all halos in one
// strip there. The drawing needs shaders and the dynamic buffer, so the render loops install
// it; without them the halos are kept but not drawn.

#include <cstdint>

#include "Runtime/Core/BaseClasses/GameManager.h"
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Camera/Renderable.h"

class HaloManager : public LevelGameManager, public Renderable
{
    ORMEL_DECLARE_OBJECT(HaloManager, LevelGameManager)
public:
    struct Entry
    {
        Vector3f position;
        ColorRGBA32 color;
        // Half the width of the glow's square, in world units.
        float size;
        int32_t handle;
        uint32_t layerBit;
    };

    // How the halos are drawn for a camera; the render loops install it.
    typedef void (*DrawCall)(const HaloManager& manager, const CullResults& cullResults);
    static constexpr int kRenderQueue = 3000;

    explicit HaloManager(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault);
    // Leaves the render manager's camera renderables.
    ~HaloManager() override;

    // Joins the render manager's camera renderables at queue 3000.
    void AfterLoad(AfterLoadMode mode) override;
    void RenderRenderable(const CullResults& cullResults) override;
    static void SetDrawCall(DrawCall call);

    // Appends an entry at the origin, coloured (0, 0, 0, 255), of size 1 on layer 0; its handle
    // is 1 for the first entry, else the last entry's handle + 1.
    int32_t AddHalo();
    // Overwrites the entry of that handle; nothing when no entry has it.
    void UpdateHalo(int32_t handle, ColorRGBA32 color, uint32_t layerBit, const Vector3f& position, float size);
    // Removes the entry of that handle, keeping the order of the others; nothing when no entry
    // has it.
    void RemoveHalo(int32_t handle);

    const dynamic_array<Entry>& GetEntries() const { return m_Halos; }
    // The entry of that handle, or null.
    const Entry* FindHalo(int32_t handle) const;

private:
    // The first entry of that handle, -1 for none.
    int IndexOf(int32_t handle) const;

    dynamic_array<Entry> m_Halos;
};

// The scene's halo manager (manager context slot 19), or null.
HaloManager* GetHaloManagerPtr();
