#pragma once
// Lens flares as the lights meet them: the flare asset a light names, and the process's flare
// manager, whose entries lights and lens-flare components own. An entry is the flare to
// draw, where (a world position, or a world direction for a directional source), its colour,
// its owner's layer bit, the layers whose geometry does not hide it, its brightness and fade
// speed. Indices stay valid for the process's life: a given-back entry is only marked unused
// and is taken again by the next owner.
//
// The flare's elements, the cameras' visibility values and the drawing come with the
// lens-flare components; the asset is an empty named asset until then.

#include <cstdint>
#include <vector>

#include "Runtime/Core/BaseClasses/NamedObject.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Vector3.h"

class Flare : public NamedObject
{
    ORMEL_DECLARE_OBJECT(Flare, NamedObject)
public:
    explicit Flare(MemoryLabel label, ObjectCreationMode mode = kCreateObjectDefault) : NamedObject(label, mode) {}
};

class FlareManager
{
public:
    struct Entry
    {
        ColorRGBAf color = ColorRGBAf(0.0f, 0.0f, 0.0f, 0.0f);
        Vector3f position = Vector3f(0.0f, 0.0f, 0.0f);
        // The flare asset's instance identifier; 0 for none.
        InstanceID flare = 0;
        uint32_t layerBit = 0xFFFFFFFFu;
        uint32_t ignoreLayers = 0xFFFFFFFFu;
        float brightness = 0.0f;
        float fadeSpeed = 3.0f;
        bool directional = false;
        bool used = false;
    };

    // The first unused entry, marked used, else a new one (all layers, brightness 0, fade
    // speed 3, nothing to draw).
    int32_t AddFlare();
    // Overwrites the entry's values; its used flag stays. Nothing for an index no entry has.
    void UpdateFlare(int32_t index, const Flare* flare, const Vector3f& position, bool directional,
                     const ColorRGBAf& color, uint32_t layerBit, uint32_t ignoreLayers, float brightness,
                     float fadeSpeed);
    // Marks the entry unused; nothing for an index no entry has.
    void RemoveFlare(int32_t index);

    const std::vector<Entry>& GetEntries() const { return m_Flares; }
    // The number of entries in use.
    int GetUsedCount() const;

private:
    std::vector<Entry> m_Flares;
};

// Made on first use; lives as long as the process.
FlareManager& GetFlareManager();
