// Materials: values by identifier and the scripts' colours, floats and textures by name on one
// store, the live sheet made again when a value is dropped, and the renderer's own copy.

#include <gtest/gtest.h>

#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/TexEnv.h"
#include "tests/Runtime/Shaders/ShaderTestSupport.h"

namespace
{
ObjectHandle<Material> MakeMaterial()
{
    return ObjectHandle<Material>(
        static_cast<Material*>(CreateObjectOfClass(kClassMaterial, 0, kMemBaseObject, kCreateObjectDefault)));
}

void ExpectLive(const Material& material, const char* name, const Vector4f& expected)
{
    const Vector4f* live = material.GetProperties().FindVector(Name(name).index);
    ASSERT_NE(live, nullptr) << name;
    EXPECT_TRUE(live->x == expected.x && live->y == expected.y && live->z == expected.z && live->w == expected.w)
        << name;
}

TEST(Material, ColoursByNameAndByIdentifierAreOneValue)
{
    ObjectHandle<Material> material = MakeMaterial();
    const ColorRGBAf white = material->GetColor("_Never");
    EXPECT_TRUE(white.r == 1 && white.g == 1 && white.b == 1 && white.a == 1);
    ColorRGBAf color;
    EXPECT_FALSE(material->GetColor(Name("_Never").index, color));
    EXPECT_FALSE(material->GetPropertiesChanged());

    material->SetColor("_Color", ColorRGBAf(0.25f, 0.5f, 0.75f, 1));
    ASSERT_TRUE(material->GetColor(Name("_Color").index, color));
    EXPECT_EQ(color.g, 0.5f);
    ExpectLive(*material, "_Color", Vector4f(0.25f, 0.5f, 0.75f, 1));
    EXPECT_TRUE(material->GetProperties().IsColorProperty(Name("_Color")));
    EXPECT_TRUE(material->GetPropertiesChanged());

    material->SetColor(Name("_Color").index, ColorRGBAf(0, 0, 1, 0.5f));
    EXPECT_EQ(material->GetColor("_Color").b, 1.0f);
}

TEST(Material, ADroppedValueLeavesTheLiveSheetAndHoldersOfTheOldSheetKeepIt)
{
    ObjectHandle<Material> material = MakeMaterial();
    Matrix4x4f warp;
    Matrix4x4SetScale(warp, Vector3f(2, 3, 4));
    material->SetColor("_Color", ColorRGBAf(1, 0, 0, 1));
    material->SetFloat(Name("_Cutoff").index, 0.5f);
    material->SetMatrix(Name("_Warp").index, warp);

    // Recorded rendering work holding the sheet across the drop.
    const Glintmark::PropertySheet& before = material->GetProperties();
    const_cast<Glintmark::PropertySheet&>(before).AddRef();
    material->RemoveFloat(Name("_Cutoff").index);
    EXPECT_NE(before.FindFloat(Name("_Cutoff").index), nullptr);
    EXPECT_EQ(before.GetOwner(), nullptr);
    const_cast<Glintmark::PropertySheet&>(before).Release();

    const Glintmark::PropertySheet& after = material->GetProperties();
    EXPECT_EQ(after.GetOwner(), material.get());
    EXPECT_EQ(after.FindFloat(Name("_Cutoff").index), nullptr);
    ExpectLive(*material, "_Color", Vector4f(1, 0, 0, 1));
    EXPECT_TRUE(after.IsColorProperty(Name("_Color")));
    int count = 0;
    const float* values = after.GetArray(Name("_Warp"), count);
    ASSERT_EQ(count, 16);
    EXPECT_EQ(values[5], 3.0f);
    // Dropping what it does not hold changes nothing.
    material->SetPropertiesChanged(false);
    material->RemoveColor(Name("_Tint").index);
    EXPECT_EQ(&material->GetProperties(), &after);
    EXPECT_FALSE(material->GetPropertiesChanged());
}

TEST(Material, TheRenderersCopyTakesEveryValueIntoASheetOfItsOwn)
{
    ObjectHandle<Material> material = MakeMaterial();
    material->SetName("Kart");
    material->SetShader(77);
    Matrix4x4f warp;
    Matrix4x4SetScale(warp, Vector3f(2, 3, 4));
    material->SetColor("_Color", ColorRGBAf(1, 0, 0, 1));
    material->SetFloat(Name("_Cutoff").index, 0.5f);
    material->SetMatrix(Name("_Warp").index, warp);

    ObjectHandle<Material> copy(material->CreateInstanceFor(42));
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy->GetName(), "Kart (Instance)");
    EXPECT_EQ(copy->GetShader(), 77);
    EXPECT_EQ(copy->GetInstanceOwner(), 42);
    float cutoff = 0;
    ASSERT_TRUE(copy->GetFloat(Name("_Cutoff").index, cutoff));
    EXPECT_EQ(cutoff, 0.5f);
    Matrix4x4f copied;
    ASSERT_TRUE(copy->GetMatrix(Name("_Warp").index, copied));
    EXPECT_EQ(copied.m_Data[10], 4.0f);
    ExpectLive(*copy, "_Color", Vector4f(1, 0, 0, 1));
    EXPECT_NE(&copy->GetProperties(), &material->GetProperties());
    EXPECT_EQ(copy->GetProperties().GetOwner(), copy.get());

