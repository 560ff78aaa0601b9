// Physic materials: what a material hands the kit (frictions, restitution clamped, combine
// modes, anisotropy from a second direction of at least 0.1), the default material in kit
// material 0, a material the kit refuses, the former field name, a scene rebuild, and boxes
// on a slope that slide or hold as their combined friction says.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Runtime/Core/Transfer/RenamedFields.h"
#include "Runtime/Physics/Colliders.h"
#include "Runtime/Physics/KitConversions.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/Runtime/Physics/PhysicsTestSupport.h"

namespace
{
physkit::MaterialDesc KitSettings(const PhysicMaterial& material)
{
    physkit::MaterialDesc desc;
    if (material.GetKitMaterial() != nullptr)
        material.GetKitMaterial()->SaveToDesc(desc);
    return desc;
}

physkit::MaterialDesc DefaultKitSettings()
{
    physkit::MaterialDesc desc;
    GetDynamicsScene()->GetMaterialFromIndex(0)->SaveToDesc(desc);
    return desc;
}
} // namespace

using PhysicMaterialTest = PhysicsTest;

TEST_F(PhysicMaterialTest, AResetMaterialReachesTheKitAsAnIsotropicAveragingSurface)
{
    auto* material =
        static_cast<PhysicMaterial*>(CreateObjectOfClass(kClassPhysicMaterial, 0, kMemBaseObject, kCreateObjectDefault));
    m_Materials.push_back(material->GetInstanceID());
    EXPECT_EQ(material->GetMaterialIndex(), -1);
    material->Reset();
    material->AfterLoad(kAfterLoadDefault);
    ASSERT_NE(material->GetKitMaterial(), nullptr);
    EXPECT_GT(material->GetMaterialIndex(), 2) << "after the default and the two built-in materials";
    physkit::MaterialDesc desc = KitSettings(*material);
    EXPECT_FLOAT_EQ(desc.dynamicFriction, 0.4f);
    EXPECT_FLOAT_EQ(desc.staticFriction, 0.4f);
    EXPECT_FLOAT_EQ(desc.restitution, 0.0f);
    EXPECT_EQ(desc.frictionCombineMode, physkit::kCombineAverage);
    EXPECT_EQ(desc.restitutionCombineMode, physkit::kCombineAverage);
    EXPECT_EQ(desc.flags & physkit::kMaterialFlagAnisotropic, 0u);
}

TEST_F(PhysicMaterialTest, ValuesReachTheKitWithBouncinessClampedAndAnisotropyFromALengthOf0_1)
{
    struct Case
    {
        float bounciness;
        Vector3f direction;
        float kitRestitution;
        bool anisotropic;
        Vector3f kitDirection;
    };
    for (const Case& c : {Case{1.5f, {0, 0, 0.05f}, 1.0f, false, {0, 0, 0}}, Case{-0.2f, {0, 0, 2}, 0.0f, true, {0, 0, 1}},
                          Case{0.5f, {3, 0, 4}, 0.5f, true, {0.6f, 0, 0.8f}}})
    {
        StoredMaterialValues values;
        values.bounciness = c.bounciness;
        values.frictionDirection2 = c.direction;
        values.dynamicFriction2 = 0.1f;
        values.staticFriction2 = 0.2f;
        values.frictionCombine = 3;
        values.bounceCombine = 1;
        PhysicMaterial* material = MakeMaterial(values);
        physkit::MaterialDesc desc = KitSettings(*material);
        EXPECT_FLOAT_EQ(desc.restitution, c.kitRestitution) << c.bounciness;
        EXPECT_EQ((desc.flags & physkit::kMaterialFlagAnisotropic) != 0, c.anisotropic) << c.direction.z;
        EXPECT_TRUE(Near(FromKit(desc.anisotropyDirection), c.kitDirection)) << c.direction.z;
        EXPECT_FLOAT_EQ(desc.dynamicFrictionV, 0.1f);
        EXPECT_FLOAT_EQ(desc.staticFrictionV, 0.2f);
        EXPECT_EQ(desc.frictionCombineMode, physkit::kCombineMax);
        EXPECT_EQ(desc.restitutionCombineMode, physkit::kCombineMin);
        EXPECT_FLOAT_EQ(material->GetBounciness(), c.bounciness) << "the stored value stays";
    }

    // A later AfterLoad updates the same kit material in place.
    PhysicMaterial* material = MakeMaterial();
    physkit::Material* kit = material->GetKitMaterial();
    material->SetFrictionDirection2(Vector3f(0, 2, 0));
    material->SetDynamicFriction(0.9f);
    material->AfterLoad(kAfterLoadDefault);
    EXPECT_EQ(material->GetKitMaterial(), kit);
    EXPECT_FLOAT_EQ(KitSettings(*material).dynamicFriction, 0.9f);
    EXPECT_NE(KitSettings(*material).flags & physkit::kMaterialFlagAnisotropic, 0u);
    material->SetFrictionDirection2(Vector3f(0, 0, 0));
    material->AfterLoad(kAfterLoadDefault);
    EXPECT_EQ(KitSettings(*material).flags & physkit::kMaterialFlagAnisotropic, 0u);
}

