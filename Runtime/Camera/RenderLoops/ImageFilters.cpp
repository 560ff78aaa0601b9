// A camera's image filters: their order, the chain's temporary textures and the run of a stage.

#include "Runtime/Camera/RenderLoops/ImageFilters.h"

#include <algorithm>

#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Texture/RenderTexture.h"
#include "Runtime/Graphics/Texture/TemporaryRenderTexturePool.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Scene/Component.h"
#include "Runtime/Scene/GameObject.h"

namespace
{
// Shared by all cameras and handed out by reference. ChainStateScope sets it for a stage, and
// Render raises insideFilter only around each callback.
ImageFilterChainState s_ChainState;
// The refusal is reported once per process: every camera would repeat it every frame.
bool s_ReportedUnsupported = false;

// Prepare and Render both test this, so Render does not run a chain for which Prepare refused to
// make targets.
bool CanUseImageFilters()
{
    return gGraphicsCaps.npotRT > 0 && RenderTexture::IsEnabled();
}

void ReleaseToPool(RenderTexture* texture)
{
    if (texture == nullptr)
        return;
    if (TemporaryRenderTexturePool* pool = GetTemporaryRenderTexturePool())
        pool->ReleaseTempBuffer(texture);
}

// The stage's chain state for the life of the stage; the outer one comes back however the
// stage is left.
class ChainStateScope
{
public:
    // The outer state is saved before the body overwrites it, so a filter that renders another
    // filtered camera gets its own state back, including insideFilter.
    ChainStateScope(RenderTexture* source, RenderTexture* destination) : m_Saved(s_ChainState)
    {
        s_ChainState.insideFilter = false;
        s_ChainState.source = source;
        s_ChainState.destination = destination;
    }
    ~ChainStateScope() { s_ChainState = m_Saved; }
    // A copy would restore the saved state a second time when destroyed.
    ChainStateScope(const ChainStateScope&) = delete;
    ChainStateScope& operator=(const ChainStateScope&) = delete;

private:
    ImageFilterChainState m_Saved;
};

// Colour about to be overwritten need not be loaded; the borrowed scene depth (or the back
// buffer's) must be kept, any other depth need not.
void DiscardBeforeFilter(GfxDevice& device, RenderTexture* destination)
{
    RenderSurfaceBase* color = nullptr;
    RenderSurfaceBase* depth = nullptr;
    GetBlitSurfaces(destination, color, depth);
    if (color != nullptr && !color->backBuffer)
        device.DiscardContents(color);
    if (depth == nullptr)
        return;
    RenderTexture* source = s_ChainState.source;
    // Compares surfaces, not textures: a destination without its own depth can be paired with the
    // depth of the stage's source, which later drawing may still need.
    const bool sourceDepth = source != nullptr && source->GetDepthSurface() == depth;
    if (sourceDepth || depth->backBuffer)
        device.IgnoreSurfaceResolve(depth);
    else
        device.DiscardContents(depth);
}
} // namespace

ImageFilterChainState& GetImageFilterChainState()
{
    return s_ChainState;
}

// Returns null without a pool. Sizes are passed as codes, -1 for full and -2 for half, separately
// for width and height.
RenderTexture* GetImageFilterTempTexture(bool depth, bool hdr, bool linear, int antiAliasing, bool halfWidth,
                                         bool halfHeight)
{
    TemporaryRenderTexturePool* pool = GetTemporaryRenderTexturePool();
    if (pool == nullptr)
        return nullptr;
    // sRGB conversion is only wanted for low-range textures in linear colour space; HDR textures
    // hold linear values as they are.
    const int readWrite =
        linear && !hdr ? TemporaryRenderTexturePool::kReadWriteSRGB : TemporaryRenderTexturePool::kReadWriteLinear;
    RenderTexture* texture =
        pool->GetTempBuffer(halfWidth ? -2 : -1, halfHeight ? -2 : -1, (DepthBufferFormat)(depth ? 2 : 0),
                            hdr ? kRTFormatDefaultHDR : kRTFormatDefault, 0, readWrite, antiAliasing);
    if (texture != nullptr)
        texture->AdjustTexelSizeForFlip(true);
    return texture;
}

// Gives the sort key for AddImageFilter; -1, for a component without a game object, sorts before
// every real index.
int GetComponentIndexInGameObject(Ormel::Component& component)
{
    Ormel::GameObject* gameObject = component.GetGameObject();
    return gameObject != nullptr ? gameObject->GetComponentIndex(&component) : -1;
}

