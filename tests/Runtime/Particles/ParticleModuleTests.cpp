// The modules' stored fields and the checks the system runs after reading each of them; the
// particle system renderer's stored settings and their clamps.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Transfer/TypeTree.h"
#include "Runtime/Core/Transfer/TypeTreeBuilder.h"
#include "Runtime/Particles/ParticleSystemRenderer.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "tests/Runtime/Serialize/SerializeTestSupport.h"

namespace
{
// Makes one object of a native class directly, with no game object or other components around it,
// so a test sees only that class's defaults and stored form. The cast is unchecked: T must be the
// type that classID names. The caller owns the result, and the tests here end by passing it to
// DeleteObject.
template <class T>
T* CreateLone(ClassID classID)
{
    return static_cast<T*>(CreateObjectOfClass(classID, 0, kMemBaseObject, kCreateObjectDefault));
}

// Writes a system with the damage done, reads it into a new one and hands it to the check.
template <class Damage, class Check>
void ReadDamaged(Damage damage, Check check)
{
    // The damage writes straight into the fields of a system that is never updated, so
    // out-of-range values reach the stream, and a value that comes back corrected was corrected on
    // the reading side.
    ParticleSystem* written = CreateLone<ParticleSystem>(kClassParticleSystem);
    damage(*written);
    ByteBuffer bytes = WriteStream(*written);
    ParticleSystem* read = CreateLone<ParticleSystem>(kClassParticleSystem);
    // The reader must use up exactly the bytes the writer made. A field written but not read, or
    // read with another size, would shift the fields after it, and the check would then judge the
    // wrong values.
    EXPECT_EQ(ReadStream(*read, bytes), bytes.size());
    // The check gets a reference to the object just read, so it has to run before both objects are
    // deleted.
    check(*read);
    DeleteObject(written);
    DeleteObject(read);
}

// Gives the names of the direct children only, in tree order, without going down into nested
// fields. The names become std::string so that they compare with lists of literals.
std::vector<std::string> ChildNames(const TypeTree& node)
{
    std::vector<std::string> names;
    for (const TypeTree& child : node.m_Children)
        names.push_back(child.m_Name.c_str());
    return names;
}
} // namespace

TEST(ParticleModules, DefaultsEnableOnlyTheInitialShapeAndEmissionModules)
{
    ParticleSystem* system = CreateLone<ParticleSystem>(kClassParticleSystem);
    EXPECT_TRUE(system->GetInitialModule().GetEnabled());
    EXPECT_TRUE(system->GetShapeModule().GetEnabled());
    EXPECT_TRUE(system->GetEmissionModule().GetEnabled());
    // These thirteen and the three above are the sixteen modules whose field orders
    // StoredFieldOrders lists. Base class pointers let one loop ask them all; a new module has to
    // be added by hand, or its default goes unchecked.
    const ParticleSystemModule* others[] = {
        &system->GetSizeModule(),          &system->GetRotationModule(),      &system->GetColorModule(),
        &system->GetUVModule(),            &system->GetVelocityModule(),      &system->GetForceModule(),
        &system->GetExternalForcesModule(), &system->GetClampVelocityModule(), &system->GetSizeBySpeedModule(),
        &system->GetRotationBySpeedModule(), &system->GetColorBySpeedModule(), &system->GetCollisionModule(),
        &system->GetSubModule()};
    for (const ParticleSystemModule* module : others)
        EXPECT_FALSE(module->GetEnabled());
    EXPECT_EQ(system->GetShapeModule().type, ShapeModule::kCone);
    EXPECT_EQ(system->GetEmissionModule().burstCounts[3], 30);
    EXPECT_EQ(system->GetCollisionModule().collidesWith.m_Bits, 0xFFFFFFFFu);
    EXPECT_EQ(system->GetInitialModule().maxNumParticles, 1000);
    // A new curve is optimised once its module is read or checked.
    EXPECT_FALSE(system->GetInitialModule().startLifetime.IsOptimized());
    EXPECT_FALSE(system->GetEmissionModule().rate.IsOptimized());
    // These calls must follow the two EXPECT_FALSE lines: the check itself builds the optimised
    // form, so the unoptimised state could not be seen afterwards.
    system->GetInitialModule().CheckConsistency();
    system->GetEmissionModule().CheckConsistency();
    EXPECT_TRUE(system->GetInitialModule().startLifetime.IsOptimized());
    EXPECT_TRUE(system->GetEmissionModule().rate.IsOptimized());
    int x = 0, y = 0;
    // The sheet module is still disabled here, so GetNumTiles reports one column although tilesX
    // is 4. As x starts at 0, the 1 also shows that the method wrote its output.
    system->GetUVModule().tilesX = 4;
    system->GetUVModule().GetNumTiles(x, y);
    EXPECT_EQ(x, 1);
    DeleteObject(system);
}

