/*
 * Holds the storage and starting values of the process-wide race state, and moves that state from
 * one race to the next. Setup, run on the scene's component, subscribes the class's own handlers
 * and caches the camera, path, waypoints and speed stat of this circuit. From then on those
 * handlers turn pause, control, steering-wheel and camera events into flags that the getters
 * report. Clean undoes this between races, so it has to run before the next Setup, not after it.
 * The class definition at the end registers the members by name, including the methods that Setup
 * binds by text.
 */
#include "game/race/GM.h"

#include "game/GameScripts.h"
#include "game/garage/UpgradeStats.h"
#include "game/online/Tournaments.h"
#include "game/race/Cam.h"
#include "game/race/Car.h"
#include "game/race/RaceRanking.h"
#include "game/race/VehicleManager.h"
#include "game/race/WheelSincronizeUnited.h"
#include "scriptapi/Core/SerializationAttributes.h"
#include "scriptapi/Core/Time.h"

namespace Game
{
bool GM::inTutorial = false;
// No valid index into the karts, so it reads as no slot chosen.
int32_t GM::playerOverallPosition = -1;
float GM::startTime = 0.0f;
Car* GM::mainCar = nullptr;
brevix::Array<Car*>* GM::cars = nullptr;
float GM::pathDistance = 0.0f;
bool GM::lastTouchSide = false;
// Defaults only. Neither Setup nor Clean puts the lap count or the speeds and forces below back,
// so a value written for one race still holds in the next until something overwrites it.
int32_t GM::laps = 3;
float GM::maxVel = 5.0f;
float GM::carForce = 8.0f;
float GM::maxVelTurbo = 8.0f;
float GM::carForceTurbo = 15.0f;
float GM::aIVelMulti = 0.0f;
float GM::medDistAI = 0.0f;
brevix::Array<Car*>* GM::positions = nullptr;
brevix::Dictionary<Car*, int32_t>* GM::positionsDic = nullptr;
brevix::Array<OrmelEngine::GameObject*>* GM::powerUps = nullptr;
brevix::Array<OrmelEngine::Texture*>* GM::powerUpsImages = nullptr;
brevix::Array<OrmelEngine::AnimationCurve*>* GM::powerUpChances = nullptr;
float GM::POWERUP_WAIT = 0.5f;
// The part names and the player, competitor, tournament and circuit choices down to
// tournametIndexPist outlive Clean. They can therefore be filled in before a race's scene is set
// up and still be read once it has ended, as GUIManager does with tournamentProperties.
brevix::Array<brevix::String*>* GM::chasisNames = nullptr;
brevix::Array<brevix::String*>* GM::escapeNames = nullptr;
brevix::Array<brevix::String*>* GM::wheelsNames = nullptr;
brevix::Array<brevix::String*>* GM::charactersNames = nullptr;
VehicleProperties* GM::mainPlayerProperties = nullptr;
brevix::Array<VehicleProperties*>* GM::competitorsProterties = nullptr;
TournamentDesc* GM::tournamentProperties = nullptr;
CircuitDesc* GM::currentCircuit = nullptr;
int32_t GM::tournametIndexPist = 0;
brevix::Array<OrmelEngine::Texture*>* GM::positionImages = nullptr;
OrmelEngine::GameObject* GM::effectAsphalt = nullptr;
OrmelEngine::GameObject* GM::effectDirt = nullptr;
OrmelEngine::GameObject* GM::effectWood = nullptr;
OrmelEngine::GameObject* GM::effectWater = nullptr;
OrmelEngine::GameObject* GM::effectCoin = nullptr;
OrmelEngine::GameObject* GM::effectDiamond = nullptr;
OrmelEngine::GameObject* GM::effectRocks = nullptr;
OrmelEngine::GameObject* GM::diamond = nullptr;
bool GM::inTournament = false;
// Overwritten with the current balance each time a GUIManager awakes.
int32_t GM::startCircuitMoney = 0;

// A null event is one without handlers, which is how every event starts and what Clean returns
// most of them to.
brevix::Action* GM::PressSkip = nullptr;
brevix::Action* GM::EndStartAnimation = nullptr;
brevix::ActionOf<int32_t>* GM::CountDown = nullptr;
// An event like its neighbours, not a start-up method of the component. GUIManager raises it when
// the countdown ends, just after it has set startTime.
brevix::Action* GM::Start = nullptr;
brevix::Action* GM::Pause = nullptr;
brevix::Action* GM::Continue = nullptr;
brevix::Action* GM::NewLap = nullptr;
brevix::ActionOf2<Car*, OrmelEngine::Collider*>* GM::carInCheckpoint = nullptr;
brevix::ActionOf<OrmelEngine::Vector3>* GM::SetWheelRotation = nullptr;
brevix::ActionOf<bool>* GM::EnableControl = nullptr;
brevix::ActionOf<bool>* GM::TouchWheel = nullptr;
brevix::ActionOf<int32_t>* GM::SetCamera = nullptr;
brevix::Action* GM::EndScore = nullptr;
brevix::Action* GM::EndRace = nullptr;
brevix::ActionOf<Zoom>* GM::FarCamZoom = nullptr;
brevix::ActionOf<Iten*>* GM::RepositionIten = nullptr;
brevix::ActionOf<OrmelEngine::GameObject*>* GM::GotCoin = nullptr;
brevix::ActionOf<int32_t>* GM::SetPowerUpIcon = nullptr;
brevix::Action* GM::pressButtonPowerUp = nullptr;
brevix::Action* GM::releaseButtonPowerUp = nullptr;
brevix::ActionOf<Car*>* GM::CarBoxCollider = nullptr;
brevix::ActionOf<int32_t>* GM::ActivatePowerUpEffect = nullptr;
brevix::ActionOf<int32_t>* GM::DeactivatePowerUpEffect = nullptr;
InvertControls* GM::invertControls = nullptr;

// The values behind the read-only getters. Being static they keep their last value across scenes,
// which is why Setup assigns the pause and control flags outright instead of relying on the
// initial values here.
Cam* GM::s_gameCamera = nullptr;
int32_t GM::s_speedPoint = 0;
bool GM::s_inPause = false;
bool GM::s_controlEnabled = false;
brevix::Array<OrmelEngine::Vector3>* GM::s_mainPath = nullptr;
brevix::Array<OrmelEngine::Transform*>* GM::s_checkPoints = nullptr;
bool GM::s_invertedControls = false;
bool GM::s_IsTouchingWheel = false;
int32_t GM::s_GetCamIndex = 0;

// The flag is stored before the event is raised, so a handler that reads get_invertedControls
// already gets the new value.
void GM::set_invertedControls(bool value)
{
    s_invertedControls = value;
    Raise(invertControls, value);
}

// A startTime of exactly 0 stands for a clock that has not started. With startTime at 42 and game
// time at 45.5 the result is 3.5; before the countdown ends it is 0, however long the scene has
// been running.
float GM::get_runningTime()
{
    return startTime == 0.0f ? 0.0f : OrmelEngine::Time::get_time() - startTime;
}

// An instance method, since it needs the two scene references, though nearly all it writes is
// static. It expects Clean to have run since the last race, and raceRanking to be assigned.
void GM::Setup()
{
    brevix::Class* klass = StaticClass();
    // Clears the tutorial flag for every race, so a tutorial has to set it after this call; a
    // value set earlier is lost.
    inTutorial = false;
    // TouchWheel and SetCamera are not emptied by Clean, so their handlers from the last race are
    // still there. A plain subscription would add one more copy per race. The null target marks a
    // static method, and the name and parameter count have to match the registration in the class
    // definition.
    SubscribeOnce(TouchWheel, Handler<brevix::ActionOf<bool>>(klass, nullptr, "SetIsTouching", 1));
    SubscribeOnce(SetCamera, Handler<brevix::ActionOf<int32_t>>(klass, nullptr, "SetCamIndex", 1));
    // A race left while paused would otherwise hand its pause flag to this one.
    s_inPause = false;
    SubscribeOnce(Pause, Handler<brevix::Action>(klass, nullptr, "OnPause", 0));
    SubscribeOnce(Continue, Handler<brevix::Action>(klass, nullptr, "OnContinue", 0));
    // Control starts out enabled; from here on EnableControl events change it through
    // OnEnableControl.
    s_controlEnabled = true;
    SubscribeOnce(EnableControl, Handler<brevix::ActionOf<bool>>(klass, nullptr, "OnEnableControl", 1));
    // A new race staggers its karts' ground probes from the start again.
    WheelSincronizeUnited::startTime = 0.0f;
    // The ranking is set up first, so that the path and waypoints cached below are the ones it
    // holds afterwards. Only the pointers are kept: if the ranking swapped its arrays later,
    // get_mainPath and get_checkPoints would still return the old ones.
    brevix::NotNull(raceRanking)->Setup();
    s_mainPath = raceRanking->get_mainPath();
    s_checkPoints = raceRanking->get_Waypoints();
    s_gameCamera = _gameCamera;
    // Read once per race. An upgrade made after this point shows in get_speedPoint only after the
    // next Setup.
    s_speedPoint = UpgradeStats::get_statSpeed();
}

// Setting an event to null drops its whole handler list, whoever subscribed. Run after Setup, this
// would also remove GM's own pause, continue and control handlers and leave the path and waypoints
// null for the rest of the race. CarBoxCollider, SetWheelRotation, TouchWheel and SetCamera are
// left as they are.
void GM::Clean()
{
    PressSkip = nullptr;
    EndStartAnimation = nullptr;
    CountDown = nullptr;
    Start = nullptr;
    Pause = nullptr;
    Continue = nullptr;
    carInCheckpoint = nullptr;
    NewLap = nullptr;
    EndScore = nullptr;
    EndRace = nullptr;
    FarCamZoom = nullptr;
    RepositionIten = nullptr;
    GotCoin = nullptr;
    SetPowerUpIcon = nullptr;
    pressButtonPowerUp = nullptr;
    releaseButtonPowerUp = nullptr;
    ActivatePowerUpEffect = nullptr;
    DeactivatePowerUpEffect = nullptr;
    invertControls = nullptr;
    // GM's own handler goes with the others here, as with Pause and Continue above; the next Setup
    // adds all three again.
    EnableControl = nullptr;

    // Static references outlive the scene, so without this they would go on pointing at the karts
    // and objects of the finished race.
    mainCar = nullptr;
    cars = nullptr;
    // From here until the next Setup, get_checkPoints and get_mainPath return null.
    s_checkPoints = nullptr;
    s_mainPath = nullptr;
    positions = nullptr;
    // Puts GetPosition back to answering -1 for every kart.
    positionsDic = nullptr;
    powerUps = nullptr;
    powerUpsImages = nullptr;
    positionImages = nullptr;
    effectCoin = nullptr;
    effectWater = nullptr;
    effectWood = nullptr;
    effectDirt = nullptr;
    effectAsphalt = nullptr;
}

// Looks the kart up in the ranking's dictionary. Only a missing dictionary gives -1; once there is
// one, the kart has to be a key in it.
int32_t GM::GetPosition(Car* car)
{
    return positionsDic == nullptr ? -1 : positionsDic->get_Item(car);
}

// Describes the class to the script runtime. The text names are what a lookup by name sees, so
// they keep the members' spelling, odd ones such as competitorsProterties included. A method
// renamed here but not in Setup, or the other way round, no longer matches its handler.
BREVIX_DEFINE_CLASS(GM, OrmelEngine::BrevixBehaviour, kGameImage, "", "GM", brevix::kTypePublic)
{
    using namespace brevix;
    using OrmelEngine::Serialization::StoredField;
    // The only two instance fields, both filled from the scene. They are registered as private, so
    // StoredField is what marks them as stored data.
    StoredField(d.AddField("raceRanking", &GM::raceRanking, kFieldPrivate));
    StoredField(d.AddField("_gameCamera", &GM::_gameCamera, kFieldPrivate));

    d.AddStaticField("inTutorial", &GM::inTutorial);
    d.AddStaticField("playerOverallPosition", &GM::playerOverallPosition);
    d.AddStaticField("startTime", &GM::startTime);
    d.AddStaticField("mainCar", &GM::mainCar);
    d.AddStaticField("cars", &GM::cars);
    d.AddStaticField("pathDistance", &GM::pathDistance);
    d.AddStaticField("lastTouchSide", &GM::lastTouchSide);
    d.AddStaticField("laps", &GM::laps);
    d.AddStaticField("maxVel", &GM::maxVel);
    d.AddStaticField("carForce", &GM::carForce);
    d.AddStaticField("maxVelTurbo", &GM::maxVelTurbo);
    d.AddStaticField("carForceTurbo", &GM::carForceTurbo);
    d.AddStaticField("aIVelMulti", &GM::aIVelMulti);
    d.AddStaticField("medDistAI", &GM::medDistAI);
    d.AddStaticField("positions", &GM::positions);
    d.AddStaticField("positionsDic", &GM::positionsDic);
    d.AddStaticField("powerUps", &GM::powerUps);
    d.AddStaticField("powerUpsImages", &GM::powerUpsImages);
    d.AddStaticField("powerUpChances", &GM::powerUpChances);
    // Read-only as far as the script runtime is concerned; the C++ variable itself is not const.
    d.AddStaticField("POWERUP_WAIT", &GM::POWERUP_WAIT, kFieldPublic | kFieldInitOnly);
    d.AddStaticField("chasisNames", &GM::chasisNames);
    d.AddStaticField("escapeNames", &GM::escapeNames);
    d.AddStaticField("wheelsNames", &GM::wheelsNames);
    d.AddStaticField("charactersNames", &GM::charactersNames);
    d.AddStaticField("mainPlayerProperties", &GM::mainPlayerProperties);
    d.AddStaticField("competitorsProterties", &GM::competitorsProterties);
    d.AddStaticField("tournamentProperties", &GM::tournamentProperties);
    d.AddStaticField("currentCircuit", &GM::currentCircuit);
    d.AddStaticField("tournametIndexPist", &GM::tournametIndexPist);
    d.AddStaticField("positionImages", &GM::positionImages);
    d.AddStaticField("effectAsphalt", &GM::effectAsphalt);
    d.AddStaticField("effectDirt", &GM::effectDirt);
    d.AddStaticField("effectWood", &GM::effectWood);
    d.AddStaticField("effectWater", &GM::effectWater);
    d.AddStaticField("effectCoin", &GM::effectCoin);
    d.AddStaticField("effectDiamond", &GM::effectDiamond);
    d.AddStaticField("effectRocks", &GM::effectRocks);
    d.AddStaticField("diamond", &GM::diamond);
    d.AddStaticField("inTournament", &GM::inTournament);
    d.AddStaticField("startCircuitMoney", &GM::startCircuitMoney);

    d.AddStaticField("PressSkip", &GM::PressSkip);
    d.AddStaticField("EndStartAnimation", &GM::EndStartAnimation);
    d.AddStaticField("CountDown", &GM::CountDown);
    d.AddStaticField("Start", &GM::Start);
    d.AddStaticField("Pause", &GM::Pause);
    d.AddStaticField("Continue", &GM::Continue);
    d.AddStaticField("NewLap", &GM::NewLap);
    d.AddStaticField("carInCheckpoint", &GM::carInCheckpoint);
    d.AddStaticField("SetWheelRotation", &GM::SetWheelRotation);
    d.AddStaticField("EnableControl", &GM::EnableControl);
    d.AddStaticField("TouchWheel", &GM::TouchWheel);
    d.AddStaticField("SetCamera", &GM::SetCamera);
    d.AddStaticField("EndScore", &GM::EndScore);
    d.AddStaticField("EndRace", &GM::EndRace);
    d.AddStaticField("FarCamZoom", &GM::FarCamZoom);
    d.AddStaticField("RepositionIten", &GM::RepositionIten);
    d.AddStaticField("GotCoin", &GM::GotCoin);
    d.AddStaticField("SetPowerUpIcon", &GM::SetPowerUpIcon);
    d.AddStaticField("pressButtonPowerUp", &GM::pressButtonPowerUp);
    d.AddStaticField("releaseButtonPowerUp", &GM::releaseButtonPowerUp);
    d.AddStaticField("CarBoxCollider", &GM::CarBoxCollider);
    d.AddStaticField("ActivatePowerUpEffect", &GM::ActivatePowerUpEffect);
    d.AddStaticField("DeactivatePowerUpEffect", &GM::DeactivatePowerUpEffect);
    d.AddStaticField("invertControls", &GM::invertControls);

    // The names drop the C++ prefix s_, and two differ further: s_IsTouchingWheel appears as
    // isTouchingWheel and s_GetCamIndex as camIndex.
    d.AddStaticField("gameCamera", &GM::s_gameCamera, kFieldPrivate);
    d.AddStaticField("speedPoint", &GM::s_speedPoint, kFieldPrivate);
    d.AddStaticField("inPause", &GM::s_inPause, kFieldPrivate);
    d.AddStaticField("controlEnabled", &GM::s_controlEnabled, kFieldPrivate);
    d.AddStaticField("mainPath", &GM::s_mainPath, kFieldPrivate);
    d.AddStaticField("checkPoints", &GM::s_checkPoints, kFieldPrivate);
    d.AddStaticField("invertedControls", &GM::s_invertedControls, kFieldPrivate);
    d.AddStaticField("isTouchingWheel", &GM::s_IsTouchingWheel, kFieldPrivate);
    d.AddStaticField("camIndex", &GM::s_GetCamIndex, kFieldPrivate);

    // Marks the accessors as property methods rather than ordinary ones.
    constexpr uint32_t kProperty = kMethodPublic | kMethodSpecialName;
    d.AddMethod<&GM::get_gameCamera>("get_gameCamera", kProperty);
    d.AddMethod<&GM::get_speedPoint>("get_speedPoint", kProperty);
    d.AddMethod<&GM::get_inPause>("get_inPause", kProperty);
    d.AddMethod<&GM::get_controlEnabled>("get_controlEnabled", kProperty);
    d.AddMethod<&GM::get_mainPath>("get_mainPath", kProperty);
    d.AddMethod<&GM::get_checkPoints>("get_checkPoints", kProperty);
    d.AddMethod<&GM::get_invertedControls>("get_invertedControls", kProperty);
    d.AddMethod<&GM::set_invertedControls>("set_invertedControls", kProperty, {"value"});
    d.AddMethod<&GM::get_runningTime>("get_runningTime", kProperty);
    d.AddMethod<&GM::get_IsTouchingWheel>("get_IsTouchingWheel", kProperty);
    d.AddMethod<&GM::get_GetCamIndex>("get_GetCamIndex", kProperty);
    d.AddMethod<&GM::Setup>("Setup");
    d.AddMethod<&GM::Clean>("Clean");
    d.AddMethod<&GM::GetPosition>("GetPosition", kMethodPublic, {"car"});
    // The five methods from here on are the targets that Setup binds by name. Private access on
    // the last three does not keep them from being registered and found.
    d.AddMethod<&GM::SetIsTouching>("SetIsTouching", kMethodPublic, {"t"});
    d.AddMethod<&GM::SetCamIndex>("SetCamIndex", kMethodPublic, {"t"});
    d.AddMethod<&GM::OnPause>("OnPause", kMethodPrivate);
    d.AddMethod<&GM::OnContinue>("OnContinue", kMethodPrivate);
    d.AddMethod<&GM::OnEnableControl>("OnEnableControl", kMethodPrivate, {"enabled"});
}
} // namespace Game
