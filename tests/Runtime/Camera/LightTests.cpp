// The light component: its defaults and stored form, the consistency rules for spot angles and
// cookies, the attenuation curve, the final colour in both colour spaces, the light list with
// the halo and flare entries that follow a light's state, the light matrices, and the shader
// values and fixed-function record it hands the device.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "Runtime/Camera/Flare.h"
#include "Runtime/Camera/LightFalloff.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Texture/BuiltinTextures.h"
#include "Runtime/Graphics/Texture/Cubemap.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "tests/Runtime/Camera/LightStoredForms.h"
#include "tests/Runtime/Camera/LightingTestSupport.h"
#include "tests/Runtime/Camera/StoredObjectFile.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/Runtime/Serialize/SerializeTestSupport.h"

namespace
{
typedef std::vector<std::string> Strings;

// Makes a one-channel 2D texture. The caller owns the result, and the tests pass it straight to
// Keep so that TearDown destroys it.
Texture2D* MakeTexture(int width, int height)
{
    auto* texture = static_cast<Texture2D*>(CreateObjectOfClass(kClassTexture2D, 0, kMemBaseObject, kCreateObjectDefault));
    texture->Reset();
    texture->InitTexture(width, height, kTexFormatAlpha8, 0, 1);
    return texture;
}

// The cube counterpart of MakeTexture: both sides take the same size, and the last argument is 6,
// one image for each face, where the 2D texture passes 1.
Cubemap* MakeCubemap(int size)
{
    auto* cube = static_cast<Cubemap*>(CreateObjectOfClass(kClassCubemap, 0, kMemBaseObject, kCreateObjectDefault));
    cube->Reset();
    cube->InitTexture(size, size, kTexFormatAlpha8, 0, 6);
    return cube;
}

// The check is an EXPECT because the ASSERT macros return without a value and cannot stand in a
// function returning int. An unknown name therefore fails the test but does not stop it here.
int VectorIndex(const char* name)
{
    int index = -1;
    EXPECT_TRUE(FindBuiltinVector(name, index)) << name;
    return index;
}

int MatrixIndex(const char* name)
{
    int index = -1;
    EXPECT_TRUE(FindBuiltinMatrix(name, index)) << name;
    return index;
}

// The light keyword bits of the global set, as names.
Strings LightKeywords()
{
    // Names come out in keyword index order, not in the order they were enabled. Comparing the
    // result with a single name also proves that the previous light's keyword was switched off.
    Strings names;
    for (int keyword = 0; keyword < kLightKeywordCount; ++keyword)
        if (GetGlobalShaderKeywords().IsEnabled(keyword))
            names.push_back(GetShaderKeywordName(keyword));
    return names;
}

class LightTest : public LightingScene
{
protected:
    void TearDown() override
    {
        // The textures are destroyed while the base scene is still up, then forgotten so that no
        // dangling pointers stay in the list.
        for (Object* object : m_Textures)
            DestroyObjectHighLevel(object);
        m_Textures.clear();
        LightingScene::TearDown();
    }
    // Hands the object to TearDown for destruction and returns it with its own type, so the call
    // can wrap the creation. Keep an object once only: the list is not checked for duplicates and
    // each entry is destroyed.
    template <class T>
    T* Keep(T* texture)
    {
        m_Textures.push_back(texture);
        return texture;
    }
    // Reads what the device was last given. The result is a reference, not a copy, so check it
    // before another light sets its parameters.
    const Vector4f& Vector(const char* name) { return Device().GetBuiltinParamValues().GetVectorParam(VectorIndex(name)); }

    // Objects the test owns, destroyed in TearDown. The element type is Object and not Texture
    // because a flare is kept here too.
    std::vector<Object*> m_Textures;
};
} // namespace

