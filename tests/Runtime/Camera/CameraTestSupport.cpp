/*
 * Builds the scene the camera tests run in and takes it apart again. UseDevice puts in a recording
 * device, its capabilities and a 1024 x 768 window; MakeCamera and MakeRenderTexture create
 * objects and note their instance IDs, which TearDown walks backwards to destroy them. The probe
 * is made through the class name "NetworkView", and its handlers append to one message list shared
 * by the whole program, which UseDevice empties. Device, capabilities, window and manager slots
 * are process-wide, so what a test changes there has to be put back.
 */
#include "tests/Runtime/Camera/CameraTestSupport.h"

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Misc/StartupCallbacks.h"
#include "Runtime/Core/Messages/MessageIdentifiers.h"
#include "Runtime/Core/Messages/MessageRegistry.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/iOS/ScreenManagerIPhone.h"

namespace
{
template <int Kind>
void Record(Object* receiver, int, MessageData&)
{
    // Indexed by Kind, so the order must match the numbers in InitializeClass: Record<3> handles
    // kWillRenderObject and logs "OnWillRenderObject".
    static const char* const kNames[] = {"OnPreCull",          "OnPreRender",     "OnPostRender",
                                         "OnWillRenderObject", "OnBecameVisible", "OnBecameInvisible"};
    CameraMessageProbe* probe = static_cast<CameraMessageProbe*>(receiver);
    CameraMessages().push_back(std::string(probe->GetName()) + " " + kNames[Kind]);
    const std::function<void()>* actions[] = {&probe->onPreCull, &probe->onPreRender, nullptr,
                                              &probe->onWillRenderObject, nullptr, nullptr};
    // The message is logged before its action runs, so messages the action causes are listed after
    // it. Kinds with a null entry, such as OnPostRender, are logged only.
    if (actions[Kind] != nullptr && *actions[Kind])
        (*actions[Kind])();
}
} // namespace

std::vector<std::string>& CameraMessages()
{
    // Made on first use, so it exists however early a caller asks for it.
    static std::vector<std::string> messages;
    return messages;
}

void CameraMessageProbe::InitializeClass()
{
    RegisterMessageHandler(kClassID, kPreCull, Record<0>, kMessageParameterNone);
    RegisterMessageHandler(kClassID, kPreRender, Record<1>, kMessageParameterNone);
    RegisterMessageHandler(kClassID, kPostRender, Record<2>, kMessageParameterNone);
    RegisterMessageHandler(kClassID, kWillRenderObject, Record<3>, kMessageParameterNone);
    RegisterMessageHandler(kClassID, kBecameVisible, Record<4>, kMessageParameterNone);
    RegisterMessageHandler(kClassID, kBecameInvisible, Record<5>, kMessageParameterNone);
}

void CameraMessageProbe::SetWantsWillRenderObject(bool wants)
{
    // The flag is set first, because GetSupportedMessages answers from it. A probe without a game
    // object just keeps the flag.
    wantsWillRenderObject = wants;
    if (Ormel::GameObject* gameObject = GetGameObject())
        gameObject->UpdateSupportedMessages();
}

ORMEL_IMPLEMENT_CLASS(CameraMessageProbe, CameraMessageProbe::InitializeClass, nullptr, nullptr);

namespace
{
// The probe borrows the network view's class, whose real implementation these programs link
// too: it enters again once every static initialiser has run, so that it is the class made.
void ReenterCameraMessageProbe()
{
    AddClassImplementation(CameraMessageProbe::kClassID,
                           ClassImplementation{&ProduceObject<CameraMessageProbe>, (int32_t)sizeof(CameraMessageProbe), CameraMessageProbe::InitializeClass, nullptr, nullptr});
}
// The comma expression yields true, which lets the initialiser of a constant make the registration
// call.
const bool s_CameraMessageProbeReentered = (AddStartupCallback(ReenterCameraMessageProbe, nullptr, 0), true);
} // namespace

void CameraScene::UseDevice(GfxRendererKind kind)
{
    // The old device stops being the current one before reset destroys it; otherwise the current
    // device would be a dangling pointer.
    if (m_Device != nullptr)
        SetGfxDevice(nullptr);
    m_Device.reset(new RecordingGfxDevice(kind));
    RecordingGfxDevice::FillCapabilities(gGraphicsCaps);
    SetGfxDevice(m_Device.get());
    // The screen the shell reports, as the window is.
    if (GetScreenManagerPtr() == nullptr)
        CreateScreenManager();
    static_cast<ScreenManagerIPhone&>(GetScreenManager()).SetShellSize(1024, 768);
    Manager().SetWindowRect(Rectf(0.0f, 0.0f, 1024.0f, 768.0f));
    CameraMessages().clear();
}

