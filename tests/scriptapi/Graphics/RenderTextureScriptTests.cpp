// Render textures as scripts see them, on the recording device: the constructor's settings and
// the depth bits they map to, the size as a virtual property of every texture, sRGB from the
// project's colour space, changes to a created render texture logged and ignored, the pool of
// temporary render textures with the request GetTemporary makes, the active target and the
// release of it; and the WebCamDevice record.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Runtime/Brevix/ScriptingObjects.h"
#include "Runtime/Graphics/Texture/RenderTexture.h"
#include "Runtime/Graphics/Texture/RenderTextureScreen.h"
#include "Runtime/Graphics/Texture/TemporaryRenderTexturePool.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "scriptapi/Core/QualitySettings.h"
#include "scriptapi/Graphics/RenderTexture.h"
#include "scriptapi/Graphics/WebCamDevice.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/Runtime/Graphics/Texture/TextureTestSupport.h"
#include "tests/scriptapi/Core/CoreTestSupport.h"

using coretest::RaisedBy;
using ScriptRenderTexture = OrmelEngine::RenderTexture;
using ScriptTextureFormat = OrmelEngine::RenderTextureFormat;
using OrmelEngine::RenderTextureReadWrite;

namespace
{
// Stands in for the window: it reports a fixed back buffer of 320 by 240 and answers true for a
// viewport it could supply.
bool WindowViewport(RectInt& viewport)
{
    viewport = RectInt(0, 0, 320, 240);
    return true;
}

RenderTexture* Native(ScriptRenderTexture* texture)
{
    return static_cast<RenderTexture*>(ScriptTwinCachedPtr(texture));
}

// Needs the recording device of the base class, a screen and a pool of temporary render textures.
// SetUp puts them in place in that order and TearDown takes them away in reverse.
class ScriptRenderTextures : public TextureDeviceTest
{
protected:
    void SetUp() override
    {
        TextureDeviceTest::SetUp();
        RenderTextureScreen screen;
        screen.getBackBufferViewport = WindowViewport;
        SetRenderTextureScreen(&screen);
        // An existing pool is used as it is. m_OwnPool records whether this fixture made one, so
        // that TearDown destroys only its own.
        if (GetTemporaryRenderTexturePool() == nullptr)
        {
            CreateTemporaryRenderTexturePool();
            m_OwnPool = true;
        }
    }
    void TearDown() override
    {
        // The active target is cleared first, because releasing a render texture that is still
        // active logs a message and switches the target.
        RenderTexture::SetActive(nullptr, 0, -1, 0);
        for (ScriptRenderTexture* texture : m_Made)
            OrmelEngine::Object::DestroyImmediate(texture);
        // Tests may end with temporaries still taken; giving them all back keeps them out of the
        // next test, also when the pool itself stays.
        GetTemporaryRenderTexturePool()->ReleaseAllTempBuffers();
        if (m_OwnPool)
            DestroyTemporaryRenderTexturePool();
        SetRenderTextureScreen(nullptr);
        TextureDeviceTest::TearDown();
    }
    ScriptRenderTexture* Make(int width, int height, int depth)
    {
        auto* texture = brevix::New<ScriptRenderTexture>();
        texture->ctor(width, height, depth);
        m_Made.push_back(texture);
        return texture;
    }

    bool m_OwnPool = false;
    // Holds the textures made by constructor. Temporaries from the pool do not belong here, as the
    // pool looks after them.
    std::vector<ScriptRenderTexture*> m_Made;
};
} // namespace