TEST_F(LightTest, ALightAddedFromCodeIsAWhitePointLightOfRangeTenOnEveryLayer)
{
    Light* light = MakeLight("Lamp", Light::kPoint);
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->GetType(), Light::kPoint);
    const ColorRGBAf& color = light->GetColor();
    EXPECT_EQ(std::vector<float>({color.r, color.g, color.b, color.a}), std::vector<float>({1, 1, 1, 1}));
    EXPECT_EQ(light->GetIntensity(), 1.0f);
    EXPECT_EQ(light->GetRange(), 10.0f);
    EXPECT_EQ(light->GetCullingMask(), 0xFFFFFFFFu);
    EXPECT_EQ(light->GetSpotAngle(), 30.0f);
    // The two cached values belong to half the spot angle: for 30 degrees, the cotangent of 15
    // degrees is 3.7320508 and one over its cosine is 1.0352762.
    EXPECT_FLOAT_EQ(light->GetCotanHalfSpotAngle(), 3.7320508f);
    EXPECT_FLOAT_EQ(light->GetInvCosHalfSpotAngle(), 1.0352762f);
    EXPECT_EQ(light->GetCookieSize(), 10.0f);
    EXPECT_EQ(light->GetRenderMode(), Light::kRenderAuto);
    EXPECT_EQ(light->GetLightmappingForBake(), Light::kLightmappingAuto);
    // -1 is also the default in StoredLightValues. The round trip test relies on these defaults
    // and those agreeing.
    EXPECT_EQ(light->GetShadows().m_Resolution, -1);
    EXPECT_FLOAT_EQ(light->GetShadows().m_Bias, 0.05f);
    // Without a cookie a point light samples the attenuation lookup, keyword "POINT".
    ASSERT_NE(GetAttenuationTexture(), nullptr);
    EXPECT_EQ(light->GetLightTexture(), GetAttenuationTexture()->GetInstanceID());
    EXPECT_EQ(light->GetLightTextureKind(), kLightTexturePoint);
    light->SetLightKeyword();
    EXPECT_EQ(LightKeywords(), Strings{"POINT"});
    EXPECT_EQ(Listed(), Strings{"Lamp"});
}

