#pragma once
// The render textures that grab passes copied the screen into while a camera renders: the
// texture of the last unnamed grab, and one texture per grab name (each name is grabbed
// once per camera). They are borrowed from the temporary pool and go back to it when the
// camera finishes.
//
// Header only: the camera gives them back at the end of its render without linking the
// shaders. Textures are kept by instance identifier, so that one something else destroyed
// is simply not found. Main thread only.

#include "Runtime/Core/BaseClasses/Object.h"
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Graphics/Texture/RenderTexture.h"
#include "Runtime/Graphics/Texture/TemporaryRenderTexturePool.h"

namespace Glintmark
{
struct NamedGrabTexture
{
    // The grab's property name.
    int32_t name;
    // 0 when the pool had no texture for the grab.
    InstanceID texture;
};

struct GrabTextureState
{
    InstanceID unnamed = 0;
    dynamic_array<NamedGrabTexture> named;
};

// Made on first use; ResetGrabTextures frees it.
inline GrabTextureState*& GrabTextureStatePointer()
{
    static GrabTextureState* state = nullptr;
    return state;
}

inline GrabTextureState& GetGrabTextureState()
{
    GrabTextureState*& state = GrabTextureStatePointer();
    if (state == nullptr)
        state = new GrabTextureState();
    return *state;
}

inline RenderTexture* FindGrabTexture(InstanceID texture)
{
    return texture != 0 ? dynamic_pptr_cast<RenderTexture>(FindObjectByInstanceID(texture)) : nullptr;
}

// Gives the unnamed texture back to the pool and forgets it.
inline void ReleaseUnnamedGrabTexture(GrabTextureState& state)
{
    TemporaryRenderTexturePool* pool = GetTemporaryRenderTexturePool();
    if (RenderTexture* texture = FindGrabTexture(state.unnamed); texture != nullptr && pool != nullptr)
        pool->ReleaseTempBuffer(texture);
    state.unnamed = 0;
}

// Every grab texture back to the pool, the list emptied: a camera finished.
inline void ReleaseGrabTextures()
{
    GrabTextureState* state = GrabTextureStatePointer();
    if (state == nullptr)
        return;
    ReleaseUnnamedGrabTexture(*state);
    TemporaryRenderTexturePool* pool = GetTemporaryRenderTexturePool();
    for (const NamedGrabTexture& grab : state->named)
        if (RenderTexture* texture = FindGrabTexture(grab.texture); texture != nullptr && pool != nullptr)
            pool->ReleaseTempBuffer(texture);
    state->named.clear();
}

// Forgets the textures without giving them back (the engine's clean-up, after the pool).
inline void ResetGrabTextures()
{
    GrabTextureState*& state = GrabTextureStatePointer();
    delete state;
    state = nullptr;
}
} // namespace Glintmark
