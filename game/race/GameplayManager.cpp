#include "game/race/GameplayManager.h"

#include <algorithm>

#include "game/GameScripts.h"
#include "game/framework/SoundEffectInGame.h"
#include "game/frontend/GT.h"
#include "game/online/Tournaments.h"
#include "game/race/Car.h"
#include "game/race/GM.h"
#include "game/race/PickUpEffectPool.h"
#include "game/race/PowerUpLaunchers.h"
#include "game/race/PowerUpUser.h"
#include "game/race/RaceRanking.h"
#include "game/race/RaceTwins.h"
#include "game/race/VehicleManager.h"
#include "game/save/GhostPrefs.h"
#include "game/save/Money.h"
#include "game/save/SavedKeys.h"
#include "platform/script_runtime/Runtime.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "platform/tween/LeanTween.h"
#include "scriptapi/Core/Application.h"
#include "scriptapi/Core/Random.h"
#include "scriptapi/Core/Resources.h"
#include "scriptapi/Core/SerializationAttributes.h"

namespace Game
{
namespace
{
using brevix::Array;
using brevix::Strings;

constexpr int32_t kTweenRoom = 1000;
// An estimated finishing time comes at least this long after the one placed before it.
constexpr float kLeastFinishGap = 0.01f;
// Coin effects made at the race's start (more are made when a pick-up finds them all shown).
constexpr int32_t kPreparedCoinEffects = 4;
// Launchers of each power-up the item boxes give, made at the race's start.
constexpr int32_t kPreparedLaunchers = 2;

brevix::Action* EndraceHandler(GameplayManager* manager)
{
    return Handler<brevix::Action>(GameplayManager::StaticClass(), manager, "Endrace", 0);
}

// Insertion sorts: stable, and over script arrays the collector sees.
template <class T, class Before>
void SortInPlace(Array<T*>* items, Before before)
{
    for (int32_t i = 1; i < items->Count(); ++i)
    {
        T* item = (*items)[i];
        int32_t j = i;
        for (; j > 0 && before(item, (*items)[j - 1]); --j)
            (*items)[j] = (*items)[j - 1];
        (*items)[j] = item;
    }
}

// The saved side of the settings screen and the guided race; with nothing saved, the side the
// settings screen shows (the catalogue's one default), so a save that skipped the guided race
// steers where the settings say.
bool ControlsOnTheLeft()
{
    brevix::String* saved = GhostPrefs::GetString(brevix::Intern(u"GameControl"), SavedKeys::DefaultText(u"GameControl"));
    return !brevix::Strings::Equals(saved, brevix::Intern(u"Right"));
}
} // namespace

void GameplayManager::ctor()
{
    BrevixBehaviour::ctor();
    laps = 3;
}

Array<VehicleProperties*>* GameplayManager::OrderedRecords()
{
    Array<VehicleProperties*>* opponents = brevix::NotNull(GM::competitorsProterties);
    auto* records = brevix::NewArray<VehicleProperties*>(opponents->Count() + 1);
    (*records)[0] = brevix::NotNull(GM::mainPlayerProperties);
    for (int32_t i = 0; i < opponents->Count(); ++i)
        (*records)[i + 1] = brevix::NotNull((*opponents)[i]);
    SortInPlace(records, [](VehicleProperties* a, VehicleProperties* b) { return a->position < b->position; });
    for (int32_t i = 0; i < records->Count(); ++i)
        (*records)[i]->position = i;
    return records;
}

Array<Car*>* GameplayManager::SlottedKarts(int32_t records)
{
    Array<Car*>* found = brevix::NotNull(carsFather)->GetComponentsInChildren<Car>();
    SortInPlace(found, [](Car* a, Car* b) {
        return Strings::CompareOrdinal(a->get_gameObject()->get_name(), b->get_gameObject()->get_name()) < 0;
    });
    int32_t count = found->Count();
    while (count > records)
        OrmelEngine::Object::Destroy((*found)[--count]->get_gameObject());
    auto* slotted = brevix::NewArray<Car*>(count);
    for (int32_t i = 0; i < count; ++i)
        (*slotted)[i] = (*found)[i];
    return slotted;
}

void GameplayManager::Awake()
{
    Tween::LeanTween::init(kTweenRoom);
    canPause = true;
    brevix::NotNull(gm)->Setup();
    VehicleManager::Start(resourceList);
    VehicleManager::CreateNewTourment();

    brevix::String* scene = OrmelEngine::Application::get_loadedLevelName();
    GM::currentCircuit = brevix::NotNull(GM::tournamentProperties)->GetCircuit(scene);
    bool hasRain = OrmelEngine::Object::op_Implicit(rain);
    if (GM::currentCircuit != nullptr)
    {
        laps = GM::currentCircuit->laps;
        if (hasRain)
            rain->SetActive(GM::currentCircuit->rain);
    }
    else if (hasRain)
        rain->SetActive(false);
    if (GT::Game == TypeGame::Cups)
        laps = brevix::NotNull(CupsManager::get_InfoTrack())->laps;
    if (laps < 1)
        laps = 1;

    Array<VehicleProperties*>* records = OrderedRecords();
    cars = SlottedKarts(records->Count());
    for (int32_t i = 0; i < cars->Count(); ++i)
        (*cars)[i]->properties = (*records)[i];

    int32_t slot = GM::mainPlayerProperties->position;
    GM::playerOverallPosition = slot < 0 || slot >= cars->Count() ? cars->Count() - 1 : slot;
    GM::cars = cars;
    GM::startTime = 0.0f;
    GM::laps = laps;
    Subscribe(GM::EndRace, EndraceHandler(this));

    mainCar = GM::mainCar = brevix::NotNull(At(cars, GM::playerOverallPosition));
    Subscribe(GM::TouchWheel, Handler<brevix::ActionOf<bool>>(Car::StaticClass(), mainCar, "SetTouch", 1));

    GM::powerUps = powerUps;
    GM::powerUpsImages = powerUpsImages;
    GM::powerUpChances = powerUpChances;
    GM::positionImages = positions;
    GM::effectAsphalt = effectAsphalt;
    GM::effectDirt = effectDirt;
    GM::effectWood = effectWood;
    GM::effectWater = effectWater;
    GM::effectCoin = effectCoin;
    GM::effectDiamond = effectDiamond;
    GM::effectRocks = effectRocks;
    // The pick-up effects are made now, hidden, so that a pick-up only shows one: a field of
    // five karts meeting a row of coins takes several within the second an effect lasts, and
    // only the player's kart takes diamonds.
    PickUpEffectPool* pickUps = PickUpEffectPool::get_Instance();
    pickUps->Prepare(effectCoin, kPreparedCoinEffects);
    pickUps->Prepare(effectDiamond, 1);
    // Likewise the launchers the item boxes give, two of each: two karts may hold the same
    // power-up at once.
    PowerUpUser::Prepare(kPreparedLaunchers);
    // And the effects the coin doubler and the shield start on their own kart.
    PrepareOwnEffects(kPreparedLaunchers);
    Money::PrepareWallet();
    GM::diamond = diamond;

    SoundEffectInGame::set_Volume(1.0f);
    GM::set_invertedControls(ControlsOnTheLeft());
    brevix::NotNull(loadCars)->Setup();
}

void GameplayManager::Start()
{
    OrmelEngine::Resources::UnloadUnusedAssets();
    brevix::Collect();
    for (Car* car : *brevix::NotNull(cars))
        car->set_AI(true);
    brevix::NotNull(mainCar)->set_AI(false);
    GM::set_invertedControls(ControlsOnTheLeft());
    // The karts are built by now: what the trigger messages will hand out of them and of the
    // track has its script objects before the race's frames.
    racetwins::MakeForSceneColliders();
}

void GameplayManager::Freeze(Car* car, float time, int32_t place)
{
    car->finishedRace = true;
    VehicleProperties* record = brevix::NotNull(car->properties);
    record->lastRacePos = place;
    record->time = time;
}

int32_t GameplayManager::FinishedKarts()
{
    int32_t finished = 0;
    for (Car* car : *brevix::NotNull(cars))
        if (car->finishedRace)
            ++finished;
    return finished;
}

void GameplayManager::Update()
{
    // A kart's place is its finishing order: the last ranking pass may be a quarter of a second
    // old and would place a kart that has just crossed the line behind karts it passed, or
    // behind karts a lap down while it stood just before the line.
    for (Car* car : *brevix::NotNull(cars))
    {
        // The race's laps as the race holds them now: the guided race sets its own.
        if (car->get_lap() <= GM::laps)
            continue;
        if (car->get_AI())
        {
            if (!car->finishedRace)
                Freeze(car, GM::get_runningTime(), FinishedKarts());
            continue;
        }
        if (car != GM::mainCar)
            continue;

        set_enabled(false);
        float finish = GM::get_runningTime();
        Freeze(car, finish, FinishedKarts());
        for (Car* other : *cars)
            other->set_AI(true);
        // The karts still racing finish in the order of a fresh ranking pass, behind every kart
        // that finished, further apart the further back they are.
        if (gm != nullptr && OrmelEngine::Object::op_Implicit(gm->raceRanking))
            gm->raceRanking->Calculate();
        int32_t place = FinishedKarts();
        float previous = finish;
        Array<Car*>* order = GM::positions != nullptr ? GM::positions : cars;
        for (Car* other : *order)
        {
            if (other->finishedRace)
                continue;
            float estimate = finish + (float)place * (0.25f + 0.1f * OrmelEngine::Random::get_value());
            // Never ahead of the kart placed before it.
            float time = std::max(estimate, previous + kLeastFinishGap);
            Freeze(other, time, place++);
            previous = time;
        }
        canPause = false;
        Raise(GM::EndRace);
        return;
    }
}

void GameplayManager::Endrace()
{
    Array<CircuitDesc*>* circuits = brevix::NotNull(GM::tournamentProperties)->circuits;
    if (circuits == nullptr)
        return;
    brevix::String* scene = OrmelEngine::Application::get_loadedLevelName();
    for (int32_t i = 0; i < circuits->Count(); ++i)
    {
        CircuitDesc* circuit = (*circuits)[i];
        if (circuit == nullptr || Strings::IsNullOrEmpty(circuit->name))
            continue;
        if (Strings::Equals(circuit->name, scene))
        {
            GM::tournametIndexPist = i;
            return;
        }
    }
}

void GameplayManager::OnApplicationPause(bool pauseStatus)
{
    if (pauseStatus && canPause && !GM::get_inPause() && GM::Pause != nullptr)
        Raise(GM::Pause);
}

void GameplayManager::OnDestroy()
{
    Unsubscribe(GM::EndRace, EndraceHandler(this));
    GM::cars = nullptr;
    GM::powerUps = nullptr;
    GM::powerUpsImages = nullptr;
    GM::mainCar = nullptr;
    GM::positionImages = nullptr;
    GM::Clean();
}

BREVIX_DEFINE_CLASS(GameplayManager, OrmelEngine::BrevixBehaviour, kGameImage, "", "GameplayManager",
                    brevix::kTypePublic)
{
    using namespace brevix;
    using OrmelEngine::Serialization::StoredField;
    using Self = GameplayManager;
    StoredField(d.AddField("gm", &Self::gm, kFieldPrivate));
    StoredField(d.AddField("loadCars", &Self::loadCars, kFieldPrivate));
    d.AddField("laps", &Self::laps);
    d.AddField("carsFather", &Self::carsFather);
    d.AddField("powerUps", &Self::powerUps);
    d.AddField("powerUpsImages", &Self::powerUpsImages);
    d.AddField("powerUpChances", &Self::powerUpChances);
    d.AddField("positions", &Self::positions);
    d.AddField("effectAsphalt", &Self::effectAsphalt);
    d.AddField("effectDirt", &Self::effectDirt);
    d.AddField("effectWood", &Self::effectWood);
    d.AddField("effectWater", &Self::effectWater);
    d.AddField("effectCoin", &Self::effectCoin);
    d.AddField("effectDiamond", &Self::effectDiamond);
    StoredField(d.AddField("effectRocks", &Self::effectRocks, kFieldPrivate));
    d.AddField("rain", &Self::rain);
    d.AddField("diamond", &Self::diamond);
    StoredField(d.AddField("resourceList", &Self::resourceList, kFieldPrivate));
    d.AddField("mainCar", &Self::mainCar, kFieldPrivate);
    d.AddField("cars", &Self::cars, kFieldPrivate);
    d.AddField("canPause", &Self::canPause, kFieldPrivate);

    d.AddCtor<&Self::ctor>();
    d.AddMethod<&Self::Awake>("Awake", kMethodPrivate);
    d.AddMethod<&Self::Start>("Start", kMethodPrivate);
    d.AddMethod<&Self::Update>("Update", kMethodPrivate);
    d.AddMethod<&Self::OnApplicationPause>("OnApplicationPause", kMethodPrivate, {"pauseStatus"});
    d.AddMethod<&Self::OnDestroy>("OnDestroy", kMethodPrivate);
    d.AddMethod<&Self::Endrace>("Endrace");
}
} // namespace Game
