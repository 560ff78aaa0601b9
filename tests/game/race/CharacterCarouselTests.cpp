// The hub's character carousel under the pointer: swipes move one entry (right the previous,
// left the next), nothing past an end, when the move is as tall as it is wide, while a move
// still holds input, or outside the character module; a character not owned shows its lock,
// the buy button and its price; the buy button offers the entry shown to the hub's pop-up.
#include <gtest/gtest.h>

#include <string>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/KeyNames.h"
#include "Runtime/Physics/Colliders.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "game/frontend/CameraNavigation.h"
#include "game/garage/GarageFirstForms.h"
#include "game/garage/SelectCharracter.h"
#include "game/save/GhostPrefs.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "scriptapi/Core/Transform.h"
#include "scriptapi/Graphics/Renderer.h"
#include "tests/game/race/RaceTestSupport.h"

namespace racetest
{
namespace charactercarousel
{
using Game::SelectCharracter;

class CharacterCarouselTest : public RaceTest
{
protected:
    void SetUp() override
    {
        RaceTest::SetUp();
        Ormel::GameObject* view = Make("View", Vector3f(0, 1, -10), {kClassCamera});
        SetTag(view, "MainCamera");
        Ormel::GameObject* spot = Make("ModulePosition", Vector3f(0, 1, -10));
        Ormel::GameObject* root = Make("Carousel", Vector3f(0, 0, 0));
        Ormel::GameObject* last = nullptr;
        for (const char* name : {"Char_Pimbrook", "Char_Grusk", "Char_Tobrin"})
            last = Make(name, Vector3f(0, 0, 0), {}, root);
        Make("Price-250", Vector3f(0, 0, 0), {}, last);
        Game::GhostPrefs::SetInt(Text("Pimbrook"), 1);
        Game::GhostPrefs::SetInt(Text("Grusk"), 1);

        m_Nav = AddScript<Game::CameraNavigation>(Make("Hub", Vector3f(0, 0, 0)));
        // Only the camera's area is read here: the camera itself does not fly or look.
        m_Nav->set_enabled(false);
        m_Nav->CameraPoint = Game::Module::Char;
        m_Carousel = AddScript<SelectCharracter>(root);
        m_Carousel->CameraNav = m_Nav;
        m_Carousel->RayCamera = Twin<OrmelEngine::Camera>(view->QueryComponent<Camera>());
        m_Carousel->ModulePosition = Twin<OrmelEngine::Transform>(spot->GetTransform());
        m_Carousel->ArrowLeft = Twin<OrmelEngine::GameObject>(Make("ArrowLeft", Vector3f(-2, 0, 0), {kClassMeshRenderer}));
        m_Carousel->ArrowRight = Twin<OrmelEngine::GameObject>(Make("ArrowRight", Vector3f(2, 0, 0), {kClassMeshRenderer}));
        m_Carousel->BuyButton = Twin<OrmelEngine::GameObject>(Make("btnBuy", Vector3f(0, -3, 0)));
        m_Carousel->LockSpell = Twin<OrmelEngine::GameObject>(Make("Lock", Vector3f(0, 3, 0)));
        m_Carousel->BuyPopUp = Twin<OrmelEngine::GameObject>(Make("BuyPopUp", Vector3f(0, 0, 0)));
        m_Carousel->BuyPopUp->SetActive(false);
        m_Carousel->CharracterName =
            Twin<OrmelEngine::GameObject>(Make("Name", Vector3f(0, 2, 0), {102}))->GetComponent<OrmelEngine::TextMesh>();
        m_Carousel->CharracterPrice =
            Twin<OrmelEngine::GameObject>(Make("Price", Vector3f(0, 2, 0), {102}))->GetComponent<OrmelEngine::TextMesh>();
        m_Carousel->DivisorSpace = 1.5f;
        RunFrame(0.02);
    }

