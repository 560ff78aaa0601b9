// The hub camera on a small hub: the ownership flags of every visit, the opening (camera at the
// home point, the cup's fade, growth and fade-out, the icons appearing and becoming swipeable),
// the areas with their icons and 3 s flights while the look steps every frame, the garage
// phases that leave the view to the garage, the race start's fades and level load, the turn
// zone and the orientation copy.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Shaders/Material.h"
#include "game/frontend/CameraNavigation.h"
#include "game/frontend/Swipe.h"
#include "game/garage/CameraBehaviour.h"
#include "game/save/CryptoPlayerPrefs.h"
#include "game/save/GhostPrefs.h"
#include "game/save/Money.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "platform/tween/iTween.h"
#include "scriptapi/Core/PlayerPrefs.h"
#include "scriptapi/Core/Transform.h"
#include "scriptapi/Graphics/GUIElement.h"
#include "scriptapi/Graphics/Material.h"
#include "scriptapi/Graphics/Renderer.h"
#include "scriptapi/Graphics/TextMesh.h"
#include "scriptapi/Physics/PhysicsComponents.h"
#include "support/GameProcess.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/game/framework/TouchTestSupport.h"

namespace frontendtest
{
namespace cameranavigationtest
{
using Game::CameraBehaviour;
using Game::CameraNavigation;
using Game::Module;
using ormel::support::RunFor;
using ormel::support::RunFrame;
using V3 = OrmelEngine::Vector3;

brevix::String* S(const char16_t* text) { return brevix::Intern(text); }

float Distance(V3 a, V3 b) { return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z)); }

// How far the forward axis is from pointing at the target, in degrees.
float OffAim(OrmelEngine::Transform* t, V3 target)
{
    V3 p = t->get_position();
    V3 f = t->get_forward();
    V3 d{target.x - p.x, target.y - p.y, target.z - p.z};
    float len = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    float c = (f.x * d.x + f.y * d.y + f.z * d.z) / len;
    return std::acos(std::fmin(1.0f, std::fmax(-1.0f, c))) * 57.29578f;
}

// Areas along x, each looking at a point 10 units in front of it.
V3 AreaPoint(int area) { return V3{20.0f * (float)area, 0.0f, 0.0f}; }
V3 AreaLook(int area) { return V3{20.0f * (float)area, 2.0f, 10.0f}; }

