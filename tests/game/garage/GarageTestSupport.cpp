/*
 * Builds the scene objects and pointer input shared by the garage tests. Reset() runs at both ends
 * of a test, so the statics it lists hold the same values whatever ran before. Tap() finds an
 * object's pixel and sends each step through PointerFrame(), which sets the emulated mouse before
 * the frame runs. Messages are read back in two ways: as the pop-up's text, or as codes that a
 * listener script gathers in a static list.
 */
#include "tests/game/garage/GarageTestSupport.h"

#include "Runtime/Brevix/ScriptingObjects.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Graphics/Sprites/Sprite.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/KeyNames.h"
#include "game/GameScripts.h"
#include "game/framework/Localization.h"
#include "game/frontend/AnimationsManager.h"
#include "game/frontend/OptionsController.h"
#include "game/frontend/UIManager.h"
#include "game/garage/BuyElement.h"
#include "game/garage/BuyUpgrade.h"
#include "game/garage/CameraBehaviour.h"
#include "game/garage/CustomPart.h"
#include "game/garage/CustomizeVehicle.h"
#include "game/garage/GarageKartView.h"
#include "game/garage/UICharacters.h"
#include "game/garage/UICustomize.h"
#include "game/garage/UpgradeStats.h"
#include "game/save/SavedKeys.h"
#include "game/uikit/UI2DSprite.h"
#include "game/uikit/UILabel.h"
#include "platform/plugins/Plugins.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "scriptapi/Core/Transform.h"

