/*
 * Gets each kart of GM::cars ready in one pass: speed values from its driver record, then the
 * parts on its body, then the driver on top, whose Animation is kept in car->anim. The player's
 * kart and the others differ only in where parts and driver come from. GM::cars and each car's
 * properties must be filled before Setup runs.
 */
#include "game/race/LoadCars.h"

#include "game/GameScripts.h"
#include "game/frontend/CupNight.h"
#include "game/frontend/GT.h"
#include "game/garage/CustomizeVehicle.h"
#include "game/garage/UpgradeStats.h"
#include "game/online/Tournaments.h"
#include "game/race/Car.h"
#include "game/race/GM.h"
#include "game/race/LoadVehicle.h"
#include "game/race/VehicleManager.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "scriptapi/Core/Application.h"

namespace Game
{
namespace
{
bool NightRace()
{
    // The order matters: in a cup only the cup's track record decides, even if currentCircuit is
    // set, and the scene name is asked only when neither source applies.
    if (GT::Game == TypeGame::Cups)
        return brevix::NotNull(CupsManager::get_InfoTrack())->night;
    if (GM::currentCircuit != nullptr)
        return GM::currentCircuit->night;
    // A race into a circuit no tournament lists (the quick race draws from every circuit) is
    // raced at night exactly when the circuit is on the night list, as a cup race's start decides.
    return IsNightCircuit(OrmelEngine::Application::get_loadedLevelName());
}
} // namespace

void LoadCars::Setup()
{
    brevix::Array<Car*>* cars = brevix::NotNull(GM::cars);
    for (int32_t i = 0; i < cars->Count(); ++i)
    {
        Car* car = brevix::NotNull(At(cars, i));
        // The four speed values come from the record for the player's kart as well; only its looks
        // are taken from the saved choice.
        VehicleProperties* record = brevix::NotNull(car->properties);
        car->set_maxVel(record->speed);
        car->set_force(record->acceleration);
        car->set_turboVel(record->turboSpeed);
        car->set_turboForce(record->turboAcceleration);
        OrmelEngine::Transform* moto = brevix::NotNull(car->get_transform()->FindChild(brevix::Intern(u"BasicMoto")));
        bool night = NightRace();
        // Told apart by identity with GM::mainCar, not by slot, so the player's kart may stand
        // anywhere in the array.
        if (car == GM::mainCar)
        {
            CustomizeVehicle::LoadCustom(moto, night);
            // The scene name is compared by content, and in "Tutorial" the player's selected
            // character is not asked for at all.
            brevix::String* name =
                brevix::Strings::Equals(OrmelEngine::Application::get_loadedLevelName(), brevix::Intern(u"Tutorial"))
                    ? brevix::Intern(u"Pimbrook")
                    : RaceCharracterSelection::get_CharracterName();
            car->anim = RaceCharracterSelection::LoadCharracter(moto, name);
        }
        else
        {
            LoadVehicle::LoadCustom(moto, record->chasis, record->escape, record->wheels, night);
            car->anim = LoadCharracter(moto, record->character);
        }
    }
}

OrmelEngine::Animation* LoadCars::LoadCharracter(OrmelEngine::Transform* Moto, brevix::String* name)
{
    return RaceCharracterSelection::SeatCharracter(Moto, name);
}

BREVIX_DEFINE_CLASS(LoadCars, OrmelEngine::BrevixBehaviour, kGameImage, "", "LoadCars", brevix::kTypePublic)
{
    using namespace brevix;
    d.AddMethod<&LoadCars::Setup>("Setup");
    d.AddMethod<&LoadCars::LoadCharracter>("LoadCharracter", kMethodPublic, {"Moto", "name"});
}
} // namespace Game
