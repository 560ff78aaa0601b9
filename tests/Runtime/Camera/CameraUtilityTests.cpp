// The rendering device helpers: pixel rectangles rounded and flipped into the device's
// convention, the matrix guards and projections, the clip planes for shaders, lightmap
// binding, and passes at the quality level.

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>

#include "Runtime/Camera/CameraUtility.h"
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/iOS/ScreenManagerIPhone.h"
#include "tests/Runtime/Camera/CameraTestSupport.h"

namespace
{
// Copies the 16 floats in storage order, so the result does not change when the device's matrix is
// set again.
Matrix4x4f DeviceMatrix(const float* values)
{
    Matrix4x4f matrix;
    std::memcpy(matrix.m_Data, values, sizeof(matrix.m_Data));
    return matrix;
}

void ExpectMatrix(const Matrix4x4f& actual, const Matrix4x4f& expected)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_FLOAT_EQ(actual.m_Data[i], expected.m_Data[i]) << "element " << i;
}

bool KeywordOn(const char* name)
{
    return GetGlobalShaderKeywords().IsEnabled(GetShaderKeywordIndex(name));
}

// The device's built-in values by name, as shaders see them.
const Vector4f& BuiltinVector(const BuiltinParamValues& values, const char* name)
{
    int index = -1;
    // Googletest allows ASSERT macros only in functions that return void, so a missing name is
    // reported with EXPECT here.
    EXPECT_TRUE(FindBuiltinVector(name, index)) << name;
    return values.GetVectorParam(index);
}

TextureID BuiltinTexture(const BuiltinParamValues& values, const char* name)
{
    int index = -1;
    EXPECT_TRUE(FindBuiltinTexture(name, index)) << name;
    return values.GetTextureParam(index).texture;
}

const Matrix4x4f& BuiltinMatrix(const BuiltinParamValues& values, const char* name)
{
    int index = -1;
    EXPECT_TRUE(FindBuiltinMatrix(name, index)) << name;
    return values.GetMatrixParam(index);
}
} // namespace

// Both edges are rounded and the size is their difference. In the first row x runs from 0.4 to
// 10.6, giving 0 and 11 and so a width of 11; y runs from 0.6 to 10.8, giving 1 and 11 and so a
// height of 10, though both sizes were 10.2.
TEST(RoundRectToInt, RoundsTheEdgesNotTheSizeAndKeepsValuesNoInt32HoldsInRange)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    struct Case
    {
        Rectf rect;
        // The near edge takes the floor of the value plus a half, while the far edge truncates
        // toward zero: -3 with width 1 ends at -2, where -1.5 becomes -1, so the width is 2. NaN
        // becomes 0 and values out of range stop at the int limits. Minus infinity plus infinity
        // is NaN, so the last far edge is 0, and the height, 0 minus INT32_MIN, is held at
        // INT32_MAX.
        RectInt expected;
    } cases[] = {
        {Rectf(0.4f, 0.6f, 10.2f, 10.2f), RectInt(0, 1, 11, 10)},
        {Rectf(0.0f, 0.0f, 1024.0f, 768.0f), RectInt(0, 0, 1024, 768)},
        {Rectf(-0.6f, -1.4f, 2.0f, 2.0f), RectInt(-1, -1, 2, 2)},
        // Halves round up on the edges, also below zero; the far edges truncate.
        {Rectf(-2.5f, -0.5f, 1.0f, 1.0f), RectInt(-2, 0, 1, 1)},
        {Rectf(-3.0f, -1e10f, 1.0f, 1.0f), RectInt(-3, INT32_MIN, 2, 0)},
        {Rectf(-2147483520.0f, 2147483520.0f, 0.0f, 0.0f), RectInt(-2147483520, 2147483520, 1, 0)},
        {Rectf(768.0f, 0.0f, 256.0f, 768.0f), RectInt(768, 0, 256, 768)},
        // Just inside and at a quarter of the range, where the checked conversions take over.
        {Rectf(536870880.0f, -536870880.0f, 536870880.0f, 536870880.0f),
         RectInt(536870880, -536870880, 536870880, 536870880)},
        {Rectf(-536870912.0f, 536870912.0f, 1073741824.0f, 1610612736.0f),
         RectInt(-536870912, 536870912, 1073741824, INT32_MAX - 536870912)},
        {Rectf(nan, 5.0f, nan, 1.0f), RectInt(0, 5, 0, 1)},
        {Rectf(0.0f, -infinity, 1e20f, infinity), RectInt(0, INT32_MIN, INT32_MAX, INT32_MAX)},
    };
    for (const Case& c : cases)
    {
        const RectInt rounded = RoundRectToInt(c.rect);
        EXPECT_EQ(rounded, c.expected) << c.rect.x << " " << c.rect.y << " " << c.rect.width << " " << c.rect.height
                                       << " gave " << rounded.x << " " << rounded.y << " " << rounded.width << " "
                                       << rounded.height;
    }
}

