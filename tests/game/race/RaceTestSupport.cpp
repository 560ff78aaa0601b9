/*
 * Builds the race scenes the tests drive in, records the events raised in them and puts the
 * process back as it was afterwards. Native objects are created first and noted by instance ID,
 * then script components are added to their script twins and their fields filled in by hand, as a
 * loaded scene would have them. Much of the race state is static and outlives a test, so it is
 * reset both before and after each one. Recorders share one list of lines, which that reset also
 * empties. A scene needs MakeRanking before GetGM returns anything, while MakeKart makes the
 * prefabs it depends on itself.
 */
#include "tests/game/race/RaceTestSupport.h"

#include <cmath>
#include <cstdio>

#include "Runtime/Animation/AnimationCurve.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/GameCode/TagManager.h"
#include "Runtime/Graphics/TrailRenderer.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Misc/LevelLoading.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Particles/ParticleEmitter.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Physics/Colliders.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/WheelCollider.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "game/save/SavedKeys.h"
#include "game/framework/SoundEffectInGame.h"
#include "game/frontend/GT.h"
#include "game/frontend/UIManager.h"
#include "game/race/GUIManager.h"
#include "game/save/ParentaslControlPopUpIngame.h"
#include "game/online/Tournaments.h"
#include "game/race/SkidMarks.h"
#include "game/race/VehicleManager.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "platform/tween/LeanTween.h"
#include "scriptapi/Core/PlayerPrefs.h"
#include "scriptapi/Core/Transform.h"
#include "tests/Runtime/Audio/TimedClip.h"

