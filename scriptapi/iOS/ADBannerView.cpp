/*
 * Passes script calls on a banner to the engine's native functions and keeps the script handlers
 * of the two banner events. The constructor stores the pointer that the native create call
 * returns; the other instance members and the finalizer hand that pointer on, so they depend on
 * the constructor having run. The events are static and so shared by all banners: add and remove
 * replace the stored delegate, and the Fire methods invoke it. The blocks at the end describe the
 * class, its delegates and its enums to the script runtime.
 */
#include "scriptapi/iOS/ADBannerView.h"

#include "scriptapi/Core/CoreCommon.h"
#include "scriptapi/Core/Screen.h"

namespace OrmelEngine
{
namespace
{
// The template argument is the C++ form of the signature in the string: System.IntPtr is void*,
// and the enums travel as plain int32_t. Change one and the other must follow, because the
// compiler cannot compare them.
InternalCallSlot<void*(int32_t, int32_t)> s_CreateBanner(
    "OrmelEngine.ADBannerView::Native_CreateBanner(System.Int32,System.Int32)");
InternalCallSlot<bool(int32_t)> s_BannerTypeAvailable("OrmelEngine.ADBannerView::Native_BannerTypeAvailable(System.Int32)");
InternalCallSlot<bool(void*)> s_BannerAdLoaded("OrmelEngine.ADBannerView::Native_BannerAdLoaded(System.IntPtr)");
InternalCallSlot<void(void*, bool)> s_ShowBanner(
    "OrmelEngine.ADBannerView::Native_ShowBanner(System.IntPtr,System.Boolean)");
// The vector goes by reference here, which the "&" in the string has to show as well.
InternalCallSlot<void(void*, Vector2&)> s_MoveBanner(
    "OrmelEngine.ADBannerView::INTERNAL_CALL_Native_MoveBanner(System.IntPtr,OrmelEngine.Vector2&)");
InternalCallSlot<void(void*)> s_DestroyBanner("OrmelEngine.ADBannerView::Native_DestroyBanner(System.IntPtr)");

// The cast brings the result back to the event's own delegate type. It is unchecked and holds
// because D makes both operands the same type. As in .NET, a null current gives value alone, so
// the first subscription needs no special case.
template <class D>
D* Combined(D* current, D* value)
{
    return static_cast<D*>(brevix::Delegate::Combine(current, value));
}

// As in .NET, taking away the last handler gives null, the state the Fire methods test for, and
// taking away one that was not added leaves the list as it was.
template <class D>
D* Removed(D* current, D* value)
{
    return static_cast<D*>(brevix::Delegate::Remove(current, value));
}
} // namespace

ADBannerView::BannerWasClickedDelegate* ADBannerView::onBannerWasClicked;
ADBannerView::BannerWasLoadedDelegate* ADBannerView::onBannerWasLoaded;

void ADBannerView::ctor(Type type, Layout layout)
{
    // An enum class does not convert to int32_t by itself, hence the casts; BottomRight, for
    // example, is sent as 5. Neither argument is kept in the object.
    _bannerView = Native_CreateBanner(static_cast<int32_t>(type), static_cast<int32_t>(layout));
}

// System.Object's finalizer, which would run after the release, has nothing to do.
void ADBannerView::Finalize()
{
    Native_DestroyBanner(_bannerView);
}

bool ADBannerView::IsAvailable(Type type)
{
    // Needs no banner, so a script can ask this before it constructs one.
    return Native_BannerTypeAvailable(static_cast<int32_t>(type));
}

bool ADBannerView::get_loaded()
{
    // Asked of the native banner on each read; the object holds no loaded flag of its own.
    return Native_BannerAdLoaded(_bannerView);
}

void ADBannerView::set_visible(bool value)
{
    Native_ShowBanner(_bannerView, value);
}

// Pixels to fractions of the screen, divided in floats. A side of no pixels (a screen not
// sized yet) gives the fraction 0 there, not the infinity or NaN of a division by zero.
void ADBannerView::set_position(Vector2 value)
{
    // The size is read at each call, so a position set earlier is not worked out again here when
    // the screen size changes.
    const int32_t width = Screen::get_width();
    const int32_t height = Screen::get_height();
    // On a 640 by 960 screen the point (320, 240) becomes (0.5, 0.25). Nothing is clamped: x = 960
    // gives 1.5. The fraction is a named variable because the native call takes a non-const
    // reference, which cannot bind to a temporary.
    Vector2 fraction{width > 0 ? value.x / static_cast<float>(width) : 0.0f,
                     height > 0 ? value.y / static_cast<float>(height) : 0.0f};
    INTERNAL_CALL_Native_MoveBanner(_bannerView, fraction);
}

void ADBannerView::add_onBannerWasClicked(BannerWasClickedDelegate* value)
{
    onBannerWasClicked = Combined(onBannerWasClicked, value);
}

void ADBannerView::remove_onBannerWasClicked(BannerWasClickedDelegate* value)
{
    onBannerWasClicked = Removed(onBannerWasClicked, value);
}

void ADBannerView::add_onBannerWasLoaded(BannerWasLoadedDelegate* value)
{
    onBannerWasLoaded = Combined(onBannerWasLoaded, value);
}

void ADBannerView::remove_onBannerWasLoaded(BannerWasLoadedDelegate* value)
{
    onBannerWasLoaded = Removed(onBannerWasLoaded, value);
}

void ADBannerView::FireBannerWasClicked()
{
    // Null means that no handler is subscribed. The handlers get no argument, so they are not told
    // which banner was tapped.
    if (onBannerWasClicked != nullptr)
        onBannerWasClicked->Invoke();
}

void ADBannerView::FireBannerWasLoaded()
{
    // With several banners, a handler has to read loaded on them to find the one that has its ad.
    if (onBannerWasLoaded != nullptr)
        onBannerWasLoaded->Invoke();
}

void* ADBannerView::Native_CreateBanner(int32_t type, int32_t layout) { return s_CreateBanner.Get()(type, layout); }
bool ADBannerView::Native_BannerTypeAvailable(int32_t type) { return s_BannerTypeAvailable.Get()(type); }
bool ADBannerView::Native_BannerAdLoaded(void* view) { return s_BannerAdLoaded.Get()(view); }
void ADBannerView::Native_ShowBanner(void* view, bool show) { s_ShowBanner.Get()(view, show); }
void ADBannerView::INTERNAL_CALL_Native_MoveBanner(void* view, Vector2& pos) { s_MoveBanner.Get()(view, pos); }
void ADBannerView::Native_DestroyBanner(void* view) { s_DestroyBanner.Get()(view); }

BREVIX_DEFINE_CLASS(ADBannerView, brevix::Object, kEngineImage, kEngineNamespace, "ADBannerView", kSealedClassFlags)
{
    using namespace brevix;
    using A = ADBannerView;
    // The special-name flag marks property and event accessors, as in .NET metadata.
    const uint32_t kAccessor = kMethodPublic | kMethodSpecialName;
    d.AddField("_bannerView", &A::_bannerView, kFieldPrivate);
    d.AddStaticField("onBannerWasClicked", &A::onBannerWasClicked, kFieldPrivate);
    d.AddStaticField("onBannerWasLoaded", &A::onBannerWasLoaded, kFieldPrivate);
    d.AddCtor<&A::ctor>(kMethodPublic, {"type", "layout"});
    // Protected and virtual under exactly this name, as .NET expects of an override of
    // Object.Finalize.
    d.AddMethod<&A::Finalize>("Finalize", kMethodFamily | kMethodVirtual);
    d.AddMethod<&A::IsAvailable>("IsAvailable", kMethodPublic, {"type"});
    d.AddMethod<&A::get_loaded>("get_loaded", kAccessor);
    d.AddMethod<&A::set_visible>("set_visible", kAccessor, {"value"});
    d.AddMethod<&A::set_position>("set_position", kAccessor, {"value"});
    d.AddMethod<&A::add_onBannerWasClicked>("add_onBannerWasClicked", kAccessor, {"value"});
    d.AddMethod<&A::remove_onBannerWasClicked>("remove_onBannerWasClicked", kAccessor, {"value"});
    d.AddMethod<&A::add_onBannerWasLoaded>("add_onBannerWasLoaded", kAccessor, {"value"});
    d.AddMethod<&A::remove_onBannerWasLoaded>("remove_onBannerWasLoaded", kAccessor, {"value"});
    d.AddMethod<&A::FireBannerWasClicked>("FireBannerWasClicked", kMethodPrivate);
    d.AddMethod<&A::FireBannerWasLoaded>("FireBannerWasLoaded", kMethodPrivate);
    // AddBinding takes the methods that only forward to a native slot; those with a body of their
    // own go through AddMethod above.
    AddBinding<&A::Native_CreateBanner>(d, "Native_CreateBanner", kMethodPrivate, {"type", "layout"});
    AddBinding<&A::Native_BannerTypeAvailable>(d, "Native_BannerTypeAvailable", kMethodPrivate, {"type"});
    AddBinding<&A::Native_BannerAdLoaded>(d, "Native_BannerAdLoaded", kMethodPrivate, {"view"});
    AddBinding<&A::Native_ShowBanner>(d, "Native_ShowBanner", kMethodPrivate, {"view", "show"});
    AddBinding<&A::INTERNAL_CALL_Native_MoveBanner>(d, "INTERNAL_CALL_Native_MoveBanner", kMethodPrivate,
                                                    {"view", "pos"});
    AddBinding<&A::Native_DestroyBanner>(d, "Native_DestroyBanner", kMethodPrivate, {"view"});
}

// The "+" joins an outer type and its nested type, as in .NET reflection names.
BREVIX_DEFINE_DELEGATE(ADBannerView::BannerWasClickedDelegate, kEngineImage, kEngineNamespace,
                       "ADBannerView+BannerWasClickedDelegate")
BREVIX_DEFINE_DELEGATE(ADBannerView::BannerWasLoadedDelegate, kEngineImage, kEngineNamespace,
                       "ADBannerView+BannerWasLoadedDelegate")
} // namespace OrmelEngine

