#pragma once
// The halo manager: the halos of a level, one entry per halo (a light's or a halo
// component's) in the order they were taken. Each entry is the glow's centre, colour, size
// and the layer bit of its owner; handles count up from 1 and stay unique while their entry
// exists. The manager stores nothing in files.
//
// Drawing the halos (the manager is a camera renderable) comes with the halo components;
// here the entries are kept for their owners.

#include <cstdint>

#include "Runtime/Core/BaseClasses/GameManager.h"
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Vector3.h"

class HaloManager : public LevelGameManager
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

    explicit HaloManager(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault);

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