TEST_F(PhysicMaterialTest, TheStoredFormKeepsItsNamesAndTheFormerBouncyness)
{
    const FormerFieldNames* former = FindFormerFieldNames("PhysicMaterial", "bounciness");
    ASSERT_NE(former, nullptr);
    EXPECT_EQ(former->count("bouncyness"), 1u);

    StoredMaterialValues values;
    values.name = "Rubber";
    values.bounciness = 0.75f;
    values.frictionDirection2 = Vector3f(1, 2, 3);
    PhysicMaterial* material = MakeMaterial(values);
    EXPECT_STREQ(material->GetName(), "Rubber");
    EXPECT_FLOAT_EQ(material->GetBounciness(), 0.75f);
    EXPECT_TRUE(Near(material->GetFrictionDirection2(), Vector3f(1, 2, 3)));
    TypeTree tree;
    EXPECT_EQ(StoredFields(*material, tree),
              (std::vector<std::string>{"m_Name:string:32769", "dynamicFriction:float:2048", "staticFriction:float:2048",
                                        "bounciness:float:2048", "frictionCombine:int", "bounceCombine:int",
                                        "frictionDirection2:Vector3f:2097152", "dynamicFriction2:float",
                                        "staticFriction2:float"}));
}

TEST_F(PhysicMaterialTest, TheDefaultMaterialFillsKitMaterial0)
{
    physkit::MaterialDesc plain = DefaultKitSettings();
    EXPECT_FLOAT_EQ(plain.dynamicFriction, 0.6f);
    EXPECT_FLOAT_EQ(plain.staticFriction, 0.6f);
    EXPECT_FLOAT_EQ(plain.restitution, 0.0f);

    StoredMaterialValues values;
    values.dynamicFriction = 0.1f;
    values.staticFriction = 0.2f;
    values.bounciness = 0.3f;
    values.frictionCombine = 2;
    PhysicMaterial* material = MakeMaterial(values);
    m_Manager->SetDefaultMaterial(PPtr<PhysicMaterial>(material));
    EXPECT_EQ(m_Manager->GetDefaultMaterialObject(), material);
    physkit::MaterialDesc zero = DefaultKitSettings();
    EXPECT_FLOAT_EQ(zero.dynamicFriction, 0.1f);
    EXPECT_FLOAT_EQ(zero.staticFriction, 0.2f);
    EXPECT_FLOAT_EQ(zero.restitution, 0.3f);
    EXPECT_EQ(zero.frictionCombineMode, physkit::kCombineMultiply);

    // The default material changed and loaded again: material 0 follows.
    material->SetStaticFriction(0.7f);
    material->AfterLoad(kAfterLoadDefault);
    EXPECT_FLOAT_EQ(DefaultKitSettings().staticFriction, 0.7f);

    m_Manager->SetDefaultMaterial(PPtr<PhysicMaterial>());
    EXPECT_FLOAT_EQ(DefaultKitSettings().dynamicFriction, 0.6f);
    EXPECT_EQ(DefaultKitSettings().frictionCombineMode, physkit::kCombineAverage);
}

TEST_F(PhysicMaterialTest, AMaterialTheKitRefusesIsReportedAndCollidersUseTheDefault)
{
    StoredMaterialValues values;
    values.name = "Broken";
    values.dynamicFriction = std::numeric_limits<float>::quiet_NaN();
    values.bounceCombine = 9;
    LogRecorder log;
    PhysicMaterial* material = MakeMaterial(values);
    EXPECT_EQ(material->GetKitMaterial(), nullptr);
    EXPECT_EQ(material->GetMaterialIndex(), 0);
    EXPECT_EQ(log.CountContaining("Invalid physics material Broken"), 1) << log.Texts();

    Ormel::GameObject* floor = MakeGameObject("Floor", Vector3f());
    BoxCollider* box = AddCollider<BoxCollider>(*floor);
    box->SetMaterial(PPtr<PhysicMaterial>(material));
    EXPECT_EQ(box->GetShape()->GetMaterial(), 0);

    // The next AfterLoad tries again.
    material->SetDynamicFriction(0.5f);
    material->SetBounceCombine(3);
    material->AfterLoad(kAfterLoadDefault);
    ASSERT_NE(material->GetKitMaterial(), nullptr);
    EXPECT_GT(material->GetMaterialIndex(), 0);
}

