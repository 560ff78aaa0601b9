#pragma once
// A camera's chain of image filters: script behaviours whose "OnRenderImage" draws a source
// picture into a destination. Filters marked to run after the opaque geometry form their own
// list; each list runs in the order of the behaviours on their game object. The chain's
// temporary textures and the run of a stage come with the camera's rendering.

#include "Runtime/Core/Containers/DynamicArray.h"

class RenderTexture;
namespace Ormel
{
class Component;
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

private:
    dynamic_array<ImageFilter> m_AfterOpaqueFilters;
    dynamic_array<ImageFilter> m_Filters;
};
