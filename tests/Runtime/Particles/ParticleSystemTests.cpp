// The particle system component: its stored form with the checks that follow every read, the
// random streams and their seeding, playing, stopping, bursts and deactivation, the renderer a
// new system gets, and the initial module's start values and step.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/BaseClasses/GameManager.h"
#include "Runtime/Core/Transfer/TypeTree.h"
#include "Runtime/Core/Transfer/TypeTreeBuilder.h"
#include "Runtime/Particles/ParticleSystemRenderer.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "tests/Runtime/Graphics/MeshTestSupport.h"
#include "tests/Runtime/Particles/ParticleTestSupport.h"
#include "tests/Runtime/Serialize/SerializeTestSupport.h"

namespace
{
// A lone system, deleted with the holder.
struct LoneSystem
{
    // The system comes straight from its class, with no game object around it. That is enough for
    // the tests of the stored form, the seeds and the module steps, which pass settings, run state
    // and buffers by hand. Tests that need a transform, a renderer or activation use Make() of the
    // fixture instead.
    LoneSystem()
        : system(static_cast<ParticleSystem*>(CreateObjectOfClass(kClassParticleSystem, 0, kMemBaseObject,
                                                                  kCreateObjectDefault)))
    {
    }
    // The holder owns the system and nothing else here deletes it, as it is not in the fixture's
    // m_Made. Keep the holder a local and do not copy it: a copy would delete the same object a
    // second time.
    ~LoneSystem() { DeleteObject(system); }
    ParticleSystem* operator->() { return system; }
    ParticleSystem* system;
};

// The physics module with a gravity of the test's choosing.
class GravityPhysics : public RecordingPhysics
{
public:
    // Ten units per second squared along -y; the velocities and accelerations expected in the
    // gravity test are worked out from this value.
    Vector3f gravity = Vector3f(0, -10, 0);
    Vector3f GetGravity() override { return gravity; }
};

// Gives a curve whose value for a random number r in 0 to 1 is (1 - r) * low + r * high. With low
// 1 and high 3, r = 0.25 gives 1.5. The tests work out their expected start values with this
// formula.
MinMaxCurve RandomConstants(float low, float high)
{
    MinMaxCurve curve;
    curve.minMaxState = kMinMaxRandomBetweenConstants;
    MakeConstantCurve(curve.minCurve, low);
    MakeConstantCurve(curve.maxCurve, high);
    // The two-segment forms are derived from the curves, so they are rebuilt last, once both
    // curves hold their constants.
    curve.RebuildTwoSegmentForms();
    return curve;
}
} // namespace

class ParticleSystemTest : public ParticleSceneTest
{
protected:
    // The base goes first: it waits for the jobs and destroys the game objects while the world
    // flag is still as the test left it. The flag is global and outlives the test, and left on it
    // would make the systems of later tests play as soon as they are made.
    void TearDown() override
    {
        ParticleSceneTest::TearDown();
        SetIsWorldPlaying(false);
    }

    // Frames of dt seconds: the begin hook, the jobs, the end hook.
    static void RunFrames(int count, float dt)
    {
        // The hooks are static and step all listed systems, not one: two systems that play side by
        // side get the same frames. The end hook follows in the same pass, so the particle buffers
        // can be read once this returns.
        for (int i = 0; i < count; ++i)
        {
            ParticleSystem::BeginUpdateAll(dt);
            ParticleSystem::EndUpdateAll();
        }
    }

};

// Each case damages one field of a fresh system, writes it out, reads the bytes into a second
// fresh system and looks at what the read made of the value.
TEST_F(ParticleSystemTest, AStoredSystemIsCheckedAfterItIsRead)
{
    // Both steps are plain function pointers, so the lambdas of the table can capture nothing and
    // work on the system they are handed.
    struct Case
    {
        const char* name;
        void (*damage)(ParticleSystem&);
        bool (*holds)(ParticleSystem&);
    };
    // Where a field has two limits, both ends are tried: 0.1 to 100000 for lengthInSec and 0.05 to
    // 100000 for startLifetime. The start delay case needs care in the check itself, since
    // comparisons with NaN are false and a plain "less than 0" test would let it through.
    const Case cases[] = {
        {"lengthInSec 0 reads 0.1", [](ParticleSystem& s) { s.GetMainSettings().lengthInSec = 0.0f; },
         [](ParticleSystem& s) { return s.GetMainSettings().lengthInSec == 0.1f; }},
        {"lengthInSec 200000 reads 100000", [](ParticleSystem& s) { s.GetMainSettings().lengthInSec = 200000.0f; },
         [](ParticleSystem& s) { return s.GetMainSettings().lengthInSec == 100000.0f; }},
        {"a negative speed reads 0", [](ParticleSystem& s) { s.GetMainSettings().speed = -2.0f; },
         [](ParticleSystem& s) { return s.GetMainSettings().speed == 0.0f; }},
        {"a start delay that is no number reads 0", [](ParticleSystem& s) { s.GetMainSettings().startDelay = NAN; },
         [](ParticleSystem& s) { return s.GetMainSettings().startDelay == 0.0f; }},
        {"startLifetime 0.01 reads 0.05", [](ParticleSystem& s) { s.GetInitialModule().startLifetime.scalar = 0.01f; },
         [](ParticleSystem& s) { return s.GetInitialModule().startLifetime.scalar == 0.05f; }},
        {"startLifetime 200000 reads 100000",
         [](ParticleSystem& s) { s.GetInitialModule().startLifetime.scalar = 200000.0f; },
         [](ParticleSystem& s) { return s.GetInitialModule().startLifetime.scalar == 100000.0f; }},
        {"a negative startSize reads 0", [](ParticleSystem& s) { s.GetInitialModule().startSize.scalar = -1.0f; },
         [](ParticleSystem& s) { return s.GetInitialModule().startSize.scalar == 0.0f; }},
        {"maxNumParticles -5 reads 0", [](ParticleSystem& s) { s.GetInitialModule().maxNumParticles = -5; },
         [](ParticleSystem& s) { return s.GetInitialModule().maxNumParticles == 0; }},
        {"a stored disabled initial module reads enabled",
         [](ParticleSystem& s) { s.GetInitialModule().SetEnabled(false); },
         [](ParticleSystem& s) { return s.GetInitialModule().GetEnabled(); }},
    };
    for (const Case& c : cases)
    {
        LoneSystem written;
        // The write runs no check: the damaged value is what the stream holds.
        c.damage(*written.system);
        ByteBuffer bytes = WriteStream(*written.system);
        LoneSystem read;
        // Starts as true so that the expectation below also proves that ReadStream reported a
        // result.
        bool outOfBounds = true;
        // Reading exactly as many bytes as were written shows that the reader and the writer agree
        // on the layout; the damaged value must not change how much is read.
        EXPECT_EQ(ReadStream(*read.system, bytes, kNoTransferFlags, &outOfBounds), bytes.size()) << c.name;
        EXPECT_FALSE(outOfBounds) << c.name;
        EXPECT_TRUE(c.holds(*read.system)) << c.name;
        // The stored curve holds a scalar, two curves and a state, as the type tree test lists.
        // The optimized form is not among them, so the read has to build it, whichever field was
        // damaged.
        EXPECT_TRUE(read->GetInitialModule().startLifetime.IsOptimized()) << c.name;
        // A system that has just been made may use the closed form, as the test of new systems
        // shows; one that has been read is blocked from it.
        EXPECT_TRUE(read->IsClosedFormBlocked()) << c.name;
    }
}