// Checks the form in three steps: the bytes a light writes against StoredLight, the names and
// types in the type tree, then lights read from files with values out of range.
TEST_F(LightTest, TheStoredFormRoundTripsAndAFileIsMadeConsistent)
{
    Light* light = MakeLight("Lamp", Light::kSpot);
    light->SetColor(ColorRGBAf(0.25f, 0.5f, 0.75f, 1.0f));
    light->SetRenderMode(Light::kRenderImportant);
    light->SetCullingMask(0x0F);
    ByteBuffer stored = WriteStream(*light);
    // Only the fields changed above are filled in. The rest keep the defaults of
    // StoredLightValues, so the byte comparison fails as well if a default of the component drifts
    // from them.
    StoredLightValues values;
    values.gameObject = light->GetGameObject()->GetInstanceID();
    values.type = Light::kSpot;
    values.color = ColorRGBAf(0.25f, 0.5f, 0.75f, 1.0f);
    values.renderMode = Light::kRenderImportant;
    values.cullingMask = 0x0F;
    dynamic_array<uint8_t> expected = StoredLight(values);
    // Comparing whole streams covers the padding too: the enabled byte is padded to the alignment,
    // and the two bools share one padded group.
    EXPECT_EQ(ToVector(stored), std::vector<uint8_t>(expected.begin(), expected.end()));

    TypeTree tree;
    BuildTypeTreeOfObject(*light, tree, 0);
    EXPECT_EQ(tree.m_Version, 3);
    Strings fields;
    for (const TypeTree& child : tree.m_Children)
        fields.push_back(std::string(child.m_Name.c_str()) + ":" + child.m_Type.c_str());
    // The order matters as much as the names, since StoredLight writes its values in this
    // sequence. The shadow settings are one field here but six values there: type, resolution,
    // strength, bias, softness and softness fade.
    EXPECT_EQ(fields, (Strings{"m_GameObject:PPtr<GameObject>", "m_Enabled:UInt8", "m_Type:int", "m_Color:ColorRGBA",
                               "m_Intensity:float", "m_Range:float", "m_SpotAngle:float", "m_CookieSize:float",
                               "m_Shadows:ShadowSettings", "m_Cookie:PPtr<Texture>", "m_DrawHalo:bool",
                               "m_ActuallyLightmapped:bool", "m_Flare:PPtr<Flare>", "m_RenderMode:int",
                               "m_CullingMask:BitField", "m_Lightmapping:int"}));

    // Spot angles outside 1..179, a negative range and wild shadow values are repaired on load.
    struct Case
    {
        // The first four members go into the file and the other four are what the light must hold
        // after loading. The rows show the limits: angle 1 to 179, range from 0, bias 0 to 10,
        // softness 1 to 8. The last row is within them and must come through unchanged.
        float spotAngle;
        float range;
        float bias;
        float softness;
        float expectedAngle;
        float expectedRange;
        float expectedBias;
        float expectedSoftness;
    } cases[] = {{200.0f, -3.0f, 20.0f, 0.0f, 179.0f, 0.0f, 10.0f, 1.0f},
                 {0.0f, 5.0f, -1.0f, 9.0f, 1.0f, 5.0f, 0.0f, 8.0f},
                 {45.0f, 5.0f, 0.5f, 2.0f, 45.0f, 5.0f, 0.5f, 2.0f}};
    for (const Case& c : cases)
    {
        StoredLightValues file;
        file.type = Light::kSpot;
        file.spotAngle = c.spotAngle;
        file.range = c.range;
        file.shadowBias = c.bias;
        file.shadowSoftness = c.softness;
        // Past the upper limit in each row, so each light read must hold 5.
        file.shadowSoftnessFade = 100.0f;
        Light* read = ReadStoredObjectOf<Light>(kClassLight, StoredLight(file));
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->GetSpotAngle(), c.expectedAngle);
        EXPECT_EQ(read->GetRange(), c.expectedRange);
        EXPECT_EQ(read->GetShadows().m_Bias, c.expectedBias);
        EXPECT_EQ(read->GetShadows().m_Softness, c.expectedSoftness);
        EXPECT_EQ(read->GetShadows().m_SoftnessFade, 5.0f);
        // The cached cotangent must come from the repaired angle: half of 179 degrees gives about
        // 0.0087, while half of the stored 200 would give a negative value, about -0.176.
        if (c.expectedAngle == 179.0f)
        {
            EXPECT_NEAR(read->GetCotanHalfSpotAngle(), 0.0087f, 0.0001f);
        }
        EXPECT_EQ(Listed(), Strings{"Lamp"}) << "a light read without a game object joins nothing";
        // This light has no game object to be destroyed with, so the test deletes it directly.
        DeleteObject(read);
    }
}

// The rules by type: a spot light keeps a square 2D texture, a point light a cubemap, a
// directional light a 2D texture of either shape. A cookie that breaks its rule is cleared.
TEST_F(LightTest, CookiesThatBreakTheirLightsRuleAreCleared)
{
    Texture2D* square = Keep(MakeTexture(32, 32));
    Texture2D* wide = Keep(MakeTexture(64, 32));
    Cubemap* cube = Keep(MakeCubemap(16));
    struct Case
    {
        int type;
        Texture* cookie;
        bool kept;
        // Whether an error is logged. Only the non-square spot cookie is reported; a texture of
        // the wrong kind is dropped silently.
        bool reported;
    } cases[] = {
        {Light::kSpot, square, true, false},  {Light::kSpot, wide, false, true},
        {Light::kSpot, cube, false, false},   {Light::kPoint, square, false, false},
        {Light::kPoint, cube, true, false},   {Light::kDirectional, wide, true, false},
        {Light::kDirectional, cube, false, false},
    };
    for (const Case& c : cases)
    {
        Light* light = MakeLight("Lamp", c.type);
        light->SetCookie(c.cookie);
        // Starts after SetCookie, so the count covers just what CheckConsistency logs.
        LogRecorder log;
        light->CheckConsistency();
        EXPECT_EQ(light->GetCookie() != nullptr, c.kept) << c.type << " " << c.cookie->GetDataWidth();
        EXPECT_EQ(log.CountContaining("Spotlight cookies must be square (width and height must be equal)"),
                  c.reported ? 1 : 0)
            << log.Texts();
        if (c.reported)
        {
            // The error carries the light's ID, not the texture's, so it leads to the component
            // that has to change.
            EXPECT_EQ(log.GetMessages()[0].instanceID, light->GetInstanceID());
        }
        // The light goes before the next case makes another with the same name.
        DestroyObjectHighLevel(light->GetGameObject());
    }
}