TEST_F(ScriptRenderTextures, TheConstructorSetsSizeDepthAndFormatOnAScriptMadeTexture)
{
    ScriptRenderTexture* texture = Make(64, 32, 24);
    RenderTexture* native = Native(texture);
    ASSERT_NE(native, nullptr);
    // The link goes both ways: the native texture leads back to the same script object, not to a
    // second one.
    EXPECT_EQ(ScriptObjectFor(native), texture);
    EXPECT_EQ(native->GetWidth(), 64);
    EXPECT_EQ(native->GetHeight(), 32);
    EXPECT_EQ(native->GetDepthFormat(), 2);
    // Default is the device's own format.
    EXPECT_EQ(native->GetColorFormat(), m_Device->GetDefaultRenderTextureFormat());
    EXPECT_TRUE(native->GetCreatedFromScript());
    // The constructor only stores settings; surfaces are made later by Create or by activation.
    EXPECT_FALSE(native->IsCreated());

    auto* half = brevix::New<ScriptRenderTexture>();
    half->ctor_format(8, 8, 0, ScriptTextureFormat::ARGBHalf);
    m_Made.push_back(half);
    EXPECT_EQ(Native(half)->GetColorFormat(), kRTFormatARGBHalf);

    // Depth bits: none, up to 16, more.
    const struct
    {
        // The values sit on both sides of each limit: 0 and 1 part none from kind 1, 16 and 17
        // part kind 1 from kind 2. A negative number counts as none.
        int bits;
        int kind;
    } depths[] = {{-8, 0}, {0, 0}, {1, 1}, {16, 1}, {17, 2}, {24, 2}, {32, 2}};
    for (const auto& depth : depths)
    {
        // One texture can take all these depths in turn because it has not been created yet.
        texture->set_depth(depth.bits);
        EXPECT_EQ(native->GetDepthFormat(), depth.kind) << depth.bits;
    }

    texture->set_isCubemap(true);
    EXPECT_EQ(native->GetDimension(), kTexDimCube);
    texture->set_isCubemap(false);
    EXPECT_EQ(native->GetDimension(), kTexDim2D);
}

TEST_F(ScriptRenderTextures, SizeIsAVirtualPropertyThatOnlyARenderTextureTakes)
{
    ScriptRenderTexture* target = Make(16, 16, 0);
    // Through the base type the setters still reach the render texture's own versions, which is
    // what makes the property virtual.
    OrmelEngine::Texture* asTexture = target;
    asTexture->set_width(8);
    asTexture->set_height(4);
    EXPECT_EQ(Native(target)->GetWidth(), 8);
    EXPECT_EQ(asTexture->get_width(), 8);
    EXPECT_EQ(asTexture->get_height(), 4);

    auto* image = brevix::New<OrmelEngine::Texture2D>();
    image->ctor_size(4, 4);
    asTexture = image;
    // A Texture2D has no setter of its own, so the base class raises. Reading is unaffected, and
    // the width of 4 below shows that nothing changed before the exception.
    EXPECT_EQ("Exception: not implemented", RaisedBy([&] { asTexture->set_width(8); }));
    EXPECT_EQ("Exception: not implemented", RaisedBy([&] { asTexture->set_height(8); }));
    EXPECT_EQ(asTexture->get_width(), 4);
    // m_Made takes render textures only, so this one is destroyed by hand.
    OrmelEngine::Object::DestroyImmediate(image);
}

TEST_F(ScriptRenderTextures, SRGBFollowsTheProjectsColourSpace)
{
    // A device with sRGB formats renders in the colour space the project asks for.
    gGraphicsCaps.hasSRGBFormats = true;
    PlayerSettings settings(kMemBaseObject);
    SetManagerInContext(kPlayerSettingsSlot, &settings);
    for (int space : {0, 1})
    {
        settings.m_ActiveColorSpace = space;
        ASSERT_EQ((int)OrmelEngine::QualitySettings::get_activeColorSpace(), space);
        // A new texture is made for each colour space, since the constructor is what picks the
        // sRGB setting: off for 0, on for 1.
        EXPECT_EQ(Native(Make(8, 8, 0))->GetSRGBReadWrite(), space == 1) << space;
    }
    // The settings object lives on this test's stack, so the slot is emptied before it goes away.
    SetManagerInContext(kPlayerSettingsSlot, nullptr);
}