// Sets fields of different kinds across many modules (floats, flags, enums, colors, an array
// entry, a bit mask), then compares some of them by value and the whole by its bytes.
TEST_F(ParticleSystemTest, AWrittenSystemReadsBackEqual)
{
    LoneSystem written;
    ParticleSystem& s = *written.system;
    s.GetMainSettings().lengthInSec = 2.5f;
    s.GetMainSettings().randomSeed = 77;
    s.GetMainSettings().moveWithTransform = false;
    s.GetInitialModule().startSize = RandomConstants(0.5f, 2.0f);
    s.GetInitialModule().startColor.minMaxState = kMinMaxRandomBetweenColors;
    // Four different channel values, so that a mix-up of channels would show: blue must come back
    // as 3.
    s.GetInitialModule().startColor.minColor = ColorRGBA32(1, 2, 3, 4);
    s.GetInitialModule().gravityModifier = 0.25f;
    s.GetEmissionModule().m_BurstCount = 2;
    // The second entry is set, not the first, so the check covers the array's stride as well as
    // its start.
    s.GetEmissionModule().burstCounts[1] = 7;
    s.GetShapeModule().type = ShapeModule::kBox;
    s.GetUVModule().tilesX = 4;
    s.GetCollisionModule().SetEnabled(true);
    s.GetCollisionModule().quality = 2;
    s.GetCollisionModule().collidesWith.m_Bits = 0x55;
    s.GetColorBySpeedModule().range = Vector2f(2, 6);
    s.GetClampVelocityModule().dampen = 0.5f;
    s.GetExternalForcesModule().multiplier = 3.0f;
    s.GetForceModule().randomizePerFrame = true;
    const ByteBuffer first = WriteStream(s);

    LoneSystem read;
    ASSERT_EQ(ReadStream(*read.system, first), first.size());
    ParticleSystem& r = *read.system;
    EXPECT_EQ(r.GetMainSettings().lengthInSec, 2.5f);
    EXPECT_EQ(r.GetMainSettings().randomSeed, 77u);
    EXPECT_FALSE(r.GetMainSettings().moveWithTransform);
    EXPECT_EQ(r.GetInitialModule().startSize.minMaxState, kMinMaxRandomBetweenConstants);
    EXPECT_EQ(r.GetInitialModule().startColor.minColor.b, 3);
    EXPECT_EQ(r.GetEmissionModule().burstCounts[1], 7);
    EXPECT_EQ(r.GetShapeModule().type, ShapeModule::kBox);
    EXPECT_EQ(r.GetCollisionModule().collidesWith.m_Bits, 0x55u);
    EXPECT_TRUE(r.GetCollisionModule().GetEnabled());
    // The collision module was switched on and this one was not: the enabled flags must not spill
    // from one module into another.
    EXPECT_FALSE(r.GetSizeModule().GetEnabled());
    EXPECT_EQ(r.GetExternalForcesModule().multiplier, 3.0f);
    // Equal through and through: the second write gives the same bytes.
    EXPECT_EQ(ToVector(WriteStream(r)), ToVector(first));
}

