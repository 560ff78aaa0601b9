/*
 * Keeps the list of displays that scripts see and lets each one act on its native handle. The
 * shared state is the array, the main display and the update event, all set up by the class
 * initializer, so static entry points run that initializer before they touch it. Instance members
 * pass their handle to static wrappers, which ready the class and then call through a slot.
 * RecreateDisplayList replaces the list with wrappers for new handles, and FireDisplaysUpdated
 * tells the subscribers; the two are separate calls.
 */
#include "scriptapi/Graphics/Display.h"

#include "scriptapi/Attributes/Attributes.h"
#include "scriptapi/Core/CoreCommon.h"

namespace OrmelEngine
{
namespace
{
// The handle is a void* in C++ and System.IntPtr in the text; the two sizes come back through the
// references.
InternalCallSlot<void(void*, int32_t&, int32_t&)> s_GetSystemExt(
    "OrmelEngine.Display::GetSystemExtImpl(System.IntPtr,System.Int32&,System.Int32&)");
InternalCallSlot<void(void*, int32_t&, int32_t&)> s_GetRenderingExt(
    "OrmelEngine.Display::GetRenderingExtImpl(System.IntPtr,System.Int32&,System.Int32&)");
InternalCallSlot<void(void*, RenderBuffer&, RenderBuffer&)> s_GetRenderingBuffers(
    "OrmelEngine.Display::GetRenderingBuffersImpl(System.IntPtr,OrmelEngine.RenderBuffer&,OrmelEngine.RenderBuffer&)");
InternalCallSlot<void(void*, int32_t, int32_t)> s_SetRenderingResolution(
    "OrmelEngine.Display::SetRenderingResolutionImpl(System.IntPtr,System.Int32,System.Int32)");
InternalCallSlot<void(void*)> s_ActivateDisplay("OrmelEngine.Display::ActivateDisplayImpl(System.IntPtr)");

// Needed at the top of static members, because C++ code calling them directly doesn't trigger the
// script runtime's own class set-up.
void EnsureClassInit()
{
    brevix::RunClassInit(Display::StaticClass());
}

// Allocation and construction are two steps here, so the handle is set before anyone else sees the
// object.
Display* NewDisplay(void* handle)
{
    Display* display = brevix::New<Display>();
    display->ctor_handle(handle);
    return display;
}
} // namespace

brevix::Array<Display*>* Display::displays;
Display* Display::_mainDisplay;
Display::DisplaysUpdatedDelegate* Display::onDisplaysUpdated;

void Display::ctor() { nativeDisplay = nullptr; }
// The handle is stored as given; null is a valid value, used for the display that cctor makes.
void Display::ctor_handle(void* handle) { nativeDisplay = handle; }

// Starts with one display whose handle is null, so the list has an entry and a main display before
// RecreateDisplayList first runs.
void Display::cctor()
{
    displays = brevix::NewArray<Display*>(1);
    (*displays)[0] = NewDisplay(nullptr);
    // The main display is the same object as element 0, not a second wrapper, so comparing the two
    // by reference succeeds.
    _mainDisplay = (*displays)[0];
    onDisplaysUpdated = nullptr;
}

// Returns the live array, not a copy. RecreateDisplayList installs a new array, so one held from
// before goes on showing the old displays.
brevix::Array<Display*>* Display::get_displays()
{
    EnsureClassInit();
    return displays;
}

Display* Display::get_main()
{
    EnsureClassInit();
    return _mainDisplay;
}

void Display::add_onDisplaysUpdated(DisplaysUpdatedDelegate* value)
{
    // Must come before the combine: cctor sets the event to null, and if it ran afterwards it
    // would drop the subscriber just added.
    EnsureClassInit();
    onDisplaysUpdated = static_cast<DisplaysUpdatedDelegate*>(brevix::Delegate::Combine(onDisplaysUpdated, value));
}

void Display::remove_onDisplaysUpdated(DisplaysUpdatedDelegate* value)
{
    EnsureClassInit();
    onDisplaysUpdated = static_cast<DisplaysUpdatedDelegate*>(brevix::Delegate::Remove(onDisplaysUpdated, value));
}

namespace
{
// One side of a size call's answer, both outs starting at 0.
int32_t SideOf(void (*call)(void*, int32_t&, int32_t&), void* handle, bool height)
{
    // The call fills both sides and one is kept: for an answer of 1920 by 1080, height false gives
    // 1920 and height true gives 1080. If the call writes nothing, the result is 0.
    int32_t w = 0, h = 0;
    call(handle, w, h);
    return height ? h : w;
}
} // namespace

// Each size getter makes a native call of its own, so reading width and then height asks twice and
// nothing is remembered between them.
int32_t Display::get_renderingWidth() { return SideOf(GetRenderingExtImpl, nativeDisplay, false); }
int32_t Display::get_renderingHeight() { return SideOf(GetRenderingExtImpl, nativeDisplay, true); }
int32_t Display::get_systemWidth() { return SideOf(GetSystemExtImpl, nativeDisplay, false); }
int32_t Display::get_systemHeight() { return SideOf(GetSystemExtImpl, nativeDisplay, true); }

// The native call delivers both buffers together, so the depth one is fetched as well and dropped.
RenderBuffer Display::get_colorBuffer()
{
    RenderBuffer color{}, depth{};
    GetRenderingBuffersImpl(nativeDisplay, color, depth);
    return color;
}

RenderBuffer Display::get_depthBuffer()
{
    RenderBuffer color{}, depth{};
    GetRenderingBuffersImpl(nativeDisplay, color, depth);
    return depth;
}

void Display::Activate() { ActivateDisplayImpl(nativeDisplay); }
void Display::SetRenderingResolution(int32_t w, int32_t h) { SetRenderingResolutionImpl(nativeDisplay, w, h); }

// Builds a fresh wrapper for each handle, in the order given: three handles make three displays,
// and the first becomes the main one. Existing Display objects aren't updated and keep their old
// handles. The parameter has the same name as the instance field but is the array of handles.
void Display::RecreateDisplayList(brevix::Array<void*>* nativeDisplay)
{
    EnsureClassInit();
    // Checked before anything is assigned, so a null argument leaves the current list in place.
    brevix::NotNull(nativeDisplay);
    displays = brevix::NewArray<Display*>((uint64_t)nativeDisplay->Count());
    for (int32_t i = 0; i < nativeDisplay->Count(); ++i)
        (*displays)[(size_t)i] = NewDisplay((*nativeDisplay)[(size_t)i]);
    // An empty list raises the same error as reading element 0 would. By then displays is already
    // the new empty array, while _mainDisplay still refers to the earlier display.
    if (displays->Count() == 0)
        brevix::RaiseIndexOutOfRange();
    _mainDisplay = (*displays)[0];
}

// Subscribers read whatever list is in place at that moment, so the list has to be rebuilt before
// this is called for them to see the new displays.
void Display::FireDisplaysUpdated()
{
    EnsureClassInit();
    if (onDisplaysUpdated != nullptr)
        onDisplaysUpdated->Invoke();
}

// The internal calls are static: the class is made ready before the first.
void Display::GetSystemExtImpl(void* handle, int32_t& w, int32_t& h)
{
    EnsureClassInit();
    s_GetSystemExt.Get()(handle, w, h);
}

void Display::GetRenderingExtImpl(void* handle, int32_t& w, int32_t& h)
{
    EnsureClassInit();
    s_GetRenderingExt.Get()(handle, w, h);
}

void Display::GetRenderingBuffersImpl(void* handle, RenderBuffer& color, RenderBuffer& depth)
{
    EnsureClassInit();
    s_GetRenderingBuffers.Get()(handle, color, depth);
}

void Display::SetRenderingResolutionImpl(void* handle, int32_t w, int32_t h)
{
    EnsureClassInit();
    s_SetRenderingResolution.Get()(handle, w, h);
}

void Display::ActivateDisplayImpl(void* handle)
{
    EnsureClassInit();
    s_ActivateDisplay.Get()(handle);
}

BREVIX_DEFINE_CLASS(Display, brevix::Object, kEngineImage, kEngineNamespace, "Display", kSealedClassFlags)
{
    using namespace brevix;
    using Self = Display;
    constexpr uint32_t kProperty = kMethodPublic | kMethodSpecialName;
    constexpr uint32_t kStaticProperty = kProperty | kMethodStatic;
    // The wrappers are private and static in the script type; scripts reach them through the
    // public instance members, which supply the handle.
    constexpr uint32_t kBinding = kMethodPrivate | kMethodStatic;
    d.AddField("nativeDisplay", &Self::nativeDisplay, kFieldAssembly);
    d.AddStaticField("displays", &Self::displays, kFieldPublic);
    d.AddStaticField("_mainDisplay", &Self::_mainDisplay, kFieldAssembly);
    d.AddStaticField("onDisplaysUpdated", &Self::onDisplaysUpdated, kFieldPrivate);
    // Assembly access, the .NET counterpart of C#'s internal, keeps both constructors from scripts
    // outside the engine's own assembly, so those scripts get displays from the list or from
    // get_main.
    d.AddCtor<&Self::ctor>(kMethodAssembly);
    d.AddCtor<&Self::ctor_handle>(kMethodAssembly, {"nativeDisplay"});
    d.AddStaticCtor<&Self::cctor>();
    d.AddMethod<&Self::get_main>("get_main", kStaticProperty);
    d.AddMethod<&Self::add_onDisplaysUpdated>("add_onDisplaysUpdated", kStaticProperty, {"value"});
    d.AddMethod<&Self::remove_onDisplaysUpdated>("remove_onDisplaysUpdated", kStaticProperty, {"value"});
    d.AddMethod<&Self::get_renderingWidth>("get_renderingWidth", kProperty);
    d.AddMethod<&Self::get_renderingHeight>("get_renderingHeight", kProperty);
    d.AddMethod<&Self::get_systemWidth>("get_systemWidth", kProperty);
    d.AddMethod<&Self::get_systemHeight>("get_systemHeight", kProperty);
    d.AddMethod<&Self::get_colorBuffer>("get_colorBuffer", kProperty);
    d.AddMethod<&Self::get_depthBuffer>("get_depthBuffer", kProperty);
    d.AddMethod<&Self::Activate>("Activate", kMethodPublic);
    d.AddMethod<&Self::SetRenderingResolution>("SetRenderingResolution", kMethodPublic, {"w", "h"});
    d.AddMethod<&Self::RecreateDisplayList>("RecreateDisplayList", kMethodPrivate | kMethodStatic, {"nativeDisplay"});
    d.AddMethod<&Self::FireDisplaysUpdated>("FireDisplaysUpdated", kMethodPrivate | kMethodStatic);
    AddBinding<&Self::GetSystemExtImpl>(d, "GetSystemExtImpl", kBinding, {"nativeDisplay", "w", "h"});
    AddBinding<&Self::GetRenderingExtImpl>(d, "GetRenderingExtImpl", kBinding, {"nativeDisplay", "w", "h"});
    AddBinding<&Self::GetRenderingBuffersImpl>(d, "GetRenderingBuffersImpl", kBinding,
                                               {"nativeDisplay", "color", "depth"});
    AddBinding<&Self::SetRenderingResolutionImpl>(d, "SetRenderingResolutionImpl", kBinding,
                                                  {"nativeDisplay", "w", "h"});
    AddBinding<&Self::ActivateDisplayImpl>(d, "ActivateDisplayImpl", kBinding, {"nativeDisplay"});
}

BREVIX_DEFINE_DELEGATE(Display::DisplaysUpdatedDelegate, kEngineImage, kEngineNamespace,
                       "Display+DisplaysUpdatedDelegate")

BREVIX_DEFINE_VALUETYPE(RenderBuffer, kEngineImage, kEngineNamespace, "RenderBuffer", kValueTypeFlags)
{
    using Self = RenderBuffer;
    // The native call writes buffers through references to this struct, so a change to its fields
    // must be matched on the native side.
    d.AddField("m_RenderTextureInstanceID", &Self::m_RenderTextureInstanceID, brevix::kFieldAssembly);
    d.AddField("m_BufferPtr", &Self::m_BufferPtr, brevix::kFieldAssembly);
}
} // namespace OrmelEngine
