#pragma once
// UITooltip: the one on-screen tooltip window, a label with an optional sliced background under
// one transform. `ShowText` places a text beside the pointer, sizes the background around it,
// keeps the window on screen and fades it in on unscaled time (so it also fades while the game
// is paused); an empty text fades it out. The fade optionally grows the window into place from
// a larger scale shifted up and left.
#include "platform/script_runtime/Describe.h"
#include "scriptapi/Core/Object.h"
#include "scriptapi/Math/Vector3.h"

namespace OrmelEngine
{
struct Camera;
struct Transform;
} // namespace OrmelEngine

namespace Game
{
struct UILabel;
struct UISprite;
struct UIWidget;

struct UITooltip : OrmelEngine::BrevixBehaviour
{
    OrmelEngine::Camera* uiCamera;
    UILabel* text;
    UISprite* background;
    float appearSpeed;
    bool scalingTransitions;
    OrmelEngine::Transform* mTrans;
    float mTarget;
    float mCurrent;
    OrmelEngine::Vector3 mPos;
    OrmelEngine::Vector3 mSize;
    brevix::Array<UIWidget*>* mWidgets;

    static UITooltip* mInstance;

    void ctor();
    static void ShowText(brevix::String* tooltipText);
    static bool get_isVisible();
    void SetText(brevix::String* tooltipText);
    void SetAlpha(float val);
    void Awake() { mInstance = this; }
    void OnDestroy() { mInstance = nullptr; }
    void Start();
    void Update();
    BREVIX_CLASS(UITooltip)
};
} // namespace Game
