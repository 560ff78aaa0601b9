#pragma once
// A camera's chain of image filters: script behaviours whose "OnRenderImage" draws a source
// picture into a destination. Filters marked to run after the opaque geometry form their own
// list; each list runs in the order of the behaviours on their game object. Between filters
// the picture moves through temporary textures of the pool, each step writing into the texture
// the step before it read from; the last filter of a stage writes the stage's destination.

#include "Runtime/Core/Containers/DynamicArray.h"

struct RenderSurfaceBase;
class RenderTexture;
class Texture;
struct Vector2f;
namespace Ormel
{
class Component;
class Material;
}

typedef void (*ImageFilterCallback)(Ormel::Component* behaviour, RenderTexture* source, RenderTexture* destination);

struct ImageFilter
{
    // Not owned; the behaviour adds and removes its own entry.
    Ormel::Component* behaviour;
    ImageFilterCallback callback;
    // The filter turns a high-dynamic-range picture into a low one.
    bool transformsToLDR;
    bool afterOpaque;
};

// The position of the component in its game object's list; -1 without a game object or when
// the list does not hold it.
int GetComponentIndexInGameObject(Ormel::Component& component);

class ImageFilters
{
public:
    // Inserted after the last entry whose behaviour stands at or before the new one's on the
    // game object (at the front when there is none); adding twice gives two entries.
    void AddImageFilter(const ImageFilter& filter);
    // Removes every entry of the behaviour and callback from both lists.
    void RemoveImageFilter(const ImageFilter& filter);

    const dynamic_array<ImageFilter>& GetAfterOpaqueFilters() const { return m_AfterOpaqueFilters; }
    const dynamic_array<ImageFilter>& GetFilters() const { return m_Filters; }

    // Takes the scene and second targets from the temporary pool for the coming camera
    // render; nothing without filters unless forceTexture.
    void Prepare(bool forceTexture, bool hdr, int antiAliasing);
    RenderTexture* GetSceneTarget() const { return m_SceneTarget; }
    // Where the latest stage left the picture; null for the back buffer.
    RenderTexture* GetResultTarget() const { return m_ResultTarget; }
    // The texture the transparent half draws into after the after-opaque stage.
    RenderTexture* GetTargetAfterOpaque(bool forceTexture, bool grabbed) const;
    // Runs one stage: the after-opaque filters, or the final ones into destination (null:
    // the back buffer), releasing the chain's textures after the final stage.
    void Render(RenderTexture* destination, bool forceTexture, bool afterOpaque, bool grabbed, bool hdr);

private:
    // A new non-HDR spare in place of spare (when there is one), which goes back to the pool.
    void SwitchToLDR(RenderTexture*& spare);
    // Back to the pool, and out of the scene or second target when it was one of them.
    void ReleaseChainTexture(RenderTexture* texture);
    bool IsTarget(const RenderTexture* texture) const
    {
        return texture == m_SceneTarget || texture == m_SecondTarget;
    }

    dynamic_array<ImageFilter> m_AfterOpaqueFilters;
    dynamic_array<ImageFilter> m_Filters;
    RenderTexture* m_SceneTarget = nullptr;
    RenderTexture* m_SecondTarget = nullptr;
    RenderTexture* m_ResultTarget = nullptr;
};

// What the running stage and the blits share, process-wide: whether a filter is being called,
// and the stage's source and final destination. A stage saves it when it starts and restores
// it when it ends, so a stage run from inside a filter leaves the outer one's intact.
struct ImageFilterChainState
{
    bool insideFilter = false;
    RenderTexture* source = nullptr;
    RenderTexture* destination = nullptr;
};
ImageFilterChainState& GetImageFilterChainState();

// A texture of the pool at the pixel size of the camera being rendered (half of a side with
// halfWidth / halfHeight): with a depth buffer of more than 16 bits when depth, the device's
// HDR or default format, sRGB reads and writes when linear and not hdr; its texel height made
// positive. Null when the pool cannot give one.
RenderTexture* GetImageFilterTempTexture(bool depth, bool hdr, bool linear, int antiAliasing, bool halfWidth = false,
                                         bool halfHeight = false);

// The surfaces to bind when target (null: the back buffer) becomes the active target; inside a
// filter, the chain destination borrows the chain source's depth when their sizes match.
void GetBlitSurfaces(RenderTexture* target, RenderSurfaceBase*& color, RenderSurfaceBase*& depth);
void SetRenderTargetForBlit(RenderTexture* target, int flags);
// Draws source (may be null) into destination through the material's pass, or all passes for
// -1; setTarget binds destination first.
void BlitWithMaterial(Texture* source, RenderTexture* destination, Ormel::Material* material, int pass,
                      bool setTarget);
// The full-screen quad at depth 0.1, every texture unit at the corner's coordinate: v 1 at the
// bottom edge when flipped; uScale and vScale shrink the range to the part of a device texture
// that holds the picture.
void DrawBlitQuad(bool flipped, float uScale, float vScale);
// A copy through the built-in "Hidden/BlitCopy" material, made on first use and kept for the
// process.
void BlitTexture(Texture* source, RenderTexture* destination);
// Every pass of the material over a full-screen quad, texture unit j sampling at tap j's offset.
void BlitMultiTap(Texture* source, RenderTexture* destination, Ormel::Material* material, const Vector2f* offsets,
                  int offsetCount);
