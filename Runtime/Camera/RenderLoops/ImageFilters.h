#pragma once
// A camera's chain of image filters: script behaviours whose "OnRenderImage" draws a source
// picture into a destination. Filters marked to run after the opaque geometry form their own
// list; each list runs in the order of the behaviours on their game object. The chain's
// temporary textures and the run of a stage come with the camera's rendering.

#include "Runtime/Core/Containers/DynamicArray.h"

class RenderSurfaceBase;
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
    dynamic_array<ImageFilter> m_AfterOpaqueFilters;
    dynamic_array<ImageFilter> m_Filters;
    RenderTexture* m_SceneTarget = nullptr;
    RenderTexture* m_SecondTarget = nullptr;
    RenderTexture* m_ResultTarget = nullptr;
};

// The surfaces to bind when target (null: the back buffer) becomes the active target; inside a
// filter, the chain destination borrows the chain source's depth when their sizes match.
void GetBlitSurfaces(RenderTexture* target, RenderSurfaceBase*& color, RenderSurfaceBase*& depth);
void SetRenderTargetForBlit(RenderTexture* target, int flags);
// Draws source (may be null) into destination through the material's pass, or all passes for
// -1; setTarget binds destination first.
void BlitWithMaterial(Texture* source, RenderTexture* destination, Ormel::Material* material, int pass,
                      bool setTarget);
// A copy through the built-in "Hidden/BlitCopy" material.
void BlitTexture(Texture* source, RenderTexture* destination);
// Every pass of the material over a full-screen quad, texture unit j sampling at tap j's offset.
void BlitMultiTap(Texture* source, RenderTexture* destination, Ormel::Material* material, const Vector2f* offsets,
                  int offsetCount);