// Each case names a rule, breaks it in a written system and tests the system read back. Several
// fields may be damaged at once, but a case passes only if every condition in its holds function
// is true.
TEST(ParticleModules, EachModulesCheckRunsAfterItIsRead)
{
    struct Case
    {
        const char* name;
        // Plain function pointers: the lambdas in the table can convert to them only while they
        // capture nothing, so each case works solely on the system it is handed.
        void (*damage)(ParticleSystem&);
        bool (*holds)(ParticleSystem&);
    };
    const Case cases[] = {
        {"shape type 12 reads 9", [](ParticleSystem& s) { s.GetShapeModule().type = 12; },
         [](ParticleSystem& s) { return s.GetShapeModule().type == 9; }},
        {"shape angle 120 reads 90, radius 0 reads 0.01",
         [](ParticleSystem& s) {
             // Each value is brought to the nearest limit, not reset to a default: 120 becomes 90,
             // and a radius of 0 becomes 0.01, so the radius stays above zero. The exact
             // comparisons work because the result is the limit itself.
             s.GetShapeModule().angle = 120.0f;
             s.GetShapeModule().radius = 0.0f;
         },
         [](ParticleSystem& s) { return s.GetShapeModule().angle == 90.0f && s.GetShapeModule().radius == 0.01f; }},
        {"shape box, length and placement",
         [](ParticleSystem& s) {
             s.GetShapeModule().boxY = -1.0f;
             s.GetShapeModule().length = -3.0f;
             s.GetShapeModule().placementMode = 5;
         },
         [](ParticleSystem& s) {
             return s.GetShapeModule().boxY == 0.0f && s.GetShapeModule().length == 0.0f &&
                    s.GetShapeModule().placementMode == 2;
         }},
        {"emission rate and the burst times in use",
         [](ParticleSystem& s) {
             EmissionModule& e = s.GetEmissionModule();
             e.rate.scalar = -4.0f;
             // With two bursts in use, only times 0 and 1 are checked. Time 1 goes from -1 to 0,
             // while time 2 lies past the count and keeps its -1 through the read.
             e.m_BurstCount = 2;
             e.burstTimes[1] = -1.0f;
             e.burstTimes[2] = -1.0f;
         },
         [](ParticleSystem& s) {
             const EmissionModule& e = s.GetEmissionModule();
             return e.rate.scalar == 0.0f && e.burstTimes[1] == 0.0f && e.burstTimes[2] == -1.0f;
         }},
        {"a burst count above 4 uses the four",
         [](ParticleSystem& s) {
             // There are four burst slots, so a stored count of 9 must not lead a loop past index
             // 3. The last slot's time going from -2 to 0 shows that the check does reach all
             // four.
             s.GetEmissionModule().m_BurstCount = 9;
             s.GetEmissionModule().burstTimes[3] = -2.0f;
         },
         [](ParticleSystem& s) {
             return s.GetEmissionModule().GetBurstCount() == 4 && s.GetEmissionModule().burstTimes[3] == 0.0f;
         }},
        {"uv cycles 2.7 reads 2, tiles 0 read 1",
         [](ParticleSystem& s) {
             // The fraction is dropped, not rounded: 2.7 gives 2, where rounding to nearest would
             // give 3. The next case shows the lower limit, as dropping the fraction of 0.5 alone
             // would leave 0 cycles.
             s.GetUVModule().cycles = 2.7f;
             s.GetUVModule().tilesX = 0;
             s.GetUVModule().animationType = 3;
         },
         [](ParticleSystem& s) {
             return s.GetUVModule().cycles == 2.0f && s.GetUVModule().tilesX == 1 && s.GetUVModule().animationType == 1;
         }},
        {"uv cycles 0.5 reads 1", [](ParticleSystem& s) { s.GetUVModule().cycles = 0.5f; },
         [](ParticleSystem& s) { return s.GetUVModule().cycles == 1.0f; }},
        {"uv row 7 of 4 reads 3, frame over time within 0..1",
         [](ParticleSystem& s) {
             // The row limit depends on another field: rows count from 0, so with tilesY at 4 the
             // last one is 3 and row 7 becomes that. The check therefore needs a valid tilesY
             // before it limits rowIndex.
             s.GetUVModule().tilesY = 4;
             s.GetUVModule().rowIndex = 7;
             s.GetUVModule().frameOverTime.scalar = 3.0f;
         },
         [](ParticleSystem& s) { return s.GetUVModule().rowIndex == 3 && s.GetUVModule().frameOverTime.scalar == 1.0f; }},
        {"speed ranges (5, 5) keep 0.001 apart",
         [](ParticleSystem& s) {
             // A range of no width leaves no span to map speeds over, so the ends are pushed
             // apart. The modules differ in which end moves: colour and size lower x to 4.999 and
             // keep y at 5, while rotation keeps x and raises y to 5.001.
             s.GetColorBySpeedModule().range = Vector2f(5, 5);
             s.GetSizeBySpeedModule().range = Vector2f(5, 5);
             s.GetRotationBySpeedModule().range = Vector2f(5, 5);
         },
         [](ParticleSystem& s) {
             return s.GetColorBySpeedModule().range.x == 5.0f - 0.001f && s.GetSizeBySpeedModule().range.x == 4.999f &&
                    s.GetSizeBySpeedModule().range.y == 5.0f && s.GetRotationBySpeedModule().range.y == 5.001f &&
                    s.GetRotationBySpeedModule().range.x == 5.0f;
         }},
        {"velocity limits at least 0, dampen 1.5 reads 1",
         [](ParticleSystem& s) {
             // The case damages the single magnitude and one per-axis limit without touching
             // separateAxis, and both must come back as 0. It also expects the magnitude curve to
             // be in its optimised form after the read.
             s.GetClampVelocityModule().dampen = 1.5f;
             s.GetClampVelocityModule().magnitude.scalar = -2.0f;
             s.GetClampVelocityModule().y.scalar = -1.0f;
         },
         [](ParticleSystem& s) {
             const ClampVelocityModule& c = s.GetClampVelocityModule();
             return c.dampen == 1.0f && c.magnitude.scalar == 0.0f && c.y.scalar == 0.0f && c.magnitude.IsOptimized();
         }},
        {"collision factors within their ranges",
         [](ParticleSystem& s) {
             CollisionModule& c = s.GetCollisionModule();
             c.dampen = -1.0f;
             c.bounce = 5.0f;
             // NaN compares false with everything, so a limit built from comparisons can let it
             // through, depending on how they are written. Here it has to come out as 0.
             c.energyLossOnCollision = NAN;
             c.particleRadius = 0.0f;
             // Unlike the factors above, type and quality are not limited on reading: 7 and -3
             // come back as stored, so code that uses them can meet such values after a load.
             c.type = 7;
             c.quality = -3;
         },
         [](ParticleSystem& s) {
             const CollisionModule& c = s.GetCollisionModule();
             return c.dampen == 0.0f && c.bounce == 2.0f && c.energyLossOnCollision == 0.0f &&
                    c.particleRadius == 0.01f && c.type == 7 && c.quality == -3;
         }},
        {"modules without a check keep their values",
         [](ParticleSystem& s) {
             // Negative values are meaningful here and must survive: a force may point backwards
             // along an axis. The last condition shows that the curve is optimised by the read
             // even though no limit is applied to its value.
             s.GetForceModule().x.scalar = -9.0f;
             s.GetSizeModule().curve.scalar = -2.0f;
             s.GetExternalForcesModule().multiplier = -1.0f;
         },
         [](ParticleSystem& s) {
             return s.GetForceModule().x.scalar == -9.0f && s.GetSizeModule().curve.scalar == -2.0f &&
                    s.GetExternalForcesModule().multiplier == -1.0f && s.GetForceModule().x.IsOptimized();
         }},
    };
    // Every case gets its own pair of systems, so no damage carries over to the next. EXPECT
    // rather than ASSERT lets the remaining cases run, and the name tells which rule failed.
    for (const Case& c : cases)
        ReadDamaged(c.damage, [&](ParticleSystem& s) { EXPECT_TRUE(c.holds(s)) << c.name; });
}

