/*
 * Registers the part and driver prefabs as resources, then builds kart bodies and a whole race
 * scene that name those parts. SetUp files every prefab under a lower-case path while the object
 * keeps its mixed-case name, and Catalogue lists the names as text for the manager. MakeRaceScene
 * wires the manager and the dresser on an object that is still switched off, so a test can change
 * their fields until Activate switches it on.
 */
#include "tests/game/race/CircuitTestSupport.h"

#include <cctype>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Misc/TextAsset.h"
#include "Runtime/Scene/Transform.h"

namespace racetest
{
using namespace Game;

const std::vector<std::string> CircuitTest::kDrivers = {"Kiwi", "Pimbrook", "Roo", "Zed", "Ami", "Bo"};

std::string CircuitTest::Catalogue()
{
    // A line holding a single dot closes each group of parts, and the drivers come last with no
    // dot after them. The wheels appear once, as WHL-001, although they are two prefabs; CHS-002
    // has a prefab but is not listed.
    std::string text = "CHS-001\n.\nESC-001\n.\nWHL-001\n.\n";
    for (const std::string& driver : kDrivers)
        text += driver + "_Gameplay\n";
    return text;
}

void CircuitTest::SetUp()
{
    RaceTest::SetUp();
    for (const char* id : {"CHS-001", "CHS-002"})
    {
        std::string lower = id;
        // The cast to unsigned char matters because tolower is undefined for negative values other
        // than EOF.
        for (char& c : lower)
            c = (char)std::tolower((unsigned char)c);
        float scale = lower == "chs-001" ? 1.0f : 2.0f;
        Ormel::GameObject* chassis = PartPrefab("moto/parts/chasis/" + lower, id, id, Vector3f(scale, scale, scale));
        Ormel::GameObject* handlebar = Make("manubrio", Vector3f(0, -999, 0), {}, chassis);
        handlebar->GetTransform()->SetLocalScale(Vector3f(3, 3, 3));
        Make("light_vehicle", Vector3f(0, -1000, 0), {}, chassis)->SetActive(false);
        Ormel::GameObject* body = Make("Body", Vector3f(0, -1000, 0), {}, chassis);
        Make("light_vehicle", Vector3f(0, -1000, 0), {}, body)->SetActive(false);
    }
    PartPrefab("moto/parts/escape/esc-001", "ESC-001", "ESC-001", Vector3f(0.5f, 0.5f, 0.5f));
    // Front and back share the tag WHL-001 without a suffix; their names and scales tell them
    // apart.
    PartPrefab("moto/parts/wheels/whl-001_fr", "WHL-001_FR", "WHL-001", Vector3f(1, 2, 3));
    PartPrefab("moto/parts/wheels/whl-001_bk", "WHL-001_BK", "WHL-001", Vector3f(2, 2, 2));
    for (const std::string& name : kDrivers)
    {
        Ormel::GameObject* driver = MakePrefab(name + "_Gameplay", {kClassAnimation});
        Ormel::GameObject* pivot = Make("MasterPivot", Vector3f(1, -1000, 0), {}, driver);
        pivot->GetTransform()->SetLocalEulerAngles(Vector3f(0, 45, 0));
        std::string path = "charracters/" + name + "_gameplay";
        for (char& c : path)
            c = (char)std::tolower((unsigned char)c);
        AddResource(path, driver);
    }
}

Ormel::GameObject* CircuitTest::PartPrefab(const std::string& path, const std::string& name, const char* tag,
                                           Vector3f scale)
{
    Ormel::GameObject* prefab = MakePrefab(name);
    SetTag(prefab, tag);
    prefab->GetTransform()->SetLocalScale(scale);
    AddResource(path, prefab);
    return prefab;
}

OrmelEngine::Transform* CircuitTest::MakeBody(Ormel::GameObject* parent)
{
    // Make takes world positions, so each offset is added to the parent's. For a kart at x = 3 the
    // body lands at (3, 1, 0) and pivot_master at (3, 1.5, 0.2). The offsets are not turned with
    // the parent.
    Vector3f base = parent != nullptr ? parent->GetTransform()->GetWorldPosition() : Vector3f(0, 0, 0);
    Ormel::GameObject* body = Make("BasicMoto", base + Vector3f(0, 1, 0), {}, parent);
    Make("pivot_master", base + Vector3f(0, 1.5f, 0.2f), {}, body);
    for (const char* pivot : {"pivot_rueda_DI", "pivot_rueda_DR", "pivot_rueda_TI", "pivot_rueda_TD"})
        Make(pivot, base + Vector3f(0, 1, 0), {}, body);
    Ormel::GameObject* other = Make("Other", base + Vector3f(0, 1, 0), {}, body);
    SetTag(Make("OldWheel", base + Vector3f(0, 1, 0), {}, other), "WHL-001");
    Ormel::GameObject* handlebar = Make("manubrio-old", base + Vector3f(0.3f, 1.4f, -0.05f), {}, body);
    handlebar->GetTransform()->SetLocalScale(Vector3f(1.5f, 1.5f, 1.5f));
    return Twin<OrmelEngine::Transform>(body->GetTransform());
}

Car* CircuitTest::KartWithBody(const std::string& name, Vector3f position, Ormel::GameObject* parent)
{
    Ormel::GameObject* kart = Make(name, position, {}, parent);
    Car* car = AddScript<Car>(kart);
    car->set_enabled(false);
    MakeBody(kart);
    return car;
}

void CircuitTest::MakeRaceScene(const std::vector<std::string>& kartNames, int laps)
{
    MakeRanking(MakeCheckpoints({Vector3f(0, 0, 0), Vector3f(0, 0, 40), Vector3f(40, 0, 40), Vector3f(40, 0, 0)}));
    m_Karts = Make("Karts", Vector3f(0, 0, 0));
    float x = 0.0f;
    for (const std::string& name : kartNames)
    {
        KartWithBody(name, Vector3f(x, 0, 0), m_Karts);
        x += 3.0f;
    }
    m_Gameplay = Make("Gameplay", Vector3f(0, 0, 0));
    // Must come before the scripts are added: on an active object Awake would run at once, before
    // the fields below are set.
    m_Gameplay->SetActive(false);
    m_LoadCars = AddScript<LoadCars>(m_Gameplay);
    m_Manager = AddScript<GameplayManager>(m_Gameplay);
    m_Manager->gm = GetGM();
    m_Manager->loadCars = m_LoadCars;
    m_Manager->laps = laps;
    m_Manager->carsFather = Twin<OrmelEngine::Transform>(m_Karts->GetTransform());
    auto* catalogue = static_cast<TextAsset*>(CreateObjectOfClass(kClassTextAsset, 0, kMemBaseObject, kCreateObjectDefault));
    catalogue->SetScriptText(Catalogue());
    // The text asset hangs on no game object, so its ID is noted by hand.
    m_Made.push_back(catalogue->GetInstanceID());
    m_Manager->resourceList = Twin<OrmelEngine::TextAsset>(catalogue);
}

void CircuitTest::Activate()
{
    m_Gameplay->SetActive(true);
}
} // namespace racetest
