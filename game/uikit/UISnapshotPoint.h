#pragma once
// UISnapshotPoint: a marker holding the camera settings for taking a snapshot of a UI. It only
// makes sure its game object is tagged "EditorOnly", so that builds leave it out.
#include "scriptapi/Core/Object.h"

namespace Game
{
struct UISnapshotPoint : OrmelEngine::BrevixBehaviour
{
    bool isOrthographic;
    float nearClip;
    float farClip;
    int32_t fieldOfView;
    float orthoSize;

    void ctor();
    void Start();
    BREVIX_CLASS(UISnapshotPoint)
};
} // namespace Game