namespace racetest
{
using namespace Game;

namespace
{
// The position in this list decides the tag's number: "CP" gets kFirstUserTag, "OUT" the next one,
// and so on.
const char* const kTags[] = {"CP",  "OUT", "PU",  "C",   "RR",  "RM",      "RA",      "RD",      "RW",     "WR",
                             "PUA", "D",   "Oil", "CZI", "CZN", "CZO", "CHS-001", "CHS-002", "ESC-001", "WHL-001"};

// Has to run before SetTag, which turns a tag's name into its number.
void RegisterRaceTags()
{
    // Registered tags outlast a single test, while SetUp runs for every one, so the registration
    // is done once per process.
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    for (uint32_t i = 0; i < sizeof(kTags) / sizeof(kTags[0]); ++i)
        RegisterTag(kFirstUserTag + i, kTags[i]);
}

// Rounded to 1/10000, so that rounding noise does not show.
std::string Describe(OrmelEngine::Vector3 v)
{
    // Adding 0.0f turns a negative zero into a plain one. For example -0.00004 becomes -0.4,
    // rounds to -0 and would print as "-0" without it; 1.23456 becomes 1.2346.
    auto round = [](float f) { return std::round(f * 10000.0f) / 10000.0f + 0.0f; };
    char text[96];
    snprintf(text, sizeof(text), "(%g, %g, %g)", round(v.x), round(v.y), round(v.z));
    return text;
}
} // namespace

// ---- EventRecorder -----------------------------------------------------------------------------

std::vector<std::string>& EventRecorder::Lines()
{
    // One list for all recorders, so the lines of different recorders stand in the order the calls
    // came. It lives as long as the process and has to be cleared between tests, or between two
    // raises that are checked apart.
    static std::vector<std::string> lines;
    return lines;
}

EventRecorder* EventRecorder::Make(const char* label)
{
    auto* recorder = brevix::New<EventRecorder>();
    recorder->label = Text(label);
    return recorder;
}

void EventRecorder::OnAction()
{
    Lines().push_back(brevix::ToUtf8(label));
}

void EventRecorder::OnBool(bool value)
{
    Lines().push_back(brevix::ToUtf8(label) + (value ? " true" : " false"));
}

void EventRecorder::OnInt(int32_t value)
{
    Lines().push_back(brevix::ToUtf8(label) + " " + std::to_string(value));
}

void EventRecorder::OnFloat(float value)
{
    // The text starts with the blank that separates it from the label, and %g drops trailing
    // zeros: 0.5 gives " 0.5" and 2 gives " 2".
    char text[32];
    snprintf(text, sizeof(text), " %g", value);
    Lines().push_back(brevix::ToUtf8(label) + text);
}

void EventRecorder::OnVector(OrmelEngine::Vector3 value)
{
    Lines().push_back(brevix::ToUtf8(label) + " " + Describe(value));
}

void EventRecorder::OnCheckpoint(Car* car, OrmelEngine::Collider* checkpoint)
{
    // Both names are read without a null check, so this handler is for events raised with a real
    // kart and a real checkpoint.
    Lines().push_back(brevix::ToUtf8(label) + " " + brevix::ToUtf8(car->get_name()) + " " +
                      brevix::ToUtf8(checkpoint->get_name()));
}

void EventRecorder::OnHit(float speed, OrmelEngine::Vector3 point)
{
    // The speed keeps one decimal and the point up to four: label "hit", speed 12.34 and point (1,
    // 0, 2) give "hit 12.3 at (1, 0, 2)".
    char text[32];
    snprintf(text, sizeof(text), " %.1f", speed);
    Lines().push_back(brevix::ToUtf8(label) + text + " at " + Describe(point));
}

void EventRecorder::OnCountObject(int32_t count, OrmelEngine::Object* object)
{
    // A null object is a valid argument and is written as "null", so a count of 2 without an
    // object gives the label followed by "2 null".
    Lines().push_back(brevix::ToUtf8(label) + " " + std::to_string(count) + " " +
                      (object != nullptr ? brevix::ToUtf8(object->get_name()) : "null"));
}

void EventRecorder::OnZoom(Zoom zoom)
{
    // Written as the enum's number, so expected lines hold a number and not a name.
    Lines().push_back(brevix::ToUtf8(label) + " zoom " + std::to_string((int)zoom));
}

void EventRecorder::OnObject(OrmelEngine::Object* object)
{
    Lines().push_back(brevix::ToUtf8(label) + " " + (object != nullptr ? brevix::ToUtf8(object->get_name()) : "null"));
}

// Describes the recorder to the script runtime, so that delegates can be bound to its methods by
// name. The names here are the ones tests pass to Handler; a new handler method needs an entry as
// well.
BREVIX_DEFINE_CLASS(EventRecorder, brevix::Object, "RaceTests.dll", "RaceTests", "EventRecorder", brevix::kTypePublic)
{
    d.AddField("label", &EventRecorder::label);
    d.AddMethod<&EventRecorder::OnAction>("OnAction");
    d.AddMethod<&EventRecorder::OnBool>("OnBool", brevix::kMethodPublic, {"value"});
    d.AddMethod<&EventRecorder::OnInt>("OnInt", brevix::kMethodPublic, {"value"});
    d.AddMethod<&EventRecorder::OnFloat>("OnFloat", brevix::kMethodPublic, {"value"});
    d.AddMethod<&EventRecorder::OnVector>("OnVector", brevix::kMethodPublic, {"value"});
    d.AddMethod<&EventRecorder::OnCheckpoint>("OnCheckpoint", brevix::kMethodPublic, {"car", "checkpoint"});
    d.AddMethod<&EventRecorder::OnZoom>("OnZoom", brevix::kMethodPublic, {"zoom"});
    d.AddMethod<&EventRecorder::OnObject>("OnObject", brevix::kMethodPublic, {"object"});
    d.AddMethod<&EventRecorder::OnHit>("OnHit", brevix::kMethodPublic, {"speed", "point"});
    d.AddMethod<&EventRecorder::OnCountObject>("OnCountObject", brevix::kMethodPublic, {"count", "object"});
}

OrmelEngine::AnimationCurve* Curve(float start, float end)
{
    // New only makes the script object. The constructor call has to come next, because the native
    // curve behind m_Ptr is used right after it.
    auto* curve = brevix::New<OrmelEngine::AnimationCurve>();
    curve->ctor();
    auto& keys = *static_cast<AnimationCurve*>(curve->m_Ptr);
    Keyframe first, last;
    KeyframeInit(first, start, 0.0f);
    KeyframeInit(last, end, 1.0f);
    AnimationCurveAddKey(keys, first);
    AnimationCurveAddKey(keys, last);
    return curve;
}

// ---- The race state ----------------------------------------------------------------------------

void ResetRaceState()
{
    // Clean empties most events but leaves four with their handlers, so those are emptied one by
    // one below. Otherwise a handler bound to an object of an earlier test would be called in the
    // next.
    GM::Clean();
    GM::TouchWheel = nullptr;
    GM::SetCamera = nullptr;
    GM::SetWheelRotation = nullptr;
    GM::CarBoxCollider = nullptr;
    GM::inTutorial = false;
    GM::playerOverallPosition = -1;
    GM::startTime = 0.0f;
    GM::pathDistance = 0.0f;
    GM::laps = 3;
    GM::aIVelMulti = 0.0f;
    GM::medDistAI = 0.0f;
    GM::powerUpChances = nullptr;
    GM::chasisNames = GM::escapeNames = GM::wheelsNames = GM::charactersNames = nullptr;
    GM::mainPlayerProperties = nullptr;
    GM::competitorsProterties = nullptr;
    GM::tournamentProperties = nullptr;
    GM::currentCircuit = nullptr;
    GM::tournametIndexPist = 0;
    GM::effectDiamond = GM::effectRocks = GM::diamond = nullptr;
    GM::s_gameCamera = nullptr;
    GM::s_speedPoint = 0;
    GM::s_inPause = false;
    // The one flag of this group that starts as true: karts can be controlled unless something
    // switches it off.
    GM::s_controlEnabled = true;
    GM::s_invertedControls = false;
    GM::s_IsTouchingWheel = false;
    GM::s_GetCamIndex = 0;
    // From here on the static state of other classes is reset, since the race's scripts read and
    // change it as well.
    VehicleManager::started = false;
    TournamentControl::lastTournament = nullptr;
    CupsManager::s_InfoTrack = nullptr;
    GT::Game = TypeGame::Adventure;
    UIManager::UIZone = Zone::Main;
    IM::startsIn = StartPoint::Menu;
    PopupInGame::inst = nullptr;
    ParentaslControlPopUpIngame::inst = nullptr;
    GUIManager::s_finalTime = 0.0f;
    GUIManager::s_currentPos = GUIManager::s_oldPos = GUIManager::s_finalPosGeneral = 0;
    WheelSincronizeUnited::startTime = 0.0f;
    SoundEffectInGame::volume = 1.0f;
    SoundEffectInGame::SetVolume = nullptr;
    // Tweens still running when a test ends would go on with objects that no longer exist, so the
    // whole table is dropped. No frame has the number -1, so no frame counts as already handled.
    Tween::LeanTween::tweens = nullptr;
    Tween::LeanTween::frameRendered = -1;
    // A test that needs a saved value has to store it in its own body, after SetUp. The test
    // process runs on a preferences file of its own, so a player's saved data is not touched.
    OrmelEngine::PlayerPrefs::DeleteAll();
    // Last, so that lines written during the steps above go too.
    EventRecorder::Lines().clear();
}

// ---- The scene -----------------------------------------------------------------------------------

void RaceTest::SetUp()
{
    // Tags come first, as objects made later are tagged by name. The clock is restarted so that
    // game times do not depend on how many tests ran before.
    RegisterRaceTags();
    ormel::support::RestartGameClock();
    ResetRaceState();
    // The wallet mirrors to the cloud only where a test says the store synchronised.
    Game::SavedKeys::IsCloudSync = false;
    // The holder is switched off before it has children. Whatever is put under it later is active
    // itself but inactive in the scene, and a copy made outside the holder comes to life.
    m_Prefabs = Make("Prefabs", Vector3f(0, -1000, 0));
    m_Prefabs->SetActive(false);
}

void RaceTest::TearDown()
{
    // The key state belongs to the input manager and would otherwise still be held in the next
    // test.
    HoldPointer(false);
    // Every game object of the scene goes, the copies the scripts made included.
    dynamic_array<Object*> gameObjects(kMemTempAlloc);
    // Searches the whole scene and not m_Made, because objects that scripts copied at run time are
    // not listed there.
    FindObjectsOfClass(kClassGameObject, &gameObjects, false);
    // IDs are gathered before anything is destroyed. Destroying one object can take others with
    // it, which would leave plain pointers dangling; an ID of a vanished object just finds
    // nothing.
    std::vector<InstanceID> roots;
    for (Object* object : gameObjects)
    {
        auto* gameObject = static_cast<Ormel::GameObject*>(object);
        Transform* transform = gameObject->GetTransform();
        // Children go with their root, so only objects without a parent are listed. Persistent
        // ones are left alone because they belong to the process and not to the test.
        if (!object->IsPersistent() && (transform == nullptr || transform->GetParent() == nullptr))
            roots.push_back(object->GetInstanceID());
    }
    for (InstanceID id : roots)
        if (Object* object = FindObjectByInstanceID(id))
            if (!static_cast<Ormel::GameObject*>(object)->IsDestroying())
                DestroyObjectHighLevel(object);
    // What is left of m_Made are things that are not game objects, such as the lap sound's clip.
    // They go after the objects that use them, the latest made first.
    for (auto it = m_Made.rbegin(); it != m_Made.rend(); ++it)
        if (Object* object = FindObjectByInstanceID(*it))
            if (dynamic_pptr_cast<Ormel::GameObject>(object) == nullptr)
                DestroyObjectHighLevel(object);
    m_Made.clear();
    // Empties the container as a whole, not just the entries a test added through AddResource.
    if (ResourceManager* resources = GetResourceManagerPtr())
        resources->m_Container.clear();
    // Takes back the level name set by SetLoadedLevel.
    LevelLoadState& level = GetLevelLoadState();
    level.loadedFromBundle = false;
    level.loadedLevelName.clear();
    // Comes after the destruction, so that anything scripts change while being destroyed is wiped
    // as well.
    ResetRaceState();
}

// The position is in world space even when there is a parent, and the components are added in the
// order given, so one that relies on another has to be listed after it.
Ormel::GameObject* RaceTest::Make(const std::string& name, Vector3f position, std::initializer_list<ClassID> components,
                                  Ormel::GameObject* parent)
{
    Ormel::GameObject* gameObject =
        CreateGameObjectWithComponentsAndFlags(name.c_str(), true, 0, "Transform", nullptr);
    // Noted at once, so the object is known to TearDown even if a later step fails.
    m_Made.push_back(gameObject->GetInstanceID());
    if (parent != nullptr)
        gameObject->GetTransform()->SetParent(parent->GetTransform(), kWorldPositionStays);
    // Set after the parent, which makes the result independent of where the parent is: under a
    // kart at (10, 0, 0), a wheel placed at (10.8, 0, 1.1) ends at local (0.8, 0, 1.1).
    gameObject->GetTransform()->SetWorldPosition(position);
    for (ClassID classID : components)
    {
        Ormel::Component* component = CreateAndAddComponent(*gameObject, classID, nullptr);
        // EXPECT_NE reports a failure but goes on, hence the null check that follows.
        EXPECT_NE(component, nullptr) << name;
        // The race's scripts start its sounds: the circuit data stores them without play on awake.
        if (component != nullptr && classID == kClassAudioSource)
            static_cast<AudioSource*>(component)->SetPlayOnAwake(false);
    }
    return gameObject;
}

void RaceTest::SetTag(Ormel::GameObject* gameObject, const char* tag)
{
    gameObject->SetTag(StringToTag(tag));
}

// The center given is that of the top face. The box is lowered by half its height, so the default
// height of 1 puts its middle at y = -0.5 and its surface at 0.
Ormel::GameObject* RaceTest::MakeGround(const char* tag, Vector3f center, Vector3f size)
{
    Ormel::GameObject* ground = Make("Ground", center - Vector3f(0, size.y * 0.5f, 0), {kClassBoxCollider});
    Native<BoxCollider>(ground)->SetSize(size);
    SetTag(ground, tag);
    return ground;
}

Ormel::GameObject* RaceTest::MakePrefab(const std::string& name, std::initializer_list<ClassID> components)
{
    return Make(name, Vector3f(0, -1000, 0), components, m_Prefabs);
}

void RaceTest::MakeEffectPrefabs()
{
    // The two arrays are matched by index, so a new surface has to be added to both at the same
    // place and the loop's count raised.
    OrmelEngine::GameObject** effects[] = {&GM::effectAsphalt, &GM::effectDirt, &GM::effectWood, &GM::effectWater,
                                           &GM::effectRocks};
    const char* names[] = {"Asphalt", "Dirt", "Wood", "Water", "Rocks"};
    for (int i = 0; i < 5; ++i)
    {
        Ormel::GameObject* prefab = MakePrefab(names[i], {kClassParticleSystem, kClassEllipsoidParticleEmitter});
        // Each surface gets its own numbers so that a test can tell them apart: wood, index 2,
        // emits 30 a second with energies from 3 to 4, and rocks, index 4, emits 50 with energies
        // from 5 to 6.
        Native<ParticleSystem>(prefab)->SetEmissionRate(10.0f * (float)(i + 1));
        // Added as an ellipsoid emitter but looked up by its base class, where the energy settings
        // are.
        auto* emitter = static_cast<ParticleEmitter*>(prefab->QueryComponent(kClassParticleEmitter));
        emitter->SetMinEnergy(1.0f + (float)i);
        emitter->SetMaxEnergy(2.0f + (float)i);
        *effects[i] = Twin<OrmelEngine::GameObject>(prefab);
    }
}

Ormel::GameObject* RaceTest::MakeSkidPrefab()
{
    Ormel::GameObject* prefab = MakePrefab("Skid", {kClassTrailRenderer});
    Skidmark* mark = AddScript<Skidmark>(prefab);
    // Linked by hand, as stored prefab data would do it; copies of the prefab then carry the link
    // to their own trail.
    mark->trail = Twin<OrmelEngine::TrailRenderer>(Native<TrailRenderer>(prefab));
    return prefab;
}

Ormel::GameObject* RaceTest::MakeCheckpoints(const std::vector<std::pair<std::string, Vector3f>>& checkpoints)
{
    Ormel::GameObject* parent = Make("Checkpoints", Vector3f(0, 0, 0));
    for (const auto& [name, position] : checkpoints)
    {
        // The children are made in the order of the list, so that is also their order under the
        // parent.
        Ormel::GameObject* checkpoint = Make(name, position, {kClassBoxCollider}, parent);
        auto* trigger = Native<BoxCollider>(checkpoint);
        // The boxes are not turned towards the path: each is 8 wide along x and 1 deep along z,
        // whichever way the track runs there.
        trigger->SetSize(Vector3f(8, 4, 1));
        trigger->SetIsTrigger(true);
        SetTag(checkpoint, "CP");
    }
    return parent;
}

Ormel::GameObject* RaceTest::MakeCheckpoints(const std::vector<Vector3f>& positions)
{
    std::vector<std::pair<std::string, Vector3f>> named;
    for (size_t i = 0; i < positions.size(); ++i)
    {
        char name[24];
        // The number is padded to two digits, so sorting by name keeps the order of the list up to
        // CP99.
        snprintf(name, sizeof(name), "CP%02zu", i);
        named.emplace_back(name, positions[i]);
    }
    return MakeCheckpoints(named);
}

// Fills m_Manager and m_GM, so it has to run before GetGM is used. Without checkpoints the ranking
// is left with a null path parent.
RaceRanking* RaceTest::MakeRanking(Ormel::GameObject* checkpoints, float pointDistance)
{
    Ormel::GameObject* manager = m_Manager = Make("RaceManager", Vector3f(0, 0, 0), {kClassAudioSource});
    auto* clip = MakeTimedClip(1.5f);
    clip->SetName("NewLap");
    // A clip is no game object, so TearDown's sweep of the scene would miss it; this entry gets it
    // destroyed.
    m_Made.push_back(clip->GetInstanceID());
    RaceRanking* ranking = AddScript<RaceRanking>(manager);
    // AddScript returns with Awake already run, so these fields, like raceRanking below, are still
    // unset during Awake. Only code that runs later, such as Setup, sees them.
    ranking->checks = checkpoints != nullptr ? Twin<OrmelEngine::Transform>(checkpoints->GetTransform()) : nullptr;
    ranking->pointDistance = pointDistance;
    ranking->newLapSound = Twin<OrmelEngine::AudioClip>(clip);
    m_GM = AddScript<GM>(manager);
    m_GM->raceRanking = ranking;
    return ranking;
}

Kart RaceTest::MakeKart(const std::string& name, Vector3f position, bool computerDriven)
{
    // The asphalt effect stands for the whole set, since MakeEffectPrefabs fills all five
    // together.
    if (GM::effectAsphalt == nullptr)
        MakeEffectPrefabs();
    // Shared by the karts of one test. The fixture is created anew for each test, so the pointer
    // starts as null again.
    if (m_SkidPrefab == nullptr)
        m_SkidPrefab = MakeSkidPrefab();
    Kart kart{};
    kart.object = Make(name, position, {kClassRigidbody, kClassBoxCollider});
    kart.body = Native<Rigidbody>(kart.object);
    kart.body->SetMass(100.0f);
    Native<BoxCollider>(kart.object)->SetSize(Vector3f(1.5f, 0.3f, 2.5f));
    // The front pair comes first, then the rear pair. Colliders, models and wheel records all use
    // this order, so one index means the same wheel in each of them.
    const Vector3f offsets[] = {Vector3f(-0.8f, 0, 1.1f), Vector3f(0.8f, 0, 1.1f), Vector3f(-0.8f, 0, -1.1f),
                                Vector3f(0.8f, 0, -1.1f)};
    for (const Vector3f& offset : offsets)
    {
        // Make takes a world position, so the kart's own position is added to the offset although
        // the wheel is its child.
        Ormel::GameObject* wheel = Make("Wheel", position + offset, {kClassWheelCollider}, kart.object);
        auto* collider = Native<WheelCollider>(wheel);
        collider->SetRadius(0.4f);
        collider->SetSuspensionDistance(0.3f);
        collider->SetSuspensionSpring(JointSpring{20000.0f, 2000.0f, 0.5f});
        kart.colliders.push_back(collider);
        kart.models.push_back(Make("WheelModel", position + offset, {}, kart.object)->GetTransform());
    }
    // The scripts come after the wheels and colliders because Awake runs as soon as they are
    // added. Their fields are filled in below, before any frame is run.
    kart.car = AddScript<Car>(kart.object);
    kart.wheels = AddScript<WheelSincronizeUnited>(kart.object);
    kart.car->_wheels = kart.wheels;
    kart.car->ai = computerDriven;
    kart.car->properties = VehicleProperties::Create(Text(name), 0, Text("CHS-001"), Text("ESC-001"), Text("WHL-001"),
                                                     1.0f, 1.0f, 1.0f);
    auto* records = brevix::NewArray<Wheel*>(4);
    for (int i = 0; i < 4; ++i)
    {
        // Each record pairs a physical wheel with the model of the same index, which sits at the
        // same place but is a separate object.
        Wheel* record = Game::NewObject<Wheel>();
        record->collider = Twin<OrmelEngine::WheelCollider>(kart.colliders[i]);
        record->gameObject = Twin<OrmelEngine::Transform>(kart.models[i]);
        (*records)[i] = record;
    }
    kart.wheels->wheels = records;
    kart.wheels->slipObject = Twin<OrmelEngine::GameObject>(m_SkidPrefab);
    return kart;
}

Car* RaceTest::MakeMarker(const std::string& name, Vector3f position, bool computerDriven)
{
    Car* car = AddScript<Car>(Make(name, position));
    // Switched off right after Awake, before a frame could start it. It still works as a key for
    // places and as an entry in the list of karts.
    car->set_enabled(false);
    car->ai = computerDriven;
    return car;
}

void RaceTest::LeaveRaceStart(Car* car)
{
    // Builds a handler equal to the one the kart subscribed, with the same target and method,
    // which is enough for the removal; other karts stay subscribed.
    Unsubscribe(GM::Start, Handler<brevix::Action>(Car::StaticClass(), car, "StartRace", 0));
}

void RaceTest::AddResource(const std::string& path, Object* object)
{
    ResourceManager* resources = GetResourceManagerPtr();
    // A failed ASSERT leaves only this function. The test itself runs on, without the resource.
    ASSERT_NE(resources, nullptr);
    resources->m_Container.insert({path, PPtr<Object>(object)});
}

void RaceTest::SetLoadedLevel(const std::string& name)
{
    // Acts as if the scene had come from a bundle, so that the name given here is reported and not
    // one belonging to a level index.
    LevelLoadState& level = GetLevelLoadState();
    level.currentLevel = -1;
    level.loadedFromBundle = true;
    level.loadedLevelName = name;
}

Ormel::GameObject* RaceTest::MakeCanvasObject(const std::string& name, Vector3f localPosition, bool graphic,
                                              Ormel::GameObject* parent)
{
    // The component names form an argument list ended by nullptr, so the optional canvas renderer
    // needs a call of its own.
    Ormel::GameObject* gameObject =
        graphic ? CreateGameObjectWithComponentsAndFlags(name.c_str(), true, 0, "RectTransform", "CanvasRenderer", nullptr)
                : CreateGameObjectWithComponentsAndFlags(name.c_str(), true, 0, "RectTransform", nullptr);
    m_Made.push_back(gameObject->GetInstanceID());
    if (parent != nullptr)
        gameObject->GetTransform()->SetParent(parent->GetTransform(), kWorldPositionStays);
    // A local position, unlike in Make: it replaces whatever offset the change of parent left.
    gameObject->GetTransform()->SetLocalPosition(localPosition);
    return gameObject;
}

Game::PopupInGame* RaceTest::MakeBanner(Ormel::GameObject* parent)
{
    Ormel::GameObject* object = MakeCanvasObject("Banner", Vector3f(10, 200, 0), true, parent);
    auto* text = AddScript<OrmelEngine::UI::Text>(object);
    auto* banner = AddScript<Game::PopupInGame>(object);
    // The text has to be linked before SetUp is called, as SetUp prepares the banner for use. The
    // object carries a canvas renderer because the text is a graphic.
    banner->textMessage = text;
    banner->SetUp();
    return banner;
}

// The state lasts until it is set again, so a test can hold the pointer over many frames; TearDown
// releases it.
void RaceTest::HoldPointer(bool held)
{
    // Mouse button 0 is key 323.
    GetInputManager().SetKeyState(323, held);
}
} // namespace racetest