TEST_F(CameraScene, FlippingMirrorsWithinTheBackBufferOnlyForTopLeftDevicesOrAnInvertedProjection)
{
    // Reaches from 700 to 800, past the 768 pixels of the screen, so flipping it also shows the
    // cut at the border.
    const RectInt above(0, 700, 100, 100);
    // A bottom-left (OpenGL ES) device leaves rectangles alone...
    UseDevice(kGfxRendererOpenGLES20);
    RectInt rect = above;
    FlipRectForDevice(Device(), rect);
    EXPECT_EQ(rect, above);
    // ... until it inverts the projection: then the screen's 768 pixels are the height.
    Device().SetInvertProjectionMatrix(true);
    FlipRectForDevice(Device(), rect);
    // The mirrored y is 768 - 800 = -32. The part below zero is cut off, which leaves 68 of the
    // 100 pixels.
    EXPECT_EQ(rect, RectInt(0, 0, 100, 68));
    rect = RectInt(10, 100, 50, 200);
    FlipRectForDevice(Device(), rect);
    // A rectangle wholly inside keeps its size: 768 - (100 + 200) = 468.
    EXPECT_EQ(rect, RectInt(10, 468, 50, 200));

    // Nothing changes while a render texture is the target.
    RenderTexture* texture = MakeRenderTexture(64, 64);
    RenderTexture::SetActive(texture, 0, -1, 0);
    rect = above;
    FlipRectForDevice(Device(), rect);
    EXPECT_EQ(rect, above);
    // The back buffer becomes the target again; while a texture is active the flips below would do
    // nothing.
    RenderTexture::SetActive(nullptr, 0, -1, 0);

    // A top-left device always flips.
    UseDevice(kGfxRendererMetal);
    // This is a new device on which no inversion was set, so the flip comes from its kind alone.
    rect = RectInt(0, 0, 1024, 100);
    FlipRectForDevice(Device(), rect);
    EXPECT_EQ(rect, RectInt(0, 668, 1024, 100));

    Device().GetCalls().Clear();
    SetViewportFromRect(Rectf(0.4f, 10.6f, 99.7f, 50.2f));
    // Rounding comes before flipping: y runs from 10.6 to 60.8, giving 11 and 61, so the height is
    // 50 and the flipped y is 768 - 61 = 707.
    EXPECT_EQ(Viewports(), (std::vector<std::vector<int>>{{0, 707, 100, 50}}));

    // Without a surface no height is known: nothing to mirror within.
    static_cast<ScreenManagerIPhone&>(GetScreenManager()).SetShellSize(0, 0);
    rect = above;
    FlipRectForDevice(Device(), rect);
    EXPECT_EQ(rect, above);
}

