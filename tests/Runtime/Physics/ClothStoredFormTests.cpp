// The stored forms of the cloths and the cloth renderer: their fields in order, and stored
// attachment and coefficient counts larger than the bytes behind them, which end the read with
// its error and leave only what the bytes hold.

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "Runtime/Physics/ClothRenderer.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/Runtime/Physics/ClothTestSupport.h"

namespace
{
// The game object, the behaviour's enabled flag, then the cloth base's fields.
StoredFormBuilder StoredClothBase(int32_t gameObject)
{
    // The calls append values in the order the read takes them, so a swapped or left-out call
    // shifts the fields after it.
    StoredFormBuilder form;
    form.Reference(gameObject).Byte(1).Align();
    // Bending 0, stretching 1, damping 0 and thickness 0.2, then gravity on and self-collision
    // off. The two flag bytes are padded so that the next float starts aligned.
    form.Floats({0.0f, 1.0f, 0.0f, 0.2f}).Byte(1).Byte(0).Align();
    // External acceleration, then random acceleration, both zero. A derived cloth's fields follow
    // directly, so callers go on appending to the returned form.
    form.Floats({0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f});
    return form;
}
} // namespace

TEST_F(ClothTest, TheClothsAndTheirRendererStoreTheirFieldsInOrder)
{
    Ormel::GameObject* gameObject = MakeGameObject("Cloth", Vector3f(0, 0, 0));
    // Each entry is the field's name and type, with a number after a second colon on some fields.
    // The comparison is on whole strings, so a changed name, type, number or position fails the
    // test.
    const std::string component = "m_GameObject:PPtr<GameObject>:65601";
    // Both cloths start with these fields. The renderer shares just the game object entry with
    // them: its m_Enabled is a bool, where the cloths store a UInt8.
    const std::vector<std::string> base = {component, "m_Enabled:UInt8:257",
                                           "m_BendingStiffness:float", "m_StretchingStiffness:float",
                                           "m_Damping:float", "m_Thickness:float", "m_UseGravity:bool",
                                           "m_SelfCollision:bool", "m_ExternalAcceleration:Vector3f",
                                           "m_RandomAcceleration:Vector3f"};
    // The derived class's fields come after the base's, so the expected list is a copy of the base
    // with its own fields appended.
    std::vector<std::string> interactive = base;
    interactive.insert(interactive.end(), {"m_Mesh:PPtr<Mesh>", "m_Friction:float", "m_Density:float", "m_Pressure:float",
                                           "m_CollisionResponse:float", "m_AttachmentTearFactor:float",
                                           "m_AttachmentResponse:float", "m_TearFactor:float",
                                           "m_AttachedColliders:vector:32768"});
    std::vector<std::string> skinned = base;
    skinned.insert(skinned.end(), {"m_WorldVelocityScale:float", "m_WorldAccelerationScale:float", "m_Coefficients:vector"});
    struct Case
    {
        ClassID classID;
        std::vector<std::string> fields;
    } cases[] = {{kClassInteractiveCloth, interactive},
                 {kClassSkinnedCloth, skinned},
                 {kClassClothRenderer,
                  {component, "m_Enabled:bool:1", "m_CastShadows:bool", "m_ReceiveShadows:bool",
                   "m_LightmapIndex:UInt8:8388609", "m_LightmapTilingOffset:Vector4f:10485761", "m_Materials:vector",
                   "m_SubsetIndices:vector:1", "m_StaticBatchRoot:PPtr<Transform>:1", "m_UseLightProbes:bool",
                   "m_LightProbeAnchor:PPtr<Transform>", "m_SortingLayerID:unsigned int:1", "m_SortingOrder:SInt16:1",
                   "m_PauseWhenNotVisible:bool"}}};
    // The three components go onto the same game object, and the interactive cloth stays there for
    // the attachment check after the loop.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.classID);
        Ormel::Component* component = CreateAndAddComponent(*gameObject, c.classID, nullptr);
        ASSERT_NE(component, nullptr);
        // A fresh tree for each class, so no nodes from the case before are left in it.
        TypeTree tree;
        EXPECT_EQ(StoredFields(*component, tree), c.fields);
    }
    // An attachment: its collider and the two flags.
    TypeTree tree;
    // The call is made for the tree it fills, not for the list it returns. The cloth has no
    // attachments, so the element's layout has to come from the described type and not from stored
    // elements.
    StoredFields(*gameObject->QueryComponent<Ormel::InteractiveCloth>(), tree);
    std::vector<std::string> attachment;
    // A std::function rather than auto, because the lambda calls itself by name. It walks the
    // whole tree and gathers the child names under each ClothAttachment node, so a second such
    // node would repeat the names and fail the comparison.
    std::function<void(const TypeTree&)> find = [&](const TypeTree& node) {
        if (std::string(node.m_Type.c_str()) == "ClothAttachment")
            for (const TypeTree& child : node.m_Children)
                attachment.push_back(child.m_Name.c_str());
        for (const TypeTree& child : node.m_Children)
            find(child);
    };
    find(tree);
    EXPECT_EQ(attachment, (std::vector<std::string>{"m_Collider", "m_TwoWayInteraction", "m_Tearable"}));
}