TEST_F(LightTest, TheLightTextureKeywordAndMatrixFollowTheTypeAndCookie)
{
    Texture2D* cookie = Keep(MakeTexture(16, 16));
    Cubemap* cube = Keep(MakeCubemap(16));
    Light* directional = MakeLight("Sun", Light::kDirectional, Vector3f(1, 2, 3));
    Light* point = MakeLight("Bulb", Light::kPoint, Vector3f(1, 2, 3));
    Light* spot = MakeLight("Spot", Light::kSpot, Vector3f(1, 2, 3));
    point->SetRange(4.0f);
    spot->SetRange(4.0f);
    directional->SetCookieSize(8.0f);

    // A directional light without a cookie has no light texture and leaves the matrix alone.
    EXPECT_EQ(directional->GetLightTexture(), 0);
    EXPECT_EQ(directional->GetLightTextureKind(), kLightTextureNone);
    Matrix4x4f untouched;
    // A recognisable scale of 7 with no translation. The light stands at x = 1, so a matrix
    // written by mistake would show in the translation element as well as in the scale.
    Matrix4x4SetScale(untouched, Vector3f(7, 7, 7));
    directional->GetLightMatrix(directional->GetWorldToLightMatrix(), untouched);
    EXPECT_EQ(untouched.Get(0, 0), 7.0f);
    EXPECT_EQ(untouched.Get(0, 3), 0.0f);
    directional->SetLightKeyword();
    EXPECT_EQ(LightKeywords(), Strings{"DIRECTIONAL"});

    // With a cookie: the cookie centred, 1/8 per world unit across the light's x and y.
    directional->SetCookie(cookie);
    EXPECT_EQ(directional->GetLightTexture(), cookie->GetInstanceID());
    Matrix4x4f matrix;
    directional->GetLightMatrix(directional->GetWorldToLightMatrix(), matrix);
    // Four units along x at cookie size 8 is 4 / 8 = 0.5, plus the centring 0.5 gives 1, the
    // cookie's edge. On the axis y stays at 0.5, and z is flattened to 0 whatever the depth.
    const Vector3f onAxis = TransformPoint(matrix, Vector3f(1 + 4, 2, 3));
    EXPECT_NEAR(onAxis.x, 1.0f, 1e-5f);
    EXPECT_NEAR(onAxis.y, 0.5f, 1e-5f);
    EXPECT_NEAR(onAxis.z, 0.0f, 1e-5f);
    directional->SetLightKeyword();
    EXPECT_EQ(LightKeywords(), Strings{"DIRECTIONAL_COOKIE"});

    // A point light's matrix measures in ranges; a cube cookie switches its keyword.
    point->GetLightMatrix(point->GetWorldToLightMatrix(), matrix);
    // Four units in front of a light of range 4 comes out at 4 / 4 = 1.
    const Vector3f rangeAway = TransformPoint(matrix, Vector3f(1, 2, 3 + 4));
    EXPECT_NEAR(rangeAway.z, 1.0f, 1e-5f);
    point->SetCookie(cube);
    point->SetLightKeyword();
    EXPECT_EQ(LightKeywords(), Strings{"POINT_COOKIE"});
    EXPECT_EQ(point->GetLightTexture(), cube->GetInstanceID());

    // A spot light's projection: a point on the cone's edge lands at the cookie's edge.
    spot->GetLightMatrix(spot->GetWorldToLightMatrix(), matrix);
    const float halfWidth = 2.0f / spot->GetCotanHalfSpotAngle();
    // At depth 2 the cone is 2 / 3.732 = 0.536 wide to one side. Divided by range 4, x is 0.134,
    // and w is 0.5 * 2 / 3.732 = 0.268, so x / w is 0.5. The projected coordinates are centred on
    // 0, which puts the edge at 0.5.
    const Vector4f projected = MultiplyPoint4(matrix, Vector3f(1 + halfWidth, 2, 3 + 2));
    EXPECT_NEAR(projected.x / projected.w, 0.5f, 1e-5f);
    EXPECT_NEAR(projected.y / projected.w, 0.0f, 1e-5f);
    spot->SetLightKeyword();
    EXPECT_EQ(LightKeywords(), Strings{"SPOT"});
}