TEST_F(CameraScene, MatrixGuardsPutBackProjectionThenViewThenWorldAndTheClipPlanes)
{
    // A device whose clip space is OpenGL's, so that the device projection is the one set.
    UseDevice(kGfxRendererOpenGLES30);
    // The three matrices differ from one another, so one put back in another's place would be
    // noticed.
    Matrix4x4f world, view, projection;
    Matrix4x4SetTranslate(world, Vector3f(1.0f, 2.0f, 3.0f));
    Matrix4x4SetScale(view, Vector3f(1.0f, 1.0f, -1.0f));
    Matrix4x4SetOrtho(projection, -2.0f, 2.0f, -1.0f, 1.0f, 0.5f, 20.0f);
    Device().SetProjectionMatrix(projection);
    Device().SetViewMatrix(view);
    Device().SetWorldMatrix(world);
    {
        DeviceMatricesGuard guard;
        LoadPixelMatrix(Rectf(0.0f, 0.0f, 640.0f, 480.0f), Device(), true, false);
        Device().SetWorldMatrix(view);
        // Cleared as the last step in the scope, so the calls listed below are those of the
        // guard's destructor.
        Device().GetCalls().Clear();
    }
    // Only the setters are compared, and their order counts. The two getters are left out of the
    // list.
    EXPECT_EQ(Device().GetCalls().NamesExcept({"GetDeviceProjectionMatrix", "GetViewMatrix"}),
              (std::vector<std::string>{"SetProjectionMatrix", "SetViewMatrix", "SetWorldMatrix"}));
    ExpectMatrix(DeviceMatrix(Device().GetWorldMatrix()), world);
    ExpectMatrix(DeviceMatrix(Device().GetViewMatrix()), view);
    ExpectMatrix(DeviceMatrix(Device().GetProjectionMatrix()), projection);

    // The planes of that box, for shaders: x from -2 to 2, y from -1 to 1, z from 0.5 to 20
    // in front of the flipped view.
    const Vector4f expected[6] = {{1, 0, 0, 2}, {-1, 0, 0, 2}, {0, 1, 0, 1}, {0, -1, 0, 1}, {0, 0, 1, -0.5f}, {0, 0, -1, 20}};
    // Each plane is a normal in x, y, z and an offset in w, and a point is inside where the dot
    // product plus w is not negative. For z these are z - 0.5 and 20 - z, positive along +z
    // because the view negates z.
    for (int i = 0; i < 6; ++i)
    {
        const std::string name = "ormel_CameraWorldClipPlanes" + std::to_string(i);
        const Vector4f& plane = BuiltinVector(Device().GetBuiltinParamValues(), name.c_str());
        EXPECT_NEAR(plane.x, expected[i].x, 1e-5f) << i;
        EXPECT_NEAR(plane.y, expected[i].y, 1e-5f) << i;
        EXPECT_NEAR(plane.z, expected[i].z, 1e-5f) << i;
        EXPECT_NEAR(plane.w, expected[i].w, 1e-4f) << i;
    }

    {
        DeviceViewProjMatricesGuard guard;
        LoadFullScreenOrthoMatrix(false, Device(), -1.0f, 100.0f);
        Matrix4x4f fullScreen;
        Matrix4x4SetOrtho(fullScreen, 0.0f, 1.0f, 0.0f, 1.0f, -1.0f, 100.0f);
        ExpectMatrix(DeviceMatrix(Device().GetProjectionMatrix()), fullScreen);
        // The full-screen projection spans 0 to 1, and the view must be the identity, or the
        // flipped one set earlier would still apply.
        EXPECT_TRUE(Matrix4x4IsIdentity(DeviceMatrix(Device().GetViewMatrix()), 1e-6f));
    }
    ExpectMatrix(DeviceMatrix(Device().GetProjectionMatrix()), projection);
    ExpectMatrix(DeviceMatrix(Device().GetViewMatrix()), view);
}