// Compares whole lists, so a renamed, missing, added or moved field fails. Order matters because
// the stream is read by position, as the byte offsets in the renderer test below rely on.
TEST(ParticleModules, StoredFieldOrders)
{
    ParticleSystem* system = CreateLone<ParticleSystem>(kClassParticleSystem);
    TypeTree tree;
    BuildTypeTreeOfObject(*system, tree, kNoTransferFlags);
    struct Case
    {
        const char* module;
        std::vector<std::string> fields;
    };
    const Case cases[] = {
        {"InitialModule",
         {"enabled", "startLifetime", "startSpeed", "startColor", "startSize", "startRotation", "gravityModifier",
          "inheritVelocity", "maxNumParticles"}},
        {"EmissionModule",
         {"enabled", "m_Type", "rate", "cnt0", "cnt1", "cnt2", "cnt3", "time0", "time1", "time2", "time3",
          "m_BurstCount"}},
        {"ShapeModule",
         {"enabled", "type", "radius", "angle", "length", "boxX", "boxY", "boxZ", "placementMode", "m_Mesh",
          "randomDirection"}},
        {"ClampVelocityModule", {"enabled", "x", "y", "z", "magnitude", "separateAxis", "inWorldSpace", "dampen"}},
        {"ForceModule", {"enabled", "x", "y", "z", "inWorldSpace", "randomizePerFrame"}},
        {"ExternalForcesModule", {"enabled", "multiplier"}},
        {"ColorModule", {"enabled", "gradient"}},
        {"ColorBySpeedModule", {"enabled", "gradient", "range"}},
        {"RotationModule", {"enabled", "curve"}},
        {"RotationBySpeedModule", {"enabled", "curve", "range"}},
        {"SizeModule", {"enabled", "curve"}},
        {"SizeBySpeedModule", {"enabled", "curve", "range"}},
        {"CollisionModule",
         {"enabled", "type", "plane0", "plane1", "plane2", "plane3", "plane4", "plane5", "dampen", "bounce",
          "energyLossOnCollision", "minKillSpeed", "particleRadius", "collidesWith", "quality", "voxelSize",
          "collisionMessages"}},
        {"SubModule",
         {"enabled", "subEmitterBirth", "subEmitterBirth1", "subEmitterCollision", "subEmitterCollision1",
          "subEmitterDeath", "subEmitterDeath1"}},
        {"UVModule", {"enabled", "frameOverTime", "tilesX", "tilesY", "animationType", "rowIndex", "cycles", "randomRow"}},
        {"VelocityModule", {"enabled", "x", "y", "z", "inWorldSpace"}},
    };
    for (const Case& c : cases)
    {
        const TypeTree* module = TypeTreeFindFieldByPath(tree, c.module);
        // Has to stop the test on a wrong module name, because the next line dereferences the
        // pointer.
        ASSERT_NE(module, nullptr) << c.module;
        EXPECT_EQ(ChildNames(*module), c.fields) << c.module;
    }
    // The lists above hold names only, so a few stored types are checked apart. With cnt0 as
    // UInt16, a stored burst count cannot exceed 65535.
    EXPECT_EQ(std::string(TypeTreeFindFieldByPath(tree, "CollisionModule.plane2")->m_Type.c_str()), "PPtr<Transform>");
    EXPECT_EQ(std::string(TypeTreeFindFieldByPath(tree, "CollisionModule.collidesWith")->m_Type.c_str()), "BitField");
    EXPECT_EQ(std::string(TypeTreeFindFieldByPath(tree, "EmissionModule.cnt0")->m_Type.c_str()), "UInt16");
    DeleteObject(system);
}

