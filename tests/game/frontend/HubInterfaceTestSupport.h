/*
 * Builds small scenes for tests of the hub's screens and reads back what the screens did, through
 * a fixture on top of TouchTest. Reset puts process-wide statics back before and after a test,
 * since the screens keep much of their state there. The makers return script-side objects ready to
 * be wired to a screen. The readers then look where the game leaves its results: renderer colours,
 * recorded plug-in calls, the sound table and saved preferences.
 */
#pragma once
// What the hub interface's and options menu's tests share: objects with their own opaque white
// material, pictures, the analytics calls the plug-in stand-in kept, the sounds played through
// the shared player and the hub's statics put back between tests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Shaders/Material.h"
#include "game/framework/Localization.h"
#include "game/framework/PlaySound.h"
#include "game/frontend/GT.h"
#include "game/garage/GarageKartView.h"
#include "game/frontend/KartEnergy.h"
#include "game/frontend/MainMenu.h"
#include "game/frontend/OptionsController.h"
#include "game/frontend/TutorialBadge.h"
#include "game/frontend/UIManager.h"
#include "game/garage/CameraBehaviour.h"
#include "game/garage/GarageFirstForms.h"
#include "game/online/OnlineScreens.h"
#include "game/online/Tournaments.h"
#include "game/race/LoadCircuit.h"
#include "platform/plugins/Plugins.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "platform/tween/iTween.h"
#include "scriptapi/Core/PlayerPrefs.h"
#include "scriptapi/Core/Transform.h"
#include "scriptapi/Graphics/Material.h"
#include "scriptapi/Graphics/Renderer.h"
#include "scriptapi/Graphics/TextMesh.h"
#include "support/GameProcess.h"
#include "tests/game/framework/TouchTestSupport.h"

