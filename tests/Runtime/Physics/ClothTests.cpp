// The cloth base and interactive cloth: reset values and the setters' checks, the acceleration
// of each step with its random numbers restarting at every level load, the simulation mesh
// and its render arrays, the warnings and errors of a build, tearability and the kit values it
// brings, pressure lost at the first tear with torn vertices kept within the receive buffers,
// attachments that skip a missing collider, a disabled cloth that neither moves nor collides,
// a level unload that keeps a scene holding cloth, and stored forms.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "Runtime/Core/Misc/StartupCallbacks.h"
#include "Runtime/Physics/Colliders.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/Runtime/Physics/ClothTestSupport.h"

namespace
{
// Exact comparison, meant for coordinates that are copied and not computed. Argument-dependent
// lookup does not reach into this unnamed namespace, so the tests write EXPECT_TRUE(a == b) where
// EXPECT_EQ would not find the operator.
bool operator==(const Vector2f& a, const Vector2f& b)
{
    return a.x == b.x && a.y == b.y;
}

// A closed box of eight corners around the origin, faces wound outwards, with texture
// coordinates that tell the corners apart.
ClothMeshSpec BoxSpec(float half)
{
    ClothMeshSpec spec;
    for (int i = 0; i < 8; ++i)
    {
        // The three low bits of the index choose the signs of x, y and z: corner 5, binary 101, is
        // (half, -half, half).
        Vector3f corner((i & 1) ? half : -half, (i & 2) ? half : -half, (i & 4) ? half : -half);
        spec.positions.push_back(corner);
        spec.normals.push_back(Normalize(corner));
        // Corner 3 gets (3, 9). No two corners share coordinates, so a torn vertex's coordinates
        // tell which corner it came from.
        spec.uv0.push_back(Vector2f((float)i, (float)(i * i)));
    }
    // Twelve triangles over eight shared corners. No two vertices lie at one place, so a weld
    // merges none and the simulation starts with eight.
    spec.indices = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                    2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
    return spec;
}
} // namespace