    // A press and a release of the pointer at those pixels, each read by the carousel at once.
    void Swipe(Vector2f from, Vector2f to)
    {
        InputManager& input = GetInputManager();
        input.SetMousePosition(from);
        input.SetKeyState(kMouseButtonKeyCode, true);
        m_Carousel->Update();
        input.InputEndFrame();
        input.SetMousePosition(to);
        input.SetKeyState(kMouseButtonKeyCode, false);
        m_Carousel->Update();
        input.InputEndFrame();
    }
    std::string Shown() { return brevix::ToUtf8(m_Carousel->CharracterName->get_text()); }
    bool Active(OrmelEngine::GameObject* gameObject) { return gameObject->get_activeSelf(); }
    bool Drawn(OrmelEngine::GameObject* arrow) { return arrow->GetComponent<OrmelEngine::Renderer>()->get_enabled(); }

    Game::CameraNavigation* m_Nav = nullptr;
    SelectCharracter* m_Carousel = nullptr;
};

const Vector2f kCentre(500, 250);
const Vector2f kRight(700, 260);
const Vector2f kLeft(300, 240);

TEST_F(CharacterCarouselTest, SwipesMoveOneEntryAtATimeAndNothingPastAnEndOrUpright)
{
    EXPECT_EQ(Shown(), "Pimbrook");
    EXPECT_EQ(brevix::ToUtf8(SelectCharracter::MyCharracter->get_name()), "Char_Pimbrook");
    OrmelEngine::Transform* root = m_Carousel->get_transform();
    EXPECT_FLOAT_EQ(root->GetChild(2)->get_localPosition().z, 3.0f) << "laid out along the forward axis";
    EXPECT_FALSE(Drawn(m_Carousel->ArrowLeft));
    EXPECT_TRUE(Drawn(m_Carousel->ArrowRight));

    Swipe(kCentre, kRight);
    EXPECT_EQ(m_Carousel->SlideLimit, 0) << "nothing before the first";
    Swipe(kCentre, Vector2f(600, 350));
    EXPECT_EQ(m_Carousel->SlideLimit, 0) << "as tall as wide";
    Swipe(kCentre, kLeft);
    EXPECT_EQ(m_Carousel->SlideLimit, 1);
    EXPECT_EQ(Shown(), "Grusk");
    EXPECT_TRUE(Drawn(m_Carousel->ArrowLeft));

    // A move holds input for 0.55 s.
    Swipe(kCentre, kLeft);
    EXPECT_EQ(m_Carousel->SlideLimit, 1);
    RunFor(0.5);
    EXPECT_FALSE(m_Carousel->CharracterSlide);
    RunFor(0.1);
    EXPECT_TRUE(m_Carousel->CharracterSlide);
    EXPECT_NEAR(root->GetChild(1)->get_localPosition().z, 0.0f, 1e-4f) << "the entries slid one step";

    Swipe(kCentre, kLeft);
    EXPECT_EQ(m_Carousel->SlideLimit, 2);
    RunFor(0.6);
    Swipe(kCentre, kLeft);
    EXPECT_EQ(m_Carousel->SlideLimit, 2) << "nothing after the last";
    EXPECT_FALSE(Drawn(m_Carousel->ArrowRight));
    Swipe(kLeft, kRight);
    EXPECT_EQ(m_Carousel->SlideLimit, 1) << "a swipe to the right shows the previous";
    RunFor(0.6);

    // Outside the character module, swipes do nothing.
    m_Nav->CameraPoint = Game::Module::Home;
    Swipe(kCentre, kLeft);
    EXPECT_EQ(m_Carousel->SlideLimit, 1);
}

TEST_F(CharacterCarouselTest, ACharacterNotOwnedShowsItsLockBuyButtonAndPrice)
{
    EXPECT_FALSE(Active(m_Carousel->LockSpell));
    EXPECT_FALSE(Active(m_Carousel->BuyButton));
    EXPECT_TRUE(SelectCharracter::IsUnlocked());
    m_Carousel->MoveMePlease(1.5f);
    RunFor(0.6);
    m_Carousel->MoveMePlease(1.5f);
    EXPECT_EQ(Shown(), "Tobrin");
    EXPECT_TRUE(Active(m_Carousel->LockSpell));
    EXPECT_TRUE(Active(m_Carousel->BuyButton));
    EXPECT_EQ(brevix::ToUtf8(m_Carousel->CharracterPrice->get_text()), "250");
    EXPECT_FALSE(SelectCharracter::IsUnlocked());
    RunFor(0.6);
    m_Carousel->MoveMePlease(-1.5f);
    EXPECT_FALSE(Active(m_Carousel->LockSpell));
    EXPECT_FALSE(Active(m_Carousel->BuyButton));
}
// The hub's character pop-up reads its offer from a grid over the carousel's entries: the buy
// button makes the entry shown the grid's offer first, and an entry the grid does not hold keeps
// the pop-up shut (it would sell the last offer under the price shown). Once the pop-up has closed
// on a bought character, the carousel shows it unlocked.
TEST_F(CharacterCarouselTest, TheBuyButtonOffersTheEntryShownToTheHubsPopUp)
{
    OrmelEngine::Transform* root = m_Carousel->get_transform();
    auto* tobrin = static_cast<Ormel::GameObject*>(ScriptObjectCachedPtr(root->GetChild(2)->get_gameObject()));
    ASSERT_NE(tobrin, nullptr);
    auto* entryBox = static_cast<BoxCollider*>(CreateAndAddComponent(*tobrin, kClassBoxCollider, nullptr));
    ASSERT_NE(entryBox, nullptr);
    auto* grid = AddScript<Game::CharracterSelection>(Make("Grid", Vector3f(0, 0, 0)));
    auto* record = brevix::New<Game::CharDef>();
    record->set_name(Text("Tobrin"));
    record->set_price(Text("250"));
    record->set_locked(true);
    grid->chars->Add(Twin<OrmelEngine::Collider>(entryBox), record);
    Ormel::GameObject* popUpObject = Make("Hub PopUp", Vector3f(0, 0, 0));
    auto* popUp = AddScript<Game::BuyCharracter>(popUpObject);
    popUp->CharSelect = grid;
    popUp->Setup();
    popUpObject->SetActive(false);
    m_Carousel->BuyPopUp = Twin<OrmelEngine::GameObject>(popUpObject);
    Make("btnBuy", Vector3f(0, -3, 0), {kClassBoxCollider});
    const OrmelEngine::Vector3 buy = m_Carousel->RayCamera->WorldToScreenPoint(OrmelEngine::Vector3{0, -3, 0});
    const Vector2f onBuy(buy.x, buy.y);

    // Pimbrook, shown, is none of the grid's: the press leaves the pop-up shut and no offer.
    grid->lastChar = record;
    Swipe(onBuy, onBuy);
    EXPECT_FALSE(popUpObject->IsActive()) << "nothing on sale";
    EXPECT_EQ(grid->lastChar, nullptr) << "no offer left behind";

    m_Carousel->MoveMePlease(1.5f);
    RunFor(0.6);
    m_Carousel->MoveMePlease(1.5f);
    RunFor(0.6);
    ASSERT_EQ(Shown(), "Tobrin");
    Swipe(onBuy, onBuy);
    EXPECT_TRUE(popUpObject->IsActive()) << "the pop-up opened";
    EXPECT_EQ(grid->lastChar, record) << "on the entry shown";
    EXPECT_EQ(m_Carousel->SlideLimit, 2) << "the press moved nothing";

    // Bought, the pop-up closes: the carousel shows Tobrin without lock or buy button.
    ASSERT_TRUE(Active(m_Carousel->LockSpell));
    Game::GhostPrefs::SetInt(Text("Tobrin"), 1);
    popUpObject->SetActive(false);
    RunFrame(0.02);
    EXPECT_FALSE(Active(m_Carousel->LockSpell));
    EXPECT_FALSE(Active(m_Carousel->BuyButton));
    Game::BuyCharracter::inst = nullptr;
}
} // namespace charactercarousel
} // namespace racetest