// The tree describes the stored layout, so a renamed, added or moved field shows up here as a
// changed list.
TEST_F(ParticleSystemTest, TheTypeTreeListsTheMainSettingsThenTheModulesInOrder)
{
    LoneSystem system;
    TypeTree tree;
    BuildTypeTreeOfObject(*system.system, tree, kNoTransferFlags);
    EXPECT_EQ(std::string(tree.m_Type.c_str()), "ParticleSystem");
    std::vector<std::string> names;
    for (const TypeTree& child : tree.m_Children)
        names.push_back(child.m_Name.c_str());
    const std::vector<std::string> expected = {
        "m_GameObject", "lengthInSec", "startDelay", "speed", "randomSeed", "looping", "prewarm", "playOnAwake",
        "moveWithTransform", "InitialModule", "ShapeModule", "EmissionModule", "SizeModule", "RotationModule",
        "ColorModule", "UVModule", "VelocityModule", "ForceModule", "ExternalForcesModule", "ClampVelocityModule",
        "SizeBySpeedModule", "RotationBySpeedModule", "ColorBySpeedModule", "CollisionModule", "SubModule"};
    EXPECT_EQ(names, expected);
    // Entry 0 is the game object and entries 1 to 8 are the main settings, so the modules begin at
    // 9. A new main setting moves this start. Each module's field name is also its type name, and
    // its first child is the enabled flag.
    for (size_t i = 9; i < expected.size(); ++i)
    {
        const TypeTree* module = TypeTreeFindFieldByPath(tree, expected[i].c_str());
        ASSERT_NE(module, nullptr) << expected[i];
        EXPECT_EQ(std::string(module->m_Type.c_str()), expected[i]);
        EXPECT_EQ(std::string(module->m_Children.front().m_Name.c_str()), "enabled") << expected[i];
    }
    EXPECT_EQ(TypeTreeFindFieldByPath(tree, "ShapeModule")->m_Version, 2);
    const TypeTree* rate = TypeTreeFindFieldByPath(tree, "EmissionModule.rate");
    ASSERT_NE(rate, nullptr);
    EXPECT_EQ(std::string(rate->m_Type.c_str()), "MinMaxCurve");
    // The order counts as well as the names, since the vectors are compared entry by entry.
    std::vector<std::string> curveFields;
    for (const TypeTree& child : rate->m_Children)
        curveFields.push_back(child.m_Name.c_str());
    EXPECT_EQ(curveFields, (std::vector<std::string>{"scalar", "maxCurve", "minCurve", "minMaxState"}));
    const TypeTree* color = TypeTreeFindFieldByPath(tree, "InitialModule.startColor.maxGradient");
    ASSERT_NE(color, nullptr);
    EXPECT_EQ(std::string(color->m_Type.c_str()), "GradientNEW");
    EXPECT_NE(TypeTreeFindFieldByPath(tree, "ColorBySpeedModule.range")->m_MetaFlag & 0x200000u, 0u);
    EXPECT_EQ(std::string(TypeTreeFindFieldByPath(tree, "SubModule.subEmitterDeath1")->m_Type.c_str()),
              "PPtr<ParticleSystem>");
    EXPECT_EQ(std::string(TypeTreeFindFieldByPath(tree, "ShapeModule.m_Mesh")->m_Type.c_str()), "PPtr<Mesh>");
}

// Pins the exact arithmetic of the random streams. Any change to it would give stored systems with
// a fixed seed a different look.
TEST_F(ParticleSystemTest, SeedsAndDraws)
{
    ParticleRandom random;
    random.SetSeed(5);
    // The four state words all follow from the seed in 32-bit arithmetic that wraps. For seed 5, y
    // is 9062166266 less twice 2^32, which is 472231674.
    EXPECT_EQ(random.x, 5u);
    EXPECT_EQ(random.y, 5u * 1812433253u + 1u);
    EXPECT_EQ(random.z, 5u * 88293849u + 1812433254u);
    EXPECT_EQ(random.w, 5u * 1790253981u + 1900727103u);
    // A copy is needed because Next() replaces the state. It mixes the old x and the old w into
    // the new output and moves the other words down one place, so the new x is the old y.
    const ParticleRandom before = random;
    const uint32_t t = before.x ^ (before.x << 11);
    EXPECT_EQ(random.Next(), before.w ^ (before.w >> 19) ^ t ^ (t >> 8));
    EXPECT_EQ(random.x, before.y);

    // The low 23 bits are divided by 8388607, so both 0 and 1 can be reached. 0xFF800000 has only
    // its upper nine bits set and gives 0.
    EXPECT_EQ(ParticleRandom::ToFloat(0x7FFFFF), 1.0f);
    EXPECT_EQ(ParticleRandom::ToFloat(0xFF800000u), 0.0f);
    EXPECT_FLOAT_EQ(ParticleRandom::ToFloat(0x400000), 4194304.0f / 8388607.0f);
    // The byte is bits 15 to 22. 0x8000 is bit 15 alone and gives 1; 0xFFFF7FFF has that bit clear
    // and the seven above it set, which gives 254.
    EXPECT_EQ(ParticleRandom::ToByte(0x7FFFFF), 255u);
    EXPECT_EQ(ParticleRandom::ToByte(0x8000), 1u);
    EXPECT_EQ(ParticleRandom::ToByte(0xFFFF7FFFu), 254u);

    // Seed 0 takes the process counter's next values, the initial module first, then the shape.
    LoneSystem system;
    system->ResetSeeds();
    // The process counter runs on through the tests, so only differences can be checked. If the
    // first reset gives n to the initial module and n + 1 to the shape, the second gives n + 2 and
    // n + 3, and the next direct call returns n + 4.
    const uint32_t initial = system->GetInitialModule().random.x;
    EXPECT_EQ(system->GetShapeModule().random.x, initial + 1);
    system->ResetSeeds();
    EXPECT_EQ(system->GetInitialModule().random.x, initial + 2);
    EXPECT_EQ(NextParticleSeed(0), initial + 4);
    // A seed other than 0 is passed through unchanged.
    EXPECT_EQ(NextParticleSeed(9), 9u);
}

