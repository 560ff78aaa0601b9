/*
 * Builds small UI hierarchies for tests and logs the messages their probe components receive.
 * MakeUIObject asks for the network view class, which the startup callback has bound to the probe,
 * and the probe's handlers append one line per message to a single shared list. Building an object
 * clears that list, so a test has to finish its scene before it triggers the messages it wants to
 * read. The remaining helpers set the screen size and the current graphics device.
 */
#include "tests/Runtime/UI/UITestSupport.h"

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Misc/StartupCallbacks.h"
#include "Runtime/Core/Messages/MessageIdentifiers.h"
#include "Runtime/Core/Messages/MessageRegistry.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/iOS/ScreenManagerIPhone.h"

namespace
{
void RecordPlain(Object* receiver, int messageID, MessageData&)
{
    CanvasMessages().push_back(std::string(static_cast<CanvasMessageProbe*>(receiver)->GetName()) + " " +
                               GetMessageRegistry()->GetMessageName(messageID));
}

void RecordMask(Object* receiver, int messageID, MessageData& data)
{
    // The mask is read as a 32-bit integer, which has to match the int parameter this handler is
    // registered with.
    CanvasMessages().push_back(std::string(static_cast<CanvasMessageProbe*>(receiver)->GetName()) + " " +
                               GetMessageRegistry()->GetMessageName(messageID) + " " + std::to_string(data.GetData<int32_t>()));
}
} // namespace

void CanvasMessageProbe::InitializeClass()
{
    RegisterMessageHandler(kClassID, kRectTransformDimensionsChange, RecordPlain, kMessageParameterNone);
    RegisterMessageHandler(kClassID, kRectTransformRemoved, RecordPlain, kMessageParameterNone);
    RegisterMessageHandler(kClassID, kCanvasGroupChanged, RecordPlain, kMessageParameterNone);
    RegisterMessageHandler(kClassID, kTransformChanged, RecordMask, kMessageParameterInt);
}

ORMEL_IMPLEMENT_CLASS(CanvasMessageProbe, CanvasMessageProbe::InitializeClass, nullptr, nullptr);

namespace
{
// The probe borrows the network view's class, whose real implementation these programs link
// too: it enters again once every static initialiser has run, so that it is the class made.
void ReenterCanvasMessageProbe()
{
    AddClassImplementation(CanvasMessageProbe::kClassID,
                           ClassImplementation{&ProduceObject<CanvasMessageProbe>, (int32_t)sizeof(CanvasMessageProbe), CanvasMessageProbe::InitializeClass, nullptr, nullptr});
}
// The comma expression gives the constant a value, so that the callback is added while static
// initialisers run.
const bool s_CanvasMessageProbeReentered = (AddStartupCallback(ReenterCanvasMessageProbe, nullptr, 0), true);
} // namespace

std::vector<std::string>& CanvasMessages()
{
    // Constructed on first use, so it doesn't depend on the order of static initialisation.
    static std::vector<std::string> messages;
    return messages;
}

// Looks for the name after a space, so a line matches with or without a mask behind it. The result
// is a copy and outlives a later clear.
std::vector<std::string> CanvasMessagesNamed(const std::string& message)
{
    std::vector<std::string> named;
    for (const std::string& line : CanvasMessages())
        if (line.find(" " + message) != std::string::npos)
            named.push_back(line);
    return named;
}

Ormel::GameObject* MakeUIObject(const char* name, Ormel::GameObject* parent, std::initializer_list<ClassID> components)
{
    auto* gameObject = static_cast<Ormel::GameObject*>(
        CreateObjectOfClass(kClassGameObject, 0, kMemBaseObject, kCreateObjectDefault));
    gameObject->Reset();
    gameObject->SetName(name);
    // The rect transform goes in first: SetParent below and RectOf both work on the object's
    // transform.
    CreateAndAddComponent(*gameObject, kClassRectTransform, nullptr);
    CreateAndAddComponent(*gameObject, kClassNetworkView, nullptr);
    for (ClassID classID : components)
        CreateAndAddComponent(*gameObject, classID, nullptr);
    if (parent != nullptr)
        gameObject->GetTransform()->SetParent(parent->GetTransform(), kLocalPositionStays);
    gameObject->Activate();
    // Drops what parenting and activation recorded, along with any earlier lines of other objects.
    CanvasMessages().clear();
    return gameObject;
}

UI::RectTransform* RectOf(Ormel::GameObject* gameObject)
{
    return static_cast<UI::RectTransform*>(gameObject->GetTransform());
}

void DestroyUIObject(Ormel::GameObject* gameObject)
{
    DestroyObjectHighLevel(gameObject);
}

void UseScreenSize(int width, int height)
{
    // The manager is made once; later calls only change its size.
    if (GetScreenManagerPtr() == nullptr)
        CreateScreenManager();
    static_cast<ScreenManagerIPhone&>(GetScreenManager()).SetShellSize(width, height);
}

UIDeviceScope::UIDeviceScope() : m_Device(new RecordingGfxDevice(kGfxRendererOpenGLES30))
{
    RecordingGfxDevice::FillCapabilities(gGraphicsCaps);
    SetGfxDevice(m_Device);
}

UIDeviceScope::~UIDeviceScope()
{
    // The current device is unset before the deletion, so that nothing reaches a freed device
    // through it.
    SetGfxDevice(nullptr);
    delete m_Device;
}
