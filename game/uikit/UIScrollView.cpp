#include "game/uikit/UIScrollView.h"

#include "game/GameScripts.h"
#include "platform/script_runtime/Call.h"

namespace Game
{
void UIScrollView::CallUpdatePosition()
{
    brevix::CallOverride<void>(this, BREVIX_METHOD(UIScrollView, "UpdatePosition", 0));
}

void UIScrollView::CallUpdateScrollbars()
{
    brevix::CallOverride<void>(this, BREVIX_METHOD(UIScrollView, "UpdateScrollbars", 0));
}

void UIScrollView::CallUpdateScrollbars(bool recalculateBounds)
{
    brevix::CallOverride<void>(this, BREVIX_METHOD(UIScrollView, "UpdateScrollbars", 1), recalculateBounds);
}

BREVIX_DEFINE_CLASS(UIScrollView, OrmelEngine::BrevixBehaviour, kGameImage, "", "UIScrollView", brevix::kTypePublic)
{
    using namespace brevix;
    constexpr uint32_t kVirtual = kMethodPublic | kMethodVirtual | kMethodNewSlot;
    d.AddMethod<&UIScrollView::UpdatePosition>("UpdatePosition", kVirtual);
    d.AddMethod<static_cast<void (UIScrollView::*)()>(&UIScrollView::UpdateScrollbars)>("UpdateScrollbars", kVirtual);
    d.AddMethod<static_cast<void (UIScrollView::*)(bool)>(&UIScrollView::UpdateScrollbars)>(
        "UpdateScrollbars", kVirtual, {"recalculateBounds"});
}
} // namespace Game