// Covers the way from component to kit in two parts: the reset values as a build passes them on,
// then each setter given a value outside its range, which has to log one error, store a
// replacement and leave the kit agreeing with it.
TEST_F(ClothTest, ResetValuesReachTheKitAndOutOfRangeSettingsAreLoggedAndReplaced)
{
    Ormel::GameObject* gameObject = MakeGameObject("Cloth", Vector3f(0.0f, 0.0f, 0.0f));
    Ormel::InteractiveCloth* cloth = AddInteractiveCloth(*gameObject, MakeMesh(GridSpec(3, 1.0f)));
    physkit::Cloth* kit = cloth->GetKitCloth();
    ASSERT_NE(kit, nullptr);

    EXPECT_EQ(cloth->GetBendingStiffness(), 0.0f);
    EXPECT_EQ(cloth->GetStretchingStiffness(), 1.0f);
    EXPECT_EQ(cloth->GetDamping(), 0.0f);
    EXPECT_EQ(cloth->GetThickness(), 0.2f);
    EXPECT_TRUE(cloth->GetUseGravity());
    EXPECT_FALSE(cloth->GetSelfCollision());
    EXPECT_TRUE(Near(cloth->GetExternalAcceleration(), Vector3f(0, 0, 0), 0.0f));
    EXPECT_TRUE(Near(cloth->GetRandomAcceleration(), Vector3f(0, 0, 0), 0.0f));
    EXPECT_EQ(cloth->GetFriction(), 0.5f);
    EXPECT_EQ(cloth->GetDensity(), 1.0f);
    EXPECT_EQ(cloth->GetPressure(), 0.0f);
    EXPECT_EQ(cloth->GetCollisionResponse(), 0.0f);
    EXPECT_EQ(cloth->GetTearFactor(), 0.0f);
    EXPECT_EQ(cloth->GetAttachmentTearFactor(), 0.5f);
    EXPECT_EQ(cloth->GetAttachmentResponse(), 0.2f);
    EXPECT_TRUE(cloth->GetAttachedColliders().empty());

    // Made from them: the base's settings, the interactive ones and the flags they decide.
    EXPECT_EQ(kit->GetThickness(), 0.2f);
    // Self-collision is off, yet its thickness is still handed over, equal to the cloth's own.
    EXPECT_EQ(kit->GetSelfCollisionThickness(), 0.2f);
    EXPECT_EQ(kit->GetStretchingStiffness(), 1.0f);
    EXPECT_EQ(kit->GetFriction(), 0.5f);
    // The kit's factor is the component's plus one: 0.5 becomes 1.5.
    EXPECT_EQ(kit->GetAttachmentTearFactor(), 1.5f);
    EXPECT_EQ(kit->GetAttachmentResponseCoefficient(), 0.2f);
    // The whole flag word is compared, not a single bit, so pressure, tearing or self-collision
    // switched on by mistake would fail here.
    EXPECT_EQ(kit->GetFlags(), (uint32_t)physkit::kClothGravity);
    EXPECT_EQ(kit->GetGroup(), 0);

    const std::string kAbove = "value must be greater than 0";
    const std::string kNotBelow = "value must be greater than or equal to 0";
    const std::string kAtMost = "value must be smaller than or equal to 1";
    // A stored value of -1 stands for "small and above 0".
    struct Case
    {
        const char* name;
        std::function<void(float)> set;
        std::function<float()> stored;
        // Left empty where the kit's value is not compared. The attachment tear factor is one such
        // case: its stored 0 would be 1 in the kit.
        std::function<float()> inKit;
        float value;
        std::string message;
        float expected;
    };
    // The getters ask for the kit cloth at each call and keep no pointer, because a setter such as
    // density's replaces the kit cloth. The cases share one cloth and run in order: the first
    // leaves bending at 1, so the 0 expected after the last, which is not a number, is a real
    // change.
    const Case cases[] = {
        {"bending", [&](float v) { cloth->SetBendingStiffness(v); }, [&] { return cloth->GetBendingStiffness(); },
         [&] { return cloth->GetKitCloth()->GetBendingStiffness(); }, 1.5f, kAtMost, 1.0f},
        {"damping", [&](float v) { cloth->SetDamping(v); }, [&] { return cloth->GetDamping(); },
         [&] { return cloth->GetKitCloth()->GetDampingCoefficient(); }, -0.1f, kNotBelow, 0.0f},
        {"thickness", [&](float v) { cloth->SetThickness(v); }, [&] { return cloth->GetThickness(); },
         [&] { return cloth->GetKitCloth()->GetThickness(); }, 0.0f, kAbove, -1.0f},
        {"stretching", [&](float v) { cloth->SetStretchingStiffness(v); }, [&] { return cloth->GetStretchingStiffness(); },
         [&] { return cloth->GetKitCloth()->GetStretchingStiffness(); }, 0.0f, kAbove, -1.0f},
        {"stretching above one", [&](float v) { cloth->SetStretchingStiffness(v); },
         [&] { return cloth->GetStretchingStiffness(); }, [&] { return cloth->GetKitCloth()->GetStretchingStiffness(); },
         3.0f, kAtMost, 1.0f},
        {"friction", [&](float v) { cloth->SetFriction(v); }, [&] { return cloth->GetFriction(); },
         [&] { return cloth->GetKitCloth()->GetFriction(); }, 2.0f, kAtMost, 1.0f},
        {"attachment response", [&](float v) { cloth->SetAttachmentResponse(v); },
         [&] { return cloth->GetAttachmentResponse(); },
         [&] { return cloth->GetKitCloth()->GetAttachmentResponseCoefficient(); }, -1.0f, kNotBelow, 0.0f},
        {"pressure", [&](float v) { cloth->SetPressure(v); }, [&] { return cloth->GetPressure(); }, nullptr, -1.0f,
         kNotBelow, 0.0f},
        {"collision response", [&](float v) { cloth->SetCollisionResponse(v); },
         [&] { return cloth->GetCollisionResponse(); }, nullptr, -2.0f, kNotBelow, 0.0f},
        {"tear factor", [&](float v) { cloth->SetTearFactor(v); }, [&] { return cloth->GetTearFactor(); }, nullptr,
         -1.0f, kNotBelow, 0.0f},
        {"attachment tear factor", [&](float v) { cloth->SetAttachmentTearFactor(v); },
         [&] { return cloth->GetAttachmentTearFactor(); }, nullptr, -1.0f, kNotBelow, 0.0f},
        {"density", [&](float v) { cloth->SetDensity(v); }, [&] { return cloth->GetDensity(); },
         [&] { return cloth->GetKitCloth()->GetDensity(); }, 0.0f, kAbove, -1.0f},
        {"a number that is none", [&](float v) { cloth->SetBendingStiffness(v); },
         [&] { return cloth->GetBendingStiffness(); }, nullptr, std::nanf(""), kNotBelow, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        LogRecorder log;
        c.set(c.value);
        // An assertion, since the next lines read the first message and need it to exist.
        ASSERT_EQ(log.Count(), 1u) << log.Texts();
        EXPECT_EQ(log.GetMessages()[0].text, c.message);
        EXPECT_EQ(log.GetMessages()[0].mode & kLogModeError, (uint32_t)kLogModeError);
        // A negative expectation marks the settings whose lower bound is excluded. The replacement
        // has to be above 0, while its exact size is left open.
        if (c.expected < 0.0f)
        {
            EXPECT_GT(c.stored(), 0.0f);
        }
        else
        {
            EXPECT_EQ(c.stored(), c.expected);
        }
        // The setter may have built the cloth anew, so its existence is checked again before the
        // kit is read.
        ASSERT_NE(cloth->GetKitCloth(), nullptr);
        // A std::function made from nullptr is empty and converts to false; calling it would
        // throw.
        if (c.inKit)
        {
            EXPECT_EQ(c.inKit(), c.stored());
        }
    }
}

TEST_F(ClothTest, TheExternalAccelerationIsAppliedExactlyAndRandomOnesRepeatAfterEveryLevelLoad)
{
    Ormel::GameObject* gameObject = MakeGameObject("Cloth", Vector3f(0.0f, 0.0f, 0.0f));
    Ormel::InteractiveCloth* cloth = AddInteractiveCloth(*gameObject, MakeMesh(GridSpec(3, 1.0f)));
    ASSERT_NE(cloth->GetKitCloth(), nullptr);
    // Three different values, so that swapped axes would show.
    const Vector3f external(0.3f, -1.7f, 2.9f);
    cloth->SetExternalAcceleration(external);
    // The acceleration is handed to the kit during a step, so the kit is read after one. The
    // random amplitude is still zero here, which is why the comparison can be exact.
    ClothStep();
    const physkit::Vec3 applied = cloth->GetKitCloth()->GetExternalAcceleration();
    EXPECT_EQ(applied.x, external.x);
    EXPECT_EQ(applied.y, external.y);
    EXPECT_EQ(applied.z, external.z);

    // The generator's own sequence from its seed: xorshift-128 from 1 and 1812433253 × the
    // word before + 1.
    uint32_t x = 1, y = 1812433253u * x + 1, z = 1812433253u * y + 1, w = 1812433253u * z + 1;
    auto next = [&] {
        uint32_t t = x ^ (x << 11);
        x = y;
        y = z;
        z = w;
        w = w ^ (w >> 19) ^ t ^ (t >> 8);
        // The low 23 bits divided by 2^23 give a number from 0 up to but not including 1, and a
        // float holds each of them exactly.
        return (float)(w & 0x7FFFFF) / 8388608.0f;
    };
    const Vector3f amplitude(1.0f, 2.0f, 4.0f);
    cloth->SetRandomAcceleration(amplitude);
    auto loadAndStep = [&] {
        // Restarts the generator as a level load does, so numbers drawn earlier have no effect on
        // the sequence that follows.
        GetGlobalCallbacks()[kGlobalCallbackDidLoadLevel].Invoke();
        std::vector<Vector3f> drawn;
        for (int i = 0; i < 5; ++i)
        {
            ClothStep();
            // Read from the component after each step, as it holds the sum of the external and the
            // random part for that step.
            drawn.push_back(cloth->GetAppliedAcceleration());
        }
        return drawn;
    };
    const std::vector<Vector3f> first = loadAndStep();
    const std::vector<Vector3f> second = loadAndStep();
    for (size_t i = 0; i < first.size(); ++i)
    {
        // Three numbers a step, in the order x, y, z. Separate variables fix that order, whereas
        // calls written as constructor arguments could be evaluated in any order.
        const float ux = next(), uy = next(), uz = next();
        // Maps 0 to +amplitude and numbers near 1 to almost -amplitude. For y, a draw of 0.25
        // gives -1.7 + 2 × 0.5 = -0.7.
        const Vector3f expected(external.x + amplitude.x * (1.0f - 2.0f * ux), external.y + amplitude.y * (1.0f - 2.0f * uy),
                                external.z + amplitude.z * (1.0f - 2.0f * uz));
        // A small tolerance against the recomputed value, where rounding may differ, but none
        // between the two runs, which do the same arithmetic on the same numbers.
        EXPECT_TRUE(Near(first[i], expected, 1e-6f)) << i;
        EXPECT_TRUE(Near(second[i], first[i], 0.0f)) << i;
    }
    // Two steps of one run differ, so the numbers are drawn anew at each step and not held from
    // the level load.
    EXPECT_FALSE(Near(first[0], first[1], 0.01f));
}

// The same quad is built twice. Both times six vertices weld to four for the simulation; what
// differs is whether that loses a texture coordinate, which decides if the cloth needs render
// arrays of its own.
TEST_F(ClothTest, AWeldThatLosesAttributesKeepsRenderArraysAndTheMeshIsCarriedIntoTheWorld)
{
    // Two triangles of a quad that share no vertices: 2 and 3, 1 and 4 lie at one place.
    ClothMeshSpec quad;
    quad.positions = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0, 0, 1}, {1, 0, 0}, {1, 0, 1}};
    quad.indices = {0, 2, 1, 3, 5, 4};
    quad.normals.assign(6, Vector3f(0, 1, 0));
    quad.uv0 = {{0, 0}, {1, 0}, {0, 1}, {0, 1}, {1, 0}, {1, 1}};
    ClothMeshSpec seam = quad;
    // Vertex 3 still lies where vertex 2 does, but now has another texture coordinate. Positions
    // decide the weld, so the simulation mesh stays the same while one vertex can no longer carry
    // both coordinates.
    seam.uv0[3] = Vector2f(0.5f, 1.0f);

    struct Case
    {
        const char* name;
        ClothMeshSpec spec;
        bool separate;
    } cases[] = {{"equal attributes", quad, false}, {"a seam", seam, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Ormel::GameObject* gameObject = MakeGameObject("Quad", Vector3f(0.0f, 5.0f, 0.0f));
        // A quarter turn about y: x goes to -z.
        gameObject->GetTransform()->SetWorldRotation(Quaternionf(0.0f, std::sqrt(0.5f), 0.0f, std::sqrt(0.5f)));
        Ormel::InteractiveCloth* cloth = AddInteractiveCloth(*gameObject, MakeMesh(c.spec));
        ASSERT_NE(cloth->GetKitCloth(), nullptr);
        EXPECT_EQ(cloth->GetSimulationVertexCount(), 4u);
        EXPECT_EQ(cloth->GetSimulationIndexCount(), 6u);
        // Separate arrays are expected only where the weld would drop an attribute.
        EXPECT_EQ(cloth->HasSeparateRenderArrays(), c.separate);
        // The kit's count is set so that a renderer draws the built mesh at once.
        EXPECT_EQ(cloth->GetKitVertexCount(), 4u);
        // Vertex 1 at (1, 0, 0) turns to (0, 0, -1), and the object's height of 5 is added: the
        // simulation runs in world space.
        EXPECT_TRUE(Near(cloth->GetPositions()[1], Vector3f(0.0f, 5.0f, -1.0f)));
        EXPECT_TRUE(Near(cloth->GetNormals()[1], Vector3f(0.0f, 1.0f, 0.0f)));
        // The render arrays are read below, so they are brought up to date with the simulation
        // first.
        cloth->UpdateRenderData();
        if (!c.separate)
        {
            // The addresses are compared: without a seam the render arrays are the simulation's
            // own and not an equal copy.
            EXPECT_EQ(&cloth->GetRenderPositions(), &cloth->GetPositions());
            EXPECT_EQ(&cloth->GetRenderIndices(), &cloth->GetIndices());
            EXPECT_EQ(cloth->GetRenderVertexCount(), 4u);
            EXPECT_TRUE(cloth->GetRenderToSimulationMap().empty());
            // One set of attributes per welded vertex: 0, 1, 2 and the quad's far corner.
            ASSERT_GE(cloth->GetUV0().size(), 4u);
            EXPECT_TRUE(cloth->GetUV0()[2] == Vector2f(0, 1));
            // The far corner was vertex 5 of the mesh and is vertex 3 after the weld, so its
            // attributes have to move with it.
            EXPECT_TRUE(cloth->GetUV0()[3] == Vector2f(1, 1));
        }
        else
        {
            EXPECT_EQ(cloth->GetRenderVertexCount(), 6u);
            EXPECT_EQ(cloth->GetRenderIndexCount(), 6u);
            const std::vector<uint16_t> map(cloth->GetRenderToSimulationMap().begin(), cloth->GetRenderToSimulationMap().end());
            // Indexed by the mesh's vertex: 3 goes to 2 and 4 to 1, the places they share, and 5
            // becomes 3.
            EXPECT_EQ(map, (std::vector<uint16_t>{0, 1, 2, 2, 1, 3}));
            // The triangles keep the mesh's own numbering, because all six vertices are still
            // drawn.
            EXPECT_EQ(std::vector<uint16_t>(cloth->GetRenderIndices().begin(), cloth->GetRenderIndices().begin() + 6),
                      (std::vector<uint16_t>{0, 2, 1, 3, 5, 4}));
            // Both copies of a welded vertex are drawn where it is simulated, each with its own
            // texture coordinates.
            EXPECT_TRUE(Near(cloth->GetRenderPositions()[3], cloth->GetPositions()[2]));
            EXPECT_TRUE(Near(cloth->GetRenderPositions()[4], Vector3f(0.0f, 5.0f, -1.0f)));
            EXPECT_TRUE(cloth->GetUV0()[3] == Vector2f(0.5f, 1.0f));
            EXPECT_TRUE(cloth->GetUV0()[2] == Vector2f(0.0f, 1.0f));
        }
    }
}