BREVIX_DEFINE_ENUM(OrmelEngine::ADBannerView::Type, OrmelEngine::kEngineImage, OrmelEngine::kEngineNamespace,
                   "ADBannerView+Type")
{
    using T = OrmelEngine::ADBannerView::Type;
    BREVIX_ENUM_VALUE(T, Banner);
    BREVIX_ENUM_VALUE(T, MediumRect);
}

BREVIX_DEFINE_ENUM(OrmelEngine::ADBannerView::Layout, OrmelEngine::kEngineImage, OrmelEngine::kEngineNamespace,
                   "ADBannerView+Layout")
{
    using T = OrmelEngine::ADBannerView::Layout;
    // Twelve names share ten numbers: Top and TopLeft are both 0, Bottom and BottomLeft both 1. A
    // stored number therefore cannot tell which of the two names was written.
    BREVIX_ENUM_VALUE(T, Top);
    BREVIX_ENUM_VALUE(T, Bottom);
    BREVIX_ENUM_VALUE(T, TopLeft);
    BREVIX_ENUM_VALUE(T, TopRight);
    BREVIX_ENUM_VALUE(T, TopCenter);
    BREVIX_ENUM_VALUE(T, BottomLeft);
    BREVIX_ENUM_VALUE(T, BottomRight);
    BREVIX_ENUM_VALUE(T, BottomCenter);
    BREVIX_ENUM_VALUE(T, CenterLeft);
    BREVIX_ENUM_VALUE(T, CenterRight);
    BREVIX_ENUM_VALUE(T, Center);
    BREVIX_ENUM_VALUE(T, Manual);
}
