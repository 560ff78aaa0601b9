#pragma once
// What renderers give the legacy animation's curve binder, which lies beside them and cannot
// reach them: blend shapes of a skinned mesh, the first renderer of a game object and
// material values on a renderer's own copies; and, for the component's culling, whether a
// renderer is visible. Registered with
// SetLegacyCurveRendererHooks (ModuleInterfaces.h) while the renderers are in the program;
// a missing function leaves those curves unbound.

#include <cstdint>

#include "Runtime/Core/BaseClasses/Object.h"

namespace Ormel
{
class GameObject;
}

struct LegacyCurveRendererHooks
{
    // The index of the blend-shape name in the skinned renderer's mesh, -1 when none.
    int (*findBlendShape)(Object& renderer, const char* name) = nullptr;
    // Logs "Array index (%d) is out of bounds (size=%d)" for an index beyond the shapes.
    void (*setBlendShapeWeight)(Object& renderer, uint32_t index, float weight) = nullptr;
    // The renderer's first component of class Renderer on the game object, or null.
    Object* (*findRenderer)(Ormel::GameObject& gameObject) = nullptr;
    // The shader property identifier of a name, registered on first sight; -1 when none.
    int (*propertyID)(const char* name) = nullptr;
    // Sets a material value on the renderer's own copy of the material at the slot: a
    // float (type 11), a component of a vector or colour (12) or of a texture's scale and
    // offset (13). False when the slot is outside its materials or no copy can be made.
    bool (*applyMaterialValue)(Object& renderer, int slot, uint32_t type, int property, int component, float value) =
        nullptr;
    // Whether a camera sees the renderer.
    bool (*isVisible)(Object& renderer) = nullptr;
};