TEST_F(ClothTest, AMeshWithoutNormalsWarnsAtEachBuildAndAFailedCookLeavesNoCloth)
{
    ClothMeshSpec spec = GridSpec(3, 1.0f);
    // MakeMesh leaves out a channel whose list is empty, so this mesh has no normals at all.
    spec.normals.clear();
    Mesh* withoutNormals = MakeMesh(spec);
    Ormel::GameObject* gameObject = MakeGameObject("Cloth", Vector3f(0.0f, 0.0f, 0.0f));
    {
        LogRecorder log;
        Ormel::InteractiveCloth* cloth = AddInteractiveCloth(*gameObject, withoutNormals);
        ASSERT_EQ(log.CountContaining("Cloth simulation requires normals!"), 1) << log.Texts();
        EXPECT_EQ(log.GetMessages()[0].mode & kLogModeWarning, (uint32_t)kLogModeWarning);
        ASSERT_NE(cloth->GetKitCloth(), nullptr);
        // The missing normals are stored as zeros, one for each vertex, so the array can be read
        // like that of a mesh that has them.
        for (uint32_t v = 0; v < cloth->GetSimulationVertexCount(); ++v)
            EXPECT_TRUE(Near(cloth->GetNormals()[v], Vector3f(0, 0, 0), 0.0f));
        // A tear factor makes the cloth anew: a build, a warning.
        cloth->SetTearFactor(1.0f);
        EXPECT_EQ(log.CountContaining("Cloth simulation requires normals!"), 2);
        // The total is checked too, so the two builds log the two warnings and nothing else.
        EXPECT_EQ(log.Count(), 2u) << log.Texts();
    }

    // A coordinate whose square is not finite: the kit will not cook it.
    spec = GridSpec(3, 1.0f);
    // Vertex 4 is the centre of the 3 × 3 grid. 1e30 squared is 1e60, beyond the largest float of
    // about 3.4e38, and becomes infinity.
    spec.positions[4] = Vector3f(0.0f, 1e30f, 0.0f);
    // The cloth of the first part is still alive, so the counts are compared with those from
    // before the failed build and not with zero.
    const int meshesBefore = GetPhysicsSDK()->GetClothMeshCount();
    const int clothsBefore = GetDynamicsScene()->GetClothCount();
    LogRecorder log;
    Ormel::InteractiveCloth* cloth = AddInteractiveCloth(*MakeGameObject("Broken", Vector3f(0, 0, 0)), MakeMesh(spec));
    EXPECT_EQ(log.CountContaining("Failed cooking cloth"), 1) << log.Texts();
    EXPECT_EQ(cloth->GetKitCloth(), nullptr);
    EXPECT_EQ(GetDynamicsScene()->GetClothCount(), clothsBefore);
    EXPECT_EQ(GetPhysicsSDK()->GetClothMeshCount(), meshesBefore);
    // The step runs with the unbuilt cloth beside the working one.
    ClothStep();
}

