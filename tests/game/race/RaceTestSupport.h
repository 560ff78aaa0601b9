#pragma once
// A running race scene for the race core's tests, made in the player's own process: the game
// objects and engine components are made natively (as a scene file would hold them), the
// game's script components through the script API, and frames run through the player's loop
// on a clock the test advances. The race state starts from its process values in every test.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/Brevix/ScriptingObjects.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Scene/GameObject.h"
#include "game/GameScripts.h"
#include "game/race/Car.h"
#include "game/race/GM.h"
#include "game/race/RaceRanking.h"
#include "game/race/PopupInGame.h"
#include "game/race/PowerUpActive.h"
#include "game/race/WheelSincronizeUnited.h"
#include "platform/script_runtime/corlib/Collections/List.h"
#include "scriptapi/Core/AnimationCurve.h"
#include "scriptapi/Core/Object.h"
#include "platform/plugins/Plugins.h"
#include "support/GameProcess.h"
#include "tests/scriptapi/Core/CoreTestSupport.h"

class Rigidbody;
class WheelCollider;
class ParticleSystem;

namespace racetest
{
// The plug-in calls less the cloud store's reads (the wallet reads the cloud first while
// syncing): what the game wrote and reported.
inline std::vector<std::string> PluginWrites()
{
    std::vector<std::string> writes;
    for (const std::string& call : plugins::PluginCalls())
        if (call.rfind("cloud HasKey ", 0) != 0 && call.rfind("cloud IntForKey ", 0) != 0)
            writes.push_back(call);
    return writes;
}

using coretest::RaisedBy;
using ormel::support::RunFor;
using ormel::support::RunFrame;

inline const char* const kNullReference = "NullReferenceException: ";
inline const char* const kIndexOutOfRange = "IndexOutOfRangeException: Array index is out of range.";

template <class T>
T* Twin(Object* object)
{
    return static_cast<T*>(ScriptObjectFor(object));
}

inline brevix::String* Text(const std::string& text)
{
    return brevix::NewStringUtf8(text);
}

// The object's name in UTF-8.
inline std::string Name(OrmelEngine::Object* object)
{
    return brevix::ToUtf8(object->get_name());
}

// Handlers that write what they were called with into one list of lines; tests subscribe
// them to events and read the lines.
struct EventRecorder : brevix::Object
{
    brevix::String* label;

    static std::vector<std::string>& Lines();
    static EventRecorder* Make(const char* label);
    void OnAction();
    void OnBool(bool value);
    void OnInt(int32_t value);
    void OnFloat(float value);
    void OnVector(OrmelEngine::Vector3 value);
    void OnCheckpoint(Game::Car* car, OrmelEngine::Collider* checkpoint);
    void OnZoom(Game::Zoom zoom);
    void OnObject(OrmelEngine::Object* object);
    void OnHit(float speed, OrmelEngine::Vector3 point);
    void OnCountObject(int32_t count, OrmelEngine::Object* object);
    // A handler of delegate type D bound to this recorder's method.
    template <class D>
    D* Handler(const char* method, int32_t parameters)
    {
        return Game::Handler<D>(StaticClass(), this, method, parameters);
    }
    BREVIX_CLASS(EventRecorder)
};

// Every race value, event and catalogue at the value the process starts with, and the saved
// preferences emptied.
void ResetRaceState();

// A straight curve from `start` at 0 to `end` at 1.
OrmelEngine::AnimationCurve* Curve(float start, float end);

// A kart with its parts.
struct Kart
{
    Ormel::GameObject* object;
    Game::Car* car;
    Game::WheelSincronizeUnited* wheels;
    Rigidbody* body;
    std::vector<WheelCollider*> colliders;
    std::vector<Transform*> models;
};

class RaceTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // An active game object at the position with the engine components in order, under the
    // parent when given; destroyed after the test.
    Ormel::GameObject* Make(const std::string& name, Vector3f position, std::initializer_list<ClassID> components = {},
                            Ormel::GameObject* parent = nullptr);
    static void SetTag(Ormel::GameObject* gameObject, const char* tag);
    // A script component through the script API; its Awake has run when it comes back.
    template <class T>
    static T* AddScript(Ormel::GameObject* gameObject)
    {
        return Twin<OrmelEngine::GameObject>(gameObject)->AddComponent<T>();
    }
    template <class T>
    static T* Native(Ormel::GameObject* gameObject)
    {
        return static_cast<T*>(gameObject->QueryComponent(T::kClassID));
    }

