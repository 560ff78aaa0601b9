#include "Runtime/Camera/Camera.h"

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/Transform.h"

Matrix4x4f Camera::GetWorldToCameraMatrix() const
{
    Matrix4x4f view;
    Matrix4x4SetIdentity(view);
    Ormel::GameObject* gameObject = GetGameObject();
    Transform* transform = gameObject != nullptr ? gameObject->QueryComponent<Transform>() : nullptr;
    if (transform != nullptr)
        view = transform->GetWorldRotationTranslationInverse();
    for (int column = 0; column < 4; ++column)
        view.Get(2, column) = -view.Get(2, column);
    return view;
}

ORMEL_IMPLEMENT_CLASS(Camera, nullptr, nullptr, nullptr);