TEST_F(ClothTest, ATearFactorRebuildsTheClothTearableAndAttachmentTearFactorsReachTheKitPlusOne)
{
    Ormel::GameObject* gameObject = MakeGameObject("Cloth", Vector3f(0.0f, 0.0f, 0.0f));
    // The factor is set before the build, so this checks the value a build hands over: 0 plus 1.
    Ormel::InteractiveCloth* cloth =
        AddInteractiveCloth(*gameObject, MakeMesh(GridSpec(3, 1.0f)), [](Ormel::InteractiveCloth& c) { c.SetAttachmentTearFactor(0.0f); });
    physkit::Cloth* single = cloth->GetKitCloth();
    ASSERT_NE(single, nullptr);
    EXPECT_EQ(single->GetFlags() & physkit::kClothTearable, 0u);
    EXPECT_EQ(single->GetAttachmentTearFactor(), 1.0f);
    EXPECT_EQ(cloth->GetPositions().size(), 9u);
    // Four cells of two triangles each make 24 indices. With no tearing there is no spare room and
    // no parent list.
    EXPECT_EQ(cloth->GetIndices().size(), 24u);
    EXPECT_TRUE(cloth->GetParentIndices().empty());

    // Leaving 0 needs the tearable flag and larger buffers, hence the rebuild. The pointer named
    // single is not used after this line, as the kit cloth it names has been replaced.
    cloth->SetTearFactor(0.5f);
    physkit::Cloth* tearable = cloth->GetKitCloth();
    ASSERT_NE(tearable, nullptr);
    EXPECT_NE(tearable->GetFlags() & physkit::kClothTearable, 0u);
    EXPECT_EQ(tearable->GetTearFactor(), 1.5f);
    // Still one cloth in the scene: the rebuild released the one before it.
    EXPECT_EQ(GetDynamicsScene()->GetClothCount(), 1);
    // Room for every vertex and index twice over, and a parent for each.
    EXPECT_EQ(cloth->GetPositions().size(), 18u);
    EXPECT_EQ(cloth->GetIndices().size(), 48u);
    EXPECT_EQ(cloth->GetParentIndices().size(), 18u);

    // A tearable cloth takes a new factor without a build; density makes it anew.
    cloth->SetTearFactor(2.0f);
    // The same pointer shows that no build took place; the kit just has the new factor, 2 + 1 = 3.
    EXPECT_EQ(cloth->GetKitCloth(), tearable);
    EXPECT_EQ(tearable->GetTearFactor(), 3.0f);
    cloth->SetDensity(3.0f);
    // The kit cloth is fetched again after the density's rebuild, and the pointer from before it
    // is not read any more.
    ASSERT_NE(cloth->GetKitCloth(), nullptr);
    EXPECT_EQ(cloth->GetKitCloth()->GetDensity(), 3.0f);
    EXPECT_EQ(GetDynamicsScene()->GetClothCount(), 1);
}

