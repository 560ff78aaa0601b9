// The legacy GUI's script side: the calls registered under their script names, a null receiver
// raising, and a script driving a GUI texture and text (found through its game object) and
// asking the camera's GUI layer what lies under a point; the screen's rectangle without camera,
// the hit test's edges, layers and depth, and a text's material when none can be found.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "Runtime/Brevix/ScriptingObjects.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/GUI/GUIElement.h"
#include "Runtime/GUI/GUIText.h"
#include "Runtime/GUI/GUITexture.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/iOS/ScreenManagerIPhone.h"
#include "platform/script_runtime/Runtime.h"
#include "scriptapi/Graphics/GUIElement.h"
#include "support/InternalCallTexts.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/scriptapi/Core/CoreTestSupport.h"

using coretest::RaisedBy;
using OrmelEngine::Color;
using OrmelEngine::Vector3;

TEST(GUIScript, EveryCallIsRegisteredUnderItsScriptName)
{
    const std::set<std::string> expected = {
        "OrmelEngine.GUIElement::GetScreenRect(OrmelEngine.Camera)",
        "OrmelEngine.GUIText::get_text()",
        "OrmelEngine.GUIText::set_text(System.String)",
        "OrmelEngine.GUIText::get_material()",
        "OrmelEngine.GUIText::set_material(OrmelEngine.Material)",
        "OrmelEngine.GUITexture::get_texture()",
        "OrmelEngine.GUITexture::set_texture(OrmelEngine.Texture)",
        "OrmelEngine.GUITexture::INTERNAL_get_color(OrmelEngine.Color&)",
        "OrmelEngine.GUITexture::INTERNAL_set_color(OrmelEngine.Color&)",
        "OrmelEngine.GUILayer::INTERNAL_CALL_HitTest(OrmelEngine.GUILayer,OrmelEngine.Vector3&)",
    };
    // The calls of all four classes are compared as one set, so neither a missing nor an
    // additional one goes unnoticed.
    EXPECT_EQ(ormel::support::DescribedInternalCalls(
                  {OrmelEngine::GUIElement::StaticClass(), OrmelEngine::GUIText::StaticClass(),
                   OrmelEngine::GUITexture::StaticClass(), OrmelEngine::GUILayer::StaticClass()}),
              expected);
    for (const std::string& text : expected)
        EXPECT_NE(brevix::ResolveInternalCall(text), nullptr) << text;
    Vector3 point{0.0f, 0.0f, 0.0f};
    // HitTest is registered as a static call with the layer as its first argument, so the null
    // receiver can be passed directly.
    EXPECT_EQ(RaisedBy([&] { OrmelEngine::GUILayer::INTERNAL_CALL_HitTest(nullptr, point); }),
              "NullReferenceException: ");
    using TextCall = brevix::String* (*)(OrmelEngine::GUIText*);
    // get_text belongs to an instance, so its null receiver goes through the resolved function
    // pointer, which takes the object as its first parameter.
    auto getText = reinterpret_cast<TextCall>(brevix::ResolveInternalCall("OrmelEngine.GUIText::get_text()"));
    EXPECT_EQ(RaisedBy([&] { getText(nullptr); }), "NullReferenceException: ");
}