TEST_F(ParticleSystemTest, ASeedRepeatsItsStartValuesAndSeedZeroDoesNot)
{
    ParticleSystem* system = Make();
    system->GetInitialModule().startSize = RandomConstants(0.0f, 10.0f);
    // Clear comes first so that the buffer holds this run's four particles alone, and the seeds
    // are reset before emitting so that the stream starts from its beginning. The sizes are copied
    // out because the next run refills the same buffer.
    auto startSizes = [&] {
        system->Clear();
        system->ResetSeeds();
        system->Emit(4);
        std::vector<float> sizes(system->GetParticles().size.begin(), system->GetParticles().size.end());
        return sizes;
    };
    const std::vector<float> zeroA = startSizes();
    const std::vector<float> zeroB = startSizes();
    // With seed 0 each reset takes new counter values, so the streams differ.
    EXPECT_NE(zeroA, zeroB);
    system->GetMainSettings().randomSeed = 42;
    const std::vector<float> fixedA = startSizes();
    EXPECT_EQ(fixedA, startSizes());
    EXPECT_NE(fixedA, zeroA);
}

TEST_F(ParticleSystemTest, EmitGivesParticlesThatAgeAndDieWithoutFurtherEmission)
{
    ParticleSystem* system = Make();
    // Without a shape every particle starts at the emitter heading along its z.
    system->GetShapeModule().SetEnabled(false);
    ASSERT_NE(system->GetGameObject()->QueryComponent(kClassParticleSystemRenderer), nullptr);
    // A count of zero or less must leave no trace: no particle, and a system that is still not
    // playing.
    for (int count : {0, -3})
    {
        system->Emit(count);
        EXPECT_EQ(system->GetParticleCount(), 0u) << count;
        EXPECT_FALSE(system->IsPlaying()) << count;
    }
    system->Emit(5);
    EXPECT_EQ(system->GetParticleCount(), 5u);
    EXPECT_TRUE(system->IsPlaying());
    // Emit starts the system but holds back its own emission, so that frames only age what the
    // burst made.
    EXPECT_TRUE(system->IsEmissionHalted());
    // The list index is 0 or more while the system is listed for updates and -1 when it is not.
    EXPECT_GE(system->GetListIndex(), 0);
    for (float lifetime : system->GetParticles().lifetime)
        EXPECT_EQ(lifetime, 1.0f);

    // Four frames of 0.2 s: older, all alive and none added.
    RunFrames(4, 0.2f);
    ASSERT_EQ(system->GetParticleCount(), 5u);
    // Lifetime counts down: 1 - 4 * 0.2 leaves 0.2. At a speed of 1 along z the particles have
    // come 0.8 in that time.
    for (float lifetime : system->GetParticles().lifetime)
        EXPECT_NEAR(lifetime, 0.2f, 1e-4f);
    EXPECT_NEAR(system->GetParticles().position[0].z, 0.8f, 1e-4f);
    // Two frames, not one: after the fifth the lifetime is about 0 and rounding may leave it on
    // either side, while the sixth is clearly past it. With its last particle gone the system
    // stops and leaves the list by itself.
    RunFrames(2, 0.2f);
    EXPECT_EQ(system->GetParticleCount(), 0u);
    EXPECT_FALSE(system->IsPlaying());
    EXPECT_EQ(system->GetListIndex(), -1);

    // The particle limit caps every burst.
    system->GetInitialModule().maxNumParticles = 6;
    // The second burst finds room for one particle only: 5 + 5 is cut to 6.
    system->Emit(5);
    system->Emit(5);
    EXPECT_EQ(system->GetParticleCount(), 6u);
    // The six particles are still in the buffer, so a count of 0 shows that the lowered limit
    // drops existing particles as well as refusing the new one.
    system->GetInitialModule().maxNumParticles = 0;
    system->Emit(1);
    EXPECT_EQ(system->GetParticleCount(), 0u);
}

TEST_F(ParticleSystemTest, PlayRestartsTheTimelineAndKeepsTheParticles)
{
    ParticleSystem* system = Make();
    system->GetMainSettings().startDelay = 0.3f;
    system->GetMainSettings().lengthInSec = 0.5f;
    system->GetInitialModule().startLifetime.scalar = 100.0f;
    system->Play();
    EXPECT_TRUE(system->IsPlaying());
    EXPECT_FALSE(system->IsEmissionHalted());
    EXPECT_FLOAT_EQ(system->GetRunState().delayRemaining, 0.3f);
    // One second in all: 0.3 s goes to the delay and 0.7 s to the timeline. With a length of 0.5 s
    // that is one full loop and about 0.2 s of the second.
    RunFrames(10, 0.1f);
    EXPECT_EQ(system->GetRunState().delayRemaining, 0.0f);
    EXPECT_EQ(system->GetRunState().loopCount, 1);
    EXPECT_GT(system->GetTime(), 0.1f);

    // A burst on an emitting system halts its emission.
    system->Emit(3);
    EXPECT_TRUE(system->IsEmissionHalted());
    // Play sets the time, the loop count and the delay back to the start and lets emission run
    // again, but does not touch the buffer, so the burst's three particles are still there.
    system->Play();
    EXPECT_FALSE(system->IsEmissionHalted());
    EXPECT_EQ(system->GetTime(), 0.0f);
    EXPECT_EQ(system->GetRunState().loopCount, 0);
    EXPECT_FLOAT_EQ(system->GetRunState().delayRemaining, 0.3f);
    EXPECT_EQ(system->GetParticleCount(), 3u);

    // Stop keeps the particles living; Play before they die starts again and keeps them.
    system->Stop();
    // A stopped system counts as playing while particles are left, and the long lifetime of 100 s
    // keeps them alive through the frame that follows.
    EXPECT_TRUE(system->IsPlaying());
    EXPECT_TRUE(system->IsRestartPending());
    RunFrames(1, 0.1f);
    EXPECT_TRUE(system->IsPlaying());
    system->Play();
    EXPECT_EQ(system->GetParticleCount(), 3u);
    EXPECT_EQ(system->GetTime(), 0.0f);

    // Deactivation stops and clears at once.
    system->GetGameObject()->SetActive(false);
    EXPECT_FALSE(system->IsPlaying());
    EXPECT_EQ(system->GetParticleCount(), 0u);
    EXPECT_EQ(system->GetListIndex(), -1);
    // An inactive system neither plays nor is listed.
    system->Play();
    EXPECT_FALSE(system->IsPlaying());
    EXPECT_EQ(system->GetListIndex(), -1);
}

