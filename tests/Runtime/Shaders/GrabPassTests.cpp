// Grab passes on the recording device with the temporary render-texture pool and a stand-in
// camera: named grabs copy the screen once per camera, unnamed ones every time; the texture
// bound as a global property samples the copy projectively; nothing happens without a
// camera; a name whose earlier request failed is copied into when a texture comes.

#include <string>

#include "Runtime/Shaders/GrabTextures.h"
#include "Runtime/Shaders/TexEnv.h"
#include "tests/Runtime/Core/ConsoleCapture.h"
#include "tests/Runtime/Graphics/Texture/TextureTestSupport.h"
#include "tests/Runtime/Shaders/PassTestSupport.h"

using Glintmark::Pass;

namespace
{
class GrabPassTest : public PassTest
{
protected:
    void SetUp() override
    {
        PassTest::SetUp();
        CreateTemporaryRenderTexturePool();
        Matrix4x4SetPerspective(projection, 60.0f, 2.0f, 0.3f, 100.0f);
        FakeCameras::hasCamera = true;
        // The fractions show the rounding: 64.4 becomes 64 and 31.6 becomes 32, where cutting off
        // would give 31.
        FakeCameras::camera.renderRect = Rectf(0.0f, 0.0f, 64.4f, 31.6f);
        // The area the copy reads from; its origin of 10, 20 is not the render rectangle's.
        FakeCameras::camera.viewportPixels = RectInt(10, 20, 64, 32);
        FakeCameras::camera.projection = projection;
    }
    void TearDown() override
    {
        // The grabs hold textures lent by the pool, so they are released while the pool still
        // exists.
        Glintmark::ReleaseGrabTextures();
        Glintmark::ResetGrabTextures();
        Pool().ReleaseAllTempBuffers();
        DestroyTemporaryRenderTexturePool();
        PassTest::TearDown();
    }

    static TemporaryRenderTexturePool& Pool() { return *GetTemporaryRenderTexturePool(); }
    static PassPtr MakeGrab(const char* name)
    {
        PassPtr pass = MakePass(Glintmark::kPassGrab);
        // Without a name the pass is an unnamed grab, which binds its copy as _GrabTexture.
        if (name != nullptr)
            pass->SetGrabTextureName(FastPropertyName(name));
        return pass;
    }
    // The global environment of the name and the render texture it binds.
    static TexEnv* Bound(const char* name)
    {
        Glintmark::PropertySheet* global = Glintmark::PeekGlobalProperties();
        return global != nullptr ? global->FindTexEnv(FastPropertyName(name).index) : nullptr;
    }
    static RenderTexture* BoundTexture(const char* name)
    {
        TexEnv* environment = Bound(name);
        // Null when nothing is bound, and also when the bound texture is not a render texture.
        return environment != nullptr ? dynamic_pptr_cast<RenderTexture>(environment->GetTextureObject()) : nullptr;
    }
    int Grabs() { return Calls().Count("GrabIntoRenderTexture"); }

    Matrix4x4f projection;
};
} // namespace