TEST_F(ScriptRenderTextures, ACreatedRenderTextureLogsChangesAndIgnoresThem)
{
    ScriptRenderTexture* texture = Make(32, 16, 16);
    texture->set_isPowerOfTwo(true);
    // From here on the texture counts as loaded, which is what the setters below test for.
    ASSERT_TRUE(texture->Create());
    RenderTexture* native = Native(texture);
    ASSERT_TRUE(native->IsCreated());
    const struct
    {
        // Each change asks for a value other than the current one, so a setter that went through
        // would show in the checks after the loop.
        const char* message;
        std::function<void()> change;
    } changes[] = {
        {"Resizing of render texture that is loaded not supported!", [&] { texture->set_width(64); }},
        {"Resizing of render texture that is loaded not supported!", [&] { texture->set_height(64); }},
        {"Setting depth of render texture that is loaded not supported!", [&] { texture->set_depth(24); }},
        {"Changing format of render texture that is loaded not supported!",
         [&] { texture->set_format(ScriptTextureFormat::ARGBHalf); }},
        {"Changing srgb mode of render texture that is loaded not supported!",
         [&] { ScriptRenderTexture::Internal_SetSRGBReadWrite(texture, true); }},
        {"Setting dimension of already created render texture is not supported!",
         [&] { texture->set_isCubemap(true); }},
    };
    for (const auto& c : changes)
    {
        LogRecorder log;
        // The refusals are messages, not exceptions, so a script carries on after them.
        EXPECT_EQ("", RaisedBy(c.change)) << c.message;
        EXPECT_EQ(log.CountContaining(c.message), 1) << log.Texts();
    }
    EXPECT_EQ(native->GetWidth(), 32);
    EXPECT_EQ(native->GetHeight(), 16);
    // Kind 1 is the 16 bits from the constructor; the refused 24 would have given 2.
    EXPECT_EQ(native->GetDepthFormat(), 1);
    EXPECT_EQ(native->GetDimension(), kTexDim2D);
    EXPECT_EQ(native->GetColorFormat(), m_Device->GetDefaultRenderTextureFormat());

    // Released, it keeps its settings and takes changes again; isPowerOfTwo never does anything,
    // not even look at its receiver.
    texture->Release();
    EXPECT_FALSE(native->IsCreated());
    texture->set_width(64);
    EXPECT_EQ(native->GetWidth(), 64);
    OrmelEngine::Object::DestroyImmediate(texture);
    // The list holds only the texture just destroyed, so emptying it keeps TearDown from
    // destroying it twice.
    m_Made.clear();
    EXPECT_EQ("", RaisedBy([&] { texture->set_isPowerOfTwo(false); }));
    // Create and set_width do need the native texture, so they raise on the destroyed one where
    // set_isPowerOfTwo does not.
    EXPECT_EQ("NullReferenceException: ", RaisedBy([&] { texture->Create(); }));
    EXPECT_EQ("NullReferenceException: ", RaisedBy([&] { texture->set_width(8); }));
}