// Play makes room for the most particles the settings keep alive at once: over two loops the
// buffers never move, and the particles are those of a twin that started without room and grew.
TEST_F(ParticleSystemTest, PlayMakesRoomForWhatTheSettingsKeepAliveAndEmitsAsASystemThatGrew)
{
    struct Case
    {
        const char* name;
        float rate;
        float lifetime;
        std::vector<uint16_t> bursts;
        bool looping;
        float length;
        int32_t limit;
        // The expected room, worked through: 50 * 1.03 = 51.5 gives 52 + 1 = 53. With lifetime 2.5
        // and length 1, loops starting at 0, 1 and 2 s overlap, so 3 * 50 bursts plus 1. Without
        // looping, 20 * 0.53 = 10.6 gives 11 + 1 = 12, plus one burst of 40. Last, 200 * 3.03 + 1
        // = 607 is cut to the limit of 100.
        size_t most;
    };
    // The most: ceil(rate x (lifetime + 0.03)) + 1, plus the bursts of every loop starting
    // within the lifetime and a step, at most the limit.
    const Case cases[] = {
        {"rate", 50.0f, 1.0f, {}, true, 5.0f, 1000, 53},
        {"bursts of short loops", 0.0f, 2.5f, {30, 20}, true, 1.0f, 1000, 1 + 50 * 3},
        {"rate and a burst, once", 20.0f, 0.5f, {40}, false, 1.0f, 1000, 12 + 40},
        {"the limit", 200.0f, 3.0f, {}, true, 5.0f, 100, 100},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Applied to both twins. The fixed seed is set before ResetSeeds, which reads it, so both
        // draw the same random numbers and can be compared particle by particle.
        auto configure = [&](ParticleSystem* system) {
            system->GetMainSettings().looping = c.looping;
            system->GetMainSettings().lengthInSec = c.length;
            system->GetMainSettings().randomSeed = 7;
            system->ResetSeeds();
            system->GetInitialModule().startLifetime.scalar = c.lifetime;
            system->GetInitialModule().maxNumParticles = c.limit;
            EmissionModule& emission = system->GetEmissionModule();
            emission.rate.scalar = c.rate;
            emission.m_BurstCount = (uint8_t)c.bursts.size();
            for (size_t i = 0; i < c.bursts.size(); ++i)
            {
                emission.burstCounts[i] = c.bursts[i];
                // Bursts at 0.1 s and 0.4 s, inside even the shortest loop of 1 s, so that none is
                // missed.
                emission.burstTimes[i] = 0.1f + 0.3f * (float)i;
            }
        };
        // The systems of earlier cases live on until TearDown and may step along in the frames
        // below. That does no harm, since each system has its own streams and buffers.
        ParticleSystem* sized = Make("Sized");
        ParticleSystem* grown = Make("Grown");
        configure(sized);
        configure(grown);
        EXPECT_EQ(sized->GetMostParticlesAtOnce(), c.most);
        sized->Play();
        // The twin's emission is off while it starts (nothing to make room for) and on after.
        grown->SetEmissionEnabled(false);
        grown->Play();
        grown->SetEmissionEnabled(true);
        // Emission is already on here. The call is repeated for this system so that whatever else
        // it does falls on both twins alike, and the room made by Play stays their one difference.
        sized->SetEmissionEnabled(true);
        ASSERT_GE(sized->GetParticles().Capacity(), c.most);
        // Without this the comparison would prove nothing: the twin must really start with no
        // room.
        ASSERT_EQ(grown->GetParticles().Capacity(), 0u);
        // Taken after Play has made room. A buffer that grows is allocated anew, so a changed
        // address gives away a reallocation.
        const Vector3f* positions = sized->GetParticles().position.data();
        size_t most = 0;
        // Runs for two loops and then a lifetime more, so that the steady state is reached and a
        // system that does not loop can die out.
        for (float t = 0.0f; t < 2.0f * c.length + c.lifetime; t += 1.0f / 30.0f)
        {
            RunFrames(1, 1.0f / 30.0f);
            most = std::max(most, sized->GetParticleCount());
            ASSERT_EQ(sized->GetParticles().position.data(), positions) << "the buffers moved at " << t << " s";
            ASSERT_EQ(grown->GetParticleCount(), sized->GetParticleCount()) << t;
            for (size_t i = 0; i < sized->GetParticleCount(); ++i)
            {
                const Vector3f a = grown->GetParticles().position[i];
                const Vector3f b = sized->GetParticles().position[i];
                // Compared exactly, not nearly: growing must move the values without changing a
                // bit of the outcome.
                ASSERT_TRUE(a.x == b.x && a.y == b.y && a.z == b.z) << t;
                ASSERT_EQ(grown->GetParticles().lifetime[i], sized->GetParticles().lifetime[i]) << t;
                ASSERT_EQ(grown->GetParticles().size[i], sized->GetParticles().size[i]) << t;
            }
        }
        // Guards the other side of the estimate. A bound far too large would also keep the buffers
        // in place, so the peak has to pass half of it; for the first case that is more than 26 of
        // 53.
        EXPECT_GT(most, c.most / 2) << "the room is near what the system keeps alive";
        EXPECT_GT(grown->GetParticles().Capacity(), 0u);
    }

    // Emitting by distance or not at all, nothing is known beforehand.
    ParticleSystem* still = Make("Still");
    // How much is emitted over distance depends on how the emitter will move, which the settings
    // do not tell, so the answer is 0.
    still->GetEmissionModule().m_Type = EmissionModule::kEmitOverDistance;
    EXPECT_EQ(still->GetMostParticlesAtOnce(), 0u);
    still->GetEmissionModule().m_Type = EmissionModule::kEmitOverTime;
    still->GetEmissionModule().SetEnabled(false);
    EXPECT_EQ(still->GetMostParticlesAtOnce(), 0u);
    // A damaged rate gives the limit.
    still->GetEmissionModule().SetEnabled(true);
    // Turning NaN into an integer is undefined in C++, so this case has to be caught before the
    // count is converted.
    still->GetEmissionModule().rate.scalar = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(still->GetMostParticlesAtOnce(), (size_t)still->GetInitialModule().maxNumParticles);
}