class CameraNavigationTest : public frameworktest::TouchTest
{
protected:
    void SetUp() override
    {
        TouchTest::SetUp();
        CameraBehaviour::State = CameraBehaviour::Phase::SelectMoto;
    }
    void TearDown() override
    {
        CameraBehaviour::State = CameraBehaviour::Phase::SelectMoto;
        if (OrmelEngine::Object::op_Implicit(Tween::iTween::cameraFade))
            OrmelEngine::Object::DestroyImmediate(Tween::iTween::cameraFade);
        Tween::iTween::cameraFade = nullptr;
        for (Ormel::Material* material : m_Materials)
            DeleteObject(material);
        TouchTest::TearDown();
    }
    OrmelEngine::GameObject* Object(const std::string& name, V3 at = V3{0, 0, 0})
    {
        return Script(Make(name, Vector3f(at.x, at.y, at.z)));
    }
    // An object whose renderer has its own material, opaque white.
    OrmelEngine::GameObject* Rendered(const std::string& name, V3 at = V3{0, 0, 0})
    {
        Ormel::GameObject* native = Make(name, Vector3f(at.x, at.y, at.z), {kClassMeshRenderer});
        auto* material = static_cast<Ormel::Material*>(CreateObjectOfClass(kClassMaterial, 0, kMemBaseObject, kCreateObjectDefault));
        material->SetColor(FastPropertyName("_Color"), ColorRGBAf(1, 1, 1, 1));
        native->QueryComponent<MeshRenderer>()->SetMaterialAt(material->GetInstanceID(), 0);
        m_Materials.push_back(material);
        return Script(native);
    }
    static float Alpha(OrmelEngine::GameObject* o)
    {
        return o->GetComponent<OrmelEngine::Renderer>()->get_material()->get_color().a;
    }
    // The hub camera with five areas, the cup, two icons under the carousel, the arrows and the
    // coin counter; inactive, so that it wakes when the test switches it on.
    CameraNavigation* Hub()
    {
        OrmelEngine::GameObject* camera = Object("HubCamera", V3{-50, 5, -5});
        camera->SetActive(false);
        auto* nav = camera->AddComponent<CameraNavigation>();
        for (int area = 1; area <= 5; ++area)
        {
            (*nav->Points)[area - 1] = Object("Point" + std::to_string(area), AreaPoint(area))->get_transform();
            (*nav->Looks)[area - 1] = Object("Look" + std::to_string(area), AreaLook(area))->get_transform();
        }
        nav->Cup = Rendered("Cup");
        nav->Cup->get_transform()->set_localScale(V3{2, 2, 2});
        OrmelEngine::GameObject* menu = Object("MainMenu", V3{20, 0, 5});
        menu->SetActive(false);
        for (const char* icon : {"Adventure", "Cups"})
            Rendered(icon, V3{20, 0, 5})->get_transform()->set_parent(menu->get_transform());
        // The icons' carousel as the scene holds it, with its control.
        auto* control = menu->AddComponent<Game::SwipeControl>();
        m_Swipe = menu->AddComponent<Game::Swipe>();
        m_Swipe->swipeCtrl = control;
        m_Swipe->set_enabled(false);
        nav->MainMenu = menu->get_transform();
        nav->ArrowLeft = Rendered("ArrowLeft", V3{18, 0, 5});
        nav->ArrowRight = Rendered("ArrowRight", V3{22, 0, 5});
        nav->ArrowLeft->SetActive(false);
        nav->ArrowRight->SetActive(false);
        nav->MyMoney = Script(Make("Coins", Vector3f(0, 0, 0), {kClassTextMesh, kClassMeshRenderer}))
                           ->GetComponent<OrmelEngine::TextMesh>();
        return nav;
    }
    OrmelEngine::GameObject* Icon(CameraNavigation* nav, int i) { return nav->MainMenu->GetChild(i)->get_gameObject(); }
    bool Shown(CameraNavigation* nav)
    {
        return nav->MainMenu->get_gameObject()->get_activeSelf() && nav->ArrowLeft->get_activeSelf() &&
               nav->ArrowRight->get_activeSelf();
    }
    // The hub awake, its opening played out.
    CameraNavigation* Opened()
    {
        CameraNavigation* nav = Hub();
        nav->get_gameObject()->SetActive(true);
        RunFor(4.2);
        return nav;
    }

    Game::Swipe* m_Swipe = nullptr;
    std::vector<Ormel::Material*> m_Materials;
};

const char16_t* const kOwned[] = {u"WHL-001", u"WHL-002", u"WHL-003", u"CHS-001", u"CHS-002",
                                  u"CHS-003", u"ESC-001", u"ESC-004", u"Grusk"};

TEST_F(CameraNavigationTest, EveryWakeSeedsTheStartingPartsAndCharacter)
{
    for (int visit = 0; visit < 2; ++visit)
    {
        // A flag cleared elsewhere comes back on the next visit.
        Game::GhostPrefs::SetInt(S(u"WHL-002"), 0);
        Game::GhostPrefs::SetInt(S(u"Grusk"), 0);
        CameraNavigation* nav = Hub();
        // The encrypted store hashes each key on first use and keeps the hashes in the order
        // of first use: emptied here, it lists the keys the wake writes, in their order.
        Game::CryptoPlayerPrefs::keyHashs = nullptr;
        nav->get_gameObject()->SetActive(true);
        std::vector<std::string> written;
        if (auto* hashes = Game::CryptoPlayerPrefs::keyHashs)
            for (int32_t i = 0; i < hashes->_count; ++i)
                if ((*hashes->_entries)[static_cast<size_t>(i)].hashCode >= 0)
                    written.push_back(brevix::ToUtf8((*hashes->_entries)[static_cast<size_t>(i)].key));
        EXPECT_EQ(written, (std::vector<std::string>{"WHL-001", "WHL-002", "WHL-003", "CHS-001", "CHS-002", "CHS-003",
                                                     "ESC-001", "ESC-004", "Grusk"}))
            << "visit " << visit;
        for (const char16_t* key : kOwned)
            EXPECT_EQ(Game::GhostPrefs::GetInt(S(key), 0), 1) << brevix::ToUtf8(S(key)) << " visit " << visit;
        EXPECT_EQ(Game::GhostPrefs::GetInt(S(u"WHL-004"), 0), 0) << "only the starting parts";
        OrmelEngine::Object::DestroyImmediate(nav->get_gameObject());
    }
}

