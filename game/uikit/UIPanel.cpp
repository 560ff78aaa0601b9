#include "game/uikit/UIPanel.h"

#include "game/GameScripts.h"
#include "scriptapi/Core/SerializationAttributes.h"

namespace Game
{
void UIPanel::ctor()
{
    BrevixBehaviour::ctor();
    startingRenderQueue = 3000;
    drawCallClipRange = OrmelEngine::Vector4{0.0f, 0.0f, 1.0f, 1.0f};
    mClipSoftness = OrmelEngine::Vector2{4.0f, 4.0f};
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
}
} // namespace Game

BREVIX_DEFINE_ENUM(Game::UIPanel::RenderQueue, Game::kGameImage, "", "UIPanel+RenderQueue")
{
    BREVIX_ENUM_VALUE(Game::UIPanel::RenderQueue, Automatic);
    BREVIX_ENUM_VALUE(Game::UIPanel::RenderQueue, StartAt);
    BREVIX_ENUM_VALUE(Game::UIPanel::RenderQueue, Explicit);
}