TEST_F(ParticleSystemTest, ANewSystemPlaysOnAwakeWhileTheWorldPlaysAndGetsARenderer)
{
    ParticleSystem* idle = Make("Idle");
    EXPECT_FALSE(idle->IsPlaying());
    auto* renderer =
        static_cast<ParticleSystemRenderer*>(idle->GetGameObject()->QueryComponent(kClassParticleSystemRenderer));
    ASSERT_NE(renderer, nullptr);
    ASSERT_GE(renderer->GetMaterialCount(), 1);
    // The renderer starts with a material slot that refers to no material.
    EXPECT_EQ(renderer->GetMaterialAt(0), 0);
    // The closed form: capable by default; not for stretched billboards, nor after a script change.
    EXPECT_TRUE(idle->CheckClosedFormCapable());
    // CheckClosedFormCapable judges the settings of the modules and the main settings;
    // CanUseClosedForm also takes the render mode and script changes into account. The steps below
    // undo one cause before they try the next, so that each refusal has a single reason.
    EXPECT_TRUE(idle->CanUseClosedForm());
    renderer->SetRenderMode(ParticleSystemRenderer::kRenderStretch);
    EXPECT_FALSE(idle->CanUseClosedForm());
    renderer->SetRenderMode(ParticleSystemRenderer::kRenderBillboard);
    idle->SetEmissionRate(3.0f);
    EXPECT_FALSE(idle->CanUseClosedForm());
    idle->GetCollisionModule().SetEnabled(true);
    EXPECT_FALSE(idle->CheckClosedFormCapable());
    idle->GetCollisionModule().SetEnabled(false);
    idle->GetMainSettings().moveWithTransform = false;
    EXPECT_FALSE(idle->CheckClosedFormCapable());

    // Set only after the first system was made, which is why that one stayed idle. A system added
    // from here on plays as soon as it is added to an active object.
    SetIsWorldPlaying(true);
    ParticleSystem* awake = Make("Awake");
    EXPECT_TRUE(awake->IsPlaying());
    ParticleSystem* quiet = nullptr;
    {
        // Built by hand because Make() adds the component to an active object. Here the object is
        // switched off first, so the system is inactive from the moment it is added. The id goes
        // into m_Made so that TearDown destroys this object too.
        Ormel::GameObject* gameObject = CreateGameObjectWithComponents("Quiet", "Transform", nullptr);
        m_Made.push_back(gameObject->GetInstanceID());
        gameObject->SetActive(false);
        std::string error;
        quiet = static_cast<ParticleSystem*>(AddComponentByClassName(*gameObject, "ParticleSystem", error));
        ASSERT_NE(quiet, nullptr) << error;
    }
    EXPECT_FALSE(quiet->IsPlaying());
    EXPECT_EQ(quiet->GetListIndex(), -1);
}

TEST_F(ParticleSystemTest, TheUpdateTakesTheEmittersVelocityMergesStagingAndAddsArrays)
{
    ParticleSystem* system = Make();
    system->GetMainSettings().moveWithTransform = false;
    system->GetInitialModule().startLifetime.scalar = 10.0f;
    system->Play();
    Transform* transform = system->GetGameObject()->GetTransform();
    // The first frame gives the velocity a position to measure from. The move of 1 unit over the
    // next 0.1 s then reads as 10 units per second.
    RunFrames(1, 0.1f);
    transform->SetWorldPosition(Vector3f(1, 0, 0));
    RunFrames(1, 0.1f);
    EXPECT_NEAR(system->GetRunState().emitterVelocity.x, 10.0f, 1e-3f);

    // Particles staged by another system join the main buffer at the next update.
    ParticleBuffer& staging = system->GetStagingParticles();
    // The buffer is sized first, and Start then fills the two slots as if another system had
    // emitted them.
    staging.Resize(2);
    system->GetInitialModule().Start(system->GetMainSettings(), staging, system->GetRunState().localToWorld, 0, 0.0f);
    EXPECT_FALSE(system->GetParticles().UsesRotationalSpeed());
    // Switched on while particles are already staged: the update has to add the rotational speed
    // array to both buffers, so that the staged particles can be merged into the main one with the
    // same set of arrays.
    system->GetRotationModule().SetEnabled(true);
    RunFrames(1, 0.1f);
    EXPECT_EQ(system->GetParticleCount(), 2u);
    EXPECT_EQ(staging.Count(), 0u);
    EXPECT_TRUE(system->GetParticles().UsesRotationalSpeed());
    EXPECT_TRUE(staging.UsesRotationalSpeed());
    // In world space the particles keep the place where they were staged, at the emitter's x of 1;
    // their travel is along z and leaves x alone.
    EXPECT_NEAR(system->GetParticles().position[1].x, 1.0f, 1e-4f);
}