TEST_F(GrabPassTest, ANamedGrabCopiesTheScreenOncePerCameraAnUnnamedOneEveryTime)
{
    PassPtr first = MakeGrab("_G");
    PassPtr second = MakeGrab("_G");
    // Apply returns null for a grab whether or not it copies, so the tests count device calls
    // instead.
    EXPECT_EQ(first->Apply(0, nullptr, nullptr), nullptr);
    EXPECT_EQ(second->Apply(0, nullptr, nullptr), nullptr);
    // The two passes are separate objects: the name is what they share, not the pass.
    ASSERT_EQ(Grabs(), 1);
    // Arguments 2 to 5 are the x, y, width and height of the copied area.
    const GfxCall copy = Calls().Calls("GrabIntoRenderTexture")[0];
    EXPECT_EQ((std::vector<int64_t>{copy.Int(2), copy.Int(3), copy.Int(4), copy.Int(5)}),
              (std::vector<int64_t>{10, 20, 64, 32}))
        << "the camera's viewport in pixels";
    RenderTexture* named = BoundTexture("_G");
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(named->GetWidth(), 64);
    EXPECT_EQ(named->GetHeight(), 32) << "the render rectangle rounded";
    EXPECT_EQ(Pool().GetTakenCount(), 1);

    PassPtr unnamed = MakeGrab(nullptr);
    unnamed->Apply(0, nullptr, nullptr);
    RenderTexture* firstUnnamed = BoundTexture("_GrabTexture");
    unnamed->Apply(0, nullptr, nullptr);
    // One copy for the name and two for the unnamed pass.
    EXPECT_EQ(Grabs(), 3);
    EXPECT_NE(firstUnnamed, nullptr);
    EXPECT_EQ(BoundTexture("_GrabTexture"), firstUnnamed) << "given back, then lent again";
    // One texture for _G and one for the unnamed grab. The second unnamed apply returns its
    // texture before asking again, so the pool makes no third.
    EXPECT_EQ(Pool().GetCreatedCount(), 2);
    EXPECT_EQ(Pool().GetTakenCount(), 2);
    EXPECT_EQ(BoundTexture("_G"), named);

    // The camera finishes: everything goes back, and the next camera copies again.
    Glintmark::ReleaseGrabTextures();
    EXPECT_EQ(Pool().GetTakenCount(), 0);
    first->Apply(0, nullptr, nullptr);
    second->Apply(0, nullptr, nullptr);
    // Only one more than before: after the release first copies again, and second finds the name
    // already taken.
    EXPECT_EQ(Grabs(), 4);
}

TEST_F(GrabPassTest, TheBoundCopyIsSampledThroughTheCamerasProjectionAndBilinearly)
{
    struct Case
    {
        GfxRendererKind kind;
        bool invert;
        bool hdr;
        float scaleY;
    };
    // The vertical scale is negative only for Metal with a projection that is not inverted; with
    // the inversion it is positive as on OpenGL ES.
    const Case cases[] = {{kGfxRendererOpenGLES20, false, false, 0.5f},
                          {kGfxRendererMetal, false, true, -0.5f},
                          {kGfxRendererMetal, true, false, 0.5f}};
    for (const Case& c : cases)
    {
        UseDevice(c.kind);
        // Set after UseDevice, so that it reaches the device this case runs on.
        m_Device->SetInvertProjectionMatrix(c.invert);
        FakeCameras::camera.hdr = c.hdr;
        MakeGrab("_Refraction")->Apply(0, nullptr, nullptr);
        TexEnv* environment = Bound("_Refraction");
        ASSERT_NE(environment, nullptr);
        RenderTexture* texture = BoundTexture("_Refraction");
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->GetFilterMode(), 1);
        EXPECT_EQ(texture->GetColorFormat(), c.hdr ? m_Device->GetDefaultHDRRenderTextureFormat()
                                                   : m_Device->GetDefaultRenderTextureFormat());
        // Coordinates are generated from the eye-space position, which is why the texture matrix
        // has to contain the projection.
        EXPECT_EQ(environment->texGen, kTexGenEyeLinear);
        EXPECT_EQ(environment->identityMatrix, 0);
        // Clip space [-1, 1] to texture space [0, 1] after the projection.
        const float bias[16] = {0.5f, 0, 0, 0, 0, c.scaleY, 0, 0, 0, 0, 0.5f, 0, 0.5f, 0.5f, 0.5f, 1};
        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < 4; ++column)
            {
                float expected = 0.0f;
                // The bias matrix is stored column by column and multiplies the projection from
                // the left. In row 1 it gives scaleY * y + 0.5 * w, so with -0.5 the top of clip
                // space lands at 0 and the bottom at 1.
                for (int k = 0; k < 4; ++k)
                    expected += bias[row + 4 * k] * projection.Get(k, column);
                EXPECT_NEAR(environment->matrix.Get(row, column), expected, 1e-6f)
                    << "kind " << c.kind << " invert " << c.invert << " at " << row << "," << column;
            }
        // Without the release the name would count as already grabbed in the next case. Freeing
        // the pool's textures keeps one made for this device and format from being lent again.
        Glintmark::ReleaseGrabTextures();
        Pool().ReleaseAllTempBuffers();
    }
}