TEST_F(ClothTest, StoredCountsBeyondTheBytesPresentEndTheReadWithItsError)
{
    Ormel::GameObject* gameObject = MakeGameObject("Cloth", Vector3f(0, 0, 0));
    const int32_t id = gameObject->GetInstanceID();
    {
        // Attachments: a count of two thousand million, and one attachment's bytes.
        StoredFormBuilder form = StoredClothBase(id);
        // No mesh, then friction 0.5, density 1, pressure 0, collision response 0, attachment tear
        // factor 0.5, attachment response 0.2 and tear factor 0, in the order of the stored
        // fields.
        form.Reference(0).Floats({0.5f, 1.0f, 0.0f, 0.0f, 0.5f, 0.2f, 0.0f});
        form.Int(std::numeric_limits<int32_t>::max()).Reference(0).Byte(1).Byte(1).Align();
        // Recording starts just before the load, so the count covers that load's messages alone.
        LogRecorder log;
        auto* cloth = Load<Ormel::InteractiveCloth>(*gameObject, form.Bytes());
        // One error for the whole read, not one for each of the 2147483647 attachments that the
        // count promises.
        EXPECT_EQ(log.CountContaining("Error while reading serialized data."), 1) << log.Texts();
        // Whether the one attachment that was present is kept is left open; what matters is that
        // the list did not grow to the stored count.
        EXPECT_LE(cloth->GetAttachedColliders().size(), 1u);
        // The mesh reference is null, so there is nothing to build a kit cloth from.
        EXPECT_EQ(cloth->GetKitCloth(), nullptr);
    }
    {
        // The skinned cloth builds from the mesh of the renderer beside it, so the renderer and
        // its mesh have to be there before the cloth is loaded.
        auto* renderer = static_cast<SkinnedMeshRenderer*>(CreateAndAddComponent(*gameObject, kClassSkinnedMeshRenderer, nullptr));
        renderer->SetMesh(MakeMesh(GridSpec(3, 1.0f))->GetInstanceID());
        // Coefficients: a count of a thousand million, and two records' bytes.
        StoredFormBuilder form = StoredClothBase(id);
        // The two world scales, the count, then two records of four floats. At 16 bytes a record,
        // 1 << 30 of them come to 2^34 bytes, a product that wraps to 0 in 32 bits.
        form.Floats({0.5f, 1.0f}).Int(1 << 30).Floats({0.1f, 0.0f, 0.5f, 0.0f, 0.1f, 0.0f, 0.5f, 0.0f});
        LogRecorder log;
        auto* cloth = Load<Ormel::SkinnedCloth>(*gameObject, form.Bytes());
        EXPECT_EQ(log.CountContaining("Error while reading serialized data."), 1) << log.Texts();
        // What the bytes could not hold is not there; the build gives every vertex its default.
        ASSERT_NE(cloth->GetKitCloth(), nullptr);
        // A grid of 3 × 3 has nine vertices, and the list is sized to them, neither to the stored
        // count nor to the two records present.
        EXPECT_EQ(cloth->GetCoefficients().size(), 9u);
        // The first stored record starts with 0.1, so 0.05 shows that the build's default took its
        // place.
        EXPECT_EQ(cloth->GetCoefficients()[0].maxDistance, 0.05f);
    }
}

TEST_F(ClothTest, StoredSettingsTheKitCannotTakeLeaveTheClothUnbuiltAndNothingBehind)
{
    Ormel::GameObject* gameObject = MakeGameObject("Cloth", Vector3f(0, 0, 0));
    Mesh* mesh = MakeMesh(GridSpec(3, 1.0f));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    StoredFormBuilder form;
    form.Reference(gameObject->GetInstanceID()).Byte(1).Align();
    // Bending 5, stretching not a number, damping -1, thickness not a number.
    form.Floats({5.0f, nan, -1.0f, nan}).Byte(7).Byte(9).Align();
    // External acceleration with x not a number and y 1e30; the random acceleration is zero, so
    // the setters further down need not touch it.
    form.Floats({nan, 1e30f, 0.0f, 0.0f, 0.0f, 0.0f});
    // Friction not a number, density -1, pressure 1e30, collision response not a number,
    // attachment tear factor -5, attachment response 9, tear factor 1e30, and no attachments.
    form.Reference(mesh->GetInstanceID()).Floats({nan, -1.0f, 1e30f, nan, -5.0f, 9.0f, 1e30f}).Int(0);
    // Taken before the load, so that a cooked mesh left over from the failed build would show as a
    // difference afterwards.
    const int meshes = GetPhysicsSDK()->GetClothMeshCount();
    LogRecorder log;
    auto* cloth = Load<Ormel::InteractiveCloth>(*gameObject, form.Bytes());
    EXPECT_EQ(cloth->GetKitCloth(), nullptr);
    EXPECT_GE(log.Count(), 1u);
    EXPECT_EQ(GetDynamicsScene()->GetClothCount(), 0);
    EXPECT_EQ(GetPhysicsSDK()->GetClothMeshCount(), meshes);
    // The component is still on the game object without a kit cloth, and a step has to run with it
    // there.
    ClothStep();

    // Set right through the setters, the next load builds it.
    cloth->SetBendingStiffness(0.5f);
    cloth->SetStretchingStiffness(1.0f);
    cloth->SetDamping(0.1f);
    cloth->SetThickness(0.1f);
    cloth->SetFriction(0.5f);
    cloth->SetDensity(1.0f);
    cloth->SetPressure(0.0f);
    cloth->SetCollisionResponse(0.0f);
    cloth->SetAttachmentTearFactor(0.5f);
    cloth->SetAttachmentResponse(0.5f);
    cloth->SetTearFactor(0.0f);
    cloth->SetExternalAcceleration(Vector3f(0, 0, 0));
    // The same call that ends AddInteractiveCloth: it builds from the settings as they stand now.
    cloth->AfterLoad(kAfterLoadDefault);
    ASSERT_NE(cloth->GetKitCloth(), nullptr);
    ClothStep();
    // External and random acceleration are both zero, so the fall comes from gravity, whose stored
    // byte was 7 and is taken as on.
    EXPECT_LT(Particles(*cloth)[0].y, 0.0f);
}