TEST_F(CameraNavigationTest, TheOpeningPlacesTheCameraPlaysTheCupAndBringsTheIcons)
{
    Game::Money::set_GameMoney(4321);
    CameraNavigation* nav = Hub();
    nav->get_gameObject()->SetActive(true);
    RunFrame(0.02);
    OrmelEngine::Transform* camera = nav->get_transform();
    EXPECT_LT(Distance(camera->get_position(), AreaPoint(1)), 1e-3f) << "placed at once, no flight";
    EXPECT_LT(OffAim(camera, AreaLook(1)), 0.5f);
    EXPECT_EQ(brevix::ToUtf8(nav->MyMoney->get_text()), "0004321");
    EXPECT_EQ(Alpha(Icon(nav, 0)), 0.0f) << "the icons start invisible";
    EXPECT_EQ(Alpha(Icon(nav, 1)), 0.0f);

    struct Step
    {
        double until;
        float cupAlphaMin, cupAlphaMax;
        float cupScale;
        bool iconsShown, swipeable;
    };
    // Times from the hub's start; the checks sit a frame or two away from each edge.
    const Step steps[] = {
        {0.30, 0.05f, 0.999f, 2.0f, false, false}, // fading in over the kit's default second
        {1.10, 1.0f, 1.0f, 2.0f, false, false},
        {2.70, 1.0f, 1.0f, 2.0f, false, false},
        {3.20, 0.001f, 0.999f, -1.0f, false, false}, // growing and fading out
        {3.70, 0.0f, 0.05f, -1.0f, false, false},
        {3.82, 0.0f, 0.0f, 3.0f, true, false}, // the icons are there, not yet swipeable
        {4.06, 0.0f, 0.0f, 3.0f, true, true},
    };
    double now = 0.02;
    for (const Step& s : steps)
    {
        RunFor(s.until - now);
        now = s.until;
        float a = Alpha(nav->Cup);
        EXPECT_GE(a, s.cupAlphaMin) << "at " << now;
        EXPECT_LE(a, s.cupAlphaMax) << "at " << now;
        float scale = nav->Cup->get_transform()->get_localScale().x;
        if (s.cupScale > 0)
            EXPECT_NEAR(scale, s.cupScale, 1e-3f) << "at " << now;
        else
            EXPECT_TRUE(scale > 2.0f && scale < 3.0f) << "at " << now << ": " << scale;
        EXPECT_EQ(Shown(nav), s.iconsShown) << "at " << now;
        EXPECT_EQ(m_Swipe->get_enabled(), s.swipeable) << "at " << now;
    }
    EXPECT_NEAR(Alpha(Icon(nav, 0)), 1.0f, 1e-3f) << "faded in over 0.25 s";
    EXPECT_NEAR(Alpha(nav->ArrowRight), 1.0f, 1e-3f);
}