// Keeps each list ordered by component index, inserting from the back so that equal indices stay
// in the order they were added. With 1 and 4 present, a filter with index 2 passes 4, stops at 1
// and lands between them. A filter without a behaviour counts as -1. Later component reordering
// does not re-sort the list here.
void ImageFilters::AddImageFilter(const ImageFilter& filter)
{
    dynamic_array<ImageFilter>& list = filter.afterOpaque ? m_AfterOpaqueFilters : m_Filters;
    const int index = filter.behaviour != nullptr ? GetComponentIndexInGameObject(*filter.behaviour) : -1;
    size_t position = list.size();
    while (position > 0)
    {
        Ormel::Component* behaviour = list[position - 1].behaviour;
        const int other = behaviour != nullptr ? GetComponentIndexInGameObject(*behaviour) : -1;
        if (other <= index)
            break;
        --position;
    }
    list.insert(list.begin() + position, filter);
}

void ImageFilters::RemoveImageFilter(const ImageFilter& filter)
{
    // Both lists are searched whatever filter.afterOpaque says, and every duplicate goes; the
    // remaining entries keep their order.
    for (dynamic_array<ImageFilter>* list : {&m_AfterOpaqueFilters, &m_Filters})
    {
        ImageFilter* end = std::remove_if(list->begin(), list->end(), [&](const ImageFilter& entry) {
            return entry.behaviour == filter.behaviour && entry.callback == filter.callback;
        });
        // This only ever shrinks the list, so no uninitialised entry appears.
        list->resize_uninitialized((size_t)(end - list->begin()));
    }
}

void ImageFilters::Prepare(bool forceTexture, bool hdr, int antiAliasing)
{
    if (m_AfterOpaqueFilters.empty() && m_Filters.empty() && !forceTexture)
        return;
    if (!CanUseImageFilters())
    {
        if (!s_ReportedUnsupported)
        {
            s_ReportedUnsupported = true;
            ErrorString("can't use image filters (npot-RT are not supported or RT are disabled completely)");
        }
        return;
    }
    // Targets still held from a render whose final stage never ran go back first; otherwise
    // the pool would count them taken for good.
    ReleaseToPool(m_SceneTarget);
    ReleaseToPool(m_SecondTarget);
    // Must run before the members are overwritten below, while they still identify the textures
    // just given back; otherwise the result would point at a pooled texture.
    if (m_ResultTarget == m_SceneTarget || m_ResultTarget == m_SecondTarget)
        m_ResultTarget = nullptr;
    const bool linear = IsLinearColorSpace();
    m_SceneTarget = GetImageFilterTempTexture(true, hdr, linear, antiAliasing);
    // The after-opaque stage writes into the second target, so one low-range filter there makes
    // HDR storage pointless from then on.
    bool secondHDR = hdr;
    for (const ImageFilter& filter : m_AfterOpaqueFilters)
        if (filter.transformsToLDR)
            secondHDR = false;
    m_SecondTarget = GetImageFilterTempTexture(false, secondHDR, linear, antiAliasing);
}

// Tells where the picture is after the opaque stage. The condition mirrors the choice of
// finalDestination in Render: the second target is returned exactly when after-opaque filters
// exist and that stage writes to it. Change both together.
RenderTexture* ImageFilters::GetTargetAfterOpaque(bool forceTexture, bool grabbed) const
{
    if (m_AfterOpaqueFilters.empty() || (m_Filters.empty() && !forceTexture) || (grabbed && !forceTexture))
        return m_SceneTarget;
    return m_SecondTarget;
}

// Swaps the spare for a low-range texture. A null spare is left alone, since Render then allocates
// one with the right format itself.
void ImageFilters::SwitchToLDR(RenderTexture*& spare)
{
    if (spare == nullptr)
        return;
    RenderTexture* replacement = GetImageFilterTempTexture(false, false, IsLinearColorSpace(), 1);
    ReleaseToPool(spare);
    // The members must follow the swap, or the final stage would give the old texture back again.
    // spare itself changes last because both comparisons need the old pointer.
    if (spare == m_SceneTarget)
        m_SceneTarget = replacement;
    if (spare == m_SecondTarget)
        m_SecondTarget = replacement;
    spare = replacement;
}

// Clearing the members keeps the final stage from returning the same texture to the pool twice.
void ImageFilters::ReleaseChainTexture(RenderTexture* texture)
{
    ReleaseToPool(texture);
    if (texture == m_SceneTarget)
        m_SceneTarget = nullptr;
    if (texture == m_SecondTarget)
        m_SecondTarget = nullptr;
}

