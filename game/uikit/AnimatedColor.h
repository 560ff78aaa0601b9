#pragma once
// AnimatedAlpha and AnimatedColor: copy a stored alpha or colour to their object's widget (and,
// for alpha, panel) in every late update, so that an animation clip or code changing the stored
// field shows on screen; the stored value wins over whatever else wrote the widget.
#include "platform/script_runtime/Describe.h"
#include "scriptapi/Core/Object.h"
#include "scriptapi/Math/Color.h"

namespace Game
{
struct UIPanel;
struct UIWidget;

struct AnimatedAlpha : OrmelEngine::BrevixBehaviour
{
    float alpha;
    UIWidget* mWidget;
    UIPanel* mPanel;

    void ctor();
    void OnEnable();
    void LateUpdate();
    BREVIX_CLASS(AnimatedAlpha)
};

struct AnimatedColor : OrmelEngine::BrevixBehaviour
{
    OrmelEngine::Color color;
    UIWidget* mWidget;

    void ctor();
    void OnEnable();
    void LateUpdate();
    BREVIX_CLASS(AnimatedColor)
};
} // namespace Game