namespace garagetest
{
// A null string becomes "<null>", so a comparison can tell it from an empty one.
std::string U(brevix::String* text) { return text != nullptr ? brevix::ToUtf8(text) : "<null>"; }
brevix::String* S(const std::string& text) { return brevix::NewStringUtf8(text); }

std::vector<int>& HubMessages::Codes()
{
    // The list belongs to no probe and outlives them all, which is why Reset() has to empty it.
    static std::vector<int> codes;
    return codes;
}

void HubMessages::Shown(int32_t code) { Codes().push_back(code); }

BREVIX_DEFINE_CLASS(HubMessages, OrmelEngine::BrevixBehaviour, Game::kGameImage, "GarageTests", "HubMessages",
                    brevix::kTypePublic)
{
    // The name and the single parameter must match the "Shown" and 1 that ListenToHubMessages()
    // passes to Handler.
    d.AddMethod<&HubMessages::Shown>("Shown", brevix::kMethodPublic, {"code"});
}

void GarageTest::SetUp()
{
    TouchTest::SetUp();
    Reset();
}

void GarageTest::TearDown()
{
    // The reverse of SetUp(): the statics are cleared while the touch table is still up, and the
    // base is taken down last.
    Reset();
    TouchTest::TearDown();
}

void GarageTest::Reset()
{
    plugins::ResetPlugins();
    Game::SavedKeys::IsCloudSync = false;
    Game::LocalizationManager::inited = true;
    Game::UpgradeStats::PurchaseStatSuccess = nullptr;
    Game::UIMessagePopUp::basicMessages = nullptr;
    // Static references go back to null, so no test reaches an object made by an earlier one.
    Game::UIManager::uiManager = nullptr;
    Game::UIManager::UIZone = Game::Zone::Main;
    Game::IM::ShowPopUp = nullptr;
    Game::IM::Manager = nullptr;
    Game::BuyUpgrade::inst = nullptr;
    Game::BuyUpgrade::Upgrade = Game::BuyUpgrade::TypeUpgrade::Speed;
    Game::OptionsController::canInteractuate = true;
    Game::AnimationsManager::AM = nullptr;
    Game::UICustomMoto::Moto = nullptr;
    Game::UICustomMoto::lockdown = false;
    Game::UICustomMoto::myItems = nullptr;
    Game::IM::BuyIten = nullptr;
    Game::CameraBehaviour::State = Game::CameraBehaviour::Phase::SelectMoto;
    Game::CameraBehaviour::Vehicle = nullptr;
    Game::ConfirmItem::MyType = Game::ConfirmItem::NextType::None;
    Game::CustomPart::PartType = Game::CustomPart::TypeOf::Chasis;
    Game::CustomPart::PresentItem = nullptr;
    Game::CustomPart::CustomizedPart = nullptr;
    Game::CustomPart::canPutTheItem = true;
    Game::CustomPart::noInteractuate = false;
    Game::CustomPart::initSetup = false;
    Game::BuyElement::inst = nullptr;
    Game::CustomizeVehicle::MyWheels = nullptr;
    Game::CustomizeVehicle::MyChasis = nullptr;
    Game::CustomizeVehicle::MyEscape = nullptr;
    Game::UICharacters::CharacterList = nullptr;
    Game::UICharacters::CharactersRequested = false;
    Game::UICharacters::UnlockCharacter = nullptr;
    HubMessages::Codes().clear();
}

OrmelEngine::Transform* GarageTest::Node(const std::string& name, OrmelEngine::Transform* parent, Vector3f at)
{
    // The position is applied while the node has no parent, so `at` is a world position even for a
    // child.
    OrmelEngine::Transform* node = Script(Make(name, at))->get_transform();
    if (parent != nullptr)
        node->set_parent(parent);
    return node;
}

Game::UIMessagePopUp* GarageTest::Messages()
{
    auto* message = Widget<Game::UIMessagePopUp>("Message");
    auto* popUp = message->get_gameObject()->AddComponent<Game::UIPopUp>();
    popUp->Center = Node("MessageCenter");
    message->textMessage = Widget<Game::UILabel>("MessageText");
    message->iconMessage = Widget<Game::UI2DSprite>("MessageIcon");
    // Both set-ups are called by hand, after the centre, label and icon they belong with are in
    // place.
    popUp->Setup(0.0f);
    message->Setup();
    return message;
}

Game::UIManager* GarageTest::HeaderManager()
{
    Ormel::GameObject* holder = Make("Manager", Vector3f(0, 0, 0));
    holder->SetActive(false);
    auto* manager = AddScript<Game::UIManager>(holder);
    manager->txUserCoins = Widget<Game::UILabel>("Coins");
    manager->txUserDiamonds = Widget<Game::UILabel>("Diamonds");
    Game::UIManager::uiManager = manager;
    return manager;
}

std::string GarageTest::MessageText()
{
    Game::UIMessagePopUp* message = Game::UIMessagePopUp::basicMessages;
    return message != nullptr ? U(message->textMessage->get_text()) : "<none>";
}

void GarageTest::PointerFrame(std::vector<::Touch> touches, bool held)
{
    // A frame without touches leaves the mouse where the last touch put it.
    if (!touches.empty())
        GetInputManager().SetMousePosition(Vector2f(touches[0].position.x, touches[0].position.y));
    // The button state is set before the frame runs, so the scripts see touches and mouse agree
    // within that frame.
    GetInputManager().SetKeyState(kMouseButtonKeyCode, held);
    Frame(std::move(touches));
}

void GarageTest::Tap(Ormel::GameObject* button, float slide)
{
    Vector2f at = Pixel(button);
    PointerFrame({inputtest::MakeTouch(0, at.x, at.y, kTouchBegan)}, true);
    // Without a slide there is no moved frame: a plain tap takes three frames, a sliding one four.
    if (slide != 0.0f)
        PointerFrame({inputtest::MakeTouch(0, at.x + slide, at.y, kTouchMoved)}, true);
    PointerFrame({inputtest::MakeTouch(0, at.x + slide, at.y, kTouchEnded)}, false);
    PointerFrame({}, false);
}

void GarageTest::ListenToHubMessages()
{
    auto* probe = Widget<HubMessages>("HubMessages");
    // Reset() clears this event, so the listener has to be added anew in each test that reads the
    // codes.
    Game::IM::add_ShowPopUp(Game::Handler<brevix::ActionOf<int32_t>>(HubMessages::StaticClass(), probe, "Shown", 1));
}
} // namespace garagetest
