#pragma once
// OrmelEngine.Renderer, the script side of everything that draws a game object (whether it is
// switched on, whether a camera saw it in the last frame, its material slots, its bounds and
// its sorting), and OrmelEngine.TrailRenderer (the
// trail's lifetime and its widths at the head and the tail). Every member is a binding; a null
// or destroyed receiver raises System.NullReferenceException on the native side.
#include "scriptapi/Core/Object.h"
#include "scriptapi/Graphics/Material.h"
#include "scriptapi/Math/Bounds.h"

namespace OrmelEngine
{
struct Renderer : Component
{
    bool get_enabled();
    // A disabled renderer draws nothing.
    void set_enabled(bool value);
    // Seen by some camera in the last frame drawn.
    bool get_isVisible();
    // The renderer's own copy of its first material, made the first time it is asked for, so
    // that changing it changes no other renderer; null without a material.
    Material* get_material();
    // Stores into slot 0 without copying, first making one slot when there is none.
    void set_material(Material* value);
    // Slot 0 as it is; null without slots.
    Material* get_sharedMaterial();
    void set_sharedMaterial(Material* value);
    // Every slot as it is, a missing material as null; the setter makes as many slots as
    // elements.
    brevix::Array<Material*>* get_sharedMaterials();
    void set_sharedMaterials(brevix::Array<Material*>* value);
    // The renderer's own copy of every slot.
    brevix::Array<Material*>* get_materials();
    // World bounds of the game object: its renderer's when enabled and active, else its mesh's
    // or its sprite's; a zero box without any.
    Bounds get_bounds();
    int32_t get_sortingLayerID();
    // Kept in 16 bits: a value outside -32768 to 32767 keeps its low 16 bits.
    int32_t get_sortingOrder();
    void set_sortingOrder(int32_t value);
    BREVIX_CLASS(Renderer)
};

struct TrailRenderer : Renderer
{
    float get_time();
    void set_time(float value);
    float get_startWidth();
    void set_startWidth(float value);
    float get_endWidth();
    void set_endWidth(float value);
    BREVIX_CLASS(TrailRenderer)
};
} // namespace OrmelEngine
