#include "game/garage/GarageFirstForms.h"

#include "game/GameScripts.h"
#include "game/uikit/UIToggle.h"
#include "scriptapi/Physics/PhysicsComponents.h"
#include "scriptapi/Core/SerializationAttributes.h"

namespace Game
{
BuyElement* BuyElement::inst = nullptr;
BuyUpgrade* BuyUpgrade::inst = nullptr;
BuyUpgrade::TypeUpgrade BuyUpgrade::Upgrade = BuyUpgrade::TypeUpgrade::Speed;
BuyCharracter* BuyCharracter::inst = nullptr;
CustomPart::PartType CustomPart::TypeOf = CustomPart::PartType::Chasis;
bool CustomPart::canPutTheItem = false;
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

void BuyElement::ctor()
{
    BrevixBehaviour::ctor();
    CanInteractuate = true;
}
void BuyElement::Awake() { garagefirstforms::Register(this); }
void BuyElement::OnDestroy() { garagefirstforms::Forget(this); }

void BuyUpgrade::ctor()
{
    BrevixBehaviour::ctor();
    CanInteractuate = true;
}
void BuyUpgrade::Awake() { garagefirstforms::Register(this); }
void BuyUpgrade::OnDestroy() { garagefirstforms::Forget(this); }

void BuyCharracter::ctor()
{
    BrevixBehaviour::ctor();
    CanInteractuate = true;
}
void BuyCharracter::Awake() { garagefirstforms::Register(this); }
void BuyCharracter::OnDestroy() { garagefirstforms::Forget(this); }

BREVIX_DEFINE_CLASS(BuyElement, OrmelEngine::BrevixBehaviour, kGameImage, "", "BuyElement", brevix::kTypePublic)
{
    garagefirstforms::Describe(d);
}

BREVIX_DEFINE_CLASS(BuyUpgrade, OrmelEngine::BrevixBehaviour, kGameImage, "", "BuyUpgrade", brevix::kTypePublic)
{
    garagefirstforms::Describe(d);
    d.AddStaticField("Upgrade", &BuyUpgrade::Upgrade);
}

BREVIX_DEFINE_CLASS(BuyCharracter, OrmelEngine::BrevixBehaviour, kGameImage, "", "BuyCharracter",
                    brevix::kTypePublic)
{
    garagefirstforms::Describe(d);
}

BREVIX_DEFINE_CLASS(CustomPart, OrmelEngine::BrevixBehaviour, kGameImage, "", "CustomPart", brevix::kTypePublic)
{
    d.AddStaticField("TypeOf", &CustomPart::TypeOf);
    d.AddStaticField("canPutTheItem", &CustomPart::canPutTheItem);
    d.AddStaticField("noInteractuate", &CustomPart::noInteractuate);
}

void UICustomize::Setup()
{
    PartIndex = VehiclePart::Wheels;
    CustomArea = 0;
}

void UICustomize::ToogleCustomArea(int32_t area)
{
    CustomArea = area;
}

void UICustomize::ChangeCustomArea(UIToggle* toggle)
{
    if (toggle == nullptr)
        return;
    if (toggle == tglWheels)
        PartIndex = VehiclePart::Wheels;
    else if (toggle == tglChasis)
        PartIndex = VehiclePart::Chasis;
    else if (toggle == tglEscape)
        PartIndex = VehiclePart::Escape;
}

void UICustomize::ResetSwipes()
{
    ++swipeResets;
}

BREVIX_DEFINE_CLASS(UICustomize, OrmelEngine::BrevixBehaviour, kGameImage, "", "UICustomize", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = UICustomize;
    d.AddField("PartIndex", &Self::PartIndex);
    d.AddField("tglWheels", &Self::tglWheels);
    d.AddField("tglChasis", &Self::tglChasis);
    d.AddField("tglEscape", &Self::tglEscape);
    d.AddField("EventListenerMoto", &Self::EventListenerMoto);
    d.AddField("CustomArea", &Self::CustomArea, kFieldPrivate);
    d.AddField("swipeResets", &Self::swipeResets, kFieldPrivate);
    d.AddMethod<&Self::Setup>("Setup", kMethodPublic);
    d.AddMethod<&Self::ToogleCustomArea>("ToogleCustomArea", kMethodPublic, {"area"});
    d.AddMethod<&Self::ChangeCustomArea>("ChangeCustomArea", kMethodPublic, {"toggle"});
    d.AddMethod<&Self::ResetSwipes>("ResetSwipes", kMethodPublic);
}
} // namespace Game

BREVIX_DEFINE_ENUM(Game::VehiclePart, Game::kGameImage, "", "VehiclePart")
{
    BREVIX_ENUM_VALUE(Game::VehiclePart, Wheels);
    BREVIX_ENUM_VALUE(Game::VehiclePart, Chasis);
    BREVIX_ENUM_VALUE(Game::VehiclePart, Escape);
}

BREVIX_DEFINE_ENUM(Game::BuyUpgrade::TypeUpgrade, Game::kGameImage, "BuyUpgrade", "TypeUpgrade")
{
    BREVIX_ENUM_VALUE(Game::BuyUpgrade::TypeUpgrade, Speed);
    BREVIX_ENUM_VALUE(Game::BuyUpgrade::TypeUpgrade, Acc);
    BREVIX_ENUM_VALUE(Game::BuyUpgrade::TypeUpgrade, Turbo);
}

BREVIX_DEFINE_ENUM(Game::CustomPart::PartType, Game::kGameImage, "CustomPart", "PartType")
{
    BREVIX_ENUM_VALUE(Game::CustomPart::PartType, Chasis);
    BREVIX_ENUM_VALUE(Game::CustomPart::PartType, Wheels);
    BREVIX_ENUM_VALUE(Game::CustomPart::PartType, Escape);
}