TEST_F(PhysicMaterialTest, MaterialsKeepTheirSettingsWhenAnEmptySceneIsRebuilt)
{
    StoredMaterialValues values;
    values.dynamicFriction = 0.25f;
    values.frictionDirection2 = Vector3f(0, 0, 1);
    PhysicMaterial* material = MakeMaterial(values);
    PhysicsManager::ResetSceneIfEmpty();
    ASSERT_NE(GetDynamicsScene(), nullptr);
    ASSERT_NE(material->GetKitMaterial(), nullptr);
    EXPECT_EQ(GetDynamicsScene()->GetMaterialFromIndex((uint16_t)material->GetMaterialIndex()), material->GetKitMaterial());
    physkit::MaterialDesc desc = KitSettings(*material);
    EXPECT_FLOAT_EQ(desc.dynamicFriction, 0.25f);
    EXPECT_NE(desc.flags & physkit::kMaterialFlagAnisotropic, 0u);
}

// A box on a ground tilted by 30 degrees: a combined friction of 0.577 holds it.
TEST_F(PhysicMaterialTest, ABoxOnASlopeSlidesOrHoldsAsItsCombinedFrictionSays)
{
    StoredMaterialValues iceValues;
    iceValues.name = "Ice";
    iceValues.dynamicFriction = iceValues.staticFriction = 0.05f;
    StoredMaterialValues rubberValues;
    rubberValues.name = "Rubber";
    rubberValues.dynamicFriction = rubberValues.staticFriction = 0.8f;
    PhysicMaterial* ice = MakeMaterial(iceValues);
    PhysicMaterial* rubber = MakeMaterial(rubberValues);
    rubberValues.name = "Rubber that keeps the larger";
    rubberValues.frictionCombine = 3;
    PhysicMaterial* maxRubber = MakeMaterial(rubberValues);
    rubberValues.name = "Rubber that keeps the smaller";
    rubberValues.frictionCombine = 1;
    PhysicMaterial* minRubber = MakeMaterial(rubberValues);
    const Quaternionf tilt(0.0f, 0.0f, std::sin(3.14159265f / 12.0f), std::cos(3.14159265f / 12.0f));

    struct Case
    {
        const char* what;
        PhysicMaterial* box;
        PhysicMaterial* ground;
        PhysicMaterial* defaultMaterial;
        bool slides;
    };
    const Case cases[] = {
        {"ice on ice", ice, ice, nullptr, true},
        {"rubber on rubber", rubber, rubber, nullptr, false},
        {"rubber on ice, average", rubber, ice, nullptr, true},
        {"rubber on ice, the rubber's maximum", maxRubber, ice, nullptr, false},
        {"rubber on ice, the rubber's minimum", minRubber, ice, nullptr, true},
        {"no materials on a default of ice", nullptr, nullptr, ice, true},
        {"no materials on a default of rubber", nullptr, nullptr, rubber, false},
    };
    float x = 0.0f;
    for (const Case& c : cases)
    {
        m_Manager->SetDefaultMaterial(PPtr<PhysicMaterial>(c.defaultMaterial));
        Ormel::GameObject* ground = MakeGameObject("Ground", Vector3f(x, 0.0f, 0.0f));
        ground->GetTransform()->SetWorldRotation(tilt);
        BoxCollider* slope = AddCollider<BoxCollider>(*ground);
        slope->SetSize(Vector3f(40.0f, 1.0f, 4.0f));
        slope->SetMaterial(PPtr<PhysicMaterial>(c.ground));
        Vector3f start = Vector3f(x, 0.0f, 0.0f) + RotateVectorByQuat(tilt, Vector3f(0.0f, 1.01f, 0.0f));
        Rigidbody* body = MakeBody("Box", start);
        body->GetGameObject()->GetTransform()->SetWorldRotation(tilt);
        AddCollider<BoxCollider>(*body->GetGameObject())->SetMaterial(PPtr<PhysicMaterial>(c.box));
        RestartTime();
        for (int i = 0; i < 75; ++i)
            RunStep();
        float moved = Magnitude(WorldPosition(*body) - start);
        if (c.slides)
            EXPECT_GT(moved, 0.5f) << c.what;
        else
            EXPECT_LT(moved, 0.05f) << c.what;
        DestroyObjectHighLevel(body->GetGameObject());
        DestroyObjectHighLevel(ground);
        x += 100.0f;
    }
    m_Manager->SetDefaultMaterial(PPtr<PhysicMaterial>());
}
