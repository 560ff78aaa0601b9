#pragma once
// The look-ahead of walks that bring many renderers' transform data up to date: the update list's
// walk and the scene's refresh of marked bounds. Renderers lie far apart in memory, each leading
// through its game object and the game object's component list to its transform's matrix; the
// walk asks for each link some turns ahead of the renderer's own turn, one stage at a time, so
// that each stage reads only what the stage before asked for a few turns earlier and no stage
// waits on memory itself.

#include <cstddef>

#include "Runtime/Core/BaseClasses/ClassID.h"
#include "Runtime/Graphics/Renderer.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"

namespace renderer_fetch
{
const size_t kRendererAhead = 14;
const size_t kGameObjectAhead = 10;
const size_t kComponentsAhead = 6;
const size_t kTransformAhead = 3;

// Whether a component list entry is a Transform or RectTransform, the classes GetTransform finds.
inline bool IsTransformEntry(const Ormel::GameObject::ComponentPair& entry)
{
    return entry.classID == kClassTransform || entry.classID == kClassRectTransform;
}

// The renderer's lines are asked for from its start, one line apart: each fetch is then a line
// of its own.
static_assert(alignof(Renderer) == 64, "a renderer starts on a cache line");

// rendererAhead(n) answers the renderer whose turn comes n turns after the current one, or null
// (none there, or one the walk passes over). Inline in the walk: a function of nothing but
// prefetches counts as free of effects, and calls to it are dropped.
template <class RendererAhead>
[[gnu::always_inline]] inline void FetchAhead(const RendererAhead& rendererAhead)
{
    if (const Renderer* renderer = rendererAhead(kRendererAhead))
        // Every line of the base part, whose last one holds what kinds read first (a mesh
        // renderer its mesh, for the local bounds): renderers start on a line.
        for (size_t line = 0; line < sizeof(Renderer); line += 64)
            __builtin_prefetch(reinterpret_cast<const char*>(renderer) + line);
    if (const Renderer* renderer = rendererAhead(kGameObjectAhead))
        if (Ormel::GameObject* gameObject = renderer->GetGameObjectIfResolved())
            __builtin_prefetch(&gameObject->GetComponentListInternal());
    if (const Renderer* renderer = rendererAhead(kComponentsAhead))
        if (Ormel::GameObject* gameObject = renderer->GetGameObjectIfResolved())
            __builtin_prefetch(gameObject->GetComponentListInternal().data());
    if (const Renderer* renderer = rendererAhead(kTransformAhead))
        if (Ormel::GameObject* gameObject = renderer->GetGameObjectIfResolved())
        {
            // Fix-ups keep the transform first in the list; looking ahead resolves no link.
            const Ormel::GameObject::ComponentList& components = gameObject->GetComponentListInternal();
            if (!components.empty() && IsTransformEntry(components[0]) && !components[0].component.IsUnresolved())
            {
                const Transform* transform = static_cast<const Transform*>(
                    reinterpret_cast<const Ormel::Component*>(components[0].component.GetRawValue()));
                // Only the lines of the cached matrix: the walk is bound by how many lines are on
                // their way at once, and a moved transform's matrix is current.
                transform->PrefetchCachedMatrix();
            }
        }
}
} // namespace renderer_fetch
