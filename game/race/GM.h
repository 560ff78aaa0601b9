#pragma once
// The shared state of the race that is running: a scene component that wires the state to its
// circuit scene, and the state itself, which lives for the whole process as class-level members
// that every race script, the HUD and the menus read and write. `Clean` drops the finished
// race's references and empties its events; the events that the karts and the steering wheel
// unsubscribe from themselves keep their handlers.
#include <cstdint>

#include "game/race/RaceTypes.h"
#include "platform/script_runtime/corlib/Collections/Dictionary.h"
#include "scriptapi/Core/AnimationCurve.h"
#include "scriptapi/Graphics/Texture.h"
#include "scriptapi/Physics/PhysicsComponents.h"

namespace Game
{
struct Car;
struct RaceRanking;
struct VehicleProperties;
struct TournamentDesc;
struct CircuitDesc;

struct GM : OrmelEngine::BrevixBehaviour
{
    template <class T>
    using Array = brevix::Array<T>;
    using Action = brevix::Action;
    using GameObject = OrmelEngine::GameObject;

    // ---- The scene's references --------------------------------------------------------------
    RaceRanking* raceRanking;
    Cam* _gameCamera;

    // ---- Race values ---------------------------------------------------------------------------
    static bool inTutorial;
    // The player's starting slot in `cars`.
    static int32_t playerOverallPosition;
    // Game time at which the race clock started; 0 until then.
    static float startTime;
    static Car* mainCar;
    static Array<Car*>* cars;
    static float pathDistance;
    static bool lastTouchSide;
    static int32_t laps;
    static float maxVel;
    static float carForce;
    static float maxVelTurbo;
    static float carForceTurbo;
    static float aIVelMulti;
    static float medDistAI;
    static Array<Car*>* positions;
    static brevix::Dictionary<Car*, int32_t>* positionsDic;
    static Array<GameObject*>* powerUps;
    static Array<OrmelEngine::Texture*>* powerUpsImages;
    static Array<OrmelEngine::AnimationCurve*>* powerUpChances;
    static float POWERUP_WAIT;
    static Array<brevix::String*>* chasisNames;
    static Array<brevix::String*>* escapeNames;
    static Array<brevix::String*>* wheelsNames;
    static Array<brevix::String*>* charactersNames;
    static VehicleProperties* mainPlayerProperties;
    static Array<VehicleProperties*>* competitorsProterties;
    static TournamentDesc* tournamentProperties;
    static CircuitDesc* currentCircuit;
    static int32_t tournametIndexPist;
    static Array<OrmelEngine::Texture*>* positionImages;
    static GameObject* effectAsphalt;
    static GameObject* effectDirt;
    static GameObject* effectWood;
    static GameObject* effectWater;
    static GameObject* effectCoin;
    static GameObject* effectDiamond;
    static GameObject* effectRocks;
    static GameObject* diamond;
    static bool inTournament;
    static int32_t startCircuitMoney;

    // ---- Events --------------------------------------------------------------------------------
    static Action* PressSkip;
    static Action* EndStartAnimation;
    static brevix::ActionOf<int32_t>* CountDown;
    static Action* Start;
    static Action* Pause;
    static Action* Continue;
    static Action* NewLap;
    static brevix::ActionOf2<Car*, OrmelEngine::Collider*>* carInCheckpoint;
    static brevix::ActionOf<OrmelEngine::Vector3>* SetWheelRotation;
    static brevix::ActionOf<bool>* EnableControl;
    static brevix::ActionOf<bool>* TouchWheel;
    static brevix::ActionOf<int32_t>* SetCamera;
    static Action* EndScore;
    static Action* EndRace;
    static brevix::ActionOf<Zoom>* FarCamZoom;
    static brevix::ActionOf<Iten*>* RepositionIten;
    static brevix::ActionOf<GameObject*>* GotCoin;
    static brevix::ActionOf<int32_t>* SetPowerUpIcon;
    static Action* pressButtonPowerUp;
    static Action* releaseButtonPowerUp;
    static brevix::ActionOf<Car*>* CarBoxCollider;
    static brevix::ActionOf<int32_t>* ActivatePowerUpEffect;
    static brevix::ActionOf<int32_t>* DeactivatePowerUpEffect;
    static InvertControls* invertControls;

    // ---- Properties ----------------------------------------------------------------------------
    static Cam* get_gameCamera() { return s_gameCamera; }
    static int32_t get_speedPoint() { return s_speedPoint; }
    static bool get_inPause() { return s_inPause; }
    static bool get_controlEnabled() { return s_controlEnabled; }
    static Array<OrmelEngine::Vector3>* get_mainPath() { return s_mainPath; }
    static Array<OrmelEngine::Transform*>* get_checkPoints() { return s_checkPoints; }
    static bool get_invertedControls() { return s_invertedControls; }
    // Raises invertControls with the value, the same value again included.
    static void set_invertedControls(bool value);
    // 0 until the clock starts; then game seconds since.
    static float get_runningTime();
    static bool get_IsTouchingWheel() { return s_IsTouchingWheel; }
    static int32_t get_GetCamIndex() { return s_GetCamIndex; }

    // ---- Operations ----------------------------------------------------------------------------
    // Wires the race state to this scene. GM's own handlers are there once however many races
    // ran; the wheels' probe schedules start their stagger again.
    void Setup();
    static void Clean();
    // -1 before the ranking exists; a kart of no race raises System.Collections.Generic
    // KeyNotFoundException.
    static int32_t GetPosition(Car* car);
    static void SetIsTouching(bool t) { s_IsTouchingWheel = t; }
    static void SetCamIndex(int32_t t) { s_GetCamIndex = t; }
    static void OnPause() { s_inPause = true; }
    static void OnContinue() { s_inPause = false; }
    static void OnEnableControl(bool enabled) { s_controlEnabled = enabled; }

    static Cam* s_gameCamera;
    static int32_t s_speedPoint;
    static bool s_inPause;
    static bool s_controlEnabled;
    static Array<OrmelEngine::Vector3>* s_mainPath;
    static Array<OrmelEngine::Transform*>* s_checkPoints;
    static bool s_invertedControls;
    static bool s_IsTouchingWheel;
    static int32_t s_GetCamIndex;
    BREVIX_CLASS(GM)
};
} // namespace Game
