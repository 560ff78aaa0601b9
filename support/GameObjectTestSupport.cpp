#include "support/GameObjectTestSupport.h"

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Messages/MessageIdentifiers.h"
#include "Runtime/Core/Messages/MessageRegistry.h"
#include "Runtime/Core/Misc/StartupCallbacks.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/ObjectActivationQueue.h"

using Ormel::Component;
using Ormel::GameObject;

// Created on first use, so it can be called from any static initialiser. Callers get the list
// itself and may clear it.
std::vector<std::string>& Events()
{
    static std::vector<std::string> events;
    return events;
}

// Returns copies, which outlast a later clearing of the list. An event shorter than the prefix
// does not match, and an empty prefix matches everything.
std::vector<std::string> EventsWith(const std::string& prefix)
{
    std::vector<std::string> matching;
    for (const std::string& event : Events())
        if (event.compare(0, prefix.size(), prefix) == 0)
            matching.push_back(event);
    return matching;
}

std::vector<std::string> EventsContaining(const std::string& part)
{
    std::vector<std::string> matching;
    for (const std::string& event : Events())
        if (event.find(part) != std::string::npos)
            matching.push_back(event);
    return matching;
}

void RecordEvent(Object& object, const std::string& what)
{
    Events().push_back(std::string(object.GetName()) + "/" + object.GetClassName() + " " + what);
}

namespace
{
// The message's name, with its integer or the added component's class.
void RecordMessage(Object* receiver, int messageID, MessageData& data)
{
    // A message with neither kind of parameter adds just its name.
    std::string what = GetMessageRegistry()->GetMessageName(messageID);
    if (data.type == kMessageParameterInt)
        what += " " + std::to_string(data.GetData<int32_t>());
    else if (data.type == kClassComponent)
        what += std::string(" ") + data.GetData<Component*>()->GetClassName();
    RecordEvent(*receiver, what);
}

// Looks the name up in the set at each call, so a test may change a script's methods after
// creating it. An empty set accepts no message. The cast relies on the receiver being a
// ScriptComponent.
bool ScriptDefinesMethod(Object* receiver, int messageID, MessageData&)
{
    const ScriptComponent* script = static_cast<ScriptComponent*>(receiver);
    return script->methods.count(GetMessageRegistry()->GetMessageName(messageID)) != 0;
}

int ScriptExecutionOrder(Object& behaviour)
{
    return static_cast<ScriptComponent&>(behaviour).executionOrder;
}

void InitializeListener()
{
    RegisterMessageHandler(kClassMeshFilter, kTransformChanged, RecordMessage, kMessageParameterInt);
    RegisterMessageHandler(kClassMeshFilter, kDidAddComponent, RecordMessage, kClassComponent);
    for (const MessageIdentifier* message : {&kLayersChanged, &kTransformParentChanged, &kBeforeTransformParentChanged,
                                             &kTransformChildrenChanged, &kRectTransformRemoved})
        RegisterMessageHandler(kClassMeshFilter, *message, RecordMessage, kMessageParameterNone);
}

void InitializeScript()
{
    RegisterScriptMessageHandler(kClassBrevixBehaviour, RecordMessage, ScriptDefinesMethod);
    SetScriptExecutionOrderFunction(ScriptExecutionOrder);
}

// Takes back the process-wide order function that InitializeScript set.
void CleanupScript()
{
    SetScriptExecutionOrderFunction(nullptr);
}
}

ORMEL_IMPLEMENT_CLASS(ListenerComponent, InitializeListener, nullptr, nullptr);
ORMEL_IMPLEMENT_CLASS(RigidbodyComponent, nullptr, nullptr, nullptr);
ORMEL_IMPLEMENT_CLASS(CanvasComponent, nullptr, nullptr, nullptr);
ORMEL_IMPLEMENT_CLASS(AnimatorComponent, nullptr, nullptr, nullptr);
ORMEL_IMPLEMENT_CLASS(ScriptComponent, InitializeScript, nullptr, CleanupScript);
ORMEL_IMPLEMENT_CLASS(ManagerObject, nullptr, nullptr, nullptr);
ORMEL_IMPLEMENT_CLASS(AssetObject, nullptr, nullptr, nullptr);
ORMEL_IMPLEMENT_CLASS(TerrainDataObject, nullptr, nullptr, nullptr);

namespace
{
// Each class above needs its entry here with the same initialise and cleanup hooks: entering a
// class without them would replace the registration that has them.
void ReenterRecordingClasses()
{
    ReenterTestClass<ListenerComponent>(InitializeListener, nullptr);
    ReenterTestClass<RigidbodyComponent>(nullptr, nullptr);
    ReenterTestClass<CanvasComponent>(nullptr, nullptr);
    ReenterTestClass<AnimatorComponent>(nullptr, nullptr);
    ReenterTestClass<ScriptComponent>(InitializeScript, CleanupScript);
    ReenterTestClass<ManagerObject>(nullptr, nullptr);
    ReenterTestClass<AssetObject>(nullptr, nullptr);
    ReenterTestClass<TerrainDataObject>(nullptr, nullptr);
}

// The bool exists only for the comma expression, which adds the callback during static
// initialisation.
const bool s_RecordingClassesReentered = (AddStartupCallback(ReenterRecordingClasses, nullptr, 0), true);
} // namespace

// Clearing the shared list also drops what earlier objects recorded, so make every object a test
// needs before the action whose events it checks.
GameObject* MakeGameObject(const char* name, std::initializer_list<ClassID> components, bool activate)
{
    GameObject* gameObject = static_cast<GameObject*>(CreateObjectOfClass(kClassGameObject, 0, kMemBaseObject, kCreateObjectDefault));
    gameObject->Reset();
    gameObject->SetName(name);
    CreateAndAddComponent(*gameObject, kClassTransform, nullptr);
    for (ClassID classID : components)
        CreateAndAddComponent(*gameObject, classID, nullptr);
    if (activate)
        gameObject->Activate();
    Events().clear();
    return gameObject;
}

// Unlike MakeGameObject this leaves the list alone, so events recorded while parenting stay in it.
void Parent(GameObject* child, GameObject* parent)
{
    child->GetTransform()->SetParent(parent->GetTransform(), kLocalPositionStays);
}

void DestroyHierarchy(GameObject* gameObject)
{
    if (Transform* transform = gameObject->GetTransform())
    {
        transform->DetachFromParent(false);
        // Each recursive call detaches its own transform first, which shrinks this count and ends
        // the loop. Children A, B and C are freed as C, B, A, before the transform that lists
        // them.
        while (transform->GetChildCount() > 0)
            DestroyHierarchy(transform->GetChild(transform->GetChildCount() - 1)->GetGameObject());
    }
    // Works from the back, so the Transform that MakeGameObject adds first is freed last. Each
    // pointer leaves the list before its component is deleted, so the game object never lists a
    // freed one.
    while (gameObject->GetComponentCount() > 0)
    {
        Component* component = gameObject->GetComponentAtIndex(gameObject->GetComponentCount() - 1);
        gameObject->GetComponentListInternal().pop_back();
        DeleteObject(component);
    }
    DeleteObject(gameObject);
}