namespace frontendtest
{
using Lines = std::vector<std::string>;
using V3 = OrmelEngine::Vector3;

inline brevix::String* S(const std::string& text) { return brevix::NewStringUtf8(text); }
// Null becomes visible text, so a failed comparison tells a missing string from an empty one.
inline std::string U(brevix::String* text) { return text != nullptr ? brevix::ToUtf8(text) : "<null>"; }

class HubTest : public frameworktest::TouchTest
{
protected:
    void SetUp() override
    {
        TouchTest::SetUp();
        Reset();
    }
    void TearDown() override
    {
        // Reset creates a string and may destroy an object, so it goes before the base fixture is
        // taken down.
        Reset();
        for (Ormel::Material* material : m_Materials)
            DeleteObject(material);
        TouchTest::TearDown();
    }
    // Works only on state that outlives a test. A test that needs another value sets it in its own
    // body, after SetUp has run this.
    static void Reset()
    {
        OrmelEngine::PlayerPrefs::DeleteAll();
        plugins::ResetPlugins();
        Game::IM::Manager = nullptr;
        Game::IM::ShowMainMenu = nullptr;
        Game::IM::ShowCustomize = nullptr;
        Game::IM::ShowTournamentList = nullptr;
        Game::IM::ShowTournament = nullptr;
        Game::TutorialManager::mngr = nullptr;
        Game::OptionsController::TC = nullptr;
        Game::OptionsController::canInteractuate = true;
        Game::CustomPart::PartType = Game::CustomPart::TypeOf::Chasis;
        Game::CustomPart::noInteractuate = false;
        Game::CustomPart::canPutTheItem = false;
        Game::CharracterSelection::cantBuyNotice = false;
        Game::Frame::cantSelect = false;
        Game::BuyUpgrade::Upgrade = Game::BuyUpgrade::TypeUpgrade::Speed;
        Game::CameraBehaviour::State = Game::CameraBehaviour::Phase::SelectMoto;
        Game::GT::Game = Game::TypeGame::Adventure;
        Game::MainMenu::Echo = false;
        Game::LocalizationManager::inited = true;
        Game::LoadCircuit::levelName = S("Nowhere");
        Game::SelectLevelScript::LevelName = nullptr;
        // Played reads this table, so dropping it is what limits its answer to the current test.
        Game::PlaySound::clips = nullptr;
        Game::HealthMoto::health = 5;
        Game::CupsManager::oldPoints = nullptr;
        Game::CupsManager::set_InfoTrack(nullptr);
        // op_Implicit is false for null and for a destroyed object, so only a live fade object is
        // destroyed here. The static is cleared in either case, so no dead reference stays.
        if (OrmelEngine::Object::op_Implicit(Tween::iTween::cameraFade))
            OrmelEngine::Object::DestroyImmediate(Tween::iTween::cameraFade);
        Tween::iTween::cameraFade = nullptr;
    }
    OrmelEngine::GameObject* Object(const std::string& name, V3 at = V3{0, 0, 0})
    {
        return Script(Make(name, Vector3f(at.x, at.y, at.z)));
    }
    // An object whose renderer has its own material, opaque white.
    OrmelEngine::GameObject* Rendered(const std::string& name, V3 at = V3{0, 0, 0}, std::initializer_list<ClassID> more = {})
    {
        Ormel::GameObject* native = Make(name, Vector3f(at.x, at.y, at.z), {kClassMeshRenderer});
        for (ClassID id : more)
            CreateAndAddComponent(*native, id, nullptr);
        // The material belongs to this object alone, so fading it with SetAlpha leaves other
        // objects at alpha 1.
        auto* material = static_cast<Ormel::Material*>(CreateObjectOfClass(kClassMaterial, 0, kMemBaseObject, kCreateObjectDefault));
        material->SetColor(FastPropertyName("_Color"), ColorRGBAf(1, 1, 1, 1));
        native->QueryComponent<MeshRenderer>()->SetMaterialAt(material->GetInstanceID(), 0);
        m_Materials.push_back(material);
        return Script(native);
    }
    // A unit box collider with its own material, at the point.
    OrmelEngine::GameObject* Button(const std::string& name, V3 at)
    {
        Ormel::GameObject* box = Box(name, Vector3f(at.x, at.y, at.z));
        auto* material = static_cast<Ormel::Material*>(CreateObjectOfClass(kClassMaterial, 0, kMemBaseObject, kCreateObjectDefault));
        material->SetColor(FastPropertyName("_Color"), ColorRGBAf(1, 1, 1, 1));
        // The renderer has to exist before the next line asks for it.
        CreateAndAddComponent(*box, kClassMeshRenderer, nullptr);
        box->QueryComponent<MeshRenderer>()->SetMaterialAt(material->GetInstanceID(), 0);
        m_Materials.push_back(material);
        return Script(box);
    }
    OrmelEngine::Texture* Picture()
    {
        auto* image = static_cast<Texture2D*>(CreateObjectOfClass(kClassTexture2D, 0, kMemBaseObject, kCreateObjectDefault));
        // The texture is recorded by instance id in m_Made, not in m_Materials. No size or pixels
        // are set, so it serves for telling one picture from another.
        m_Made.push_back(image->GetInstanceID());
        return static_cast<OrmelEngine::Texture*>(ScriptObjectFor(image));
    }
    static float Alpha(OrmelEngine::GameObject* o) { return o->GetComponent<OrmelEngine::Renderer>()->get_material()->get_color().a; }
    static float Alpha(OrmelEngine::Transform* t) { return Alpha(t->get_gameObject()); }
    static void SetAlpha(OrmelEngine::GameObject* o, float a)
    {
        // Writes the whole colour, so a tint the object had turns white along with the new alpha.
        o->GetComponent<OrmelEngine::Renderer>()->get_material()->set_color(OrmelEngine::Color{1, 1, 1, a});
    }
    static Lines Designs()
    {
        Lines designs;
        // Matches only at the start of a call and cuts the prefix's 17 characters: "analytics
        // design Hub:Open" gives "Hub:Open". Order and repeats are kept.
        for (const std::string& call : plugins::PluginCalls())
            if (call.rfind("analytics design ", 0) == 0)
                designs.push_back(call.substr(17));
        return designs;
    }
    // Works like Designs for a prefix of the caller's choice; an empty prefix returns every
    // recorded call whole.
    static Lines Plugins(const std::string& prefix)
    {
        Lines found;
        for (const std::string& call : plugins::PluginCalls())
            if (call.rfind(prefix, 0) == 0)
                found.push_back(call.substr(prefix.size()));
        return found;
    }
    // Whether the shared player played that sound since the test began.
    static bool Played(const char16_t* sound)
    {
        // A null table, as Reset leaves it, reads as false for every sound.
        return Game::PlaySound::clips != nullptr && Game::PlaySound::clips->ContainsKey(brevix::Intern(sound));
    }
    // The tutorial card as the hub holds it, so that the badges can be seen.
    Game::TutorialManager* Card()
    {
        auto* card = AddScript<Game::TutorialManager>(Make("Tutorial", Vector3f(0, -40, 0)));
        card->center = AddScript<Game::ShowAndHideAnim>(Make("Center", Vector3f(0, -40, 0)))->get_transform();
        card->bg = Script(Make("Background", Vector3f(0, -40, 0), {kClassMeshRenderer}))->get_transform();
        card->text = Script(Make("Text", Vector3f(0, -40, 0), {kClassTextMesh}))->GetComponent<OrmelEngine::TextMesh>();
        card->btnClose = AddScript<Game::BasicButton>(Make("Close", Vector3f(0, -40, 0)));
        // Setup comes last, so that it meets a card whose fields above are filled.
        card->Setup();
        return card;
    }
    static bool BadgeShown(Game::TutorialManager::Flag flag)
    {
        // Reads the saved flag, not the scene; a flag never saved defaults to 0 and counts as not
        // shown.
        return Game::GhostPrefs::GetInt(Game::TutorialManager::SavedKey(flag), 0) != 0;
    }

    // Raw pointers that TearDown deletes, so a test must not delete one itself.
    std::vector<Ormel::Material*> m_Materials;
};
} // namespace frontendtest
