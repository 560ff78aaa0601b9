/*
 * Builds and clears the small scene that touch and button tests run in, and records the callbacks
 * they trigger. SetUp resets the clock, preferences and the statics of the touch table before it
 * makes the camera; the factories then note each object's instance ID in m_Made, which TearDown
 * works through. Touches travel from Table into m_Touches, are read by the mouse's Update, and
 * with Frame also reach the scripts that update in that frame. Probe methods append to one shared
 * list, so a test can check both what was called and in which order.
 */
#include "tests/game/framework/TouchTestSupport.h"

#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/GameCode/TagManager.h"
#include "Runtime/Core/Utilities/PlatformInfo.h"
#include "Runtime/Graphics/Sprites/Sprite.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Brevix/ScriptingObjects.h"
#include "Runtime/Physics/Colliders.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "game/GameScripts.h"
#include "game/framework/MouseUpdate.h"
#include "platform/script_runtime/Exception.h"
#include "scriptapi/Core/PlayerPrefs.h"
#include "scriptapi/Physics/PhysicsComponents.h"
#include "support/GameProcess.h"

namespace frameworktest
{
brevix::Object* FrameworkProbe::watched = nullptr;

std::vector<std::string>& FrameworkProbe::Lines()
{
    // One list serves all probes and outlives each test, which is why SetUp empties it.
    static std::vector<std::string> lines;
    return lines;
}

void FrameworkProbe::Hit()
{
    Lines().push_back("hit");
}

void FrameworkProbe::Fail()
{
    // Recorded before the raise, since nothing after the raise would run.
    Lines().push_back("fail");
    brevix::RaiseInvalidOperation("the probe fails on purpose");
}

void FrameworkProbe::Clicked()
{
    // The cast is unchecked, so watched must be null or a BasicButton; null is reported as
    // "clear".
    auto* button = static_cast<Game::BasicButton*>(watched);
    Lines().push_back(std::string("click, click was ") + (button != nullptr && button->click ? "set" : "clear"));
}

void FrameworkProbe::Changed(Game::ButtonClickStates state)
{
    Lines().push_back("state " + std::to_string(static_cast<int32_t>(state)));
}

BREVIX_DEFINE_CLASS(FrameworkProbe, OrmelEngine::BrevixBehaviour, Game::kGameImage, "FrameworkTests", "FrameworkProbe",
                    brevix::kTypePublic)
{
    using namespace brevix;
    // ProbeHandler finds these methods by name and parameter count, so "Changed" is looked up with
    // 1 and the others with 0.
    d.AddMethod<&FrameworkProbe::Hit>("Hit");
    d.AddMethod<&FrameworkProbe::Fail>("Fail");
    d.AddMethod<&FrameworkProbe::Clicked>("Clicked");
    d.AddMethod<&FrameworkProbe::Changed>("Changed", kMethodPublic, {"state"});
}

void TouchTest::SetUp()
{
    ormel::support::RestartGameClock();
    OrmelEngine::PlayerPrefs::DeleteAll();
    Game::Mouse::instance = nullptr;
    // A layer mask, not an index: 1 << 10 = 1024, the layer Box uses by default.
    Game::Mouse::layer = 1024;
    Game::Mouse::mouseCam = nullptr;
    Game::MouseUpdate::MM = nullptr;
    FrameworkProbe::Lines().clear();
    FrameworkProbe::watched = nullptr;
    // Read before the next line replaces it, so that TearDown can put the old window back.
    m_Window = GetRenderManager().GetWindowRect();
    GetRenderManager().SetWindowRect(Rectf(0.0f, 0.0f, 1000.0f, 500.0f));
    Ormel::GameObject* view = Make("View", Vector3f(0, 0, -10), {kClassCamera});
    view->SetTag(StringToTag("MainCamera"));
    m_Camera = static_cast<Camera*>(view->QueryComponent(kClassCamera));
}

void TouchTest::TearDown()
{
    // Newest first, so a sprite goes before its texture. Looking up by ID skips objects that a
    // test, or the destruction of a parent, has already removed.
    for (auto it = m_Made.rbegin(); it != m_Made.rend(); ++it)
        if (Object* object = FindObjectByInstanceID(*it))
            DestroyObjectHighLevel(object);
    m_Made.clear();
    GetRenderManager().SetWindowRect(m_Window);
    SetRuntimePlatform(kRuntimePlatformIPhonePlayer);
    Game::Mouse::instance = nullptr;
    Game::Mouse::mouseCam = nullptr;
    Game::MouseUpdate::MM = nullptr;
    OrmelEngine::PlayerPrefs::DeleteAll();
}

OrmelEngine::Texture2D* TouchTest::NewTexture(int width, int height)
{
    auto* texture = static_cast<Texture2D*>(CreateObjectOfClass(kClassTexture2D, 0, kMemBaseObject, kCreateObjectDefault));
    texture->InitTexture(width, height, kTexFormatRGBA32, 0, 1);
    m_Made.push_back(texture->GetInstanceID());
    return static_cast<OrmelEngine::Texture2D*>(ScriptObjectFor(texture));
}

OrmelEngine::Sprite* TouchTest::NewSprite(int width, int height)
{
    OrmelEngine::Texture2D* texture = NewTexture(width, height);
    auto* sprite = static_cast<Sprite*>(CreateObjectOfClass(kClassSprite, 0, kMemBaseObject, kCreateObjectDefault));
    PPtr<Texture2D> image;
    image.SetInstanceID(texture->GetInstanceID());
    sprite->GetTexture() = image;
    sprite->Initialize(Rectf(0, 0, (float)width, (float)height), Vector2f(0.5f, 0.5f), 100.0f);
    m_Made.push_back(sprite->GetInstanceID());
    return static_cast<OrmelEngine::Sprite*>(ScriptObjectFor(sprite));
}

Ormel::GameObject* TouchTest::Make(const std::string& name, Vector3f position, std::initializer_list<ClassID> components)
{
    Ormel::GameObject* gameObject = CreateGameObjectWithComponentsAndFlags(name.c_str(), true, 0, "Transform", nullptr);
    // Noted before the components are added, so the object is cleaned up even if one of them
    // fails; that failure is reported but does not stop the test.
    m_Made.push_back(gameObject->GetInstanceID());
    gameObject->GetTransform()->SetWorldPosition(position);
    for (ClassID classID : components)
        EXPECT_NE(CreateAndAddComponent(*gameObject, classID, nullptr), nullptr) << name;
    return gameObject;
}

Ormel::GameObject* TouchTest::Box(const std::string& name, Vector3f position, int layer)
{
    Ormel::GameObject* box = Make(name, position, {kClassBoxCollider});
    box->SetLayer(layer);
    return box;
}

OrmelEngine::GameObject* TouchTest::Script(Ormel::GameObject* gameObject)
{
    return static_cast<OrmelEngine::GameObject*>(ScriptObjectFor(gameObject));
}

OrmelEngine::Collider* TouchTest::ColliderOf(Ormel::GameObject* gameObject)
{
    return Script(gameObject)->GetComponent<OrmelEngine::Collider>();
}

Vector2f TouchTest::Pixel(Ormel::GameObject* gameObject) const
{
    // Depth is dropped. An object at the origin lies on the camera's axis and gives the window's
    // centre, (500, 250).
    Vector3f at = m_Camera->WorldToScreenPoint(gameObject->GetTransform()->GetWorldPosition());
    return Vector2f(at.x, at.y);
}

FrameworkProbe* TouchTest::Probe()
{
    return AddScript<FrameworkProbe>(Make("Probe", Vector3f(0, -100, 0)));
}

void TouchTest::Table(std::vector<::Touch> touches)
{
    // Replaces the whole set before Update reads it; an empty vector means no fingers down.
    m_Touches.touches = std::move(touches);
    Game::Mouse::get_Instance()->Update();
}

void TouchTest::Frame(std::vector<::Touch> touches)
{
    // The table is refreshed first, so scripts updating in the frame see these touches and not the
    // previous ones.
    Table(std::move(touches));
    ormel::support::RunFrame(0.02);
}
} // namespace frameworktest
