// The shortcuts of components and game objects to the graphics classes: camera (untyped, from
// the core) and light (exactly the class), renderer, guiText and guiTexture (the class or one
// derived from it), null where the game object has none, and a component without a game object
// raising.
#include <gtest/gtest.h>

#include "Runtime/Brevix/ScriptingObjects.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "scriptapi/Graphics/Camera.h"
#include "scriptapi/Graphics/GUIElement.h"
#include "scriptapi/Graphics/Light.h"
#include "scriptapi/Graphics/Renderer.h"
#include "tests/scriptapi/Core/CoreTestSupport.h"

using coretest::RaisedBy;

namespace
{
template <class T>
T* ScriptOf(Object* native)
{
    return static_cast<T*>(ScriptObjectFor(native));
}
} // namespace

TEST(ShortcutScript, ComponentsAndGameObjectsFindTheirCameraLightRendererAndGUIElements)
{
    Ormel::GameObject* holder = CreateGameObjectWithComponentsAndFlags("Holder", true, 0, "Transform", nullptr);
    Object* camera = CreateAndAddComponent(*holder, kClassCamera, nullptr);
    Object* light = CreateAndAddComponent(*holder, kClassLight, nullptr);
    // A class derived from Renderer answers renderer.
    Object* renderer = CreateAndAddComponent(*holder, kClassMeshRenderer, nullptr);
    Object* text = CreateAndAddComponent(*holder, kClassGUIText, nullptr);
    Object* picture = CreateAndAddComponent(*holder, kClassGUITexture, nullptr);
    ASSERT_TRUE(camera && light && renderer && text && picture);

    auto* asked = ScriptOf<OrmelEngine::Component>(holder->GetTransform());
    EXPECT_EQ(ScriptOf<OrmelEngine::Component>(camera), asked->get_camera());
    EXPECT_EQ(ScriptOf<OrmelEngine::Light>(light), asked->get_light());
    EXPECT_EQ(ScriptOf<OrmelEngine::Renderer>(renderer), asked->get_renderer());
    EXPECT_EQ(ScriptOf<OrmelEngine::GUIText>(text), asked->get_guiText());
    EXPECT_EQ(ScriptOf<OrmelEngine::GUITexture>(picture), asked->get_guiTexture());
    auto* owner = ScriptOf<OrmelEngine::GameObject>(holder);
    EXPECT_EQ(ScriptOf<OrmelEngine::Light>(light), owner->get_light());
    EXPECT_EQ(ScriptOf<OrmelEngine::Renderer>(renderer), owner->get_renderer());
    EXPECT_EQ(ScriptOf<OrmelEngine::GUIText>(text), owner->get_guiText());
    EXPECT_EQ(ScriptOf<OrmelEngine::GUITexture>(picture), owner->get_guiTexture());

    // A game object without them finds none.
    Ormel::GameObject* bare = CreateGameObjectWithComponentsAndFlags("Bare", true, 0, "Transform", nullptr);
    auto* plain = ScriptOf<OrmelEngine::Component>(bare->GetTransform());
    EXPECT_EQ(nullptr, plain->get_camera());
    EXPECT_EQ(nullptr, plain->get_light());
    EXPECT_EQ(nullptr, plain->get_renderer());
    EXPECT_EQ(nullptr, plain->get_guiText());
    EXPECT_EQ(nullptr, plain->get_guiTexture());
    auto* bareOwner = ScriptOf<OrmelEngine::GameObject>(bare);
    EXPECT_EQ(nullptr, bareOwner->get_light());
    EXPECT_EQ(nullptr, bareOwner->get_renderer());
    EXPECT_EQ(nullptr, bareOwner->get_guiTexture());

    // A component without a game object raises.
    Object* loose = CreateObjectOfClass(kClassLight, 0, kMemBaseObject, kCreateObjectDefault);
    auto* detached = ScriptOf<OrmelEngine::Component>(loose);
    const char* raised = "OrmelException: The component is not attached to any game object!";
    EXPECT_EQ(raised, RaisedBy([&] { detached->get_light(); }));
    EXPECT_EQ(raised, RaisedBy([&] { detached->get_guiTexture(); }));
    DestroyObjectHighLevel(loose);
    DestroyObjectHighLevel(bare);
    DestroyObjectHighLevel(holder);
}