// The light matrix is taken row by row; it must give what the full products give, for lights
// turned and placed off the axes and both sides of every element's sign.
TEST_F(LightTest, TheLightMatrixIsTheProductOfTheCookieTermsAndTheWorldToLightMatrix)
{
    Texture2D* cookie = Keep(MakeTexture(16, 16));
    // Multiplies on a copy and leaves both inputs alone. The right-hand matrix acts on a point
    // first, so worldToLight stands last in the products below.
    auto product = [](const Matrix4x4f& a, const Matrix4x4f& b) {
        Matrix4x4f out = a;
        Matrix4x4MultiplyInPlace(out, b);
        return out;
    };
    auto scale = [](float x, float y, float z) {
        Matrix4x4f out;
        Matrix4x4SetScale(out, Vector3f(x, y, z));
        return out;
    };
    struct Case
    {
        int type;
        bool cookie;
        Vector3f position, forward;
    } cases[] = {
        {Light::kDirectional, true, Vector3f(1, -2, 3), Vector3f(0.3f, -0.5f, 0.8f)},
        {Light::kPoint, false, Vector3f(-4, 2.5f, 7), Vector3f(-0.6f, 0.1f, -0.7f)},
        {Light::kSpot, false, Vector3f(3, 3, -9), Vector3f(0.2f, 0.9f, 0.1f)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.type);
        Light* light = MakeLight("Lamp", c.type, c.position, Normalize(c.forward));
        light->SetRange(3.5f);
        light->SetSpotAngle(47.0f);
        light->SetCookieSize(6.0f);
        if (c.cookie)
            light->SetCookie(cookie);
        const Matrix4x4f& worldToLight = light->GetWorldToLightMatrix();
        Matrix4x4f expected;
        // The inverse is taken once and then multiplied, not divided by in each element. The
        // comparison below is exact, so the rounding has to match that of the light's own code.
        const float inverseRange = 1.0f / light->GetRange();
        if (c.type == Light::kDirectional)
        {
            Matrix4x4f translate;
            Matrix4x4SetTranslate(translate, Vector3f(0.5f, 0.5f, 0.0f));
            const float inverseSize = 1.0f / light->GetCookieSize();
            // The scale acts before the translation, so the 0.5 offset is in cookie units and not
            // world units. The zero z scale removes depth.
            expected = product(product(translate, scale(inverseSize, inverseSize, 0.0f)), worldToLight);
        }
        else if (c.type == Light::kPoint)
            expected = product(scale(inverseRange, inverseRange, inverseRange), worldToLight);
        else
        {
            Matrix4x4f projection;
            Matrix4x4SetIdentity(projection);
            // Makes w the depth times twice the tangent of the half angle. Clearing the last
            // element below removes the constant 1, so w depends on depth alone and the divide by
            // w gives the perspective.
            projection.Get(3, 2) = 2.0f / light->GetCotanHalfSpotAngle();
            projection.Get(3, 3) = 0.0f;
            expected = product(product(projection, scale(inverseRange, inverseRange, inverseRange)), worldToLight);
        }
        Matrix4x4f matrix;
        light->GetLightMatrix(worldToLight, matrix);
        // Compared without tolerance: regrouping the arithmetic in the light's code can change a
        // last bit and fail here. Zeros of opposite sign still compare equal.
        for (int element = 0; element < 16; ++element)
            EXPECT_EQ(matrix.m_Data[element], expected.m_Data[element]) << element;
        DestroyObjectHighLevel(light->GetGameObject());
    }
}

