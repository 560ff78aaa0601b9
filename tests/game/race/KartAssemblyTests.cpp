// Karts assembled from part prefabs: the default parts, mirrored wheels on the left pivots, a
// reload that replaces every part and keeps one handlebar, the lights of night races, the driver
// seated in its holder, and the kart dressing of a race's set-up (speeds from the records, the
// player's saved parts and character, "Pimbrook" in the tutorial).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Misc/TextAsset.h"
#include "game/frontend/GT.h"
#include "game/online/Tournaments.h"
#include "game/race/LoadCars.h"
#include "game/race/LoadVehicle.h"
#include "game/race/VehicleManager.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "game/save/GhostPrefs.h"
#include "scriptapi/Core/PlayerPrefs.h"
#include "scriptapi/Core/Transform.h"
#include "tests/game/race/CircuitTestSupport.h"

namespace racetest
{
using namespace Game;

namespace
{
using OrmelEngine::Vector3;

// Converts the engine's string to UTF-8, so tests compare tags by value with plain literals.
std::string Tag(OrmelEngine::Transform* transform)
{
    return brevix::ToUtf8(transform->get_tag());
}

// Copies the direct children into a list in sibling order. Grandchildren are not included, and the
// checks on where a part hangs depend on that.
std::vector<OrmelEngine::Transform*> Children(OrmelEngine::Transform* parent)
{
    std::vector<OrmelEngine::Transform*> children;
    for (int32_t i = 0; i < parent->get_childCount(); ++i)
        children.push_back(parent->GetChild(i));
    return children;
}

// The direct children whose tag is the text.
std::vector<OrmelEngine::Transform*> Tagged(OrmelEngine::Transform* parent, const std::string& tag)
{
    std::vector<OrmelEngine::Transform*> found;
    for (OrmelEngine::Transform* child : Children(parent))
        if (Tag(child) == tag)
            found.push_back(child);
    return found;
}

// Allows 1e-4 per component, because values that pass through parent transforms pick up rounding.
// The checks are non-fatal, so one wrong axis still lets the other two be reported.
void ExpectVector(Vector3 actual, Vector3f expected, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

class KartAssemblyTest : public CircuitTest
{
};
} // namespace

// Covers both ways of naming no part: the chassis and wheel identifiers are empty strings and the
// exhaust is null. Each must lead to the part tagged 001.
TEST_F(KartAssemblyTest, EmptyIdentifiersLoadTheDefaultPartsAndTheLeftWheelsAreMirrored)
{
    OrmelEngine::Transform* body = MakeBody();
    LoadVehicle::LoadCustom(body, Text(""), nullptr, Text(""), false);
    RunFrame(0.02);

    // The statics keep the identifiers as they were passed, empty and null, and not the names of
    // the default parts that were loaded in their place.
    EXPECT_EQ(brevix::ToUtf8(LoadVehicle::MyChasis), "");
    EXPECT_EQ(LoadVehicle::MyEscape, nullptr);
    // Fatal checks, since the lines below index element 0 and would read past an empty list.
    ASSERT_EQ(Tagged(body, "CHS-001").size(), 1u);
    ASSERT_EQ(Tagged(body, "ESC-001").size(), 1u);
    ExpectVector(Tagged(body, "CHS-001")[0]->get_localScale(), Vector3f(1, 1, 1), "chassis scale");
    ExpectVector(Tagged(body, "ESC-001")[0]->get_localScale(), Vector3f(0.5f, 0.5f, 0.5f), "exhaust scale");
    ExpectVector(Tagged(body, "CHS-001")[0]->get_position(), Vector3f(0, 1.5f, 0.2f), "chassis at the mount");

    // The pivots come in pairs. DI expects the DR scale negated on all three axes, (1, 2, 3)
    // becoming (-1, -2, -3), and TI does the same to TD. The unequal 1, 2, 3 would expose a
    // mirroring that swaps axes, which 2, 2, 2 could not show.
    struct Case
    {
        const char* pivot;
        Vector3f scale;
    };
    for (const Case& c : {Case{"pivot_rueda_DI", Vector3f(-1, -2, -3)}, Case{"pivot_rueda_DR", Vector3f(1, 2, 3)},
                          Case{"pivot_rueda_TI", Vector3f(-2, -2, -2)}, Case{"pivot_rueda_TD", Vector3f(2, 2, 2)}})
    {
        // Searches under the pivot itself, so a wheel attached straight to the body or to another
        // pivot does not count.
        std::vector<OrmelEngine::Transform*> wheels = Tagged(body->FindChild(Text(c.pivot)), "WHL-001");
        ASSERT_EQ(wheels.size(), 1u) << c.pivot;
        ExpectVector(wheels[0]->get_localScale(), c.scale, c.pivot);
    }
    // Another child loses its old wheels and gets none.
    EXPECT_EQ(body->FindChild(Text("Other"))->get_childCount(), 0);
}

// Only the chassis identifier changes between the two loads. The exhaust and wheels are loaded
// again under the same identifiers, so the test also shows that an unchanged part is replaced and
// not doubled.
TEST_F(KartAssemblyTest, AReloadReplacesEveryPartAndKeepsExactlyOneHandlebarInTheOldOnesPlace)
{
    OrmelEngine::Transform* body = MakeBody();
    LoadVehicle::LoadCustom(body, Text("CHS-001"), Text("ESC-001"), Text("WHL-001"), false);
    RunFrame(0.02);
    LoadVehicle::LoadCustom(body, Text("CHS-002"), Text("ESC-001"), Text("WHL-001"), false);
    RunFrame(0.02);

    EXPECT_TRUE(Tagged(body, "CHS-001").empty());
    ASSERT_EQ(Tagged(body, "CHS-002").size(), 1u);
    // The scale tells the two chassis apart: CHS-002 has 2 on each axis where CHS-001 has 1. A
    // scale carried over from the replaced part would fail here.
    ExpectVector(Tagged(body, "CHS-002")[0]->get_localScale(), Vector3f(2, 2, 2), "the new chassis's own scale");
    EXPECT_EQ(Tagged(body, "ESC-001").size(), 1u);
    // Counts all the children of a pivot, whatever their tags, so a leftover wheel of another kind
    // is caught too.
    for (const char* pivot : {"pivot_rueda_DI", "pivot_rueda_DR", "pivot_rueda_TI", "pivot_rueda_TD"})
        EXPECT_EQ(body->FindChild(Text(pivot))->get_childCount(), 1) << pivot;

    // With a start position of 0, rfind can match only at the beginning, which makes it a prefix
    // test: "manubrio-old" counts, and a name with "manubrio" further in does not.
    std::vector<OrmelEngine::Transform*> handlebars;
    for (OrmelEngine::Transform* child : Children(body))
        if (Name(child).rfind("manubrio", 0) == 0)
            handlebars.push_back(child);
    ASSERT_EQ(handlebars.size(), 1u);
    // Both values are local to the body, which is the handlebar's parent by now, and not to the
    // chassis it arrived in.
    ExpectVector(handlebars[0]->get_localPosition(), Vector3f(0.3f, 0.4f, -0.05f), "handlebar position");
    ExpectVector(handlebars[0]->get_localScale(), Vector3f(1.5f, 1.5f, 1.5f), "handlebar scale");
    // The second chassis's handlebar came out of it.
    EXPECT_EQ(Tagged(body, "CHS-002")[0]->FindChild(Text("manubrio")), nullptr);
}

// Calls the chassis step directly, without the exhaust and wheels. Two lights share one name at
// different depths, and only the direct child may follow the night flag.
TEST_F(KartAssemblyTest, TheChassisDirectLightIsOnExactlyAtNightAndDeeperLightsAreNotTouched)
{
    for (bool night : {true, false})
    {
        // A fresh body for each pass keeps the light state of the night pass from leaking into the
        // day pass.
        OrmelEngine::Transform* body = MakeBody();
        LoadVehicle::Chasis(body, Text("CHS-001"), night);
        OrmelEngine::Transform* chassis = Tagged(body, "CHS-001").at(0);
        EXPECT_EQ(chassis->FindChild(Text("light_vehicle"))->get_gameObject()->get_activeSelf(), night);
        // The nested light is reached by its path and must stay off on both passes. A search by
        // name through the whole hierarchy could switch it on at night.
        EXPECT_FALSE(chassis->Find(Text("Body/light_vehicle"))->get_gameObject()->get_activeSelf()) << night;
    }
}

// The text before the first dash must equal the code in full. "WHL-001-b" gives "WHL" and matches,
// "CHS" has no dash and is compared whole, "XCHS-001" gives "XCHS" and fails, and an empty tag
// matches nothing.
TEST_F(KartAssemblyTest, PartsAreKnownByTheTagTextBeforeItsFirstDashAndTheHandlebarByItsNamePrefix)
{
    struct Case
    {
        const char* tag;
        CodePart code;
        bool expected;
    };
    for (const Case& c : {Case{"CHS-001", CodePart::CHS, true}, Case{"CHS", CodePart::CHS, true},
                          Case{"CHS-001", CodePart::ESC, false}, Case{"XCHS-001", CodePart::CHS, false},
                          Case{"WHL-001-b", CodePart::WHL, true}, Case{"", CodePart::WHL, false}})
        EXPECT_EQ(LoadVehicle::AnalizePart(Text(c.tag), c.code), c.expected) << c.tag;
    // A null tag answers false and raises nothing, so untagged children need no check by the
    // caller.
    EXPECT_FALSE(LoadVehicle::AnalizePart(nullptr, CodePart::CHS));

    OrmelEngine::Transform* body = MakeBody();
    // "manubrio" finds "manubrio-old" while "manub" finds nothing, so part of the leading word is
    // not enough. A name without a dash, such as "pivot_master", is found by its whole text.
    EXPECT_EQ(Name(LoadVehicle::FindThisPart(Text("manubrio"), body)), "manubrio-old");
    EXPECT_EQ(LoadVehicle::FindThisPart(Text("manub"), body), nullptr);
    EXPECT_EQ(Name(LoadVehicle::FindThisPart(Text("pivot_master"), body)), "pivot_master");
}

// The seat position, half scale and rotation are all checked on the holder, and the character must
// be its only child. The returned animation is how the caller gets hold of the character.
TEST_F(KartAssemblyTest, ADriverSitsInItsHolderAtTheSeatAtHalfScaleTurnedAndAnswersItsAnimation)
{
    OrmelEngine::Transform* body = MakeBody();
    auto* cars = AddScript<LoadCars>(Make("Manager", Vector3f(0, 0, 0)));
    OrmelEngine::Animation* anim = cars->LoadCharracter(body, Text("Kiwi"));
    ASSERT_NE(anim, nullptr);

    OrmelEngine::Transform* holder = body->FindChild(Text("Charracter_Kiwi"));
    ASSERT_NE(holder, nullptr);
    ExpectVector(holder->get_localPosition(), Vector3f(0, 0.5f, 0.2f), "at the seat");
    ExpectVector(holder->get_localScale(), Vector3f(0.5f, 0.5f, 0.5f), "half scale");
    // A quaternion and its negative describe the same rotation, so the absolute dot product is
    // compared with 1. Comparing Euler angles would be unreliable, because at 270 degrees about x
    // several angle triples give one rotation.
    OrmelEngine::Quaternion expected = OrmelEngine::Quaternion::Euler(270, 90, 0);
    EXPECT_NEAR(std::abs(OrmelEngine::Quaternion::Dot(holder->get_localRotation(), expected)), 1.0f, 1e-5f);
    ASSERT_EQ(holder->get_childCount(), 1);
    EXPECT_EQ(holder->GetChild(0)->get_gameObject(), anim->get_gameObject());

    // A missing driver is the engine's instantiation error; a resource that is no game object
    // seats nothing.
    EXPECT_EQ(RaisedBy([&] { cars->LoadCharracter(body, Text("Nobody")); }),
              "ArgumentException: The thing you want to instantiate is null.");
    // The driver name "Text" leads to the resource "charracters/text_gameplay". Registering a text
    // asset there makes the lookup succeed with the wrong kind of object, which must answer null,
    // unlike the missing resource above, which raises.
    auto* text = static_cast<TextAsset*>(CreateObjectOfClass(kClassTextAsset, 0, kMemBaseObject, kCreateObjectDefault));
    m_Made.push_back(text->GetInstanceID());
    AddResource("charracters/text_gameplay", text);
    EXPECT_EQ(cars->LoadCharracter(body, Text("Text")), nullptr);
    // The holder must not be left behind empty when nothing could be seated.
    EXPECT_EQ(body->FindChild(Text("Charracter_Text")), nullptr);
}

// The saved choices and the karts' records deliberately disagree, so each check shows which source
// won.
TEST_F(KartAssemblyTest, SetUpGivesKartsTheirRecordsSpeedsTheirPartsAndDriversThePlayerHisSavedOnes)
{
    struct Case
    {
        const char* scene;
        const char* playerDriver;
    };
    // The holder is named after the selected driver, also in the tutorial, where "Pimbrook"
    // drives in it.
    for (const Case& c : {Case{"Circuit", "Roo"}, Case{"Tutorial", "Roo"}})
    {
        SetLoadedLevel(c.scene);
        // A saved choice takes two entries: the selected name, and an integer 1 stored under that
        // name to mark it as owned. The chassis below follows the same pattern.
        Game::GhostPrefs::SetString(Text("SelectedChar"), Text("Roo"));
        Game::GhostPrefs::SetInt(Text("Roo"), 1);
        // A saved part counts while the player owns it.
        Game::GhostPrefs::SetString(Text("MyChasis"), Text("CHS-002"));
        Game::GhostPrefs::SetInt(Text("CHS-002"), 1);
        std::vector<Car*> karts;
        for (int i = 0; i < 2; ++i)
        {
            karts.push_back(KartWithBody("Kart" + std::to_string(i), Vector3f(4.0f * (float)i, 0, 0)));
        }
        // The player's record names CHS-001 while the saved chassis is CHS-002, so finding CHS-002
        // on this kart proves that the saved part overrides the record.
        karts[0]->properties = VehicleProperties::Create(Text("Me"), 1, Text("CHS-001"), Text("ESC-001"),
                                                         Text("WHL-001"), 1.1f, 1.2f, 1.0f);
        karts[1]->properties = VehicleProperties::Create(Text("Kiwi"), 0, Text("CHS-001"), Text("ESC-001"),
                                                         Text("WHL-001"), 0.9f, 0.8f, 1.0f);
        // With these two the opponent has four different figures, 0.9, 0.8, 1.3 and 1.4, so a
        // set-up that crossed speed with acceleration or normal with turbo would fail.
        karts[1]->properties->turboSpeed = 1.3f;
        karts[1]->properties->turboAcceleration = 1.4f;
        GM::cars = brevix::NewArray<Car*>(2);
        (*GM::cars)[0] = karts[0];
        (*GM::cars)[1] = karts[1];
        // This must be set before Setup runs. Kart 0 is the one expected to get the saved parts
        // and driver, while kart 1 keeps to its record.
        GM::mainCar = karts[0];
        auto* cars = AddScript<LoadCars>(Make("Manager", Vector3f(0, 0, 0)));
        cars->Setup();

        EXPECT_FLOAT_EQ(karts[1]->get_maxVel(), 0.9f);
        EXPECT_FLOAT_EQ(karts[1]->get_force(), 0.8f);
        EXPECT_FLOAT_EQ(karts[1]->get_turboVel(), 1.3f);
        EXPECT_FLOAT_EQ(karts[1]->get_turboForce(), 1.4f);
        OrmelEngine::Transform* playerBody = karts[0]->get_transform()->FindChild(Text("BasicMoto"));
        OrmelEngine::Transform* opponentBody = karts[1]->get_transform()->FindChild(Text("BasicMoto"));
        EXPECT_EQ(Tagged(playerBody, "CHS-002").size(), 1u) << "the player's saved chassis";
        EXPECT_EQ(Tagged(opponentBody, "CHS-001").size(), 1u) << "the record's chassis";
        EXPECT_NE(playerBody->FindChild(Text((std::string("Charracter_") + c.playerDriver).c_str())), nullptr)
            << c.scene;
        EXPECT_NE(opponentBody->FindChild(Text("Charracter_Kiwi")), nullptr);
        ASSERT_NE(karts[0]->anim, nullptr);
        ASSERT_NE(karts[1]->anim, nullptr);
        RunFrame(0.02);
    }
}

TEST_F(KartAssemblyTest, KartsOfANightCircuitOrNightCupRaceHaveTheirLightsOn)
{
    // Three states are needed because no circuit at all differs from a circuit that is not a night
    // one: None leaves GM::currentCircuit null, and the lights are then decided elsewhere.
    enum class Circuit
    {
        None,
        Day,
        Night
    };
    struct Case
    {
        TypeGame mode;
        Circuit circuit;
        bool cupNight;
        const char* scene;
        bool lights;
    };
    // A tournament's circuit decides; a circuit no tournament lists (a quick race's) is lit
    // exactly when it is on the night list; in a cup race the cup's record decides.
    for (const Case& c : {Case{TypeGame::Adventure, Circuit::Night, false, "SunBay", true},
                          Case{TypeGame::Adventure, Circuit::Day, true, "Circuit30", false},
                          Case{TypeGame::Adventure, Circuit::None, false, "Circuit30", true},
                          Case{TypeGame::Adventure, Circuit::None, false, "Circuit15", true},
                          Case{TypeGame::Adventure, Circuit::None, true, "SunBay", false},
                          Case{TypeGame::Adventure, Circuit::None, false, "circuit30", false},
                          Case{TypeGame::Cups, Circuit::None, true, "SunBay", true},
                          Case{TypeGame::Cups, Circuit::Night, false, "Circuit30", false}})
    {
        // Names the failing row, since the checks inside the loop are the same for each case.
        SCOPED_TRACE(std::string(c.scene) + " mode " + std::to_string((int)c.mode) + " circuit " +
                     std::to_string((int)c.circuit) + " cup night " + std::to_string(c.cupNight));
        GT::Game = c.mode;
        SetLoadedLevel(c.scene);
        // The static would otherwise still hold the circuit of the previous case, and a None row
        // would be decided by it.
        GM::currentCircuit = nullptr;
        if (c.circuit != Circuit::None)
        {
            GM::currentCircuit = NewObject<CircuitDesc>();
            GM::currentCircuit->night = c.circuit == Circuit::Night;
        }
        // Written in each case, also when false, because the record is shared and keeps its last
        // value. In Adventure rows it is a decoy: true with "SunBay" and no circuit must still
        // give no lights.
        CupsManager::get_InfoTrack()->night = c.cupNight;
        Car* car = KartWithBody("Kart", Vector3f(0, 0, 0));
        car->properties = VehicleProperties::Create(Text("Kiwi"), 0, Text("CHS-001"), Text("ESC-001"), Text("WHL-001"),
                                                    1, 1, 1);
        GM::cars = brevix::NewArray<Car*>(1);
        (*GM::cars)[0] = car;
        AddScript<LoadCars>(Make("Manager", Vector3f(0, 0, 0)))->Setup();
        OrmelEngine::Transform* chassis =
            Tagged(car->get_transform()->FindChild(Text("BasicMoto")), "CHS-001").at(0);
        // Reads the chassis's direct light, the one the night flag controls, so the result shows
        // the choice Setup passed down.
        EXPECT_EQ(chassis->FindChild(Text("light_vehicle"))->get_gameObject()->get_activeSelf(), c.lights);
    }
}

// The kart comes from MakeMarker and not from KartWithBody, so the body is what it lacks. It is
// given a record all the same, so that a missing record cannot be the cause of the null reference.
TEST_F(KartAssemblyTest, AKartWithoutItsBodyStopsTheSetUp)
{
    Car* car = MakeMarker("Kart", Vector3f(0, 0, 0));
    car->properties = NewObject<VehicleProperties>();
    GM::cars = brevix::NewArray<Car*>(1);
    (*GM::cars)[0] = car;
    auto* cars = AddScript<LoadCars>(Make("Manager", Vector3f(0, 0, 0)));
    EXPECT_EQ(RaisedBy([&] { cars->Setup(); }), kNullReference);
}
} // namespace racetest
