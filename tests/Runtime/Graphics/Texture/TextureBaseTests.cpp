// The texture base class on the recording device: setters that apply only changes, the
// list of texture environments and what reaches them, the colour space the device gets,
// Reset, the native texture name and the device identity given back.

#include <functional>

#include "Runtime/Core/BaseClasses/GameManager.h"
#include "Runtime/Graphics/Texture/Texture3D.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/TexEnv.h"
#include "tests/Runtime/Graphics/Texture/TextureTestSupport.h"

using Ormel::Material;

namespace
{
using TextureBaseTest = TextureDeviceTest;

// The player settings in their slot while it lives.
class PlayerSettingsInSlot
{
public:
    // The slot receives a pointer to the member, not a copy, so this object has to outlive every
    // use of the slot.
    explicit PlayerSettingsInSlot(int activeColorSpace) : m_Settings(kMemBaseObject)
    {
        m_Settings.m_ActiveColorSpace = activeColorSpace;
        SetManagerInContext(kPlayerSettingsSlot, &m_Settings);
    }
    // The destructor body runs before the member is destroyed, so the slot is emptied while the
    // settings still exist.
    ~PlayerSettingsInSlot() { SetManagerInContext(kPlayerSettingsSlot, nullptr); }

private:
    PlayerSettings m_Settings;
};
} // namespace