TEST_F(GrabPassTest, WithoutACameraAGrabDoesNothingAndTheActiveTextureGivesTheSize)
{
    FakeCameras::hasCamera = false;
    EXPECT_EQ(MakeGrab(nullptr)->Apply(0, nullptr, nullptr), nullptr);
    EXPECT_EQ(Grabs(), 0);
    // The camera is checked before the pool is asked, so not even a texture is made.
    EXPECT_EQ(Pool().GetCreatedCount(), 0);
    EXPECT_EQ(Bound("_GrabTexture"), nullptr);

    FakeCameras::hasCamera = true;
    ObjectHandle<RenderTexture> target = MakeTextureObject<RenderTexture>(kMemBaseObject);
    target->SetWidth(128);
    target->SetHeight(96);
    // The active target's 128 by 96 wins over the camera's 64 by 32.
    ASSERT_TRUE(RenderTexture::SetActive(target.get(), 0, kCubeFaceUnknown, 0));
    MakeGrab(nullptr)->Apply(0, nullptr, nullptr);
    // Deactivated before the handle releases the target at the end of the test.
    RenderTexture::SetActive(nullptr, 0, kCubeFaceUnknown, 0);
    ASSERT_NE(BoundTexture("_GrabTexture"), nullptr);
    EXPECT_EQ(BoundTexture("_GrabTexture")->GetWidth(), 128);
    EXPECT_EQ(BoundTexture("_GrabTexture")->GetHeight(), 96);
}

TEST_F(GrabPassTest, ANameWhoseRequestFailedIsCopiedIntoWhenATextureComes)
{
    // A size of 0 asks the pool for the camera's size, which it cannot know here.
    FakeCameras::camera.renderRect = Rectf(0.0f, 0.0f, 0.0f, 0.0f);
    PassPtr grab = MakeGrab("_G");
    grab->Apply(0, nullptr, nullptr);
    EXPECT_EQ(Grabs(), 0);
    EXPECT_EQ(Bound("_G"), nullptr);
    // The failed request still leaves an entry for the name, one without a texture.
    ASSERT_EQ(Glintmark::GetGrabTextureState().named.size(), 1u);

    FakeCameras::camera.renderRect = Rectf(0.0f, 0.0f, 64.0f, 32.0f);
    grab->Apply(0, nullptr, nullptr);
    // An entry without a texture does not count as done, so the same pass tries again for the same
    // camera.
    EXPECT_EQ(Grabs(), 1) << "the screen is copied into the new texture";
    EXPECT_NE(BoundTexture("_G"), nullptr);
    EXPECT_EQ(Glintmark::GetGrabTextureState().named.size(), 1u) << "the entry takes the texture";
    grab->Apply(0, nullptr, nullptr);
    // The entry now has its texture, and the name is back to one copy per camera.
    EXPECT_EQ(Grabs(), 1);
}

TEST_F(GrabPassTest, AGrabPassRunsOnlyWithRenderTexturesOfAnySizeAndQuietlyOtherwise)
{
    struct Case
    {
        bool renderToTexture;
        int npotRT;
        bool grabPass;
        bool valid;
    };
    // All three abilities are needed, and each failing case lacks exactly one; npotRT only has to
    // be other than 0.
    const Case cases[] = {
        {true, 1, true, true}, {false, 2, true, false}, {true, 0, true, false}, {true, 2, false, false}};
    ConsoleCapture console;
    for (const Case& c : cases)
    {
        gGraphicsCaps.hasRenderToTexture = c.renderToTexture;
        gGraphicsCaps.npotRT = c.npotRT;
        gGraphicsCaps.hasGrabPass = c.grabPass;
        EXPECT_EQ(MakeGrab(nullptr)->Validate(nullptr), c.valid)
            << c.renderToTexture << " " << c.npotRT << " " << c.grabPass;
    }
    EXPECT_EQ(console.GetText(), "");
}