// Rebuilds the expected values with a second generator of the same seed. Adding, dropping or
// reordering a draw in the start step would shift all particles that follow.
TEST_F(ParticleSystemTest, OneRandomOutputGivesTheStartValuesAndTheNextTheSeed)
{
    ParticleSystem* system = Make();
    InitialModule& initial = system->GetInitialModule();
    initial.startSize = RandomConstants(0.0f, 10.0f);
    initial.startLifetime = RandomConstants(1.0f, 3.0f);
    initial.startRotation = RandomConstants(-1.0f, 1.0f);
    initial.startColor.minMaxState = kMinMaxRandomBetweenColors;
    initial.startColor.minColor = ColorRGBA32(0, 0, 0, 0);
    initial.startColor.maxColor = ColorRGBA32(255, 255, 255, 255);
    system->GetMainSettings().randomSeed = 1234;
    system->ResetSeeds();
    system->Emit(6);
    ASSERT_EQ(system->GetParticleCount(), 6u);

    // Stands in for the initial module's stream alone. The shape module is left on, but it draws
    // from a stream of its own and does not disturb this one.
    ParticleRandom expected;
    expected.SetSeed(1234);
    const ParticleBuffer& particles = system->GetParticles();
    for (size_t i = 0; i < 6; ++i)
    {
        // One output feeds size, lifetime, rotation and color together, so they vary in step. For
        // r = 0.25 the size is 2.5, the lifetime 0.75 + 0.75 = 1.5 and the rotation -0.75 + 0.25 =
        // -0.5.
        const uint32_t drawn = expected.Next();
        const float r = ParticleRandom::ToFloat(drawn);
        EXPECT_FLOAT_EQ(particles.size[i], 10.0f * r) << i;
        EXPECT_FLOAT_EQ(particles.startLifetime[i], (1.0f - r) * 1.0f + r * 3.0f) << i;
        EXPECT_FLOAT_EQ(particles.rotation[i], (1.0f - r) * -1.0f + r) << i;
        const uint32_t r8 = ParticleRandom::ToByte(drawn);
        // The color blends in whole bytes and shifts by 8 instead of dividing by 255, so it stops
        // just short of the upper color: 255 * 255 >> 8 is 254.
        EXPECT_EQ(particles.color[i].g, (uint8_t)((255 * r8) >> 8)) << i;
        // This second Next() also moves the expected stream on to where the next particle starts,
        // so it must stay the last draw of the loop.
        EXPECT_EQ(particles.randomSeed[i], expected.Next()) << i;
    }
}

TEST_F(ParticleSystemTest, NewParticlesLeaveAlongTheEmittersZAxis)
{
    ParticleSystem* system = Make();
    system->GetShapeModule().SetEnabled(false);
    Transform* transform = system->GetGameObject()->GetTransform();
    transform->SetWorldPosition(Vector3f(1, 2, 3));
    // A quarter turn about y: the emitter's z axis points along world +x.
    transform->SetWorldRotation(Quaternionf(0.0f, std::sqrt(0.5f), 0.0f, std::sqrt(0.5f)));

    // In local space the particles start at the origin along local z.
    system->Emit(1);
    EXPECT_NEAR(system->GetParticles().velocity[0].z, 1.0f, 1e-5f);
    EXPECT_NEAR(system->GetParticles().position[0].x, 0.0f, 1e-5f);

    // In world space at the emitter, along its z axis, times the start speed.
    system->Clear();
    system->GetMainSettings().moveWithTransform = false;
    system->GetInitialModule().startSpeed.scalar = 2.0f;
    system->Emit(1);
    const Vector3f velocity = system->GetParticles().velocity[0];
    EXPECT_NEAR(velocity.x, 2.0f, 1e-5f);
    EXPECT_NEAR(velocity.z, 0.0f, 1e-5f);
    // The height is the emitter's own y of 2: the rotation turns the heading, not the place of the
    // start.
    EXPECT_NEAR(system->GetParticles().position[0].y, 2.0f, 1e-5f);
}

TEST_F(ParticleSystemTest, EmitPlacesAndAimsEachParticleThroughTheShapeModule)
{
    // A sphere's surface of radius 2 around an emitter at (1, 2, 3), in world space: twenty
    // particles at twenty places on it, each heading straight out at the start speed.
    for (int type : {ShapeModule::kSphereShell, ShapeModule::kSphere})
    {
        SCOPED_TRACE(type == ShapeModule::kSphereShell ? "sphere shell" : "sphere");
        ParticleSystem* system = Make();
        system->GetGameObject()->GetTransform()->SetWorldPosition(Vector3f(1, 2, 3));
        system->GetMainSettings().moveWithTransform = false;
        system->GetInitialModule().startSpeed.scalar = 3.0f;
        ShapeModule& shape = system->GetShapeModule();
        // A new system has its shape on; with it off the particles would start at the emitter and
        // the checks below would be meaningless.
        ASSERT_TRUE(shape.GetEnabled());
        shape.type = type;
        shape.radius = 2.0f;
        system->Emit(20);
        ASSERT_EQ(system->GetParticleCount(), 20u);
        const ParticleBuffer& particles = system->GetParticles();
        // Collects the distinct offsets: twenty entries at the end mean that no two particles
        // share a place.
        std::set<std::vector<float>> places;
        for (size_t i = 0; i < particles.Count(); ++i)
        {
            const Vector3f offset = particles.position[i] - Vector3f(1, 2, 3);
            const float distance = Magnitude(offset);
            if (type == ShapeModule::kSphereShell)
            {
                EXPECT_NEAR(distance, 2.0f, 1e-4f) << i;
            }
            else
            {
                // The solid sphere also fills its inside, so the radius is only an upper bound
                // here, with a little slack for rounding.
                EXPECT_LE(distance, 2.0f + 1e-4f) << i;
            }
            // The next check divides by the distance, and a particle at the very center would have
            // no outward direction.
            ASSERT_GT(distance, 1e-3f) << i;
            EXPECT_NEAR(Magnitude(particles.velocity[i]), 3.0f, 1e-4f) << i;
            // The dot product over speed times distance is the cosine of the angle between heading
            // and offset; 1 means straight outward.
            EXPECT_NEAR(Dot(particles.velocity[i], offset) / (3.0f * distance), 1.0f, 1e-4f) << i << ": outward";
            places.insert({offset.x, offset.y, offset.z});
        }
        EXPECT_EQ(places.size(), 20u);
    }
}

