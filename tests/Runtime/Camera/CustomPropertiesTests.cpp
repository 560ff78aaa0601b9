// A renderer's own property values applied to the material it draws with: which records reach
// the material and how, colours in linear space, and the material's own values back for every
// other renderer that shares it.

#include <gtest/gtest.h>

#include <cstring>

#include "Runtime/Camera/RenderLoops/CustomProperties.h"
#include "Runtime/Core/BaseClasses/GameManager.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/BaseRenderer.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Graphics/RendererAnimationBinding.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "tests/Runtime/Camera/DrawingTestSupport.h"
#include "tests/Runtime/Shaders/RuntimeShaderTestSupport.h"

using Ormel::Material;

namespace
{
// A renderer of the test's own: only its property values matter here.
class ValuesRenderer : public BaseRenderer
{
public:
    ValuesRenderer() : BaseRenderer(kRendererMesh) {}
    void Render(int, const VertexChannelMap&) override {}
    void UpdateTransformInfo() override {}
    int GetLayer() const override { return 0; }
    int GetMaterialCount() const override { return 1; }
    PPtr<Material> GetMaterial(int) const override { return PPtr<Material>(); }

    ValuesRenderer& Add(const char* name, std::initializer_list<float> values, int rows, int columns)
    {
        GetOrCreateCustomProperties().AddProperty(FastPropertyName(name).index, values.begin(), rows, columns, 1);
        ComputeCustomPropertiesHash();
        return *this;
    }
};

int32_t Name(const char* name)
{
    return FastPropertyName(name).index;
}

const float* LiveVector(Material& material, const char* name)
{
    const Vector4f* vector = material.GetProperties().FindVector(Name(name));
    return vector != nullptr ? &vector->x : nullptr;
}

void ExpectColor(Material& material, const char* name, const ColorRGBAf& expected)
{
    ASSERT_NE(LiveVector(material, name), nullptr) << name;
    const ColorRGBAf color = material.GetColor(FastPropertyName(name));
    EXPECT_FLOAT_EQ(color.r, expected.r) << name;
    EXPECT_FLOAT_EQ(color.g, expected.g) << name;
    EXPECT_FLOAT_EQ(color.b, expected.b) << name;
    EXPECT_FLOAT_EQ(color.a, expected.a) << name;
    const float* live = LiveVector(material, name);
    ASSERT_NE(live, nullptr) << name;
    EXPECT_FLOAT_EQ(live[0], expected.r) << name;
    EXPECT_FLOAT_EQ(live[3], expected.a) << name;
}

// The player settings in their slot while it lives, with the device able to draw in linear
// space.
class PlayerSettingsInSlot
{
public:
    explicit PlayerSettingsInSlot(int activeColorSpace) : m_Settings(kMemBaseObject), m_Caps(gGraphicsCaps)
    {
        m_Settings.m_ActiveColorSpace = activeColorSpace;
        gGraphicsCaps.hasSRGBFormats = true;
        SetManagerInContext(kPlayerSettingsSlot, &m_Settings);
    }
    ~PlayerSettingsInSlot()
    {
        SetManagerInContext(kPlayerSettingsSlot, nullptr);
        gGraphicsCaps = m_Caps;
    }

private:
    PlayerSettings m_Settings;
    GraphicsCaps m_Caps;
};

class CustomProperties : public ::testing::Test
{
protected:
    void SetUp() override
    {
        shader = MakeObject<Shader>();
        // Sub-shader 0 uses nothing; sub-shader 1 uses these. The shader declares "_Color" alone,
        // so that the material saves it.
        Glintmark::RuntimeShader* runtime = new Glintmark::RuntimeShader();
        auto* defaults = new Glintmark::PropertySheet();
        defaults->AddColorProperty(FastPropertyName("_Color"));
        defaults->SetVector(FastPropertyName("_Color"), Vector4f(1, 1, 1, 1));
        runtime->SetDefaultProperties(defaults);
        AddSubShader(*runtime);
        Glintmark::SubShader& used = AddSubShader(*runtime);
        for (const char* name : {"_Color", "_Cutoff", "_Warp", "_MainTex", "_Offset"})
            used.AddReferencedProperty(FastPropertyName(name));
        shader->SetRuntimeShader(runtime);
        material = MakeObject<Material>();
        material->SetShader(shader);
        material->SetColor(FastPropertyName("_Color"), ColorRGBAf(1, 1, 1, 1));
    }
    void TearDown() override
    {
        PutBackRendererValues();
        DestroyObjectHighLevel(material);
        DestroyObjectHighLevel(shader);
    }
    Shader* shader = nullptr;
    Material* material = nullptr;
};

TEST_F(CustomProperties, ColoursFloatsAndMatricesOfUsedPropertiesReachTheMaterial)
{
    ValuesRenderer renderer;
    renderer.Add("_Color", {0.5f, 0.25f, 0, 1}, 1, 4)
        .Add("_Cutoff", {0.75f}, 1, 1)
        .Add("_Warp", {1, 0, 0, 0, 0, 2, 0, 0, 0, 0, 3, 0, 4, 5, 6, 1}, 4, 4)
        .Add("_Offset", {1, 2}, 1, 2)          // a shape the loops do not apply
        .Add("_Tint", {0, 1, 0, 1}, 1, 4);     // a property the sub-shader does not use
    renderer.GetOrCreateCustomProperties().AddTexture(Name("_MainTex"), 2, 77);

    // A sub-shader that uses nothing, one that does not exist: nothing is applied.
    ApplyCustomProperties(renderer, *material, *shader, 0);
    ApplyCustomProperties(renderer, *material, *shader, 2);
    ApplyCustomProperties(renderer, *material, *shader, -1);
    ExpectColor(*material, "_Color", ColorRGBAf(1, 1, 1, 1));
    EXPECT_EQ(material->GetProperties().FindFloat(Name("_Cutoff")), nullptr);

    ApplyCustomProperties(renderer, *material, *shader, 1);
    ExpectColor(*material, "_Color", ColorRGBAf(0.5f, 0.25f, 0, 1));
    ASSERT_NE(material->GetProperties().FindFloat(Name("_Cutoff")), nullptr);
    EXPECT_EQ(*material->GetProperties().FindFloat(Name("_Cutoff")), 0.75f);
    int count = 0;
    const float* warp = material->GetProperties().GetArray(FastPropertyName("_Warp"), count);
    ASSERT_NE(warp, nullptr);
    ASSERT_EQ(count, 16);
    EXPECT_EQ(warp[5], 2.0f);
    EXPECT_EQ(warp[14], 6.0f);
    // The texture record, the other shape and the unused property are left alone.
    EXPECT_EQ(material->GetProperties().FindFloat(Name("_MainTex")), nullptr);
    EXPECT_EQ(material->GetProperties().FindTexEnv(Name("_MainTex")), nullptr);
    EXPECT_EQ(material->GetProperties().FindArray(Name("_Offset")), nullptr);
    EXPECT_EQ(material->GetProperties().FindFloat(Name("_Offset")), nullptr);
    EXPECT_EQ(material->GetProperties().FindVector(Name("_Tint")), nullptr);
}

// A block holds its colours linear already: the pass gets them converted
// once, whether added as a colour or animated one component at a time.
TEST_F(CustomProperties, ColoursGoLinearOnceInTheLinearColourSpace)
{
    PlayerSettingsInSlot linear(1);
    ValuesRenderer renderer;
    renderer.GetOrCreateCustomProperties().AddColor(Name("_Color"), ColorRGBAf(0.5f, 0.04f, 2.0f, 0.5f));
    renderer.ComputeCustomPropertiesHash();
    ApplyCustomProperties(renderer, *material, *shader, 1);
    // Saved in gamma space, read back from the live sheet in gamma space (the way back to
    // gamma space is good to about 1e-5).
    EXPECT_NEAR(material->GetSavedProperties().m_Colors.at(FastPropertyName("_Color")).r, 0.5f, 3e-5f);
    EXPECT_NEAR(material->GetColor(FastPropertyName("_Color")).r, 0.5f, 3e-5f);
    const float* live = LiveVector(*material, "_Color");
    ASSERT_NE(live, nullptr);
    EXPECT_NEAR(live[0], 0.2140411f, 1e-5f);
    EXPECT_NEAR(live[1], 0.04f / 12.92f, 1e-6f);
    EXPECT_NEAR(live[2], std::pow(2.0f, 2.4f), 5e-4f);
    EXPECT_EQ(live[3], 0.5f);

    // A colour component an animation writes through the renderer's binding.
    MeshRenderer* animated = MakeObject<MeshRenderer>();
    RendererMaterialAnimationBinding binding;
    GenericBinding generic;
    ASSERT_TRUE(binding.AttributeFromName("material._Color.r", false, generic));
    BoundValueHandle red;
    red.targetObject = animated;
    red.bindType = kRendererMaterialPropertyBindingType;
    binding.BindTarget(*animated, generic, red);
    binding.WriteFloat(red, 0.5f);
    ASSERT_NE(animated->GetCustomProperties(), nullptr);
    ApplyCustomProperties(*animated, *material, *shader, 1);
    live = LiveVector(*material, "_Color");
    ASSERT_NE(live, nullptr);
    EXPECT_NEAR(live[0], 0.2140411f, 1e-5f);
    PutBackRendererValues();
    DestroyObjectHighLevel(animated);
}

TEST_F(CustomProperties, RenderersSharingAMaterialDrawWithTheirOwnValuesOrTheMaterials)
{
    ValuesRenderer red, plain, cutout;
    red.Add("_Color", {1, 0, 0, 1}, 1, 4).Add("_Cutoff", {0.5f}, 1, 1).Add("_Color", {0, 0, 1, 1}, 1, 4);
    cutout.Add("_Cutoff", {0.25f}, 1, 1);
    EXPECT_EQ(plain.GetCustomPropertiesHash(), 0u);

    // The later of two records of one name wins for the renderer's draw.
    ApplyCustomProperties(red, *material, *shader, 1);
    ExpectColor(*material, "_Color", ColorRGBAf(0, 0, 1, 1));
    ASSERT_NE(material->GetProperties().FindFloat(Name("_Cutoff")), nullptr);

    // Without values: the material's own colour, and no cut-off, which it never had.
    ApplyCustomProperties(plain, *material, *shader, 1);
    ExpectColor(*material, "_Color", ColorRGBAf(1, 1, 1, 1));
    EXPECT_EQ(material->GetProperties().FindFloat(Name("_Cutoff")), nullptr);

    // Other values: its own cut-off over the material's own colour.
    ApplyCustomProperties(red, *material, *shader, 1);
    ApplyCustomProperties(cutout, *material, *shader, 1);
    ExpectColor(*material, "_Color", ColorRGBAf(1, 1, 1, 1));
    ASSERT_NE(material->GetProperties().FindFloat(Name("_Cutoff")), nullptr);
    EXPECT_EQ(*material->GetProperties().FindFloat(Name("_Cutoff")), 0.25f);

    // Once the camera has rendered, the material holds its own values again.
    PutBackRendererValues();
    ExpectColor(*material, "_Color", ColorRGBAf(1, 1, 1, 1));
    EXPECT_EQ(material->GetProperties().FindFloat(Name("_Cutoff")), nullptr);

    // A value changed since the renderer wrote it (by a script, say) is not taken back.
    ApplyCustomProperties(red, *material, *shader, 1);
    material->SetColor(FastPropertyName("_Color"), ColorRGBAf(0, 1, 0, 1));
    ApplyCustomProperties(plain, *material, *shader, 1);
    ExpectColor(*material, "_Color", ColorRGBAf(0, 1, 0, 1));
    EXPECT_EQ(material->GetProperties().FindFloat(Name("_Cutoff")), nullptr);

    // A material destroyed after a renderer's values reached it is passed over.
    Material* gone = MakeObject<Material>();
    ApplyCustomProperties(red, *gone, *shader, 1);
    DestroyObjectHighLevel(gone);
    PutBackRendererValues();
}
} // namespace