TEST(GUIScript, AScriptSetsATexturesColourAndFindsItThroughTheLayer)
{
    InitializeRenderManager();
    // The window's rectangle is what a camera's viewport is a fraction of. The screen manager's
    // size below serves the calls without a camera; both are 1024 by 768 here, so the two results
    // can be compared.
    GetRenderManager().SetWindowRect(Rectf(0.0f, 0.0f, 1024.0f, 768.0f));
    // A manager left by another test is reused. Only one created here is released at the end.
    const bool madeScreen = GetScreenManagerPtr() == nullptr;
    if (madeScreen)
        CreateScreenManager();
    static_cast<ScreenManagerIPhone&>(GetScreenManager()).SetShellSize(1024, 768);
    // The component names form a list that ends with a null pointer.
    Ormel::GameObject* eye = CreateGameObjectWithComponentsAndFlags("Eye", true, 0, "Transform", nullptr);
    auto* camera = static_cast<Camera*>(CreateAndAddComponent(*eye, kClassCamera, nullptr));
    auto* layer = static_cast<GUILayer*>(CreateAndAddComponent(*eye, kClassGUILayer, nullptr));
    Ormel::GameObject* holder = CreateGameObjectWithComponentsAndFlags("Badge", true, 0, "Transform", nullptr);
    // Position and scale are fractions of the rectangle the texture is placed in: centred, a
    // quarter of its width and half of its height.
    holder->GetTransform()->SetLocalPosition(Vector3f(0.5f, 0.5f, 0.0f));
    holder->GetTransform()->SetLocalScale(Vector3f(0.25f, 0.5f, 1.0f));
    auto* native = static_cast<GUITexture*>(CreateAndAddComponent(*holder, kClassGUITexture, nullptr));
    native->Reset();
    Texture2D* picture = CreateTexture2DObject(kMemTexture);
    ASSERT_TRUE(picture->InitTexture(4, 4, kTexFormatRGBA32, 0, 1));

    auto* texture = static_cast<OrmelEngine::GUITexture*>(ScriptObjectFor(native));
    ASSERT_NE(nullptr, texture);
    // Read before any script sets it: 0.5 is the red that Reset gave the native texture.
    EXPECT_EQ(0.5f, texture->get_color().r);
    texture->set_color(Color{1.0f, 0.25f, 0.0f, 1.0f});
    EXPECT_EQ(0.25f, native->GetColor().g);
    EXPECT_EQ(nullptr, texture->get_texture());
    texture->set_texture(static_cast<OrmelEngine::Texture*>(ScriptObjectFor(picture)));
    EXPECT_EQ(picture, native->GetTexture().Resolve());
    // The getter must return the very same script object, not a second wrapper around the same
    // picture.
    EXPECT_EQ(ScriptObjectFor(picture), reinterpret_cast<ScriptingObject*>(texture->get_texture()));

    // The window's rectangle without a camera, the camera's with one.
    const OrmelEngine::Rect inWindow = texture->GetScreenRect(nullptr);
    // A quarter of 1024 is 256 wide. Centred on 512, it starts at 512 - 128 = 384.
    EXPECT_EQ(384.0f, inWindow.m_XMin);
    EXPECT_EQ(256.0f, inWindow.m_Width);
    // The left half of the window is 512 wide, so the same fractions give 128 wide around 256,
    // starting at 256 - 64 = 192.
    camera->SetNormalizedViewportRect(Rectf(0.0f, 0.0f, 0.5f, 1.0f));
    const OrmelEngine::Rect inCamera =
        texture->GetScreenRect(static_cast<OrmelEngine::Camera*>(ScriptObjectFor(camera)));
    EXPECT_EQ(192.0f, inCamera.m_XMin);
    EXPECT_EQ(128.0f, inCamera.m_Width);
    // The full viewport must be back before the hit tests. With the left half still set, x = 512
    // would lie on its excluded right edge and nothing would be found.
    camera->SetNormalizedViewportRect(Rectf(0.0f, 0.0f, 1.0f, 1.0f));

    auto* scriptLayer = static_cast<OrmelEngine::GUILayer*>(ScriptObjectFor(layer));
    layer->RenderGUILayer();
    // The texture covers 384 to 640 across and 192 to 576 up, so this is its centre. The point's z
    // of 5 does not keep it from being found.
    EXPECT_EQ(static_cast<OrmelEngine::GUIElement*>(texture), scriptLayer->HitTest(Vector3{512.0f, 384.0f, 5.0f}));
    EXPECT_EQ(nullptr, scriptLayer->HitTest(Vector3{10.0f, 10.0f, 0.0f}));

    // The components go with their game objects; the picture belongs to neither and is destroyed
    // separately.
    DestroyObjectHighLevel(holder);
    DestroyObjectHighLevel(eye);
    DestroyObjectHighLevel(picture);
    layer = nullptr;
    if (madeScreen)
        ReleaseScreenManager();
}

