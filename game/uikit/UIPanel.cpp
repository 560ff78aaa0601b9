#include "game/uikit/UIPanel.h"

#include "game/GameScripts.h"
#include "game/uikit/UIWidget.h"
#include "game/uikit/VEXATools.h"
#include "scriptapi/Core/SerializationAttributes.h"

namespace Game
{
void UIPanel::ctor()
{
    BrevixBehaviour::ctor();
    startingRenderQueue = 3000;
    drawCallClipRange = OrmelEngine::Vector4{0.0f, 0.0f, 1.0f, 1.0f};
    mClipSoftness = OrmelEngine::Vector2{4.0f, 4.0f};
    worldToLocal = OrmelEngine::Matrix4x4::get_identity();
    widgets = BetterList<UIWidget*>::Create();
}

void UIPanel::AddWidget(UIWidget* w)
{
    if (!widgets->Contains(w))
        widgets->Add(w);
}

void UIPanel::RemoveWidget(UIWidget* w)
{
    widgets->Remove(w);
}

bool UIPanel::IsVisible(UIWidget*)
{
    return true;
}

UIPanel* UIPanel::Find(OrmelEngine::Transform* trans, bool, int32_t)
{
    return VEXATools::FindInParents<UIPanel>(trans);
}

int32_t UIPanel::CompareFunc(UIPanel* a, UIPanel* b)
{
    if (a == b)
        return 0;
    if (a == nullptr)
        return 1;
    if (b == nullptr)
        return -1;
    if (a->mDepth != b->mDepth)
        return a->mDepth < b->mDepth ? -1 : 1;
    return a->GetInstanceID() < b->GetInstanceID() ? -1 : 1;
}

int32_t UIPanel::get_clipCount()
{
    int32_t count = 0;
    for (UIPanel* p = this; OrmelEngine::Object::op_Implicit(p); p = p->mParentPanel)
        if (p->mClipping == UIDrawCallClipping::SoftClip)
            ++count;
    return count;
}

BREVIX_DEFINE_CLASS(UIPanel, OrmelEngine::BrevixBehaviour, kGameImage, "", "UIPanel", brevix::kTypePublic)
{
    using namespace brevix;
    using OrmelEngine::Serialization::StoredField;
    d.AddField("generateNormals", &UIPanel::generateNormals);
    d.AddField("alwaysOnScreen", &UIPanel::alwaysOnScreen);
    d.AddField("renderQueue", &UIPanel::renderQueue);
    d.AddField("startingRenderQueue", &UIPanel::startingRenderQueue);
    d.AddField("drawCallClipRange", &UIPanel::drawCallClipRange, kFieldPublic | kFieldNotSerialized);
    StoredField(d.AddField("mClipping", &UIPanel::mClipping, kFieldPrivate));
    StoredField(d.AddField("mClipSoftness", &UIPanel::mClipSoftness, kFieldPrivate));
    StoredField(d.AddField("mSortingOrder", &UIPanel::mSortingOrder, kFieldPrivate));
    d.AddField("mParentPanel", &UIPanel::mParentPanel, kFieldPrivate);
    d.AddField("widgetsAreStatic", &UIPanel::widgetsAreStatic);
    StoredField(d.AddField("mDepth", &UIPanel::mDepth, kFieldPrivate));
    d.AddField("worldToLocal", &UIPanel::worldToLocal, kFieldPublic | kFieldNotSerialized);
    d.AddField("widgets", &UIPanel::widgets, kFieldPublic | kFieldNotSerialized);
    d.AddCtor<&UIPanel::ctor>();
    constexpr uint32_t kProperty = kMethodPublic | kMethodSpecialName;
    d.AddMethod<&UIPanel::get_clipping>("get_clipping", kProperty);
    d.AddMethod<&UIPanel::set_clipping>("set_clipping", kProperty, {"value"});
    d.AddMethod<&UIPanel::get_clipCount>("get_clipCount", kProperty);
    d.AddMethod<&UIPanel::get_hasClipping>("get_hasClipping", kProperty);
    d.AddMethod<&UIPanel::get_clipSoftness>("get_clipSoftness", kProperty);
    d.AddMethod<&UIPanel::set_clipSoftness>("set_clipSoftness", kProperty, {"value"});
    d.AddMethod<&UIPanel::get_sortingOrder>("get_sortingOrder", kProperty);
    d.AddMethod<&UIPanel::set_sortingOrder>("set_sortingOrder", kProperty, {"value"});
    d.AddMethod<&UIPanel::get_parentPanel>("get_parentPanel", kProperty);
    d.AddMethod<&UIPanel::get_depth>("get_depth", kProperty);
    d.AddMethod<&UIPanel::get_hasCumulativeClipping>("get_hasCumulativeClipping", kProperty);
    d.AddMethod<&UIPanel::AddWidget>("AddWidget", kMethodPublic, {"w"});
    d.AddMethod<&UIPanel::RemoveWidget>("RemoveWidget", kMethodPublic, {"w"});
    d.AddMethod<&UIPanel::IsVisible>("IsVisible", kMethodPublic, {"w"});
    d.AddMethod<&UIPanel::SortWidgets>("SortWidgets", kMethodPublic);
    d.AddMethod<&UIPanel::RebuildAllDrawCalls>("RebuildAllDrawCalls", kMethodPublic);
    d.AddMethod<&UIPanel::Find>("Find", kMethodPublic | kMethodStatic, {"trans", "createIfMissing", "layer"});
    d.AddMethod<&UIPanel::CompareFunc>("CompareFunc", kMethodPublic | kMethodStatic, {"a", "b"});
}
} // namespace Game

BREVIX_DEFINE_ENUM(Game::UIPanel::RenderQueue, Game::kGameImage, "", "UIPanel+RenderQueue")
{
    BREVIX_ENUM_VALUE(Game::UIPanel::RenderQueue, Automatic);
    BREVIX_ENUM_VALUE(Game::UIPanel::RenderQueue, StartAt);
    BREVIX_ENUM_VALUE(Game::UIPanel::RenderQueue, Explicit);
}
