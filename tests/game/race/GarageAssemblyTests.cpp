// The garage's assembly of the player's kart on a kart root: the saved parts without animation,
// a chassis change with its handlebar, the lights, the fitting animations' tweens in the order
// and with the options the kart's parts get, the layout restored after a cut-short punch, and
// identifiers without prefabs falling back to the kind's default without losing the old part;
// and the selected driver, owned or "Pimbrook", seated on the kart.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/garage/CustomizeVehicle.h"
#include "game/garage/UpgradeStats.h"
#include "game/save/SavedKeys.h"
#include "platform/plugins/Plugins.h"
#include "scriptapi/Animation/Animation.h"
#include "scriptapi/Math/Quaternion.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "game/save/GhostPrefs.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "platform/tween/iTween.h"
#include "scriptapi/Core/PlayerPrefs.h"
#include "scriptapi/Core/Transform.h"
#include "tests/game/race/CircuitTestSupport.h"

namespace racetest
{
namespace garageassembly
{
using Game::CustomizeVehicle;
using OrmelEngine::Transform;
using OrmelEngine::Vector3;
using Tween::iTween;

std::string NameOf(Transform* transform)
{
    return brevix::ToUtf8(transform->get_name());
}

// Looks at direct children only, in child order. A replaced part stays in the list until the frame
// ends, so tests either run a frame before counting or take the last match as the new part.
std::vector<Transform*> Tagged(Transform* parent, const std::string& tag)
{
    std::vector<Transform*> found;
    for (int32_t i = 0; i < parent->get_childCount(); ++i)
        if (brevix::ToUtf8(parent->GetChild(i)->get_tag()) == tag)
            found.push_back(parent->GetChild(i));
    return found;
}

// Matches the start of the name only, so a handlebar whose name goes on after "manubrio" is still
// found.
std::vector<Transform*> Named(Transform* parent, const std::string& prefix)
{
    std::vector<Transform*> found;
    for (int32_t i = 0; i < parent->get_childCount(); ++i)
        if (NameOf(parent->GetChild(i)).rfind(prefix, 0) == 0)
            found.push_back(parent->GetChild(i));
    return found;
}

// Compares axis by axis within 1e-4, and the text names the part in a failure.
void ExpectNear(Vector3 actual, Vector3 expected, const std::string& what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

// "type key=value ... " of every tween on the object, the numbers as boxed ("i" for integers).
std::vector<std::string> Tweens(Transform* target)
{
    std::vector<std::string> lines;
    for (iTween* tween : *target->get_gameObject()->GetComponents<iTween>())
    {
        // A finished tween may still be attached as a component, so isDone decides what counts as
        // running.
        if (tween->isDone)
            continue;
        std::string line = brevix::ToUtf8(tween->type);
        // The fixed key order makes the line independent of how the argument table is ordered, and
        // absent keys are left out. A z of -0.1f, a time of 0.75f and islocal true on a punch give
        // "punchposition z=-0.1 time=0.75 islocal=true".
        for (const char* key : {"x", "y", "z", "scale", "time", "delay", "islocal", "easetype"})
        {
            brevix::Object* value = tween->tweenArguments->get_Item(brevix::NewStringUtf8(key));
            if (value == nullptr)
                continue;
            char text[64];
            // The boxed type is tested before each cast, because unboxing hands back an untyped
            // pointer. It also keeps 10 and 10.0f apart, as "10i" and "10"; a type not handled
            // here prints "?".
            if (brevix::IsInstanceOf(value, brevix::ClassOf<float>()))
                snprintf(text, sizeof(text), " %s=%g", key, *static_cast<float*>(brevix::Unbox(value)));
            else if (brevix::IsInstanceOf(value, brevix::ClassOf<int32_t>()))
                snprintf(text, sizeof(text), " %s=%di", key, *static_cast<int32_t*>(brevix::Unbox(value)));
            else if (brevix::IsInstanceOf(value, brevix::ClassOf<bool>()))
                snprintf(text, sizeof(text), " %s=%s", key, *static_cast<bool*>(brevix::Unbox(value)) ? "true" : "false");
            else if (brevix::IsInstanceOf(value, brevix::ClassOf<Tween::EaseType>()))
                snprintf(text, sizeof(text), " %s=%d", key, static_cast<int>(*static_cast<Tween::EaseType*>(brevix::Unbox(value))));
            else if (brevix::IsInstanceOf(value, brevix::ClassOf<Vector3>()))
            {
                Vector3 v = *static_cast<Vector3*>(brevix::Unbox(value));
                snprintf(text, sizeof(text), " %s=(%g,%g,%g)", key, v.x, v.y, v.z);
            }
            else
                snprintf(text, sizeof(text), " %s=?", key);
            line += text;
        }
        lines.push_back(line);
    }
    return lines;
}

// Supplies kart roots to fit parts on and the lookups the tests share. The parts are built by
// CustomizeVehicle itself, so each test starts from MakeKart and normally a LoadCustom with the
// default parts.
class GarageAssemblyTest : public CircuitTest
{
protected:
    // A kart root with the animated parts' neighbours the content gives every kart.
    Transform* MakeKart()
    {
        Transform* root = MakeBody();
        for (const char* name : {"Armason", "amortiguadores", "motor"})
        {
            auto* part = brevix::New<OrmelEngine::GameObject>();
            part->ctor_name(Text(name));
            part->get_transform()->set_parent(root);
            // The position is relative to the parent, so it is set after the part is attached to
            // the root.
            part->get_transform()->set_localPosition(Vector3{0.1f, 0.2f, 0.3f});
        }
        return root;
    }
    // Whether any object under the root, the root included, has a tween.
    static bool AnyTween(Transform* root)
    {
        for (iTween* tween : *root->get_gameObject()->GetComponentsInChildren<iTween>())
            if (!tween->isDone)
                return true;
        return false;
    }
    static Transform* Wheel(Transform* root, const char* pivot)
    {
        // The first child is the fitted wheel only once a frame has removed a replaced one. In the
        // frame of a wheel change the new wheel is the pivot's last child instead.
        return root->FindChild(Text(pivot))->GetChild(0);
    }
};

TEST_F(GarageAssemblyTest, WithNothingSavedTheDefaultPartsAreBuiltWithMirroredLeftWheelsAndNoTween)
{
    Transform* root = MakeKart();
    CustomizeVehicle::LoadCustom(root, false);
    // Checked before any frame runs, so a tween cannot have started and ended unnoticed.
    EXPECT_FALSE(AnyTween(root));
    RunFrame(0.02);

    ASSERT_EQ(Tagged(root, "CHS-001").size(), 1u);
    ASSERT_EQ(Tagged(root, "ESC-001").size(), 1u);
    ExpectNear(Tagged(root, "CHS-001")[0]->get_localScale(), Vector3{1, 1, 1}, "chassis");
    ExpectNear(Tagged(root, "ESC-001")[0]->get_localScale(), Vector3{0.5f, 0.5f, 0.5f}, "exhaust");
    struct Case
    {
        const char* pivot;
        const char* prefab;
        Vector3 scale;
    };
    // Left wheels reuse the right wheels' prefab with all three scale axes negated: the front
    // prefab's (1, 2, 3) becomes (-1, -2, -3), and the rear's (2, 2, 2) becomes (-2, -2, -2).
    for (const Case& c : {Case{"pivot_rueda_DI", "WHL-001_FR", {-1, -2, -3}}, Case{"pivot_rueda_DR", "WHL-001_FR", {1, 2, 3}},
                          Case{"pivot_rueda_TI", "WHL-001_BK", {-2, -2, -2}}, Case{"pivot_rueda_TD", "WHL-001_BK", {2, 2, 2}}})
    {
        Transform* pivot = root->FindChild(Text(c.pivot));
        ASSERT_EQ(pivot->get_childCount(), 1) << c.pivot;
        EXPECT_EQ(NameOf(Wheel(root, c.pivot)).rfind(c.prefab, 0), 0u) << c.pivot;
        ExpectNear(Wheel(root, c.pivot)->get_localScale(), c.scale, c.pivot);
    }
    // Loading also writes the defaults it chose to the preferences, so a kart with nothing saved
    // has a saved choice afterwards.
    for (auto [key, id] : {std::pair{"MyChasis", "CHS-001"}, std::pair{"MyEscape", "ESC-001"}, std::pair{"MyWheels", "WHL-001"}})
        EXPECT_EQ(brevix::ToUtf8(Game::GhostPrefs::GetString(Text(key), Text(""))), id) << key;
    EXPECT_FALSE(Tagged(root, "CHS-001")[0]->FindChild(Text("light_vehicle"))->get_gameObject()->get_activeSelf());

    // The second argument switches the chassis lights. The frame after this second load lets the
    // first chassis go, so the lookup finds the one just built.
    CustomizeVehicle::LoadCustom(root, true);
    RunFrame(0.02);
    EXPECT_TRUE(Tagged(root, "CHS-001").at(0)->FindChild(Text("light_vehicle"))->get_gameObject()->get_activeSelf());
}

TEST_F(GarageAssemblyTest, AnOwnedSavedChassisReplacesTheOldAndLeavesExactlyOneHandlebarWithTheOldScale)
{
    Transform* root = MakeKart();
    CustomizeVehicle::LoadCustom(root, false);
    RunFrame(0.02);
    // Two entries are needed: the part's own identifier set to 1 marks it as owned, and "MyChasis"
    // names it as the choice.
    Game::GhostPrefs::SetInt(Text("CHS-002"), 1);
    Game::GhostPrefs::SetString(Text("MyChasis"), Text("CHS-002"));
    CustomizeVehicle::LoadCustom(root, false);
    RunFrame(0.02);

    EXPECT_TRUE(Tagged(root, "CHS-001").empty());
    ASSERT_EQ(Tagged(root, "CHS-002").size(), 1u);
    ExpectNear(Tagged(root, "CHS-002")[0]->get_localScale(), Vector3{2, 2, 2}, "the prefab's scale");
    std::vector<Transform*> handlebars = Named(root, "manubrio");
    // The handlebar is replaced along with the chassis: its position is set for the new chassis,
    // but its scale is carried over from the one removed. The frame above has to pass first, or
    // both could be counted.
    ASSERT_EQ(handlebars.size(), 1u);
    ExpectNear(handlebars[0]->get_localPosition(), Vector3{0.3412605f, 0.4374467f, -0.05524467f}, "handlebar");
    ExpectNear(handlebars[0]->get_localScale(), Vector3{1.5f, 1.5f, 1.5f}, "the old handlebar's scale");
}

TEST_F(GarageAssemblyTest, TheFittingAnimationsTweenTheKartsPartsWithTheirOptions)
{
    Transform* root = MakeKart();
    CustomizeVehicle::LoadCustom(root, false);
    RunFrame(0.02);
    using Lines = std::vector<std::string>;
    const std::string local = " islocal=true";

    // No frame runs between this call and the checks below, so they see each tween with its
    // original arguments and each part in its starting pose.
    CustomizeVehicle::Chasis(root, Text("CHS-002"), true, false);
    Transform* chassis = Tagged(root, "CHS-002").at(0);
    Transform* exhaust = Tagged(root, "ESC-001").at(0);
    // The exhaust itself is kept; it is moved to its place on the new chassis at once, and the
    // punch then swings it around that position.
    ExpectNear(exhaust->get_localPosition(), Vector3{0.427f, 0.33f, -0.055f}, "the exhaust put in place");
    EXPECT_EQ(Tweens(exhaust), (Lines{"punchposition z=-0.1 time=0.75 delay=0.15" + local}));
    for (const char* name : {"Armason", "amortiguadores"})
        EXPECT_EQ(Tweens(root->FindChild(Text(name))), (Lines{"punchposition z=-0.1 time=0.75 delay=0.1" + local})) << name;
    // The last match is taken because the old handlebar may still be attached in this frame.
    EXPECT_EQ(Tweens(Named(root, "manubrio").back()), (Lines{"punchposition z=-0.1 time=0.75 delay=0.1" + local}));
    EXPECT_EQ(Tweens(root->FindChild(Text("motor"))), (Lines{"punchposition y=-0.1 time=0.75 delay=0.1" + local}));
    // The swing angle is passed as a boxed integer, which is why the expected text has "10i" where
    // the other amounts are floats.
    for (const char* pivot : {"pivot_rueda_DI", "pivot_rueda_DR", "pivot_rueda_TI", "pivot_rueda_TD"})
        EXPECT_EQ(Tweens(Wheel(root, pivot)), (Lines{"punchrotation y=10i time=0.75 delay=0.1" + local})) << pivot;
    EXPECT_EQ(Tweens(root), (Lines{"punchposition x=-0.05 time=0.75" + local}));
    // Only the z scale starts at 0, with x and y already at 2, and the chassis is tilted by 60
    // degrees. Two tweens of 0.25 s then run side by side, one growing z to 2 and one turning x
    // back to 0.
    ExpectNear(chassis->get_localScale(), Vector3{2, 2, 0}, "a flat sheet at first");
    ExpectNear(chassis->get_localEulerAngles(), Vector3{60, 0, 0}, "tipped up");
    EXPECT_EQ(Tweens(chassis), (Lines{"scale z=2 time=0.25" + local, "rotate x=0i time=0.25" + local}));
    // The longest animation is the exhaust's, 0.15 s of delay and 0.75 s of punch, so everything
    // is over after 0.9 s and 1.2 s leaves a margin.
    RunFor(1.2);
    ExpectNear(chassis->get_localScale(), Vector3{2, 2, 2}, "grown");
    ExpectNear(chassis->get_localEulerAngles(), Vector3{0, 0, 0}, "tipped down");
    EXPECT_FALSE(AnyTween(root));

    CustomizeVehicle::Wheels(root, Text("WHL-001"), true);
    // The old wheels go at the end of the frame; the new ones are the pivots' last children.
    Transform* pivot = root->FindChild(Text("pivot_rueda_DI"));
    Transform* wheel = pivot->GetChild(pivot->get_childCount() - 1);
    ExpectNear(wheel->get_localScale(), Vector3{0, 0, 0}, "a new wheel starts at no size");
    // The target is the whole mirrored vector, so the left wheel grows from nothing straight into
    // its negated scale and is never shown unmirrored.
    EXPECT_EQ(Tweens(wheel), (Lines{"scale scale=(-1,-2,-3) time=0.35 islocal=true easetype=22"}));
    EXPECT_EQ(Tweens(root->FindChild(Text("Armason"))), (Lines{"punchposition z=0.25 time=0.75" + local}));
    // A wheel change replaces neither the chassis nor the exhaust, so the pointers found earlier
    // still refer to the fitted parts.
    EXPECT_EQ(Tweens(chassis), (Lines{"punchposition y=0.25 time=0.75" + local}));
    EXPECT_EQ(Tweens(exhaust), (Lines{"punchposition y=0.25 time=0.75" + local}));
    RunFor(1.2);
    ExpectNear(Wheel(root, "pivot_rueda_DI")->get_localScale(), Vector3{-1, -2, -3}, "sprung to the mirrored scale");

    // Fitting the identifier already in use still builds a new exhaust. Until the frame ends two
    // children carry the tag, and the last is the new one. The earlier exhaust pointer must not be
    // used from here on.
    CustomizeVehicle::Escape(root, Text("ESC-001"), true);
    Transform* fresh = Tagged(root, "ESC-001").back();
    ExpectNear(fresh->get_localScale(), Vector3{0.5f, 0.5f, 0}, "a flat exhaust");
    EXPECT_EQ(Tweens(fresh), (Lines{"scale z=0.5 time=0.25" + local}));
    EXPECT_EQ(Tweens(chassis), (Lines{"punchposition y=0.1 time=0.75" + local}));
    EXPECT_EQ(Tweens(Wheel(root, "pivot_rueda_TD")), (Lines{"punchrotation y=45i time=0.75" + local}));
    EXPECT_EQ(Tweens(root), (Lines{"punchposition x=-0.125 time=0.75" + local}));
}

TEST_F(GarageAssemblyTest, ARestoreAfterACutShortPunchPutsEveryChildAndTheRootBackExactly)
{
    Transform* root = MakeKart();
    CustomizeVehicle::LoadCustom(root, false);
    RunFrame(0.02);
    // A position away from the origin tells a restored root from one that was merely reset to
    // zero.
    root->set_localPosition(Vector3{0.5f, 0.25f, -1.0f});
    CustomizeVehicle::GetPartsOriginalPos(root);
    std::vector<Vector3> before;
    for (int32_t i = 0; i < root->get_childCount(); ++i)
        before.push_back(root->GetChild(i)->get_localPosition());
    // The capture is held in a static list with one entry for each direct child and one more for
    // the root.
    ASSERT_EQ(CustomizeVehicle::PartsStartPosition->Count(), before.size() + 1);

    CustomizeVehicle::SetPartsOriginalPos(root);
    for (int32_t i = 0; i < root->get_childCount(); ++i)
        EXPECT_EQ(root->GetChild(i)->get_localPosition(), before[static_cast<size_t>(i)]) << "at once, nothing moves";

    // A part change shakes the kart; cut short in the middle, the root and its children go back
    // and their tweens stop (the wheels' own swings under their pivots run out by themselves).
    CustomizeVehicle::Escape(root, Text("ESC-001"), true);
    RunFrame(0.02);
    // The root's punch lasts 0.75 s, so stopping about 0.3 s in catches it in mid-swing.
    RunFor(0.3);
    // Without this check the restore could pass on a kart that had never moved.
    EXPECT_NE(root->get_localPosition(), (Vector3{0.5f, 0.25f, -1.0f})) << "the root swung";
    CustomizeVehicle::SetPartsOriginalPos(root);
    RunFrame(0.02);
    // Positions are compared exactly, without a tolerance, and by child index up to the shorter of
    // the two lists. The second call, a second later, would catch a tween that had survived the
    // restore and moved a part again.
    auto expectBack = [&](const char* when) {
        EXPECT_EQ(root->get_localPosition(), (Vector3{0.5f, 0.25f, -1.0f})) << when;
        EXPECT_EQ(Tweens(root), std::vector<std::string>{}) << when;
        for (int32_t i = 0; i < root->get_childCount() && i < static_cast<int32_t>(before.size()); ++i)
        {
            EXPECT_EQ(root->GetChild(i)->get_localPosition(), before[static_cast<size_t>(i)]) << NameOf(root->GetChild(i)) << when;
            EXPECT_EQ(Tweens(root->GetChild(i)), std::vector<std::string>{}) << NameOf(root->GetChild(i)) << when;
        }
    };
    expectBack("right after");
    RunFor(1.0);
    expectBack("a second later");

    // A root that lost children since the capture gets back the ones it still has.
    OrmelEngine::Object::DestroyImmediate(root->GetChild(root->get_childCount() - 1)->get_gameObject());
    OrmelEngine::Object::DestroyImmediate(root->GetChild(root->get_childCount() - 1)->get_gameObject());
    CustomizeVehicle::Chasis(root, Text("CHS-001"), true, false);
    RunFrame(0.02);
    RunFor(0.3);
    CustomizeVehicle::SetPartsOriginalPos(root);
    // The surplus entries must not disturb the root's own: it still returns to the position
    // captured before the children were lost.
    EXPECT_EQ(root->get_localPosition(), (Vector3{0.5f, 0.25f, -1.0f}));
}

TEST_F(GarageAssemblyTest, APartWithoutAPrefabFallsBackToTheDefaultBeforeTheOldPartIsLost)
{
    Transform* root = MakeKart();
    CustomizeVehicle::LoadCustom(root, false);
    RunFrame(0.02);
    struct Case
    {
        const char* key;
        const char* fallback;
        void (*fit)(Transform*, brevix::String*);
    };
    // The lambdas capture nothing, so they convert to plain function pointers and hide the extra
    // argument of Chasis. The exhaust is fitted with its animation, so its fallback has to grow in
    // as well; the second run after each fit covers the 0.25 s this takes.
    const Case cases[] = {
        {"MyChasis", "CHS-001", [](Transform* r, brevix::String* id) { CustomizeVehicle::Chasis(r, id, false, false); }},
        {"MyWheels", "WHL-001", [](Transform* r, brevix::String* id) { CustomizeVehicle::Wheels(r, id, false); }},
        {"MyEscape", "ESC-001", [](Transform* r, brevix::String* id) { CustomizeVehicle::Escape(r, id, true); }},
    };
    for (const Case& c : cases)
    {
        c.fit(root, Text("XXX-404"));
        RunFor(1.0);
        // The saved choice is the default that was really fitted, not the unknown identifier that
        // was asked for.
        EXPECT_EQ(brevix::ToUtf8(Game::GhostPrefs::GetString(Text(c.key), Text(""))), c.fallback) << c.key;
    }
    // Exactly one rules out both failures: a kart left without the part, and a default added
    // beside the old one.
    EXPECT_EQ(Tagged(root, "CHS-001").size(), 1u);
    EXPECT_EQ(Tagged(root, "ESC-001").size(), 1u);
    ExpectNear(Tagged(root, "ESC-001")[0]->get_localScale(), Vector3{0.5f, 0.5f, 0.5f}, "the fallback grew in");
    for (const char* pivot : {"pivot_rueda_DI", "pivot_rueda_DR", "pivot_rueda_TI", "pivot_rueda_TD"})
        EXPECT_EQ(root->FindChild(Text(pivot))->get_childCount(), 1) << pivot;
}

TEST_F(GarageAssemblyTest, TheSelectedDriverIsAnOwnedOneTheCloudsFirstAndPimbrookOtherwise)
{
    using Game::RaceCharracterSelection;
    struct Case
    {
        const char* what;
        const char* saved;
        int ownedFlag;
        const char* cloud;
        const char* expected;
    };
    // The owned flag in each row belongs to Grusk, so Tobrin is never owned. In the fourth row the
    // cloud's Grusk wins over the local Tobrin. In the last row the cloud's Tobrin is refused and
    // the result is Pimbrook, although the local choice, Grusk, is owned.
    const Case cases[] = {
        {"nothing saved", nullptr, 0, nullptr, "Pimbrook"},
        {"an owned driver", "Grusk", 1, nullptr, "Grusk"},
        {"a driver not owned", "Grusk", 0, nullptr, "Pimbrook"},
        {"the cloud's, owned", "Tobrin", 1, "Grusk", "Grusk"},
        {"the cloud's, not owned", "Grusk", 1, "Tobrin", "Pimbrook"},
    };
    for (const Case& c : cases)
    {
        // Preferences and plug-in state outlive a case, so both are emptied first; otherwise an
        // earlier row's choice or flag would decide the next.
        OrmelEngine::PlayerPrefs::DeleteAll();
        plugins::ResetPlugins();
        Game::SavedKeys::IsCloudSync = c.cloud != nullptr;
        if (c.saved != nullptr)
            Game::GhostPrefs::SetString(Text("SelectedChar"), Text(c.saved));
        if (c.cloud != nullptr)
            plugins::CloudSetString("SelectedChar", c.cloud);
        Game::GhostPrefs::SetInt(Text("Grusk"), c.ownedFlag);
        EXPECT_EQ(brevix::ToUtf8(RaceCharracterSelection::get_CharracterName()), c.expected) << c.what;
    }

    // Choosing saves, and mirrors a synchronised cloud; an entry's name carries the key.
    plugins::ResetPlugins();
    auto* entry = brevix::New<OrmelEngine::GameObject>();
    entry->ctor_name(Text("Char_Tobrin"));
    // Synchronisation is still on from the last case, which is why this save reaches the cloud
    // too. The key is what follows "Char_" in the object's name.
    RaceCharracterSelection::SaveCharracter(entry);
    EXPECT_EQ(brevix::ToUtf8(Game::GhostPrefs::GetString(Text("SelectedChar"), Text(""))), "Tobrin");
    EXPECT_EQ(plugins::CloudStringForKey("SelectedChar"), "Tobrin");
    Game::SavedKeys::IsCloudSync = false;
    RaceCharracterSelection::set_CharracterName(Text("Grusk"));
    EXPECT_EQ(plugins::CloudStringForKey("SelectedChar"), "Tobrin") << "no cloud write unsynchronised";
    OrmelEngine::Object::Destroy(entry);
}

TEST_F(GarageAssemblyTest, TheRaceDriverSitsAtTheSeatInAHolderNamedAfterTheSelectedKey)
{
    using Game::RaceCharracterSelection;
    Transform* root = MakeKart();
    // The selected driver and the one passed below differ on purpose: the holder takes its name
    // from the selection, Roo, while the model inside it comes from the argument, Pimbrook.
    Game::GhostPrefs::SetString(Text("SelectedChar"), Text("Roo"));
    Game::GhostPrefs::SetInt(Text("Roo"), 1);
    OrmelEngine::Animation* anim = RaceCharracterSelection::LoadCharracter(root, Text("Pimbrook"));
    ASSERT_NE(anim, nullptr);
    Transform* holder = root->FindChild(Text("Charracter_Roo"));
    ASSERT_NE(holder, nullptr);
    ASSERT_EQ(holder->get_childCount(), 1);
    EXPECT_EQ(NameOf(holder->GetChild(0)).rfind("Pimbrook_Gameplay", 0), 0u) << "the passed driver's prefab";
    // The returned animation sits on the driver's own object, not on the holder around it.
    EXPECT_EQ(holder->GetChild(0)->get_gameObject(), anim->get_gameObject());
    ExpectNear(holder->get_localPosition(), root->FindChild(Text("pivot_master"))->get_localPosition(), "at the seat");
    ExpectNear(holder->get_localScale(), Vector3{0.5f, 0.5f, 0.5f}, "half scale");
    // A quaternion and its negative describe the same rotation, so the absolute value of the dot
    // product is compared with 1.
    EXPECT_NEAR(std::abs(OrmelEngine::Quaternion::Dot(holder->get_localRotation(), OrmelEngine::Quaternion::Euler(270, 90, 0))),
                1.0f, 1e-5f);

    // An empty name seats the selected driver; a key without a race prefab logs the engine's
    // error and seats nothing.
    Transform* other = MakeKart();
    ASSERT_NE(RaceCharracterSelection::LoadCharracter(other, nullptr), nullptr);
    EXPECT_EQ(NameOf(other->FindChild(Text("Charracter_Roo"))->GetChild(0)).rfind("Roo_Gameplay", 0), 0u);
    // The count is taken before the failing call, so that an empty holder left behind would show
    // up.
    int32_t children = root->get_childCount();
    // The recorder has to exist before the call to catch its message, and exactly one is expected.
    LogRecorder log;
    EXPECT_EQ(RaceCharracterSelection::LoadCharracter(root, Text("Nobody")), nullptr);
    EXPECT_EQ(root->get_childCount(), children);
    ASSERT_EQ(log.Count(), 1u);
    EXPECT_EQ(log.GetMessages()[0].text.rfind("The thing you want to instantiate is null.\n", 0), 0u)
        << log.GetMessages()[0].text;
}
} // namespace garageassembly
} // namespace racetest
