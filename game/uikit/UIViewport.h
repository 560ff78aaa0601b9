#pragma once
// UIViewport: sets its camera's viewport rectangle and orthographic size so that the camera
// draws into the screen rectangle two transforms span as another camera sees them.
#include "scriptapi/Core/Object.h"
#include "scriptapi/Graphics/Camera.h"

namespace Game
{
struct UIViewport : OrmelEngine::BrevixBehaviour
{
    OrmelEngine::Camera* sourceCamera;
    OrmelEngine::Transform* topLeft;
    OrmelEngine::Transform* bottomRight;
    float fullSize;
    OrmelEngine::Camera* mCam;

    void ctor();
    void Start();
    void LateUpdate();
    BREVIX_CLASS(UIViewport)
};
} // namespace Game
