#pragma once
// UISliderColors: tints a sprite along a gradient of colours by its bar's value, keeping the
// sprite's own alpha. UISoundVolume: a slider bound to the kit's sound volume ("Sound").
#include "platform/script_runtime/Describe.h"
#include "scriptapi/Core/Object.h"
#include "scriptapi/Math/Color.h"

namespace Game
{
struct UIProgressBar;
struct UISlider;
struct UISprite;

struct UISliderColors : OrmelEngine::BrevixBehaviour
{
    UISprite* sprite;
    brevix::Array<OrmelEngine::Color>* colors;
    UIProgressBar* mBar;

    void ctor();
    void Start();
    void Update();
    BREVIX_CLASS(UISliderColors)
};

struct UISoundVolume : OrmelEngine::BrevixBehaviour
{
    UISlider* mSlider;

    void Awake();
    void OnChange();
    BREVIX_CLASS(UISoundVolume)
};
} // namespace Game