TEST_F(ClothTest, AClothUnderPressureLosesItForGoodAtItsFirstTearAndTornVerticesStayWithinTheBuffers)
{
    Ormel::GameObject* gameObject = MakeGameObject("Balloon", Vector3f(0.0f, 2.0f, 0.0f));
    // High pressure, soft stretching and a tear factor close to 0 make the box burst by itself.
    // Gravity is off, so the pressure alone drives it.
    Ormel::InteractiveCloth* cloth = AddInteractiveCloth(*gameObject, MakeMesh(BoxSpec(0.5f)), [](Ormel::InteractiveCloth& c) {
        c.SetPressure(3.0f);
        c.SetTearFactor(0.01f);
        c.SetStretchingStiffness(0.2f);
        c.SetUseGravity(false);
    });
    ASSERT_NE(cloth->GetKitCloth(), nullptr);
    EXPECT_NE(cloth->GetKitCloth()->GetFlags() & physkit::kClothPressure, 0u);
    EXPECT_EQ(cloth->GetKitCloth()->GetPressure(), 3.0f);
    // Stops at the first tear, with 200 steps as the limit. The assertion after the loop tells a
    // tear from running out of steps.
    for (int i = 0; i < 200 && !cloth->IsTorn(); ++i)
        ClothStep();
    ASSERT_TRUE(cloth->IsTorn());
    EXPECT_EQ(cloth->GetKitCloth()->GetFlags() & physkit::kClothPressure, 0u);
    // After a tear the setter still stores its value, but the kit's pressure flag stays off until
    // the cloth is built again.
    cloth->SetPressure(2.0f);
    EXPECT_EQ(cloth->GetPressure(), 2.0f);
    EXPECT_EQ(cloth->GetKitCloth()->GetFlags() & physkit::kClothPressure, 0u);

    // Let it tear as far as it goes: every new vertex lies within the reserved room, names a
    // parent among the vertices before it and wears its parent's texture coordinates.
    for (int i = 0; i < 60; ++i)
    {
        ClothStep();
        // Called after every step, so vertices torn off in that step get their render attributes
        // before the next one adds more.
        cloth->UpdateRenderData();
    }
    const uint32_t count = cloth->GetSimulationVertexCount();
    EXPECT_GT(count, 8u);
    // Eight corners with room for twice as many give 16 as the upper limit.
    EXPECT_LE(count, 16u);
    // The weld lost no attributes, so the torn vertices are drawn from the simulation's own arrays
    // and the counts agree.
    EXPECT_EQ(cloth->GetRenderVertexCount(), count);
    // The first eight are the box's corners; vertices made by tearing are appended behind them.
    for (uint32_t v = 8; v < count; ++v)
    {
        const uint16_t parent = cloth->GetParentIndices()[v];
        // A parent may itself be a torn vertex. With the parent always the lower index, a pass in
        // ascending order finds its attributes already filled in.
        EXPECT_LT(parent, v);
        EXPECT_TRUE(cloth->GetUV0()[v] == cloth->GetUV0()[parent]) << v;
    }
    // A new build holds pressure again.
    cloth->Create();
    EXPECT_FALSE(cloth->IsTorn());
    // The pressure of 2 set after the tear is what this build uses.
    EXPECT_NE(cloth->GetKitCloth()->GetFlags() & physkit::kClothPressure, 0u);
}