TEST_F(CameraNavigationTest, AreasMoveTheIconsAsEachAsksAndFlyThreeSecondsWithTheDefaultEasing)
{
    struct Case
    {
        const char* what;
        void (CameraNavigation::*go)();
        Module area;
        bool interfaceMain;
        bool shownAfter;
    };
    const Case cases[] = {
        {"ModuleMult", &CameraNavigation::ModuleMult, Module::Mult, true, false},
        {"ModuleCustom", &CameraNavigation::ModuleCustom, Module::Custom, true, false},
        {"ModuleCharracter", &CameraNavigation::ModuleCharracter, Module::Char, true, true},
        {"ModuleCircuit", &CameraNavigation::ModuleCircuit, Module::Circ, true, true},
        {"ModuleHome", &CameraNavigation::ModuleHome, Module::Home, true, true},
        {"ModuleHome before a race", &CameraNavigation::ModuleHome, Module::Home, false, false},
    };
    for (const Case& c : cases)
    {
        CameraNavigation* nav = Opened();
        ASSERT_TRUE(Shown(nav)) << c.what;
        // From a point off every area, so that each flight is a real one.
        nav->get_transform()->set_position(V3{0, 10, -20});
        V3 from = nav->get_transform()->get_position();
        nav->InterfaceMain = c.interfaceMain;
        (nav->*c.go)();
        EXPECT_EQ(nav->CameraPoint, c.area) << c.what;
        V3 to = AreaPoint(static_cast<int>(c.area));
        RunFor(1.5);
        // easeOutExpo halfway through a 3 s flight has covered about 97% of the way.
        float covered = 1.0f - Distance(nav->get_transform()->get_position(), to) / Distance(from, to);
        EXPECT_GT(covered, 0.9f) << c.what;
        EXPECT_LT(covered, 0.999f) << c.what << ": still flying at 1.5 s";
        RunFor(1.6);
        EXPECT_LT(Distance(nav->get_transform()->get_position(), to), 1e-3f) << c.what;
        EXPECT_EQ(Shown(nav), c.shownAfter) << c.what;
        EXPECT_EQ(m_Swipe->get_enabled(), c.shownAfter) << c.what;
        // The look stepped every frame of the flight and now aims at the area's point.
        EXPECT_LT(OffAim(nav->get_transform(), AreaLook(static_cast<int>(c.area))), 2.0f) << c.what;
        OrmelEngine::Object::DestroyImmediate(nav->get_gameObject());
    }
}

TEST_F(CameraNavigationTest, GaragePhasesThatFitAPartMakeNoLookRequest)
{
    CameraNavigation* nav = Opened();
    nav->ModuleCustom();
    RunFor(3.1);
    OrmelEngine::Transform* camera = nav->get_transform();
    ASSERT_LT(OffAim(camera, AreaLook(3)), 2.0f);
    const CameraBehaviour::Phase fitting[] = {CameraBehaviour::Phase::CustomWheels, CameraBehaviour::Phase::CustomChasis,
                                              CameraBehaviour::Phase::CustomEscape};
    for (CameraBehaviour::Phase phase : fitting)
    {
        CameraBehaviour::State = phase;
        // The garage turns the camera away; no look request turns it back.
        camera->LookAt(V3{-100, 0, 0});
        OrmelEngine::Quaternion before = camera->get_rotation();
        RunFor(0.3);
        OrmelEngine::Quaternion after = camera->get_rotation();
        EXPECT_NEAR(before.x, after.x, 1e-5f) << static_cast<int>(phase);
        EXPECT_NEAR(before.y, after.y, 1e-5f) << static_cast<int>(phase);
        EXPECT_NEAR(before.w, after.w, 1e-5f) << static_cast<int>(phase);
    }
    // Another phase keeps the point stored last, even though the garage's look point moved.
    nav->Looks->data()[2]->set_position(V3{100, 0, 0});
    CameraBehaviour::State = CameraBehaviour::Phase::ConfirmWheels;
    RunFor(1.0);
    EXPECT_LT(OffAim(camera, AreaLook(3)), 2.0f);
    // Back in the kart choice it takes the garage's point afresh.
    CameraBehaviour::State = CameraBehaviour::Phase::SelectMoto;
    RunFor(1.0);
    EXPECT_LT(OffAim(camera, V3{100, 0, 0}), 2.0f);
    // An area outside the known ones keeps the last point, and the look step still runs.
    nav->CameraPoint = static_cast<Module>(6);
    camera->LookAt(V3{-100, 0, 0});
    RunFor(1.0);
    EXPECT_LT(OffAim(camera, V3{100, 0, 0}), 2.0f);
}

