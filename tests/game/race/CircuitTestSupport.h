#pragma once
// Circuit scenes for the race's set-up tests: the part prefabs and drivers as resources, kart
// bodies with their mounting point, wheel pivots and handlebar, and a manager object with the
// gameplay manager and the kart dresser whose Awake runs when the test activates it.
#include <string>
#include <vector>

#include "game/race/GameplayManager.h"
#include "game/race/LoadCars.h"
#include "tests/game/race/RaceTestSupport.h"

namespace racetest
{
class CircuitTest : public RaceTest
{
protected:
    // Chassis "CHS-001" (scale 1) and "CHS-002" (scale 2), each with a handlebar "manubrio",
    // a direct "light_vehicle" and one under "Body", both off; the exhaust "ESC-001" (scale
    // 0.5); the wheels "WHL-001" front (scale 1, 2, 3) and back (scale 2); drivers for every
    // name of kDrivers with an Animation and a "MasterPivot" turned 45 degrees, 1 to the side.
    void SetUp() override;

    static const std::vector<std::string> kDrivers;
    // The catalogue: one part of each kind and every driver.
    static std::string Catalogue();

    Ormel::GameObject* PartPrefab(const std::string& path, const std::string& name, const char* tag, Vector3f scale);
    // A kart body "BasicMoto" with its mounting point at 0.5 up and 0.2 ahead, the four wheel
    // pivots, one other child with an old wheel under it, and the handlebar "manubrio-old" the
    // chassis replaces (at (0.3, 0.4, -0.05), scale 1.5).
    OrmelEngine::Transform* MakeBody(Ormel::GameObject* parent = nullptr);
    // A switched-off kart with its body, as the set-up finds karts.
    Game::Car* KartWithBody(const std::string& name, Vector3f position, Ormel::GameObject* parent = nullptr);

    // A race scene: a square track of four checkpoints with the ranking and the race state, the
    // karts (switched-off, with bodies) under "Karts", and an inactive "Gameplay" object with
    // the gameplay manager (laps as given, the catalogue) and the kart dresser. Activate()
    // runs the manager's Awake.
    void MakeRaceScene(const std::vector<std::string>& kartNames, int laps = 3);
    void Activate();

    Ormel::GameObject* m_Karts = nullptr;
    Ormel::GameObject* m_Gameplay = nullptr;
    Game::GameplayManager* m_Manager = nullptr;
    Game::LoadCars* m_LoadCars = nullptr;
};
} // namespace racetest
