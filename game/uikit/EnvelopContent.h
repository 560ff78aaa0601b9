#pragma once
// EnvelopContent: sizes its widget to envelop the widgets under a sibling root, with margins, at
// start and on every re-enable after it; anchored widgets below then follow the new rectangle.
#include "platform/script_runtime/Describe.h"
#include "scriptapi/Core/Object.h"

namespace OrmelEngine
{
struct Transform;
}

namespace Game
{
struct EnvelopContent : OrmelEngine::BrevixBehaviour
{
    OrmelEngine::Transform* targetRoot;
    int32_t padLeft;
    int32_t padRight;
    int32_t padBottom;
    int32_t padTop;
    bool mStarted;

    void Start();
    void OnEnable();
    void Execute();
    BREVIX_CLASS(EnvelopContent)
};
} // namespace Game
