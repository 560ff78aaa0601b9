/*
 * Implements the test component classes and two recorders that tests read back: component class
 * names in list order, and destructions in order. A startup callback enters the classes again
 * through ReenterTestClass, and a file-level constant registers that callback during static
 * initialisation. WatchDestruction attaches RecordDestruction to one object, which then appends to
 * the list behind Destroyed(). That list is shared by the whole process and nothing here empties
 * it, so a test clears it just before the step it measures.
 */
#include "tests/Runtime/Scene/ComponentTestClasses.h"

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Misc/StartupCallbacks.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"

template <class TransferFunction>
void StoredComponent::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // Only these three fields are stored; onWillDestroy is left out, so a hook is never part of
    // the transferred data.
    transfer.Transfer(intensity, "m_Intensity");
    transfer.Transfer(first, "m_First");
    transfer.Transfer(second, "m_Second");
}
ORMEL_IMPLEMENT_TRANSFER(StoredComponent)

ORMEL_IMPLEMENT_CLASS(MeshRendererComponent, nullptr, nullptr, nullptr);
ORMEL_IMPLEMENT_CLASS(TextMeshComponent, nullptr, nullptr, nullptr);
ORMEL_IMPLEMENT_CLASS(HingeJointComponent, nullptr, nullptr, nullptr);
ORMEL_IMPLEMENT_CLASS(BoxColliderComponent, nullptr, nullptr, nullptr);
ORMEL_IMPLEMENT_CLASS(Rigidbody2DComponent, nullptr, nullptr, nullptr);
ORMEL_IMPLEMENT_CLASS(AudioSourceComponent, nullptr, nullptr, nullptr);
ORMEL_IMPLEMENT_CLASS(AudioListenerComponent, nullptr, nullptr, nullptr);
ORMEL_IMPLEMENT_CLASS(AudioEchoFilterComponent, nullptr, nullptr, nullptr);
ORMEL_IMPLEMENT_CLASS(CameraComponent, nullptr, nullptr, nullptr);
ORMEL_IMPLEMENT_CLASS(FlareLayerComponent, nullptr, nullptr, nullptr);
ORMEL_IMPLEMENT_CLASS(GUILayerComponent, nullptr, nullptr, nullptr);
ORMEL_IMPLEMENT_CLASS(StoredComponent, nullptr, nullptr, nullptr);

namespace
{
// The stand-ins win over the real classes the canvas UI's library brings (GameObjectTestSupport.h).
void ReenterComponentTestClasses()
{
    ReenterTestClass<MeshRendererComponent>();
    ReenterTestClass<TextMeshComponent>();
    ReenterTestClass<HingeJointComponent>();
    ReenterTestClass<BoxColliderComponent>();
    ReenterTestClass<Rigidbody2DComponent>();
    ReenterTestClass<AudioSourceComponent>();
    ReenterTestClass<AudioListenerComponent>();
    ReenterTestClass<AudioEchoFilterComponent>();
    ReenterTestClass<CameraComponent>();
    ReenterTestClass<FlareLayerComponent>();
    ReenterTestClass<GUILayerComponent>();
    ReenterTestClass<StoredComponent>();
}

// The comma expression makes the registration a side effect of initialising the constant, whose
// value is true whatever the call returns.
const bool s_ComponentTestClassesReentered = (AddStartupCallback(ReenterComponentTestClasses, nullptr, 0), true);
} // namespace

std::vector<std::string> ComponentNames(Ormel::GameObject* gameObject)
{
    std::vector<std::string> names;
    for (int i = 0; i < gameObject->GetComponentCount(); ++i)
        names.push_back(ClassIDToClassName(gameObject->GetComponentClassIDAtIndex(i)));
    return names;
}

std::vector<std::string>& Destroyed()
{
    static std::vector<std::string> destroyed;
    return destroyed;
}

namespace
{
void RecordDestruction(void*, Object* sender, int kind)
{
    // Other event kinds are ignored. The name is read while the object still exists, so it shows
    // what the object belonged to at that moment.
    if (kind == kObjectEventWillDestroy)
        Destroyed().push_back(std::string(sender->GetName()) + "/" + sender->GetClassName());
}
}

void WatchDestruction(Object& object)
{
    object.AddEventCallback(RecordDestruction, nullptr);
}
