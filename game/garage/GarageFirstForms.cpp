#include "game/garage/GarageFirstForms.h"

#include "game/GameScripts.h"
#include "scriptapi/Physics/PhysicsComponents.h"
#include "scriptapi/Core/SerializationAttributes.h"

namespace Game
{
BuyElement* BuyElement::inst = nullptr;
BuyUpgrade* BuyUpgrade::inst = nullptr;
BuyUpgrade::TypeUpgrade BuyUpgrade::Upgrade = BuyUpgrade::TypeUpgrade::Speed;
int32_t BuyUpgrade::LevelSpeed = 0;
int32_t BuyUpgrade::LevelAcc = 0;
int32_t BuyUpgrade::LevelTurbo = 0;
BuyCharracter* BuyCharracter::inst = nullptr;
// The part carousel's statics: the front end writes them, the carousel (CustomPart.cpp) reads them.
CustomPart::TypeOf CustomPart::PartType = CustomPart::TypeOf::Chasis;
OrmelEngine::Transform* CustomPart::PresentItem = nullptr;
bool CustomPart::initSetup = false;
brevix::String* CustomPart::CustomizedPart = nullptr;
bool CustomPart::canPutTheItem = true;
bool CustomPart::noInteractuate = false;

namespace garagefirstforms
{
// A buy screen reacts to input until a pop-up says otherwise; its instance is the one awake.
template <class Screen>
void Register(Screen* screen)
{
    Screen::inst = screen;
}

template <class Screen>
void Forget(Screen* screen)
{
    if (Screen::inst == screen)
        Screen::inst = nullptr;
}

template <class Screen>
void Describe(brevix::ClassBuilder<Screen>& d)
{
    using namespace brevix;
    d.AddStaticField("inst", &Screen::inst);
    OrmelEngine::Serialization::StoredField(d.AddField("CanInteractuate", &Screen::CanInteractuate));
    d.template AddCtor<&Screen::ctor>();
    d.template AddMethod<&Screen::Awake>("Awake", kMethodPrivate);
    d.template AddMethod<&Screen::OnDestroy>("OnDestroy", kMethodPrivate);
}
} // namespace garagefirstforms


void BuyCharracter::ctor()
{
    BrevixBehaviour::ctor();
    CanInteractuate = true;
}
void BuyCharracter::Awake() { garagefirstforms::Register(this); }
void BuyCharracter::OnDestroy() { garagefirstforms::Forget(this); }


BREVIX_DEFINE_CLASS(BuyCharracter, OrmelEngine::BrevixBehaviour, kGameImage, "", "BuyCharracter",
                    brevix::kTypePublic)
{
    garagefirstforms::Describe(d);
}


} // namespace Game

BREVIX_DEFINE_ENUM(Game::BuyUpgrade::TypeUpgrade, Game::kGameImage, "BuyUpgrade", "TypeUpgrade")
{
    BREVIX_ENUM_VALUE(Game::BuyUpgrade::TypeUpgrade, Speed);
    BREVIX_ENUM_VALUE(Game::BuyUpgrade::TypeUpgrade, Acc);
    BREVIX_ENUM_VALUE(Game::BuyUpgrade::TypeUpgrade, Turbo);
}