TEST(GUIScript, AScriptSetsATextAndItsMaterial)
{
    Ormel::GameObject* holder = CreateGameObjectWithComponentsAndFlags("Caption", true, 0, "Transform", nullptr);
    auto* native = static_cast<GUIText*>(CreateAndAddComponent(*holder, kClassGUIText, nullptr));
    auto* text = static_cast<OrmelEngine::GUIText*>(ScriptObjectFor(native));
    ASSERT_NE(nullptr, text);
    // The game object finds its text; one without a text finds none.
    auto* owner = static_cast<OrmelEngine::GameObject*>(ScriptObjectFor(holder));
    // The same pointer is expected, since an object has one script wrapper however it is reached.
    EXPECT_EQ(text, owner->get_guiText());
    Ormel::GameObject* bare = CreateGameObjectWithComponentsAndFlags("Bare", true, 0, "Transform", nullptr);
    EXPECT_EQ(nullptr, static_cast<OrmelEngine::GameObject*>(ScriptObjectFor(bare))->get_guiText());
    DestroyObjectHighLevel(bare);
    text->set_text(brevix::NewString(u"Lap 2/3 \u00e9"));
    // The script string holds UTF-16 and the native text UTF-8, so the one unit 00E9 becomes the
    // two bytes C3 A9.
    EXPECT_EQ("Lap 2/3 \xC3\xA9", native->GetText());
    text->set_text(nullptr);
    // A null string clears the text; it neither raises nor leaves the old one standing.
    EXPECT_EQ("", native->GetText());

    Ormel::Material* material = Ormel::Material::CreateObject();
    material->SetName("Caption");
    text->set_material(static_cast<OrmelEngine::Material*>(ScriptObjectFor(material)));
    // Setting stores the material itself. This must be checked before the getter below, which puts
    // a copy in its place.
    EXPECT_EQ(material->GetInstanceID(), native->GetMaterialPPtr().GetInstanceID());
    // The script reads the text's own copy, made once.
    OrmelEngine::Material* own = text->get_material();
    ASSERT_NE(nullptr, own);
    EXPECT_NE(ScriptObjectFor(material), reinterpret_cast<ScriptingObject*>(own));
    // A second read returns the same copy. A new one for each read would lose what a script had
    // changed on the first.
    EXPECT_EQ(own, text->get_material());
    text->set_material(nullptr);
    // Instance ID 0 stands for no object.
    EXPECT_EQ(0, native->GetMaterialPPtr().GetInstanceID());

    // The text let go of its copy when the material was set to null, so the test looks the copy up
    // by its ID and destroys it itself.
    Object* copy = FindObjectByInstanceID(ScriptObjectInstanceId(reinterpret_cast<ScriptingObject*>(own)));
    DestroyObjectHighLevel(holder);
    if (copy != nullptr)
        DestroyObjectHighLevel(copy);
    DestroyObjectHighLevel(material);
}

TEST(GUIScript, WithoutCameraTheRectangleIsTheScreens)
{
    InitializeRenderManager();
    // Deliberately not the 640 by 480 of the screen set below: a rectangle taken from the window
    // would come out 1024 wide and fail.
    GetRenderManager().SetWindowRect(Rectf(0.0f, 0.0f, 1024.0f, 768.0f));
    const bool made = GetScreenManagerPtr() == nullptr;
    if (made)
        CreateScreenManager();
    auto* screen = dynamic_cast<ScreenManagerIPhone*>(GetScreenManagerPtr());
    ASSERT_NE(screen, nullptr);
    screen->SetShellSize(640, 480);
    Ormel::GameObject* holder = CreateGameObjectWithComponentsAndFlags("Full", true, 0, "Transform", nullptr);
    holder->GetTransform()->SetLocalPosition(Vector3f(0.5f, 0.5f, 0.0f));
    auto* native = static_cast<GUITexture*>(CreateAndAddComponent(*holder, kClassGUITexture, nullptr));
    native->Reset();
    auto* texture = static_cast<OrmelEngine::GUITexture*>(ScriptObjectFor(native));
    // A unit scale covers the whole rectangle it is placed in.
    const OrmelEngine::Rect rect = texture->GetScreenRect(nullptr);
    EXPECT_EQ(rect.m_XMin, 0.0f);
    EXPECT_EQ(rect.m_YMin, 0.0f);
    EXPECT_EQ(rect.m_Width, 640.0f);
    EXPECT_EQ(rect.m_Height, 480.0f);
    // Leaving the camera out must give the same rectangle as passing null.
    const OrmelEngine::Rect plain = texture->GetScreenRect();
    EXPECT_EQ(plain.m_XMin, rect.m_XMin);
    EXPECT_EQ(plain.m_YMin, rect.m_YMin);
    EXPECT_EQ(plain.m_Width, rect.m_Width);
    EXPECT_EQ(plain.m_Height, rect.m_Height);
    DestroyObjectHighLevel(holder);
    if (made)
        ReleaseScreenManager();
}