TEST_F(CameraNavigationTest, TheRaceStartFadesTheCoinsAndTheScreenThenLoadsTheLoadingScene)
{
    CameraNavigation* nav = Opened();
    OrmelEngine::GameObject* coins = Rendered("Money");
    LogRecorder log;
    auto loaded = [&] {
        for (const auto& m : log.GetMessages())
            if (m.text.find("'LoadCircuit'") != std::string::npos)
                return true;
        return false;
    };
    nav->FadeAndLevel();
    ASSERT_TRUE(OrmelEngine::Object::op_Implicit(Tween::iTween::cameraFade));
    auto* overlay = Tween::iTween::cameraFade->GetComponent<OrmelEngine::GUITexture>();
    RunFor(0.6);
    EXPECT_NEAR(Alpha(coins), 0.0f, 1e-4f) << "the coins are gone in 0.5 s";
    float early = overlay->get_color().a;
    EXPECT_GT(early, 0.0f);
    EXPECT_LT(early, 1.0f) << "the screen takes 2 s";
    RunFor(1.3);
    EXPECT_FALSE(loaded()) << "not before 2 s";
    RunFor(0.2);
    EXPECT_NEAR(overlay->get_color().a, 1.0f, 1e-4f);
    EXPECT_TRUE(loaded()) << log.Texts();
}

TEST_F(CameraNavigationTest, ATurnZoneSwingsThePivotOfItsFirstColliderAndGoes)
{
    struct Case
    {
        float seconds;
        double aliveUntil;
    };
    for (const Case c : {Case{2.0f, 1.9}, Case{0.0f, 0.0}})
    {
        Ormel::GameObject* zoneNative = Box("Zone", Vector3f(0, 0, 0));
        auto* zone = AddScript<Game::CameraLookRotation>(zoneNative);
        zone->CameraRotation = V3{0, 10, 0};
        zone->Seconds = c.seconds;
        OrmelEngine::GameObject* kart = Object("Kart");
        OrmelEngine::GameObject* body = Object("Body");
        body->get_transform()->set_parent(kart->get_transform());
        OrmelEngine::GameObject* pivot = Object("Pivotte");
        pivot->get_transform()->set_parent(kart->get_transform());
        Ormel::GameObject* other = Box("Other", Vector3f(0, 0, 0));
        Script(other)->get_transform()->set_parent(body->get_transform());

        zone->OnTriggerEnter(ColliderOf(other));
        EXPECT_FALSE(ColliderOf(zoneNative)->get_enabled()) << "it fires once";
        EXPECT_EQ(zone->Point, pivot->get_transform()) << "the pivot under the entering object's root";
        InstanceID id = zoneNative->GetInstanceID();
        if (c.seconds == 0.0f)
        {
            RunFrame(0.02);
            RunFrame(0.02);
            EXPECT_EQ(FindObjectByInstanceID(id), nullptr) << "Seconds 0: gone on the first frame after entry";
            EXPECT_NEAR(pivot->get_transform()->get_eulerAngles().y, 0.0f, 1e-3f);
            continue;
        }
        RunFor(1.0);
        // 10 degrees a second, times Seconds = 2.
        EXPECT_NEAR(pivot->get_transform()->get_eulerAngles().y, 20.0f, 0.6f);
        RunFor(c.aliveUntil - 1.0);
        EXPECT_NE(FindObjectByInstanceID(id), nullptr);
        RunFor(0.2);
        EXPECT_EQ(FindObjectByInstanceID(id), nullptr) << "removed Seconds after entry";
    }
}

TEST_F(CameraNavigationTest, TheOrientationCopyTakesAllThreeAngles)
{
    OrmelEngine::GameObject* parent = Object("Parent");
    parent->get_transform()->set_eulerAngles(V3{10, 20, 30});
    auto* copy = Object("Copy")->AddComponent<Game::CopyYRotation>();
    copy->parent = parent->get_transform();
    RunFrame(0.02);
    V3 e = copy->get_transform()->get_eulerAngles();
    EXPECT_NEAR(e.x, 10.0f, 1e-3f);
    EXPECT_NEAR(e.y, 20.0f, 1e-3f);
    EXPECT_NEAR(e.z, 30.0f, 1e-3f);
}
} // namespace cameranavigationtest
} // namespace frontendtest