TEST_F(CameraScene, ALightmapIndexOutsideTheListSetsTheOffKeywordsAndAnEntryBindsItsTextures)
{
    auto* settings = static_cast<LightmapSettings*>(
        CreateObjectOfClass(kClassLightmapSettings, 0, kMemBaseObject, kCreateObjectDefault));
    auto* lightmap = static_cast<Texture2D*>(CreateObjectOfClass(kClassTexture2D, 0, kMemBaseObject, kCreateObjectDefault));
    LightmapData entry;
    entry.m_Lightmap = lightmap;
    // One entry, so 0 is the only index inside the list.
    settings->SetLightmaps({entry});
    // The scale is in x and y, the offset in z and w.
    const Vector4f scaleOffset(0.5f, 0.25f, 0.1f, 0.2f);

    ASSERT_TRUE(BindLightmapForRenderer(settings, 0, scaleOffset, true));
    EXPECT_TRUE(KeywordOn("LIGHTMAP_ON"));
    EXPECT_FALSE(KeywordOn("LIGHTMAP_OFF"));
    EXPECT_TRUE(KeywordOn("DIRLIGHTMAP_OFF")) << "dual lightmaps are not directional";
    const BuiltinParamValues& values = Device().GetBuiltinParamValues();
    EXPECT_EQ(BuiltinTexture(values, "ormel_Lightmap"), lightmap->GetTextureID());
    EXPECT_EQ(BuiltinTexture(values, "ormel_LightmapInd"), 0u) << "no indirect lightmap";
    EXPECT_FLOAT_EQ(BuiltinVector(values, "ormel_LightmapST").y, 0.25f);
    const Matrix4x4f& matrix = BuiltinMatrix(values, "ormel_LightmapMatrix");
    // The matrix holds the same four numbers: the scale on the diagonal, the offset in the last
    // column.
    EXPECT_FLOAT_EQ(matrix.Get(0, 0), 0.5f);
    EXPECT_FLOAT_EQ(matrix.Get(1, 1), 0.25f);
    EXPECT_FLOAT_EQ(matrix.Get(0, 3), 0.1f);
    EXPECT_FLOAT_EQ(matrix.Get(1, 3), 0.2f);

    settings->SetLightmapsMode(LightmapSettings::kDirectionalLightmapsMode);
    ASSERT_TRUE(BindLightmapForRenderer(settings, 0, scaleOffset, false));
    EXPECT_TRUE(KeywordOn("DIRLIGHTMAP_ON"));
    EXPECT_FALSE(KeywordOn("DIRLIGHTMAP_OFF"));

    // One index far beyond the list, one just past its end and one below zero.
    for (int index : {255, 1, -1})
    {
        EXPECT_FALSE(BindLightmapForRenderer(settings, index, scaleOffset, true)) << index;
        EXPECT_TRUE(KeywordOn("LIGHTMAP_OFF")) << index;
        EXPECT_TRUE(KeywordOn("DIRLIGHTMAP_OFF")) << index;
        EXPECT_FALSE(KeywordOn("LIGHTMAP_ON")) << index;
        EXPECT_FALSE(KeywordOn("DIRLIGHTMAP_ON")) << index;
        // A good binding turns the ON keywords on again, so the next index has to switch them off
        // itself. It also leaves them on for the checks after the loop.
        BindLightmapForRenderer(settings, 0, scaleOffset, false);
    }
    // An entry whose lightmap is gone binds nothing either.
    DeleteObject(lightmap);
    // Index 0 is still in the list, but its texture no longer exists, so it is treated like an
    // index outside.
    EXPECT_FALSE(BindLightmapForRenderer(settings, 0, scaleOffset, false));
    EXPECT_FALSE(BindLightmapForRenderer(nullptr, 0, scaleOffset, false));
    EXPECT_TRUE(KeywordOn("LIGHTMAP_OFF"));
    DeleteObject(settings);
}

TEST_F(CameraScene, ASoftVegetationPassRunsOnlyAtALevelWithSoftVegetation)
{
    EXPECT_FALSE(GetSoftVegetationSetting()) << "no quality settings";
    // A pass that requires nothing runs even without a quality settings manager, while requirement
    // 1, soft vegetation, is refused.
    EXPECT_TRUE(CanRunShaderPassAtQuality(0));
    EXPECT_FALSE(CanRunShaderPassAtQuality(1));

    Object* quality = CreateGameManagerFromCode(kClassQualitySettings);
    ASSERT_NE(quality, nullptr);
    SetManagerInContext(kQualitySettingsSlot, quality);
    QualitySettings& settings = GetQualitySettings();
    // All levels are switched off first, so the answer does not depend on the defaults or on which
    // level is current.
    for (QualitySetting& level : settings.GetLevels())
        level.softVegetation = false;
    EXPECT_FALSE(CanRunShaderPassAtQuality(1));
    // Only bits above the lowest 16 are set here, and these do not hold a pass back.
    EXPECT_TRUE(CanRunShaderPassAtQuality(0x00050000u)) << "the light mode is not a requirement";
    // Only the current level is switched on, since that is the one asked.
    settings.GetLevels()[(size_t)settings.GetCurrentIndex()].softVegetation = true;
    EXPECT_TRUE(GetSoftVegetationSetting());
    EXPECT_TRUE(CanRunShaderPassAtQuality(1));
    EXPECT_FALSE(CanRunShaderPassAtQuality(2)) << "other requirements never run";
    // 3 is 1 and 2 together: the soft vegetation part is met now, but the other bit still refuses
    // the pass.
    EXPECT_FALSE(CanRunShaderPassAtQuality(3));
    // The slot is emptied before the object is deleted, so later tests find no quality settings
    // rather than a dead pointer.
    SetManagerInContext(kQualitySettingsSlot, nullptr);
    DeleteObject(quality);
}