TEST_F(ClothTest, AMissingColliderBetweenTwoValidAttachmentsIsSkipped)
{
    // A box of side 0.2 reaches 0.1 from its centre. The cloth's vertices are 2 / 4 = 0.5 apart,
    // so each box holds one corner vertex and none of its neighbours.
    auto corner = [&](const char* name, const Vector3f& at) {
        BoxCollider* box = AddCollider<BoxCollider>(*MakeGameObject(name, at));
        box->SetSize(Vector3f(0.2f, 0.2f, 0.2f));
        return box;
    };
    BoxCollider* first = corner("First", Vector3f(-1.0f, 0.0f, -1.0f));
    BoxCollider* gone = corner("Gone", Vector3f(1.0f, 0.0f, -1.0f));
    BoxCollider* second = corner("Second", Vector3f(1.0f, 0.0f, 1.0f));
    // The reference is made while the collider exists, since the pointer cannot be read after the
    // next line. The instance ID stays in the reference but no longer leads to an object.
    const PPtr<Collider> goneReference = PPtr<Collider>::FromInstanceID(gone->GetInstanceID());
    DestroyObjectHighLevel(gone->GetGameObject());

    Ormel::GameObject* gameObject = MakeGameObject("Cloth", Vector3f(0.0f, 0.0f, 0.0f));
    Ormel::InteractiveCloth* cloth = AddInteractiveCloth(*gameObject, MakeMesh(GridSpec(5, 2.0f)), [&](Ormel::InteractiveCloth& c) {
        // The missing collider stands in the middle, so a build that stopped at it would lose the
        // second attachment and let corner 24 fall.
        c.GetAttachedColliders() = {{PPtr<Collider>::FromInstanceID(first->GetInstanceID()), false, false},
                                    {goneReference, true, true},
                                    {PPtr<Collider>::FromInstanceID(second->GetInstanceID()), false, false}};
    });
    ASSERT_NE(cloth->GetKitCloth(), nullptr);
    EXPECT_GE(cloth->GetKitCloth()->GetAttachedParticleCount(), 2u);
    ClothSteps(30);
    const std::vector<Vector3f> particles = Particles(*cloth);
    // Also guards the indices used below: 5 × 5 vertices, the last being 24.
    ASSERT_EQ(particles.size(), 25u);
    // Corners 0 and 24 hang on the two boxes; corners 4 and 20 fell.
    EXPECT_TRUE(Near(particles[0], Vector3f(-1.0f, 0.0f, -1.0f), 0.02f));
    EXPECT_TRUE(Near(particles[24], Vector3f(1.0f, 0.0f, 1.0f), 0.02f));
    // Corner 4 at (1, 0, -1) is where the destroyed box stood, and corner 20 never had one. Both
    // hang free, so they sink while the attached corners hold.
    EXPECT_LT(particles[4].y, -0.2f);
    EXPECT_LT(particles[20].y, -0.2f);
}