TEST_F(ParticleSystemTest, TheStepAppliesGravityAndClearsTheAccumulators)
{
    GravityPhysics physics;
    LoneSystem system;
    ParticleBuffer& particles = system->GetParticles();
    // The array of rotational speeds is optional and has to be enabled before the loop below can
    // write to it.
    particles.EnableRotationalSpeed();
    particles.Resize(3);
    system->GetInitialModule().Start(system->GetMainSettings(), particles, system->GetRunState().localToWorld, 0, 0.0f);
    for (size_t i = 0; i < 3; ++i)
    {
        particles.animatedVelocity[i] = Vector3f(5, 5, 5);
        particles.rotationalSpeed[i] = 4.0f;
    }
    // Both accumulators now hold values other than 0, so a cleared entry can be told from an
    // untouched one.
    InitialModule& initial = system->GetInitialModule();
    // Gravity modifier 0: no velocity changes, the accumulators are still cleared.
    initial.Update(system->GetMainSettings(), system->GetRunState(), particles, 0, 2, 0.5f);
    EXPECT_EQ(particles.velocity[0].y, 0.0f);
    EXPECT_EQ(particles.animatedVelocity[1].x, 0.0f);
    EXPECT_EQ(particles.rotationalSpeed[1], 0.0f);
    // The range 0 to 2 leaves out its end, so particle 2 keeps the values set above.
    EXPECT_EQ(particles.animatedVelocity[2].x, 5.0f);
    EXPECT_EQ(particles.rotationalSpeed[2], 4.0f);

    initial.gravityModifier = 0.5f;
    initial.Update(system->GetMainSettings(), system->GetRunState(), particles, 0, 3, 0.5f);
    // -10 * 0.5 * 0.5 s = -2.5. The earlier step had a modifier of 0 and added nothing, which is
    // why particle 0, stepped twice, matches particle 2, stepped once.
    EXPECT_FLOAT_EQ(particles.velocity[0].y, -2.5f);
    EXPECT_FLOAT_EQ(particles.velocity[2].y, -2.5f);
    // In local space gravity turns with the emitter: upside down it pulls along local +y.
    Matrix4x4SetTR(system->GetRunState().localToWorld, Vector3f(0, 0, 0), Quaternionf(1, 0, 0, 0));
    // GetAcceleration is gravity times the modifier, without the time step: 5 units along world
    // -y. The half turn about x makes that +y in the emitter's space. With world space chosen
    // below, the matrix no longer matters and it stays at -5.
    EXPECT_NEAR(initial.GetAcceleration(system->GetMainSettings(), system->GetRunState()).y, 5.0f, 1e-5f);
    system->GetMainSettings().moveWithTransform = false;
    EXPECT_NEAR(initial.GetAcceleration(system->GetMainSettings(), system->GetRunState()).y, -5.0f, 1e-5f);
}

TEST_F(ParticleSystemTest, ABatchLeavesOutTheParticlesOlderThanTheirLifetime)
{
    LoneSystem system;
    ParticleBuffer& particles = system->GetParticles();
    system->GetInitialModule().startLifetime.scalar = 1.0f;
    ProceduralEmit batch{};
    batch.emitTime = 0.0f;
    batch.age = 0.5f;
    batch.emissionCarry = 0.0f;
    // The first four of the six particles are spread back in time by this spacing; the other two
    // are burst particles and share the age of the batch.
    batch.spacing = 0.2f;
    batch.count = 6;
    batch.spreadCount = 4;
    // Copied before the batch draws from the stream, so that the draws can be counted afterwards.
    const ParticleRandom before = system->GetInitialModule().random;
    system->GetInitialModule().StartBatch(system->GetMainSettings(), system->GetRunState(), particles, batch);
    // Ages 0.5, 0.7, 0.9 and 1.1 for the spread ones (the last is born dead), 0.5 for the bursts.
    ASSERT_EQ(particles.Count(), 5u);
    EXPECT_NEAR(particles.lifetime[0], 0.5f, 1e-5f);
    // One second less the age of 0.9. The particle of age 1.1 takes no slot, so index 3 holds the
    // first burst particle, with 0.5 left.
    EXPECT_NEAR(particles.lifetime[2], 0.1f, 1e-5f);
    EXPECT_NEAR(particles.lifetime[3], 0.5f, 1e-5f);
    // The start lifetime stays at its full value; only the remaining lifetime is reduced by the
    // age.
    EXPECT_EQ(particles.startLifetime[2], 1.0f);
    // Six start draws and five seed draws.
    ParticleRandom expected = before;
    for (int i = 0; i < 11; ++i)
        expected.Next();
    // A particle's lifetime has to be drawn before it can be found dead, so all six take a start
    // draw, while the dead one takes no seed draw. The state word w is the latest output, so it
    // matches only if exactly eleven draws were made.
    EXPECT_EQ(system->GetInitialModule().random.w, expected.w);
}