TEST_F(ScriptRenderTextures, GetTemporaryAsksThePoolForTheDepthKindAndTheDefaults)
{
    TemporaryRenderTexturePool* pool = GetTemporaryRenderTexturePool();
    const struct
    {
        int bits;
        int kind;
    } depths[] = {{24, 2}, {16, 1}, {0, 0}};
    for (const auto& depth : depths)
    {
        ScriptRenderTexture* temp = ScriptRenderTexture::GetTemporary(256, 256, depth.bits);
        ASSERT_NE(temp, nullptr);
        EXPECT_EQ(Native(temp)->GetDepthFormat(), depth.kind) << depth.bits;
        // The pool keeps count by instance ID; a texture it has handed out stays taken until it is
        // released.
        EXPECT_TRUE(pool->IsTaken(Native(temp)->GetInstanceID()));
        ScriptRenderTexture::ReleaseTemporary(temp);
    }

    // The short form is the full request with Default, Default and one sample: given back, the
    // texture serves exactly that request again, and no other.
    ScriptRenderTexture* temp = ScriptRenderTexture::GetTemporary(256, 256, 0);
    RenderTexture* native = Native(temp);
    EXPECT_EQ(native->GetColorFormat(), m_Device->GetDefaultRenderTextureFormat());
    EXPECT_FALSE(native->GetSRGBReadWrite());
    EXPECT_EQ(native->GetAntiAliasing(), 1);
    EXPECT_EQ(native->GetDimension(), kTexDim2D);
    ScriptRenderTexture::ReleaseTemporary(temp);
    // The released texture is free and matches in size, depth and format, but two samples instead
    // of one make this another request, so it gets another texture.
    ScriptRenderTexture* other = ScriptRenderTexture::GetTemporary(256, 256, 0, ScriptTextureFormat::Default,
                                                                    RenderTextureReadWrite::Default, 2);
    EXPECT_NE(other, temp);
    // The same pointer comes back, which proves that the short form and this full request are one
    // and the same to the pool.
    EXPECT_EQ(ScriptRenderTexture::GetTemporary(256, 256, 0, ScriptTextureFormat::Default,
                                                RenderTextureReadWrite::Default, 1),
              temp);

    // A request the pool refuses answers null.
    EXPECT_EQ(ScriptRenderTexture::GetTemporary(256, 256, 0, ScriptTextureFormat::Default,
                                                RenderTextureReadWrite::Default, 3),
              nullptr);

    // Null and destroyed textures give the pool nothing; one it did not hand out is refused.
    LogRecorder log;
    ScriptRenderTexture::ReleaseTemporary(nullptr);
    EXPECT_TRUE(log.Empty()) << log.Texts();
    // A texture made by constructor is refused with a message. It still belongs to the test, and
    // TearDown destroys it.
    ScriptRenderTexture::ReleaseTemporary(Make(8, 8, 0));
    EXPECT_EQ(log.CountContaining("Attempting to release RenderTexture that were not gotten as a temp buffer"), 1)
        << log.Texts();
}

TEST_F(ScriptRenderTextures, ActiveSelectsTheTargetAndReleasingItFallsBackToTheBackBuffer)
{
    ScriptRenderTexture* texture = Make(32, 32, 0);
    ScriptRenderTexture::set_active(texture);
    EXPECT_EQ(RenderTexture::GetActive(), Native(texture));
    // Create was never called: making the texture active is enough to create it.
    EXPECT_TRUE(Native(texture)->IsCreated()) << "activation makes the surfaces";
    ScriptRenderTexture::set_active(nullptr);
    EXPECT_EQ(RenderTexture::GetActive(), nullptr);
    // No active texture means drawing goes to the back buffer, so the device must have been
    // switched too, not only the stored pointer.
    EXPECT_EQ(m_Device->GetActiveRenderColorSurface(0), m_Device->GetBackBufferColorSurface());

    ScriptRenderTexture::set_active(texture);
    LogRecorder log;
    // Releasing the active texture is allowed but logged. The target is reset to none, so it does
    // not keep pointing at surfaces that are gone.
    texture->Release();
    EXPECT_EQ(log.CountContaining("Releasing render texture that is set to be RenderTexture.active!"), 1)
        << log.Texts();
    EXPECT_EQ(RenderTexture::GetActive(), nullptr);
    EXPECT_FALSE(Native(texture)->IsCreated());
}

TEST(ScriptWebCamDevice, FrontFacingIsBitZeroOfTheFlags)
{
    // The flags 3 and 2 also have bit one set, so a test for any non-zero value would wrongly take
    // 2 as front facing: 3 & 1 is 1, but 2 & 1 is 0.
    const struct
    {
        int32_t flags;
        bool front;
    } cases[] = {{3, true}, {2, false}, {1, true}, {0, false}};
    for (const auto& c : cases)
    {
        OrmelEngine::WebCamDevice device{brevix::NewStringUtf8("FaceTime"), c.flags};
        EXPECT_EQ(device.get_isFrontFacing(), c.front) << c.flags;
        EXPECT_EQ(brevix::ToUtf8(device.get_name()), "FaceTime");
    }
}
