// The 2D settings and the 2D material: defaults, the stored forms, the checks on load, the
// layer matrix and the gravity that loading applies to the world.

#include <cmath>
#include <limits>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Transfer/MemoryObjectTransfer.h"
#include "Runtime/Core/Transfer/RenamedFields.h"
#include "Runtime/Core/Transfer/TypeTree.h"
#include "Runtime/Core/Transfer/TypeTreeBuilder.h"
#include "Runtime/Physics2D/PhysicsMaterial2D.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/Runtime/Physics2D/Physics2DStoredForms.h"
#include "tests/Runtime/Physics2D/Physics2DTestSupport.h"

namespace
{
// Makes an object of T by its class ID, so T needs a kClassID. The caller owns the result and ends
// it with DeleteObject.
template <class T>
T* NewObject()
{
    return static_cast<T*>(CreateObjectOfClass(T::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
}

// Lists an object's stored fields in the order its transfer visits them, taken from the type tree.
std::vector<std::string> FieldNames(Object& object)
{
    TypeTree tree;
    TypeTreeBuilder builder(tree, kNoTransferFlags);
    object.TransferTypeTree(builder);
    std::vector<std::string> names;
    // Only the direct children are read, so a compound field such as m_Gravity counts as one name
    // and its parts are not listed.
    for (const TypeTree& child : tree.m_Children)
        names.push_back(child.m_Name.c_str());
    return names;
}
}

using Settings2DTest = Physics2DTest;

TEST_F(Settings2DTest, FreshSettingsHaveTheDefaultsAndEveryLayerCollidesWithEveryLayer)
{
    // A newly created object is examined instead of Settings(), so the values are those of
    // creation and not of an earlier load.
    Physics2DSettings* fresh = NewObject<Physics2DSettings>();
    EXPECT_FLOAT_EQ(fresh->GetGravity().y, -9.81f);
    EXPECT_EQ(fresh->GetVelocityIterations(), 8);
    EXPECT_EQ(fresh->GetPositionIterations(), 3);
    EXPECT_FLOAT_EQ(fresh->GetMaxTranslationSpeed(), 100.0f);
    EXPECT_FLOAT_EQ(fresh->GetMinPenetrationForPenalty(), 0.01f);
    EXPECT_TRUE(fresh->GetRaycastsHitTriggers());
    EXPECT_FALSE(fresh->GetChangeStopsCallbacks());
    ASSERT_EQ(fresh->GetLayerCollisionMatrix().size(), 32u);
    // An entry holds one bit per layer, and a set bit means that the two layers collide. All 32
    // bits set in all 32 entries lets every pair collide.
    for (uint32_t entry : fresh->GetLayerCollisionMatrix())
        EXPECT_EQ(entry, 0xFFFFFFFFu);
    EXPECT_FALSE(fresh->GetIgnoreLayerCollision(0, 31));
    DeleteObject(fresh);
}

TEST_F(Settings2DTest, StoredFormsHaveTheirFieldsInOrderAndTheBuildersMatchTheWriters)
{
    Physics2DSettings* settings = NewObject<Physics2DSettings>();
    // The order matters as much as the names, because the test builders write the same fields one
    // after another as plain bytes.
    EXPECT_EQ(FieldNames(*settings),
              (std::vector<std::string>{"m_Gravity", "m_DefaultMaterial", "m_VelocityIterations", "m_PositionIterations",
                                        "m_VelocityThreshold", "m_MaxLinearCorrection", "m_MaxAngularCorrection",
                                        "m_MaxTranslationSpeed", "m_MaxRotationSpeed", "m_MinPenetrationForPenalty",
                                        "m_BaumgarteScale", "m_BaumgarteTimeOfImpactScale", "m_TimeToSleep",
                                        "m_LinearSleepTolerance", "m_AngularSleepTolerance", "m_RaycastsHitTriggers",
                                        "m_RaycastsStartInColliders", "m_ChangeStopsCallbacks", "m_LayerCollisionMatrix"}));
    dynamic_array<uint8_t> written;
    WriteObjectToBuffer(*settings, written, kNoTransferFlags);
    dynamic_array<uint8_t> built = StoredPhysics2DSettings(StoredSettings2D());
    // Byte equality ties the builder and its default values to the real writer. If a field is
    // added or a default changes, StoredSettings2D must follow, or the loading tests would feed
    // the reader a different form.
    EXPECT_EQ(std::vector<uint8_t>(written.begin(), written.end()), std::vector<uint8_t>(built.begin(), built.end()));
    DeleteObject(settings);

    PhysicsMaterial2D* material = NewObject<PhysicsMaterial2D>();
    // Reset supplies the friction of 0.4 and the bounciness of 0 that the built form below
    // repeats.
    material->Reset();
    material->SetName("Ice");
    EXPECT_EQ(FieldNames(*material), (std::vector<std::string>{"m_Name", "friction", "bounciness"}));
    // The buffer still holds the settings written above, so the comparison also relies on the
    // write replacing the earlier content.
    WriteObjectToBuffer(*material, written, kNoTransferFlags);
    built = StoredPhysicsMaterial2D("Ice", 0.4f, 0.0f);
    EXPECT_EQ(std::vector<uint8_t>(written.begin(), written.end()), std::vector<uint8_t>(built.begin(), built.end()));
    DeleteObject(material);
}

TEST_F(Settings2DTest, LoadingClampsWhatIsOutOfRange)
{
    // Each case changes a stored form that starts from the defaults and then checks the settings
    // after loading. Both steps are plain function pointers, so their lambdas cannot capture
    // anything.
    struct Case
    {
        const char* what;
        void (*change)(StoredSettings2D&);
        void (*check)(const Physics2DSettings&);
    };
    const Case cases[] = {
        {"iterations 0", [](StoredSettings2D& s) { s.velocityIterations = 0; s.positionIterations = -4; },
         [](const Physics2DSettings& s) {
             // Zero and a negative count both end at 1, the lowest number of iterations kept.
             EXPECT_EQ(s.GetVelocityIterations(), 1);
             EXPECT_EQ(s.GetPositionIterations(), 1);
         }},
        {"penetration 5", [](StoredSettings2D& s) { s.minPenetrationForPenalty = 5.0f; },
         [](const Physics2DSettings& s) {
             EXPECT_FLOAT_EQ(s.GetMinPenetrationForPenalty(), 1.0f);
             // The clamped penetration is also passed on to the tuning as the polygon radius, so
             // it is the corrected 1 and not the stored 5 that arrives there.
             EXPECT_FLOAT_EQ(GetPhysics2DTuning().polygonRadius, 1.0f);
         }},
        {"tunables out of range", [](StoredSettings2D& s) { s.velocityThreshold = -1.0f; s.timeToSleep = 1e9f; s.baumgarteScale = kNaN; },
         [](const Physics2DSettings& s) {
             EXPECT_FLOAT_EQ(s.GetVelocityThreshold(), 0.0001f);
             EXPECT_FLOAT_EQ(GetPhysics2DTuning().velocityThreshold, 0.0001f);
             EXPECT_FLOAT_EQ(s.GetTimeToSleep(), 1000000.0f);
             // The value that is not a number ends at the same lower bound as one that is too
             // small.
             EXPECT_FLOAT_EQ(s.GetBaumgarteScale(), 0.0001f);
         }},
        {"gravity not a number", [](StoredSettings2D& s) { s.gravity = Vector2f(kNaN, kInfinity); },
         [](const Physics2DSettings& s) { EXPECT_FLOAT_EQ(s.GetGravity().y, -9.81f); }},
        {"short matrix", [](StoredSettings2D& s) { s.layerCollisionMatrix = {0x1u, 0x2u}; },
         [](const Physics2DSettings& s) {
             ASSERT_EQ(s.GetLayerCollisionMatrix().size(), 32u);
             EXPECT_EQ(s.GetLayerCollisionMatrix()[1], 0x2u);
             // The two stored entries stay as they are and the missing ones, 2 to 31, are filled
             // with set bits, so layers absent from old data collide with everything.
             EXPECT_EQ(s.GetLayerCollisionMatrix()[31], 0xFFFFFFFFu);
             // Entry 0 is 0x1, in which only bit 0 is set; bit 1 is clear, so layer 0 ignores
             // layer 1.
             EXPECT_TRUE(s.GetIgnoreLayerCollision(0, 1));
             // The lookup reads the entry of its first argument. Entry 20 was filled in, so the
             // pair collides, even though bit 20 of entry 1 is clear.
             EXPECT_FALSE(s.GetIgnoreLayerCollision(20, 1));
         }},
        {"long matrix", [](StoredSettings2D& s) { s.layerCollisionMatrix.assign(40, 0u); },
         [](const Physics2DSettings& s) { EXPECT_EQ(s.GetLayerCollisionMatrix().size(), 32u); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Made anew for each case, so one case's change does not carry over into the next.
        StoredSettings2D stored;
        c.change(stored);
        LoadSettings(StoredPhysics2DSettings(stored));
        c.check(Settings());
    }
}

TEST_F(Settings2DTest, LayerNumbersOutOfRangeAreReportedAndCountAsColliding)
{
    StoredSettings2D stored;
    // Clears the top bit of entry 3 only, which makes layers 3 and 31 ignore each other when asked
    // in that order and leaves the neighbouring bit 30 set.
    stored.layerCollisionMatrix[3] &= ~(1u << 31);
    LoadSettings(StoredPhysics2DSettings(stored));
    EXPECT_TRUE(Settings().GetIgnoreLayerCollision(3, 31));
    EXPECT_FALSE(Settings().GetIgnoreLayerCollision(3, 30));

    // Starts after the two valid lookups and before the bad ones, so the count covers just the
    // three calls below.
    LogRecorder log;
    // The pairs go one past each end of the range and put the bad number in either position. Each
    // gives false, meaning colliding, and exactly one message.
    for (auto [a, b] : {std::pair{3, 32}, std::pair{-1, 0}, std::pair{32, 3}})
        EXPECT_FALSE(Settings().GetIgnoreLayerCollision(a, b));
    ASSERT_EQ(log.Count(), 3u);
    EXPECT_EQ(log.GetMessages()[0].text, "Failed GetIgnoreLayerCollision : layer numbers must be between 0 and 31");
    EXPECT_EQ(log.GetMessages()[0].mode, kLogModeError);
}

TEST_F(Settings2DTest, TheFormerCallbackFieldNameLoadsIntoChangeStopsCallbacks)
{
    // The table is searched by class and present field name, and yields the earlier names under
    // which the field may be stored.
    const FormerFieldNames* former = FindFormerFieldNames("Physics2DSettings", "m_ChangeStopsCallbacks");
    ASSERT_NE(former, nullptr);
    EXPECT_EQ(former->count("m_DeleteStopsCallbacks"), 1u);
    // Data stored under the former name sits where the field sits now.
    StoredSettings2D stored;
    stored.changeStopsCallbacks = 1;
    LoadSettings(StoredPhysics2DSettings(stored));
    EXPECT_TRUE(Settings().GetChangeStopsCallbacks());
}

TEST_F(Settings2DTest, LoadedGravityWakesSleepingDynamicBodiesUnlessItIsZero)
{
    // The bodies are created in the world directly, without components, and start asleep.
    // CreateBody copies the definition, so one definition can be altered and used for all three.
    b2BodyDef definition;
    definition.type = b2_dynamicBody;
    definition.awake = false;
    b2Body* falls = World().CreateBody(&definition);
    definition.gravityScale = 0.0f;
    b2Body* floats = World().CreateBody(&definition);
    definition.type = b2_kinematicBody;
    // The gravity scale goes back to 1 so that the kinematic type is the only reason for this body
    // to stay asleep.
    definition.gravityScale = 1.0f;
    b2Body* kinematic = World().CreateBody(&definition);

    StoredSettings2D stored;
    stored.gravity = Vector2f(0.0f, 0.0f);
    LoadSettings(StoredPhysics2DSettings(stored));
    // Zero gravity does reach the world; it is only the waking that is left out.
    EXPECT_EQ(World().GetGravity().y, 0.0f);
    EXPECT_FALSE(falls->IsAwake());

    stored.gravity = Vector2f(0.0f, -20.0f);
    LoadSettings(StoredPhysics2DSettings(stored));
    EXPECT_EQ(World().GetGravity().y, -20.0f);
    // A sleeping body is not simulated and would hang in place under the new gravity. The other
    // two would not react to it, one for its scale of 0 and one for its type, so they are left
    // asleep.
    EXPECT_TRUE(falls->IsAwake());
    EXPECT_FALSE(floats->IsAwake());
    EXPECT_FALSE(kinematic->IsAwake());

    // No component owns these bodies, so the test has to remove them from the world itself.
    for (b2Body* body : {falls, floats, kinematic})
        World().DestroyBody(body);
}

TEST_F(Settings2DTest, MaterialValuesLoadClamped)
{
    struct Case
    {
        float friction, bounciness, expectedFriction, expectedBounciness;
    };
    // Values in range, 0.7 and 0.5, pass unchanged. Negative ones and a friction that is not a
    // number become 0, and a bounciness of 1e9 is cut to 100000.
    for (const Case& c : {Case{0.7f, -1.0f, 0.7f, 0.0f}, Case{kNaN, 1e9f, 0.0f, 100000.0f}, Case{-3.0f, 0.5f, 0.0f, 0.5f}})
    {
        PhysicsMaterial2D* material = NewObject<PhysicsMaterial2D>();
        ReadObjectFromBuffer(*material, StoredPhysicsMaterial2D("m", c.friction, c.bounciness), kNoTransferFlags);
        // The read only goes through the stored bytes; this call completes the load as one from
        // disk, and the values are checked after both.
        material->AfterLoad(kAfterLoadFromDisk);
        EXPECT_EQ(std::string(material->GetName()), "m");
        EXPECT_FLOAT_EQ(material->GetFriction(), c.expectedFriction);
        EXPECT_FLOAT_EQ(material->GetBounciness(), c.expectedBounciness);
        DeleteObject(material);
    }
}
