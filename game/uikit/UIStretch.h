#pragma once
// Legacy stretching: UIStretch sizes its own sprite, widget, panel clip region or transform
// scale to a fraction of the legacy reference rectangle (see UIAnchor.h), or fits it to the
// rectangle keeping its initial aspect ratio, covering it or inside it. Every frame, or once at
// start and again whenever the screen's size changes when it runs only once.
#include <cstdint>

#include "game/uikit/UIAnchor.h"
#include "game/uikit/UIPanel.h"
#include "game/uikit/UISprite.h"

namespace Game
{
enum class UIStretchStyle : int32_t
{
    None = 0,
    Horizontal = 1,
    Vertical = 2,
    Both = 3,
    BasedOnHeight = 4,
    FillKeepingRatio = 5,
    FitInternalKeepingRatio = 6
};

struct UIStretch : OrmelEngine::BrevixBehaviour
{
    using Style = UIStretchStyle;

    OrmelEngine::Camera* uiCamera;
    OrmelEngine::GameObject* container;
    UIStretchStyle style;
    bool runOnlyOnce;
    OrmelEngine::Vector2 relativeSize;
    OrmelEngine::Vector2 initialSize;
    OrmelEngine::Vector2 borderPadding;
    UIWidget* widgetContainer;
    OrmelEngine::Transform* mTrans;
    UIWidget* mWidget;
    UISprite* mSprite;
    UIPanel* mPanel;
    UIRoot* mRoot;
    OrmelEngine::Animation* mAnim;
    OrmelEngine::Rect mRect;
    bool mStarted;

    void ctor();
    void Awake();
    void OnDestroy();
    void Start();
    void Update();
    void ScreenSizeChanged();
    // The size of the style for a reference of rw x rh, from the current size; the ratio styles
    // leave it alone when a side of the initial size or of the reference is 0.
    OrmelEngine::Vector3 StretchedSize(OrmelEngine::Vector3 size, float rw, float rh);
    BREVIX_CLASS(UIStretch)
};
} // namespace Game

BREVIX_ENUM_DECL(Game::UIStretchStyle)
