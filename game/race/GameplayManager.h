#pragma once
// The race of a circuit scene from start to finish. `Awake` builds the race in a fixed order:
// tweens, the race state wired to the scene, the opponent field, the laps (the circuit's, the
// cup's in a cup race, at least one), each kart with its driver record and starting slot (the
// karts sorted by name; surplus karts destroyed), the scene's prefabs and images published to
// the race state, and the karts dressed with their parts and drivers. While the race runs it
// freezes the result of each kart past its last lap, placed in finishing order; when the
// player's kart finishes, every kart becomes computer-driven, the karts still racing get their
// place from a fresh ranking pass behind every finished kart and an estimated time never ahead
// of the kart before them, and GM.EndRace is raised once. An application pause pauses the race until then.
#include <cstdint>

#include "game/race/LoadCars.h"
#include "scriptapi/Core/AnimationCurve.h"
#include "scriptapi/Graphics/Texture.h"

namespace Game
{
struct Car;
struct GM;
struct VehicleProperties;

struct GameplayManager : OrmelEngine::BrevixBehaviour
{
    // ---- Scene ---------------------------------------------------------------------------------
    GM* gm;
    LoadCars* loadCars;
    // Laps when the circuit does not say; 3.
    int32_t laps;
    OrmelEngine::Transform* carsFather;
    brevix::Array<OrmelEngine::GameObject*>* powerUps;
    brevix::Array<OrmelEngine::Texture*>* powerUpsImages;
    brevix::Array<OrmelEngine::AnimationCurve*>* powerUpChances;
    brevix::Array<OrmelEngine::Texture*>* positions;
    OrmelEngine::GameObject* effectAsphalt;
    OrmelEngine::GameObject* effectDirt;
    OrmelEngine::GameObject* effectWood;
    OrmelEngine::GameObject* effectWater;
    OrmelEngine::GameObject* effectCoin;
    OrmelEngine::GameObject* effectDiamond;
    OrmelEngine::GameObject* effectRocks;
    // May be absent.
    OrmelEngine::GameObject* rain;
    OrmelEngine::GameObject* diamond;
    // The part and character catalogue.
    OrmelEngine::TextAsset* resourceList;

    // ---- The race ------------------------------------------------------------------------------
    Car* mainCar;
    // In starting-slot order.
    brevix::Array<Car*>* cars;
    bool canPause;

    void ctor();
    void Awake();
    void Start();
    void Update();
    void OnApplicationPause(bool pauseStatus);
    void OnDestroy();
    // GM.EndRace: the race state's index of the circuit named like the scene.
    void Endrace();
    BREVIX_CLASS(GameplayManager)

private:
    // The player's record, then the opponents', sorted by starting position; each record's
    // position becomes its index.
    static brevix::Array<VehicleProperties*>* OrderedRecords();
    // The karts of active objects under carsFather sorted by name, without the surplus.
    brevix::Array<Car*>* SlottedKarts(int32_t records);
    // The kart is done: its place and time now.
    // The kart's result: finished, with its place (0 = first) and race time.
    static void Freeze(Car* car, float time, int32_t place);
    // Karts that have their result.
    int32_t FinishedKarts();
};
} // namespace Game