TEST(LightFalloffCurve, FallsFromOneToNothingAtTheRange)
{
    // The expected values follow 1 / (1 + 25t): t = 0.64 gives 1 / 17. Past 0.64 a linear fade to
    // 0 at t = 1 is multiplied in: at 0.82 it is (1 - 0.82) / 0.36 = 0.5, on top of 1 / 21.5. The
    // row just above 0.64 checks that the two parts meet without a step, and 1.5 that the result
    // does not go negative.
    struct Case
    {
        float t;
        float expected;
    } cases[] = {{0.0f, 1.0f}, {0.64000005f, 1.0f / 17.0f}, {0.82f, 1.0f / 21.5f * 0.5f}, {1.0f, 0.0f}, {1.5f, 0.0f}};
    for (const Case& c : cases)
        EXPECT_NEAR(LightFalloff(c.t), c.expected, 1e-6f) << c.t;
}

TEST_F(LightTest, InLinearSpaceTheColourIsConvertedButNeverItsAlpha)
{
    Light* light = MakeLight("Lamp", Light::kPoint);
    light->SetIntensity(2.0f);
    {
        ColorSpaceScope linear(1);
        // Each channel takes a different branch of the conversion: 0.5 the usual curve, 2.0 a
        // plain power of 2.4 for values above 1, and 0.01 the linear part near black. The
        // intensity of 2 multiplies after the conversion, and it scales alpha too: 0.5 * 2 = 1.
        light->SetColor(ColorRGBAf(0.5f, 2.0f, 0.01f, 0.5f));
        const ColorRGBAf& color = light->GetFinalColor();
        EXPECT_FLOAT_EQ(color.r, 0.21404114f * 2.0f);
        EXPECT_FLOAT_EQ(color.g, std::pow(2.0f, 2.4f) * 2.0f);
        EXPECT_FLOAT_EQ(color.b, 0.01f / 12.92f * 2.0f);
        EXPECT_FLOAT_EQ(color.a, 1.0f);
    }
    ColorSpaceScope gamma(0);
    // The colour is set again under the new colour space, so the check does not rest on a result
    // worked out in the linear one. Here only the intensity applies: 0.5 becomes 1 and 2 becomes
    // 4.
    light->SetColor(ColorRGBAf(0.5f, 2.0f, 0.01f, 0.5f));
    EXPECT_FLOAT_EQ(light->GetFinalColor().r, 1.0f);
    EXPECT_FLOAT_EQ(light->GetFinalColor().g, 4.0f);
    EXPECT_FLOAT_EQ(light->GetFinalColor().a, 1.0f);
}