    // A static ground box with its top at y = 0, tagged.
    Ormel::GameObject* MakeGround(const char* tag, Vector3f center = Vector3f(0, 0, 0), Vector3f size = Vector3f(400, 1, 400));
    // Prefabs live under an inactive holder, as assets would: their scripts never run, their
    // copies do. The surface-effect prefabs of the race state emit 10, 20, 30, 40 and 50 a
    // second (asphalt, dirt, wood, water, rocks); their legacy emitters' energies run from 1 to
    // 2, 2 to 3, 3 to 4 and 4 to 5.
    Ormel::GameObject* MakePrefab(const std::string& name, std::initializer_list<ClassID> components = {});
    void MakeEffectPrefabs();
    // A skid-mark piece: a trail renderer with its Skidmark.
    Ormel::GameObject* MakeSkidPrefab();
    // Checkpoints as trigger boxes tagged "CP" under an object named "Checkpoints".
    Ormel::GameObject* MakeCheckpoints(const std::vector<std::pair<std::string, Vector3f>>& checkpoints);
    // Checkpoints "CP00", "CP01", ... at the positions, in that order.
    Ormel::GameObject* MakeCheckpoints(const std::vector<Vector3f>& positions);
    // The race manager: an audio source, the ranking over the checkpoints and the race state.
    Game::RaceRanking* MakeRanking(Ormel::GameObject* checkpoints, float pointDistance = 1.0f);
    Game::GM* GetGM() { return m_GM; }
    // A kart of 100 kg on four wheels, facing +z, with its Car (record: speed 1, acceleration 1)
    // and its wheels; the effect and skid prefabs are made on first need.
    Kart MakeKart(const std::string& name, Vector3f position, bool computerDriven = true);
    // A kart that only stands on the track for the ranking: its Car is switched off before it
    // starts.
    Game::Car* MakeMarker(const std::string& name, Vector3f position, bool computerDriven = true);
    // The kart leaves the race start: a kart without a body or wheels has nothing to start, and
    // the test raises GM.Start for the other components.
    static void LeaveRaceStart(Game::Car* car);

    // The primary pointer held or not, as the input manager reads it.
    static void HoldPointer(bool held);
    // The object becomes a resource under the path (as the build stores it, in lower case);
    // the entries go after the test.
    void AddResource(const std::string& path, Object* object);
    // The scene Application.loadedLevelName reports until the test ends.
    static void SetLoadedLevel(const std::string& name);
    // An active game object with a rect transform at the local position under the parent (none
    // for a root), with a canvas renderer when it is to carry a graphic.
    Ormel::GameObject* MakeCanvasObject(const std::string& name, Vector3f localPosition, bool graphic,
                                        Ormel::GameObject* parent = nullptr);
    // The HUD's message banner on a canvas text, resting at local y 200 and set up as the HUD
    // manager sets it up (hidden, the scene's banner).
    Game::PopupInGame* MakeBanner(Ormel::GameObject* parent = nullptr);

    std::vector<InstanceID> m_Made;
    Ormel::GameObject* m_Prefabs = nullptr;
    Ormel::GameObject* m_SkidPrefab = nullptr;
    // The race manager's game object and its race state.
    Ormel::GameObject* m_Manager = nullptr;
    Game::GM* m_GM = nullptr;
};
} // namespace racetest
