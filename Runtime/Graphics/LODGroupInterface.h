#pragma once
// How a renderer reaches the LOD group that lists it, which lives with the cameras above the
// renderers: the group links itself to each renderer it claims. The renderer scene reads the
// group's index and the renderer's level bits when the renderer joins it, and a renderer that
// is destroyed tells its group to forget it.

#include <cstdint>

class Renderer;

class ILODGroup
{
public:
    // The group's manager index and a bit for every level of the group that lists the renderer.
    virtual void GetRendererLODInfo(const Renderer& renderer, int& groupIndex, uint32_t& mask) const = 0;
    // The renderer is going away: the group drops it from its renderers.
    virtual void RemoveRenderer(Renderer& renderer) = 0;

protected:
    ~ILODGroup() = default;
};