TEST_F(LightTest, ADisabledOrInactiveLightIsInNoListAndHasNoHaloOrFlareEntry)
{
    auto* flare = static_cast<Flare*>(CreateObjectOfClass(kClassFlare, 0, kMemBaseObject, kCreateObjectDefault));
    Keep(flare);
    // Flares are counted against this starting value, so entries already in the manager do not
    // disturb the test.
    const int flaresUsed = GetFlareManager().GetUsedCount();
    Light* first = MakeLight("First", Light::kPoint, Vector3f(1, 2, 3));
    Light* second = MakeLight("Second", Light::kPoint);
    for (Light* light : {first, second})
    {
        light->SetDrawHalo(true);
        light->SetFlare(flare);
    }
    EXPECT_EQ(Listed(), (Strings{"First", "Second"}));
    EXPECT_EQ(Halos().GetEntries().size(), 2u);
    EXPECT_EQ(GetFlareManager().GetUsedCount(), flaresUsed + 2);
    const HaloManager::Entry* halo = Halos().FindHalo(first->GetHaloHandle());
    ASSERT_NE(halo, nullptr);
    // Strength 0.5 of the render settings: half the range, half the colour.
    EXPECT_EQ(halo->size, 5.0f);
    // White at half strength is 127.5 of 255, stored rounded up as 128.
    EXPECT_EQ(halo->color.r, 128);
    EXPECT_EQ(halo->position.y, 2.0f);

    // One light is turned off through its component and the other through its game object; both
    // ways must clear the list, the halo and the flare.
    first->SetEnabled(false);
    second->GetGameObject()->SetActive(false);
    EXPECT_TRUE(Listed().empty());
    for (Light* light : {first, second})
    {
        // The two managers mark "no entry" differently: 0 for a halo handle, -1 for a flare
        // handle.
        EXPECT_EQ(light->GetHaloHandle(), 0);
        EXPECT_EQ(light->GetFlareHandle(), -1);
    }
    EXPECT_TRUE(Halos().GetEntries().empty());
    EXPECT_EQ(GetFlareManager().GetUsedCount(), flaresUsed);

    // Back on: at the end of the list, in the order they came back.
    second->GetGameObject()->SetActive(true);
    first->SetEnabled(true);
    EXPECT_EQ(Listed(), (Strings{"Second", "First"}));
    EXPECT_EQ(Halos().GetEntries().size(), 2u);
    EXPECT_EQ(GetFlareManager().GetUsedCount(), flaresUsed + 2);
    // The terrain's question: lights of a type lighting a layer, in list order.
    first->SetCullingMask(~(1u << 3));
    const auto names = [](const dynamic_array<Light*>& lights) {
        Strings result;
        for (Light* light : lights)
            result.push_back(light->GetName());
        return result;
    };
    EXPECT_EQ(names(GetLightManager().GetLightsOfTypeForLayer(Light::kPoint, 0)), (Strings{"Second", "First"}));
    EXPECT_EQ(names(GetLightManager().GetLightsOfTypeForLayer(Light::kPoint, 3)), Strings{"Second"});
    EXPECT_TRUE(GetLightManager().GetLightsOfTypeForLayer(Light::kDirectional, 0).empty());
    // A new colour reaches the halo at once.
    first->SetColor(ColorRGBAf(0.0f, 1.0f, 0.0f, 1.0f));
    // Looked up again by the current handle. The entry found earlier was removed when the light
    // was disabled, so its pointer must not be used here.
    EXPECT_EQ(Halos().FindHalo(first->GetHaloHandle())->color.r, 0);
    EXPECT_EQ(Halos().FindHalo(first->GetHaloHandle())->color.g, 128);
    // Destroying the game objects of lights that are still on must release their halo and flare
    // entries as well.
    DestroyObjectHighLevel(first->GetGameObject());
    DestroyObjectHighLevel(second->GetGameObject());
    EXPECT_TRUE(Halos().GetEntries().empty());
    EXPECT_EQ(GetFlareManager().GetUsedCount(), flaresUsed);
}