    copy->SetColor("_Color", ColorRGBAf(0, 1, 0, 1));
    EXPECT_EQ(material->GetColor("_Color").r, 1.0f);
    ExpectLive(*material, "_Color", Vector4f(1, 0, 0, 1));
}

using MaterialTextureTest = ShaderPropertyTest;

// A texture is the material's by identifier; the live sheet binds it only while it is loaded.
TEST_F(MaterialTextureTest, FloatsAndTexturesByNameReachTheLiveSheetAndCopies)
{
    ObjectHandle<Material> material = MakeMaterial();
    EXPECT_EQ(material->GetFloat("_Level"), 0.0f) << "a float never set";
    EXPECT_EQ(material->GetTexture("_MainTex"), InstanceID(0)) << "a texture never set";
    material->SetFloat("_Level", 0.75f);
    float level = 0;
    ASSERT_TRUE(material->GetFloat(Name("_Level").index, level));
    EXPECT_EQ(level, 0.75f);
    ASSERT_NE(material->GetProperties().FindFloat(Name("_Level").index), nullptr);
    EXPECT_EQ(*material->GetProperties().FindFloat(Name("_Level").index), 0.75f);

    ObjectHandle<Texture2D> texture = MakeTexture2D(16, 8, kTexFormatRGBA32);
    const InstanceID photo = texture->GetInstanceID();
    material->SetPropertiesChanged(false);
    material->SetTexture("_MainTex", photo);
    EXPECT_TRUE(material->GetPropertiesChanged());
    InstanceID held = 0;
    ASSERT_TRUE(material->GetTexture(Name("_MainTex").index, held));
    EXPECT_EQ(held, photo);
    const TexEnv* env = material->GetProperties().FindTexEnv(Name("_MainTex").index);
    ASSERT_NE(env, nullptr);
    EXPECT_EQ(env->texture, texture->GetTextureID());
    EXPECT_EQ(texture->GetTexEnvCount(), 1);

    ObjectHandle<Material> copy(material->CreateInstanceFor(42));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetFloat("_Level"), 0.75f);
    EXPECT_EQ(copy->GetTexture("_MainTex"), photo);
    EXPECT_EQ(texture->GetTexEnvCount(), 2) << "the copy's sheet binds it too";
    copy->SetFloat("_Level", 0.25f);
    EXPECT_EQ(material->GetFloat("_Level"), 0.75f) << "the shared material is untouched";

    // A rebuilt sheet binds it again and the old one lets go of it.
    material->RemoveFloat(Name("_Level").index);
    EXPECT_EQ(material->GetFloat("_Level"), 0.0f);
    env = material->GetProperties().FindTexEnv(Name("_MainTex").index);
    ASSERT_NE(env, nullptr);
    EXPECT_EQ(env->texture, texture->GetTextureID());
    EXPECT_EQ(texture->GetTexEnvCount(), 2);

    // Gone, it stays the material's value and the next sheet binds nothing.
    texture.reset();
    EXPECT_EQ(material->GetTexture("_MainTex"), photo);
    material->SetColor("_Color", ColorRGBAf(1, 0, 0, 1));
    material->RemoveColor(Name("_Color").index);
    env = material->GetProperties().FindTexEnv(Name("_MainTex").index);
    ASSERT_NE(env, nullptr);
    EXPECT_EQ(env->texture, 0u);
    material->SetTexture("_Detail", photo);
    EXPECT_EQ(material->GetTexture("_Detail"), photo);
    EXPECT_EQ(material->GetProperties().FindTexEnv(Name("_Detail").index)->texture, 0u);
}
} // namespace