void CameraScene::TearDown()
{
    // IDs are kept rather than pointers, so an object the test already destroyed is simply not
    // found and is skipped.
    for (auto it = m_Made.rbegin(); it != m_Made.rend(); ++it)
        if (Object* object = FindObjectByInstanceID(*it))
            DestroyObjectHighLevel(object);
    m_Made.clear();
    SetGfxDevice(nullptr);
    m_Device.reset();
    Manager().SetWindowRect(Rectf(0.0f, 0.0f, 128.0f, 128.0f));
    Manager().SetCurrentViewPort(RectInt(0, 0, 128, 128));
    Manager().SetCurrentCamera(nullptr);
    // A camera left in either list would leak into the next test, so it is reported here.
    EXPECT_TRUE(Manager().GetOnscreenCameras().empty());
    EXPECT_TRUE(Manager().GetOffscreenCameras().empty());
}

Camera* CameraScene::MakeCamera(const char* name, float depth, bool withProbe)
{
    Ormel::GameObject* gameObject =
        withProbe ? CreateGameObjectWithComponents(name, "Transform", "NetworkView", nullptr)
                  : CreateGameObjectWithComponents(name, "Transform", nullptr);
    // Only the game object is noted; the camera and the probe are its components.
    m_Made.push_back(gameObject->GetInstanceID());
    std::string error;
    auto* camera = static_cast<Camera*>(AddComponentByClassName(*gameObject, "Camera", error));
    EXPECT_NE(camera, nullptr) << error;
    camera->SetDepth(depth);
    return camera;
}

CameraMessageProbe* CameraScene::ProbeOf(Camera* camera)
{
    return static_cast<CameraMessageProbe*>(camera->GetGameObject()->QueryComponent(CameraMessageProbe::kClassID));
}

RenderTexture* CameraScene::MakeRenderTexture(int width, int height)
{
    auto* texture = static_cast<RenderTexture*>(
        CreateObjectOfClass(kClassRenderTexture, 0, kMemBaseObject, kCreateObjectDefault));
    texture->Reset();
    texture->SetWidth(width);
    texture->SetHeight(height);
    texture->AfterLoad(kAfterLoadDefault);
    m_Made.push_back(texture->GetInstanceID());
    return texture;
}

std::vector<std::string> CameraScene::Names(const RenderManager::CameraContainer& list)
{
    std::vector<std::string> names;
    for (InstanceID identifier : list)
    {
        Object* camera = FindObjectByInstanceID(identifier);
        // A camera destroyed but still listed shows up as "(gone)", which makes the comparison
        // fail with a readable name.
        names.push_back(camera != nullptr ? camera->GetName() : "(gone)");
    }
    return names;
}

std::vector<std::vector<int>> CameraScene::Viewports()
{
    std::vector<std::vector<int>> viewports;
    for (const GfxCall& call : Device().GetCalls().Calls("SetViewport"))
        viewports.push_back({(int)call.Int(0), (int)call.Int(1), (int)call.Int(2), (int)call.Int(3)});
    return viewports;
}

void RemoveManager(int slot)
{
    Object* manager = GetManagerFromContext(slot);
    // The slot is emptied before the object is destroyed, so it does not point at a dead manager
    // meanwhile.
    SetManagerInContext(slot, nullptr);
    if (manager != nullptr)
        DestroyObjectHighLevel(manager);
}

ColorSpaceScope::ColorSpaceScope(int colorSpace)
    : m_Settings(kMemBaseObject), m_Previous(GetManagerFromContext(kPlayerSettingsSlot)), m_Caps(gGraphicsCaps)
{
    m_Settings.m_ActiveColorSpace = colorSpace;
    gGraphicsCaps.hasSRGBFormats = true;
    SetManagerInContext(kPlayerSettingsSlot, &m_Settings);
}

ColorSpaceScope::~ColorSpaceScope()
{
    // This runs before m_Settings is destroyed, as members go after the destructor's body, so the
    // slot lets go of it in time.
    SetManagerInContext(kPlayerSettingsSlot, m_Previous);
    gGraphicsCaps = m_Caps;
}