TEST(ParticleSystemRendererStoredForm, SettingsReadInOrderAndClamped)
{
    auto* written = CreateLone<ParticleSystemRenderer>(kClassParticleSystemRenderer);
    TypeTree tree;
    BuildTypeTreeOfObject(*written, tree, kNoTransferFlags);
    std::vector<std::string> names = ChildNames(tree);
    // Only the end of the list is compared, since other stored fields come before the renderer's
    // own settings. The order given here is also the one the byte offsets below are worked out
    // from.
    const std::vector<std::string> tail = {"m_RenderMode",   "m_MaxParticleSize", "m_CameraVelocityScale",
                                           "m_VelocityScale", "m_LengthScale",     "m_SortingFudge",
                                           "m_NormalDirection", "m_SortMode",      "m_Mesh",
                                           "m_Mesh1",         "m_Mesh2",           "m_Mesh3"};
    // Without more names than the tail holds, the iterator arithmetic on the next line could start
    // before the beginning of the list.
    ASSERT_GT(names.size(), tail.size());
    EXPECT_EQ(std::vector<std::string>(names.end() - (long)tail.size(), names.end()), tail);
    EXPECT_EQ(written->GetMaxParticleSize(), 0.5f);
    EXPECT_EQ(written->GetLengthScale(), 2.0f);
    EXPECT_EQ(written->GetNormalDirection(), 1.0f);

    // Values a check keeps: "m_MaxParticleSize" -1 reads 0, "m_NormalDirection" 3 reads 1.
    ByteBuffer bytes = WriteStream(*written);
    // The size of the twelve tail fields: 4 bytes for the render mode, seven 4-byte values from
    // m_MaxParticleSize to m_SortMode, and four mesh references of 8 bytes each, 64 in all. A
    // field added to the tail changes this sum and the offsets below.
    const size_t tailBytes = 4 + 7 * 4 + 4 * 8;
    ASSERT_GT(bytes.size(), tailBytes);
    // Counting back from the end avoids having to know how long the fields before the tail are.
    // The assertion above keeps this unsigned subtraction from wrapping.
    const size_t at = bytes.size() - tailBytes;
    const int32_t renderMode = 1;
    const float maxSize = -1.0f, normal = 3.0f, lengthScale = 4.0f;
    const int32_t sortMode = 2;
    std::memcpy(&bytes[at], &renderMode, 4);
    std::memcpy(&bytes[at + 4], &maxSize, 4);
    // Offsets follow the tail order: the render mode is at 0, the maximum size at 4, the two
    // velocity scales at 8 and 12, so the length scale is at 16. The sorting fudge at 20 is left
    // alone, then come the normal direction at 24 and the sort mode at 28.
    std::memcpy(&bytes[at + 16], &lengthScale, 4);
    std::memcpy(&bytes[at + 24], &normal, 4);
    std::memcpy(&bytes[at + 28], &sortMode, 4);
    auto* read = CreateLone<ParticleSystemRenderer>(kClassParticleSystemRenderer);
    EXPECT_EQ(ReadStream(*read, bytes), bytes.size());
    EXPECT_EQ(read->GetRenderMode(), ParticleSystemRenderer::kRenderStretch);
    EXPECT_EQ(read->GetMaxParticleSize(), 0.0f);
    // The length scale of 4 and the sort mode of 2 are valid and must pass unchanged. They also
    // show that the patched bytes landed on the intended fields, since the default length scale is
    // 2.
    EXPECT_EQ(read->GetLengthScale(), 4.0f);
    EXPECT_EQ(read->GetNormalDirection(), 1.0f);
    EXPECT_EQ(read->GetSortMode(), 2);
    DeleteObject(written);
    DeleteObject(read);
}
