#pragma once
// The touch table's and the buttons' tests: a window of 1000 x 500 pixels seen by a main camera
// at z = -10 looking along +z, boxes on the table's layer 10 in front of it, and a stand-in for
// the shell's touch table that each frame's touches are written to. The objects made are
// destroyed after the test, and the table, its layer and camera start afresh.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "Runtime/Scene/GameObject.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Input/TouchInput.h"
#include "Runtime/Math/Rect.h"
#include "game/framework/BasicButton.h"
#include "game/framework/Mouse.h"
#include "scriptapi/Core/Object.h"
#include "scriptapi/Graphics/Sprite.h"
#include "scriptapi/Graphics/Texture.h"
#include "tests/scriptapi/Input/InputTestSupport.h"

namespace frameworktest
{
// A script component that keeps what reaches it, for handlers and callbacks.
struct FrameworkProbe : OrmelEngine::BrevixBehaviour
{
    static std::vector<std::string>& Lines();
    // Set by a test: what Clicked reads of the button when it is called.
    static brevix::Object* watched;
    void Hit();
    void Fail();
    void Clicked();
    void Changed(Game::ButtonClickStates state);
    BREVIX_CLASS(FrameworkProbe)
};

class TouchTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // An active object at the position with the engine components, destroyed after the test.
    Ormel::GameObject* Make(const std::string& name, Vector3f position, std::initializer_list<ClassID> components = {});
    // A unit box collider on layer 10.
    Ormel::GameObject* Box(const std::string& name, Vector3f position, int layer = 10);
    static OrmelEngine::GameObject* Script(Ormel::GameObject* gameObject);
    template <class T>
    static T* AddScript(Ormel::GameObject* gameObject)
    {
        return Script(gameObject)->AddComponent<T>();
    }
    static OrmelEngine::Collider* ColliderOf(Ormel::GameObject* gameObject);
    // The screen pixel of the object's centre.
    Vector2f Pixel(Ormel::GameObject* gameObject) const;
    FrameworkProbe* Probe();
    // A texture of that size and a sprite cut from all of it, destroyed after the test.
    OrmelEngine::Texture2D* NewTexture(int width, int height);
    OrmelEngine::Sprite* NewSprite(int width, int height);
    template <class D>
    D* ProbeHandler(FrameworkProbe* probe, const char* method, int32_t parameters);

    // Refreshes the table with these touches, as the race's driver does, without a frame.
    void Table(std::vector<::Touch> touches);
    // The same, then one frame of 0.02 s (the buttons update in it).
    void Frame(std::vector<::Touch> touches);

    inputtest::FakeTouchInput m_Touches;
    Camera* m_Camera = nullptr;
    Rectf m_Window;
    std::vector<InstanceID> m_Made;
};

template <class D>
D* TouchTest::ProbeHandler(FrameworkProbe* probe, const char* method, int32_t parameters)
{
    return brevix::NewDelegate<D>(probe, brevix::ClassFindMethod(FrameworkProbe::StaticClass(), method, parameters));
}
} // namespace frameworktest