// Runs one stage by alternating between two textures. With three filters, source S, temporary T
// and destination D, the steps are S to T, T to S, S to D. The after-opaque stage keeps the scene
// and second targets for the final stage, which gives them back; Prepare must therefore come first
// and the final stage last.
void ImageFilters::Render(RenderTexture* destination, bool forceTexture, bool afterOpaque, bool grabbed, bool hdr)
{
    if (!CanUseImageFilters())
        return;
    GfxDevice* device = PeekGfxDevice();
    if (device == nullptr)
        return;
    // Stands as the result when the stage has no filters and copies nothing.
    m_ResultTarget = RenderTexture::GetActive();

    RenderTexture* source;
    RenderTexture* finalDestination;
    if (afterOpaque)
    {
        source = m_SceneTarget;
        finalDestination = forceTexture || (!m_Filters.empty() && !grabbed) ? m_SecondTarget : destination;
    }
    else
    {
        source = GetTargetAfterOpaque(forceTexture, grabbed);
        finalDestination = destination;
    }
    const dynamic_array<ImageFilter>& list = afterOpaque ? m_AfterOpaqueFilters : m_Filters;
    // Taken before the loop, because callbacks can empty the list.
    const bool hadFilters = !list.empty();
    {
        ChainStateScope chain(source, finalDestination);
        const bool linear = IsLinearColorSpace();
        RenderTexture* current = source;
        RenderTexture* spare = nullptr;
        bool stillHDR = hdr;
        // What the last step read from (unless released already) and the spare it left alone.
        RenderTexture* lastRead = nullptr;
        RenderTexture* unusedSpare = nullptr;
        // A filter may remove entries while it runs: the list is read afresh at every step.
        for (size_t i = 0; i < list.size(); ++i)
        {
            // A copy, since the callback may remove entries and shift the list under a reference.
            const ImageFilter filter = list[i];
            const bool last = i + 1 >= list.size();
            RenderTexture* stepDestination = finalDestination;
            if (!last)
            {
                // The last step is exempt: it writes to finalDestination, whose format is not the
                // chain's to change.
                if (filter.transformsToLDR && stillHDR)
                {
                    SwitchToLDR(spare);
                    stillHDR = false;
                }
                // Happens on the first step of a longer chain, and again after a step that
                // released its input.
                if (spare == nullptr)
                    spare = GetImageFilterTempTexture(false, stillHDR, linear, 1);
                stepDestination = spare;
            }

            s_ChainState.insideFilter = true;
            DiscardBeforeFilter(*device, stepDestination);
            filter.callback(filter.behaviour, current, stepDestination);
            s_ChainState.insideFilter = false;

            RenderTexture* nextSpare = current;
            lastRead = current;
            // The chain is low-range from here, so the input goes back at once instead of becoming
            // the spare. Clearing lastRead prevents a second release after the loop.
            if (filter.transformsToLDR && hdr && !stillHDR && current != nullptr)
            {
                ReleaseChainTexture(current);
                nextSpare = nullptr;
                lastRead = nullptr;
            }
            // The same call a new temporary gets, so a reused texture starts the next step like a
            // fresh one.
            if (nextSpare != nullptr)
                nextSpare->AdjustTexelSizeForFlip(true);
            // In earlier steps the spare was the destination and becomes current; only the last
            // step leaves it untouched.
            unusedSpare = last ? spare : nullptr;
            spare = nextSpare;
            current = stepDestination;
        }

        if (!afterOpaque && !hadFilters && forceTexture)
        {
            // Nothing of the final stage brought the picture drawn into a texture to the
            // camera's target: copy it there.
            BlitTexture(source, destination);
            m_ResultTarget = destination;
        }
        else if (hadFilters)
            m_ResultTarget = finalDestination;

        // Returns the chain's own temporaries. In the three-filter example T is the unused spare
        // and is released here, while S is a held target and is left to the final stage.
        for (RenderTexture* texture : {lastRead, unusedSpare})
            if (texture != nullptr && !IsTarget(texture) && texture != finalDestination)
                ReleaseToPool(texture);

        if (!afterOpaque)
        {
            ReleaseToPool(m_SceneTarget);
            m_SceneTarget = nullptr;
            ReleaseToPool(m_SecondTarget);
            // The second target has just gone back to the pool, so it may not remain as the
            // result.
            if (m_ResultTarget == m_SecondTarget)
                m_ResultTarget = nullptr;
            m_SecondTarget = nullptr;
        }
        // Callbacks may leave sRGB writing on; later drawing starts with it off.
        device->SetSRGBWrite(false);
    }
}