TEST_F(LightTest, PixelAndVertexLightParamsReachTheDevice)
{
    Light* sun = MakeLight("Sun", Light::kDirectional, Vector3f(0, 10, 0), Vector3f(0, -1, 0));
    sun->SetColor(ColorRGBAf(1.0f, 0.5f, 0.25f, 1.0f));
    // The argument fades the colour: green 0.5 at 0.5 reaches the device as 0.25.
    sun->SetPixelLightParams(0.5f);
    const Vector4f& position = Vector("_WorldSpaceLightPos0");
    EXPECT_NEAR(position.y, 1.0f, 1e-6f) << "towards the light";
    // With w = 0 the vector is a direction, the opposite of the light's forward. The point light
    // below sends its position with w = 1.
    EXPECT_EQ(position.w, 0.0f);
    EXPECT_EQ(Vector("_LightColor0").y, 0.25f);
    EXPECT_EQ(LightKeywords(), Strings{"DIRECTIONAL"});

    Light* bulb = MakeLight("Bulb", Light::kPoint, Vector3f(1, 2, 3));
    bulb->SetRange(5.0f);
    bulb->SetPixelLightParams(1.0f);
    EXPECT_EQ(Vector("_WorldSpaceLightPos0").x, 1.0f);
    EXPECT_EQ(Vector("_WorldSpaceLightPos0").w, 1.0f);
    const Matrix4x4f& lightMatrix = Device().GetBuiltinParamValues().GetMatrixParam(MatrixIndex("_LightMatrix0"));
    // Five units from the bulb along x, at range 5, measures 1 in the light's space.
    EXPECT_NEAR(TransformPoint(lightMatrix, Vector3f(6, 2, 3)).x, 1.0f, 1e-5f);

    // The fixed-function record is built once; only its colour follows the fade.
    GfxVertexLight record;
    bulb->GetVertexLightParams(record);
    EXPECT_EQ(record.type, Light::kPoint);
    // -1 stands for a light that is not a spot.
    EXPECT_EQ(record.spotAngle, -1.0f);
    // The quadratic term is 25 over the squared range: 25 / (5 * 5) = 1.
    EXPECT_FLOAT_EQ(record.quadAtten, 1.0f);
    EXPECT_EQ(record.range, 5.0f);
    // Drops the calls recorded so far, so that the count and the index 0 below refer to this one
    // SetLight.
    Device().GetCalls().Clear();
    bulb->SetVertexLight(2, 0.5f);
    EXPECT_TRUE(bulb->IsVertexLightCacheValid());
    ASSERT_EQ(Device().GetCalls().Count("SetLight"), 1);
    GfxVertexLight sent;
    // The size is asserted first because the copy below reads that many bytes from the recorded
    // call.
    ASSERT_EQ(Device().GetCalls().Calls("SetLight")[0].ByteCount(1), sizeof(sent));
    std::memcpy(&sent, Device().GetCalls().Calls("SetLight")[0].Bytes(1), sizeof(sent));
    EXPECT_EQ(Device().GetCalls().Calls("SetLight")[0].Int(0), 2);
    // White times the fade of 0.5. The fade goes into the record that is sent, and the cached one
    // stays valid for the next call.
    EXPECT_EQ(sent.color.r, 0.5f);
    EXPECT_EQ(sent.color.a, 1.0f) << "alpha is not faded";
    EXPECT_EQ(sent.position.z, 3.0f);
    bulb->GetGameObject()->GetTransform()->SetWorldPosition(Vector3f(0, 0, 0));
    EXPECT_FALSE(bulb->IsVertexLightCacheValid()) << "a move rebuilds the record";

    // A type past area has no record of its own.
    LogRecorder log;
    // The same unknown type as in DamagedStoredLights, here reached through the setter.
    bulb->SetType(4);
    bulb->GetVertexLightParams(record);
    // Asserted, not just expected, because the next line reads the first message.
    ASSERT_EQ(log.CountContaining("Unsupported light type"), 1) << log.Texts();
    EXPECT_EQ(log.GetMessages()[0].instanceID, bulb->GetInstanceID());
}
