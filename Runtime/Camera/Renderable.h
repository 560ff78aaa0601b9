#pragma once
// Something the render loops draw at a fixed render queue of every camera, outside the
// renderers that culling finds: the halo manager at 3000, projectors at their material's
// queue. The render manager keeps them by queue; it does not own them.

struct CullResults;

class Renderable
{
public:
    virtual ~Renderable() = default;
    // Draws for the camera whose cull results are given.
    virtual void RenderRenderable(const CullResults& cullResults) = 0;
};
