#include "Runtime/Scene/GameObjectUtility.h"

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/BaseClasses/GameObjectHooks.h"
#include "Runtime/Core/GameObjects/Behaviour.h"
#include "Runtime/Core/Utilities/StringUtility.h"
#include "Runtime/Scene/Transform.h"

using Ormel::Component;
using Ormel::GameObject;

namespace
{
// What code below the game objects may ask of game objects, components and transforms.
// The destroy paths join the table with their own code.
void SetBehaviourEnabled(Object* behaviour, bool enabled)
{
    Behaviour* asBehaviour = dynamic_pptr_cast<Behaviour>(behaviour);
    if (asBehaviour != nullptr)
        asBehaviour->SetEnabled(enabled);
}

Object* ComponentGameObject(Object* component)
{
    Component* asComponent = dynamic_pptr_cast<Component>(component);
    return asComponent != nullptr ? asComponent->GetGameObject() : nullptr;
}

bool IsActiveInHierarchy(Object* gameObject)
{
    GameObject* asGameObject = dynamic_pptr_cast<GameObject>(gameObject);
    return asGameObject != nullptr && asGameObject->IsActiveInHierarchy();
}

int ComponentCount(Object* gameObject)
{
    GameObject* asGameObject = dynamic_pptr_cast<GameObject>(gameObject);
    return asGameObject != nullptr ? asGameObject->GetComponentCount() : 0;
}

Object* ComponentAt(Object* gameObject, int index)
{
    return static_cast<GameObject*>(gameObject)->GetComponentAtIndex(index);
}

Object* GameObjectTransform(Object* gameObject)
{
    GameObject* asGameObject = dynamic_pptr_cast<GameObject>(gameObject);
    return asGameObject != nullptr ? asGameObject->GetTransform() : nullptr;
}

int TransformChildCount(Object* transform)
{
    Transform* asTransform = dynamic_pptr_cast<Transform>(transform);
    return asTransform != nullptr ? asTransform->GetChildCount() : 0;
}

Object* TransformChild(Object* transform, int index)
{
    return static_cast<Transform*>(transform)->GetChild(index);
}

const GameObjectHooks kSceneGameObjectHooks = {
    SetBehaviourEnabled, ComponentGameObject, IsActiveInHierarchy, ComponentCount, ComponentAt, GameObjectTransform,
    TransformChildCount, TransformChild, nullptr, nullptr};
const bool s_SceneGameObjectHooks = (SetGameObjectHooks(&kSceneGameObjectHooks), true);

void SetError(std::string* errorText, const std::string& message)
{
    if (errorText != nullptr)
        *errorText = message;
}
}

Component* CreateAndAddComponent(GameObject& gameObject, ClassID classID, std::string* errorText)
{
    if (classID == kClassTransform && gameObject.QueryComponentExactClass(kClassTransform) != nullptr)
    {
        SetError(errorText, FormatString("Can't add a %s component because one is already added.", "Transform"));
        return nullptr;
    }
    Object* object = CreateObjectOfClass(classID, 0, kMemBaseObject, kCreateObjectDefault);
    Component* component = dynamic_pptr_cast<Component>(object);
    if (component == nullptr)
    {
        if (object != nullptr)
            DeleteObject(object);
        SetError(errorText, FormatString("Can't add component because the component '%s' can't be produced.",
                                         ClassIDToClassName(classID)));
        return nullptr;
    }
    component->Reset();
    gameObject.AddComponentInternal(component);
    component->Reset();
    component->ResetDefaults();
    if (classID == kClassTransform || classID == kClassRectTransform)
        gameObject.FixupComponents(classID == kClassTransform, true);
    component->AfterLoad(kAfterLoadInstantiate);
    return component;
}