TEST_F(TextureBaseTest, SettersApplyOnlyAChange)
{
    ObjectHandle<Texture2D> texture = MakeTexture2D(4, 4, kTexFormatRGBA32);
    TexEnv environment;
    // Bound only to show, after the loop, that the mip bias reached an attached environment.
    environment.SetTextureAndSize(texture.get(), nullptr, -1);
    // Each "same" value is the one the texture already has at that point, and each "changed" value
    // differs from it. Changes are not undone, so later cases run on top of the earlier ones.
    struct Case
    {
        const char* name;
        std::function<void()> same;
        std::function<void()> changed;
    } cases[] = {
        {"filter", [&] { texture->SetFilterMode(kTexFilterBilinear); }, [&] { texture->SetFilterMode(kTexFilterNearest); }},
        {"wrap", [&] { texture->SetWrapMode(kTexWrapRepeat); }, [&] { texture->SetWrapMode(kTexWrapClamp); }},
        {"mip bias", [&] { texture->SetMipBias(0.0f); }, [&] { texture->SetMipBias(-1.5f); }},
        {"lightmap format", [&] { texture->SetLightmapFormat(0); }, [&] { texture->SetLightmapFormat(2); }},
        {"colour space", [&] { texture->SetColorSpace(0); }, [&] { texture->SetColorSpace(1); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Calls().Clear();
        c.same();
        EXPECT_EQ(Calls().Count("SetTextureParams"), 0);
        c.changed();
        // Exactly one call for a real change: a setter applies the settings once.
        EXPECT_EQ(CallsFor(Calls(), "SetTextureParams", texture->GetTextureID()).size(), 1u);
    }
    // The log was cleared in each case, so this holds just the call from the colour space change.
    // It still carries the filter and wrap set earlier, because an application sends the settings
    // together.
    std::vector<GfxCall> params = Calls("SetTextureParams");
    EXPECT_EQ(params.back().Int(kParamsFilter), kTexFilterNearest);
    EXPECT_EQ(params.back().Int(kParamsWrap), kTexWrapClamp);
    // Every application hands the mip bias on.
    EXPECT_EQ(environment.mipBias, -1.5f);

    // Only the value is stored.
    Calls().Clear();
    // The stored value is 1 from the last case, so this is a real change that nevertheless must
    // not reach the device.
    texture->SetColorSpaceNoApply(0);
    EXPECT_EQ(texture->GetColorSpace(), 0);
    EXPECT_TRUE(Calls().Empty());
}

// A texture keeps its environments in an unordered list and each environment remembers its index
// there. Removal fills the gap with the last entry, so that entry's index has to be updated as
// well.
TEST_F(TextureBaseTest, RemovingAnEnvironmentMovesTheLastIntoItsPlace)
{
    ObjectHandle<Texture2D> texture = MakeTexture2D(4, 4, kTexFormatRGBA32);
    TexEnv a, b, c, d;
    for (TexEnv* environment : {&a, &b, &c, &d})
        environment->SetTextureAndSize(texture.get(), nullptr, -1);
    ASSERT_EQ(texture->GetTexEnvCount(), 4);
    // Bound in order, a, b, c and d hold the indices 0 to 3.
    EXPECT_EQ(c.GetLinkIndex(), 2);

    // The last one only shortens the list.
    texture->RemoveTexEnv(&d, 3);
    EXPECT_EQ(texture->GetTexEnvCount(), 3);
    EXPECT_EQ(d.GetLinkedTexture(), nullptr);
    EXPECT_EQ(c.GetLinkIndex(), 2);

    // One in the middle: the last takes its place and index.
    texture->RemoveTexEnv(&a, 0);
    // The list was a, b, c. Removing a moves c from index 2 to 0, and b keeps 1.
    ASSERT_EQ(texture->GetTexEnvCount(), 2);
    EXPECT_EQ(texture->GetTexEnv(0), &c);
    EXPECT_EQ(c.GetLinkIndex(), 0);
    EXPECT_EQ(texture->GetTexEnv(1), &b);
    EXPECT_EQ(b.GetLinkIndex(), 1);
    EXPECT_EQ(a.GetLinkedTexture(), nullptr);
    EXPECT_EQ(a.GetLinkIndex(), 0);

    // An index that does not hold the environment changes nothing.
    texture->RemoveTexEnv(&b, 0);
    // Index 0 holds c, and 7 is past the end of a list of two. Both calls have to be ignored, or
    // the wrong environment would be dropped.
    texture->RemoveTexEnv(&b, 7);
    EXPECT_EQ(texture->GetTexEnvCount(), 2);
    EXPECT_EQ(b.GetLinkedTexture(), texture.get());

    // An environment going away leaves the list; one bound elsewhere leaves the old list.
    {
        TexEnv temporary;
        temporary.SetTextureAndSize(texture.get(), nullptr, -1);
        EXPECT_EQ(texture->GetTexEnvCount(), 3);
    }
    EXPECT_EQ(texture->GetTexEnvCount(), 2);
    ObjectHandle<Texture2D> other = MakeTexture2D(2, 2, kTexFormatRGBA32);
    // Binding to another texture first takes c out of slot 0 here, so b, the last entry, moves
    // from 1 to 0.
    c.SetTextureAndSize(other.get(), nullptr, -1);
    EXPECT_EQ(texture->GetTexEnvCount(), 1);
    EXPECT_EQ(texture->GetTexEnv(0), &b);
    EXPECT_EQ(b.GetLinkIndex(), 0);
    EXPECT_EQ(c.GetLinkedTexture(), other.get());
    EXPECT_EQ(c.texture, other->GetTextureID());
}

TEST_F(TextureBaseTest, DestroyingATextureDetachesEveryEnvironment)
{
    ObjectHandle<Texture2D> texture = MakeTexture2D(4, 4, kTexFormatRGBA32);
    TexEnv first, second;
    first.SetTextureAndSize(texture.get(), nullptr, -1);
    second.SetTextureAndSize(texture.get(), nullptr, -1);
    // A non-zero index before the destruction makes the reset to 0 below meaningful.
    ASSERT_EQ(second.GetLinkIndex(), 1);
    TextureID identifier = texture->GetTextureID();
    texture.reset();
    // Environments outlive the texture here, so a link left behind would point to freed memory.
    for (TexEnv* environment : {&first, &second})
    {
        EXPECT_EQ(environment->GetLinkedTexture(), nullptr);
        EXPECT_EQ(environment->GetLinkIndex(), 0);
    }
    // The identifier went back to the device.
    EXPECT_EQ(CallsFor(Calls(), "FreeTextureID", identifier).size(), 1u);
}

TEST_F(TextureBaseTest, MipBiasAndUVScaleReachEveryEnvironment)
{
    ObjectHandle<Texture2D> texture = MakeTexture2D(4, 4, kTexFormatRGBA32);
    // Set before any binding, so the new environments have to pick the values up rather than be
    // told of a change.
    texture->SetUVScale(0.5f, 0.25f);
    texture->SetMipBias(0.75f);
    ObjectHandle<Material> material(
        static_cast<Material*>(CreateObjectOfClass(kClassMaterial, 0, kMemBaseObject, kCreateObjectDefault)));
    Glintmark::PropertySheet sheet;
    // The owner is the material whose changed flag gets raised when the texture alters something
    // the sheet depends on.
    sheet.SetOwner(material.get());
    // A new binding takes the texture's scale and bias.
    TexEnv& environment = *sheet.SetTexture(FastPropertyName("_MainTex"), texture.get());
    EXPECT_EQ(environment.uvScaleX, 0.5f);
    EXPECT_EQ(environment.mipBias, 0.75f);
    sheet.SetTextureScale(FastPropertyName("_MainTex"), 2.0f, 4.0f);
    sheet.SetTextureOffset(FastPropertyName("_MainTex"), 0.1f, 0.2f);
    // Held by reference, so the checks below see the sheet's value after the texture's scale has
    // changed.
    const Vector4f& placement = sheet.GetVector(FastPropertyName("_MainTex_ST"));
    TexEnv other;
    other.SetTextureAndSize(texture.get(), nullptr, -1);

    // The calls on the sheet may have raised the flag, so it is lowered first; finding it raised
    // afterwards is then due to the notification.
    material->SetPropertiesChanged(false);
    texture->SetUVScale(0.5f, 0.5f);
    // Setting the scale and spreading it are two steps: environments and sheets are checked only
    // after this call.
    texture->NotifyUVScaleChanged();
    EXPECT_TRUE(material->GetPropertiesChanged());
    EXPECT_EQ(placement.x, 1.0f);
    // The sheet's own scale is multiplied by the texture's: 2 * 0.5 = 1 for x and 4 * 0.5 = 2 for
    // y, which was 4 * 0.25 = 1 before. The offset is not scaled.
    EXPECT_EQ(placement.y, 2.0f);
    EXPECT_EQ(placement.z, 0.1f);
    // This environment belongs to no sheet and still gets the new scale.
    EXPECT_EQ(other.uvScaleY, 0.5f);

    material->SetPropertiesChanged(false);
    texture->SetMipBias(-1.0f);
    // The mip bias needs no separate notification; its setter reaches the owner and the
    // environments by itself.
    EXPECT_TRUE(material->GetPropertiesChanged());
    EXPECT_EQ(environment.mipBias, -1.0f);
    EXPECT_EQ(other.mipBias, -1.0f);

    // A bare identifier keeps the registration and takes the neutral scale.
    environment.SetTexture(99, kTexDim2D, nullptr, nullptr);
    // The environment stays in the texture's list although it now shows a different identifier, so
    // later changes of the texture still find it.
    EXPECT_EQ(environment.GetLinkedTexture(), texture.get());
    EXPECT_EQ(environment.uvScaleX, 1.0f);
}

TEST_F(TextureBaseTest, TheDeviceSeesTheColourSpaceOnlyWhileRenderingIsLinear)
{
    ObjectHandle<Texture2D> texture = MakeTexture2D(4, 4, kTexFormatRGBA32);
    // The stored value is 1 in all four cases. Only what the device is told varies.
    texture->SetColorSpaceNoApply(1);
    struct Case
    {
        const char* name;
        // A linear setting is not enough: the device must also have sRGB formats, otherwise 0 is
        // applied.
        int activeColorSpace; // -1: no player settings
        bool srgbFormats;
        int applied;
    } cases[] = {
        {"no player settings", -1, true, 0},
        {"gamma", 0, true, 0},
        {"linear without sRGB formats", 1, false, 0},
        {"linear", 1, true, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        gGraphicsCaps.hasSRGBFormats = c.srgbFormats;
        // Lives for one iteration, so the slot is empty again before the next case starts.
        std::unique_ptr<PlayerSettingsInSlot> settings;
        if (c.activeColorSpace >= 0)
            settings = std::make_unique<PlayerSettingsInSlot>(c.activeColorSpace);
        Calls().Clear();
        texture->Apply(false, false);
        ASSERT_EQ(Calls("UploadTexture2D").size(), 1u);
        // The upload and the sampling settings each carry the colour space, and the two have to
        // agree.
        EXPECT_EQ(Calls("UploadTexture2D")[0].Int(kUpload2DColorSpace), c.applied);
        ASSERT_EQ(Calls("SetTextureParams").size(), 1u);
        EXPECT_EQ(Calls("SetTextureParams")[0].Int(kParamsColorSpace), c.applied);
    }
}

TEST_F(TextureBaseTest, ResetKeepsTheSettingsOfTheBaseAndResetsThemForImagesAndVolumes)
{
    ObjectHandle<Texture2D> flat = MakeTexture2D(4, 4, kTexFormatRGBA32);
    ObjectHandle<Texture3D> volume = MakeTextureObject<Texture3D>();
    // The casts give both elements the same type, which a braced list in a range loop needs. The
    // volume was never given an image, and Reset has to work without one.
    for (Texture* texture : {(Texture*)flat.get(), (Texture*)volume.get()})
    {
        texture->SetFilterMode(kTexFilterTrilinear);
        texture->SetLightmapFormat(3);
        texture->SetColorSpaceNoApply(1);
        // Called through the base pointer, this runs the override of the actual class, which
        // restores the defaults.
        texture->Reset();
        EXPECT_EQ(texture->GetFilterMode(), kTexFilterBilinear);
        EXPECT_EQ(texture->GetLightmapFormat(), 0);
        EXPECT_EQ(texture->GetColorSpace(), 0);
        // The base part alone leaves the settings as they are.
        texture->SetFilterMode(kTexFilterTrilinear);
        texture->SetLightmapFormat(3);
        // The qualified name bypasses the override and runs the base version alone.
        texture->Texture::Reset();
        EXPECT_EQ(texture->GetFilterMode(), kTexFilterTrilinear);
        // The lightmap format is cleared by the base itself, unlike the filter mode.
        EXPECT_EQ(texture->GetLightmapFormat(), 0);
    }
}

TEST_F(TextureBaseTest, ANativeTextureIsWrappedUnderTheIdentifier)
{
    ObjectHandle<Texture2D> texture = MakeTextureObject<Texture2D>();
    EXPECT_EQ(texture->GetNativeTextureID(), 0u);
    // The last argument is the native name. Passing one makes the texture wrap it instead of
    // allocating pixels of its own.
    ASSERT_TRUE(texture->InitTexture(16, 16, kTexFormatRGBA32, 0, 1, 4242));
    EXPECT_EQ(texture->GetRawImageData(), nullptr);
    EXPECT_EQ(Calls().Count("CreateNativeTextureWrapper"), 1);
    EXPECT_EQ(texture->GetNativeTextureID(), 4242u);
    // Nothing to upload: its pixels are the device's.
    texture->AfterLoad(kAfterLoadInstantiate);
    // An upload here would need pixels the texture does not have.
    EXPECT_EQ(Calls().Count("UploadTexture2D"), 0);
}

TEST_F(TextureBaseTest, IdentifiersComeFromTheDeviceAndGoBackToIt)
{
    Calls().Clear();
    ObjectHandle<Texture2D> texture = MakeTextureObject<Texture2D>();
    // The main and the unscaled identifier.
    std::vector<GfxCall> created = Calls("CreateTextureID");
    // Both identifiers are requested at construction, before any image exists, main first.
    ASSERT_EQ(created.size(), 2u);
    EXPECT_EQ(created[0].Int(0), texture->GetTextureID());
    EXPECT_EQ(created[1].Int(0), texture->GetUnscaledTextureID());
    texture.reset();
    std::vector<GfxCall> freed = Calls("FreeTextureID");
    ASSERT_EQ(freed.size(), 2u);
    // They go back in the reverse order: the unscaled one first, then the main one.
    EXPECT_EQ(freed[0].Int(0), created[1].Int(0));
    EXPECT_EQ(freed[1].Int(0), created[0].Int(0));
}
