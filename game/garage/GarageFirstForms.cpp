/*
 * Defines the storage and starting values of static state shared by the garage and the front end,
 * and registers the upgrade kinds with the script runtime.
 */
#include "game/garage/GarageFirstForms.h"

#include "game/GameScripts.h"
#include "scriptapi/Physics/PhysicsComponents.h"
#include "scriptapi/Core/SerializationAttributes.h"

namespace Game
{
// The inst pointers start null and give access to nothing until they are assigned.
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

} // namespace Game

// Stands outside the namespace, so names are written in full; a new enumerator needs its own line.
BREVIX_DEFINE_ENUM(Game::BuyUpgrade::TypeUpgrade, Game::kGameImage, "BuyUpgrade", "TypeUpgrade")
{
    BREVIX_ENUM_VALUE(Game::BuyUpgrade::TypeUpgrade, Speed);
    BREVIX_ENUM_VALUE(Game::BuyUpgrade::TypeUpgrade, Acc);
    BREVIX_ENUM_VALUE(Game::BuyUpgrade::TypeUpgrade, Turbo);
}