TEST_F(ClothTest, ADisabledClothNeitherMovesNorCollidesAndEnablingRestoresBoth)
{
    BoxCollider* floor = AddCollider<BoxCollider>(*MakeGameObject("Floor", Vector3f(0.0f, 0.0f, 0.0f)));
    // Centred on the origin and 0.2 high, so its top lies at 0.1.
    floor->SetSize(Vector3f(4.0f, 0.2f, 4.0f));
    Ormel::GameObject* gameObject = MakeGameObject("Cloth", Vector3f(0.0f, 0.5f, 0.0f));
    Ormel::InteractiveCloth* cloth = AddInteractiveCloth(*gameObject, MakeMesh(GridSpec(4, 1.0f)));
    ASSERT_NE(cloth->GetKitCloth(), nullptr);

    cloth->SetEnabled(false);
    // Disabling adds one reason to sleep and enabling takes it away again; the cloth is awake when
    // the count is 0.
    EXPECT_EQ(cloth->GetSleepReasonCount(), 1);
    // Two flags together: one keeps the cloth from moving, the other from colliding.
    const uint32_t asleep = physkit::kClothStatic | physkit::kClothDisableCollision;
    // Compared with the whole mask, because a test for non-zero would pass with just one of the
    // two set.
    EXPECT_EQ(cloth->GetKitCloth()->GetFlags() & asleep, asleep);
    EXPECT_TRUE(cloth->GetKitCloth()->IsSleeping());
    const std::vector<Vector3f> before = Particles(*cloth);
    ClothSteps(20);
    const std::vector<Vector3f> after = Particles(*cloth);
    // No tolerance: 20 steps must leave the particles exactly where they were, not merely near.
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_TRUE(Near(before[i], after[i], 0.0f)) << i;

    cloth->SetEnabled(true);
    EXPECT_EQ(cloth->GetSleepReasonCount(), 0);
    EXPECT_EQ(cloth->GetKitCloth()->GetFlags() & asleep, 0u);
    EXPECT_FALSE(cloth->GetKitCloth()->IsSleeping());
    ClothSteps(60);
    // It fell onto the floor's top (0.1) and stays a thickness above it.
    for (const Vector3f& particle : Particles(*cloth))
    {
        // The cloth started at 0.5, so each particle has clearly moved.
        EXPECT_LT(particle.y, 0.45f);
        // The bound is half the thickness above the floor's top, 0.1 + 0.1 = 0.2, which leaves
        // some room below the full distance of 0.3.
        EXPECT_GT(particle.y, 0.1f + 0.2f * 0.5f);
    }
}

TEST_F(ClothTest, ALevelUnloadKeepsTheScenesThatHoldCloth)
{
    Ormel::InteractiveCloth* cloth = AddInteractiveCloth(*MakeGameObject("Cloth", Vector3f(0, 0, 0)), MakeMesh(GridSpec(3, 1.0f)));
    // Kept so that the comparison after the call can tell the same scene from a new one.
    physkit::Scene* scene = GetDynamicsScene();
    ASSERT_NE(cloth->GetKitCloth(), nullptr);
    // Called directly, without loading a level. The scene holds no collider or body made by this
    // test, so the cloth alone has to make it count as not empty.
    PhysicsManager::ResetSceneIfEmpty();
    EXPECT_EQ(GetDynamicsScene(), scene);
    EXPECT_EQ(scene->GetClothCount(), 1);
    EXPECT_EQ(cloth->GetKitScene(), scene);
    // A step afterwards shows that the kept scene still simulates its cloth.
    ClothStep();
    EXPECT_LT(Particles(*cloth)[0].y, 0.0f);
}
