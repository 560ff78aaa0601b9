// OrmelEngine.Light's colour: the calls registered under their script names, the stored colour
// read back, and a colour set from a script reaching the light's final colour and its halo at
// once.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "Runtime/Brevix/ScriptingObjects.h"
#include "Runtime/Camera/HaloManager.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/BaseClasses/GameManager.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "platform/script_runtime/Runtime.h"
#include "scriptapi/Graphics/Light.h"
#include "support/InternalCallTexts.h"
#include "tests/scriptapi/Core/CoreTestSupport.h"

using coretest::RaisedBy;
using OrmelEngine::Color;

// The described calls are compared as a whole set, so an unlisted registration fails as surely as
// a missing one. Resolving each text then shows that the lookup accepts the same spelling,
// including the ampersand of a reference parameter.
TEST(LightScript, EveryCallIsRegisteredUnderItsScriptName)
{
    const std::set<std::string> expected = {
        "OrmelEngine.Light::INTERNAL_get_color(OrmelEngine.Color&)",
        "OrmelEngine.Light::INTERNAL_set_color(OrmelEngine.Color&)",
    };
    EXPECT_EQ(ormel::support::DescribedInternalCalls({OrmelEngine::Light::StaticClass()}), expected);
    for (const std::string& text : expected)
        EXPECT_NE(brevix::ResolveInternalCall(text), nullptr) << text;
    // A null receiver reaches the native functions straight.
    using ColorCall = void (*)(OrmelEngine::Light*, Color&);
    Color color{};
    for (const std::string& text : expected)
    {
        // Getter and setter both take the light and a colour by reference, so one pointer type
        // serves for the two. It has to match the native signature, because the cast turns off the
        // compiler's check.
        auto call = reinterpret_cast<ColorCall>(brevix::ResolveInternalCall(text));
        EXPECT_EQ(RaisedBy([&] { call(nullptr, color); }), "NullReferenceException: ") << text;
    }
}

TEST(LightScript, AColourFromAScriptReachesTheFinalColourAndTheHaloAtOnce)
{
    auto* halos = static_cast<HaloManager*>(CreateGameManagerFromCode(kClassHaloManager));
    // The manager is in its slot before the light turns its halo on, so the entry looked up below
    // is in this manager.
    SetManagerInContext(kHaloManagerSlot, halos);
    Ormel::GameObject* gameObject = CreateGameObjectWithComponentsAndFlags("Lamp", true, 0, "Transform", nullptr);
    auto* native = static_cast<Light*>(CreateAndAddComponent(*gameObject, kClassLight, nullptr));
    native->SetIntensity(2.0f);
    native->SetDrawHalo(true);
    auto* light = static_cast<OrmelEngine::Light*>(ScriptObjectFor(native));
    ASSERT_NE(light, nullptr);

    Color white = light->get_color();
    EXPECT_EQ(white.r, 1.0f);
    EXPECT_EQ(white.a, 1.0f);
    light->set_color(Color{0.25f, 0.5f, 0.0f, 1.0f});
    EXPECT_EQ(native->GetColor().g, 0.5f);
    // The final colour is the stored one times the intensity: 0.25 * 2 = 0.5 for red and 0.5 * 2 =
    // 1 for green.
    EXPECT_EQ(native->GetFinalColor().r, 0.5f);
    EXPECT_EQ(native->GetFinalColor().g, 1.0f);
    // Halo strength 0.5 without render settings, intensity 2: the colour itself, as bytes.
    const HaloManager::Entry* halo = halos->FindHalo(native->GetHaloHandle());
    ASSERT_NE(halo, nullptr);
    // Red is 0.25 * 2 * 0.5 = 0.25, and 0.25 * 255 = 63.75 rounds to 64; green's 127.5 becomes
    // 128.
    EXPECT_EQ(halo->color.r, 64);
    EXPECT_EQ(halo->color.g, 128);
    // The script reads back the stored colour, without the intensity in it.
    EXPECT_EQ(light->get_color().r, 0.25f);

    DestroyObjectHighLevel(gameObject);
    // Destroying the object has to take the light's halo entry with it, which can be seen only
    // while the manager still exists.
    EXPECT_TRUE(halos->GetEntries().empty());
    // The slot is emptied first so that the context does not keep a pointer to a destroyed
    // manager.
    SetManagerInContext(kHaloManagerSlot, nullptr);
    DestroyObjectHighLevel(halos);
}