TEST(GUIScript, TheLayerAnswersTheNearestElementOnItsLayersInsideTheViewport)
{
    InitializeRenderManager();
    // A window of 100 by 100 makes pixel coordinates read as percentages in the table of points.
    GetRenderManager().SetWindowRect(Rectf(0.0f, 0.0f, 100.0f, 100.0f));
    Ormel::GameObject* eye = CreateGameObjectWithComponentsAndFlags("Eye", true, 0, "Transform", nullptr);
    auto* camera = static_cast<Camera*>(CreateAndAddComponent(*eye, kClassCamera, nullptr));
    // Every layer but 9.
    camera->SetCullingMask(~(1u << 9));
    auto* layer = static_cast<GUILayer*>(CreateAndAddComponent(*eye, kClassGUILayer, nullptr));
    // Full-screen textures: the nearest ones (largest z) on layer 2, which never counts, and on
    // layer 9, which the camera does not render.
    struct Placed
    {
        const char* name;
        float z;
        int32_t layer;
    };
    // Both "Ignored" at 9 and "Unseen" at 7 are nearer than "Front" at 5, so either would win if
    // its layer were not left out. "Back" shows that depth decides between the two that remain.
    const Placed placed[] = {{"Back", 1.0f, 0}, {"Front", 5.0f, 0}, {"Ignored", 9.0f, 2}, {"Unseen", 7.0f, 9}};
    std::vector<Ormel::GameObject*> holders;
    // Filled in the same order as the table, so textures[1] is "Front".
    std::vector<GUITexture*> textures;
    for (const Placed& p : placed)
    {
        Ormel::GameObject* holder = CreateGameObjectWithComponentsAndFlags(p.name, true, 0, "Transform", nullptr);
        holder->SetLayer(p.layer);
        holder->GetTransform()->SetLocalPosition(Vector3f(0.5f, 0.5f, p.z));
        auto* texture = static_cast<GUITexture*>(CreateAndAddComponent(*holder, kClassGUITexture, nullptr));
        texture->Reset();
        holders.push_back(holder);
        textures.push_back(texture);
    }
    // The layer is rendered once all four textures are placed, and the hit tests follow.
    layer->RenderGUILayer();
    auto* script = static_cast<OrmelEngine::GUILayer*>(ScriptObjectFor(layer));
    const struct
    {
        float x, y;
        GUITexture* expected;
    } points[] = {{50.0f, 50.0f, textures[1]}, {0.0f, 0.0f, textures[1]},   {99.9f, 99.9f, textures[1]},
                  {100.0f, 50.0f, nullptr},     {50.0f, 100.0f, nullptr},   {-0.1f, 50.0f, nullptr}};
    for (const auto& p : points)
    {
        OrmelEngine::GUIElement* hit = script->HitTest(Vector3{p.x, p.y, 0.0f});
        // The script's answer is compared as a plain script object with the wrapper of the
        // expected texture. A miss is expected to be null, so no wrapper is asked for then.
        EXPECT_EQ(reinterpret_cast<ScriptingObject*>(hit), p.expected != nullptr ? ScriptObjectFor(p.expected) : nullptr)
            << p.x << ", " << p.y;
    }
    // Each holder takes its texture with it; the camera and layer go with the eye.
    for (Ormel::GameObject* holder : holders)
        DestroyObjectHighLevel(holder);
    DestroyObjectHighLevel(eye);
}

TEST(GUIScript, ATextWithoutAnyMaterialHasNoneAndOneOfItsOwnIsCopiedOnce)
{
    Ormel::GameObject* holder = CreateGameObjectWithComponentsAndFlags("Bare", true, 0, "Transform", nullptr);
    auto* native = static_cast<GUIText*>(CreateAndAddComponent(*holder, kClassGUIText, nullptr));
    auto* text = static_cast<OrmelEngine::GUIText*>(ScriptObjectFor(native));
    // Must be in place before the getter runs, or the message it logs would be missed.
    LogRecorder log;
    // With no material set and no default to fall back on, the getter returns null and does not
    // raise.
    EXPECT_EQ(nullptr, text->get_material());
    // No built-in resources here: the default font is missing and so is "Font.mat".
    EXPECT_EQ(log.CountContaining("Couldn't load default font!"), 1) << log.Texts();

    // A material of its own becomes its copy, named after it.
    Ormel::Material* material = Ormel::Material::CreateObject();
    material->SetName("Caption");
    // Set on the native text this time, so the copy does not depend on the script's own setter
    // having been used.
    native->SetMaterial(material);
    OrmelEngine::Material* own = text->get_material();
    ASSERT_NE(nullptr, own);
    // Goes from the script wrapper back to the native material through its instance ID, since the
    // copy's name is read natively.
    auto* copy = static_cast<Ormel::Material*>(
        FindObjectByInstanceID(ScriptObjectInstanceId(reinterpret_cast<ScriptingObject*>(own))));
    ASSERT_NE(nullptr, copy);
    EXPECT_EQ(std::string(copy->GetName()), "Caption (Instance)");
    // The copy is made on the first read only. Copying again would give a different object, with
    // its name derived from the copy's.
    EXPECT_EQ(own, text->get_material());
    DestroyObjectHighLevel(holder);
    // The copy and the material it was made from are separate objects, so each is destroyed on its
    // own after the text is gone.
    DestroyObjectHighLevel(copy);
    DestroyObjectHighLevel(material);
}
