// Samplers and binding on the Metal device: one sampler per distinct setting shared by every
// texture, its filters, address modes, anisotropy and label, and the binding cache that
// keeps a unit's texture from being bound again.

#include "tests/Runtime/GfxDevice/Metal/MetalDeviceFixture.h"

namespace
{
// Fixture that makes small textures and deletes them when the test ends. A test must call
// MakeDevice before Texture, which uses the device without checking it.
class MetalSamplers : public MetalDeviceTest
{
protected:
    // A 1 x 1 texture with these settings.
    TextureID Texture(int filter, TextureWrapMode wrap, int anisotropy, bool mipmapped = false)
    {
        TextureID id = m_Device->CreateTextureID();
        const uint8_t pixel[4] = {1, 2, 3, 4};
        // The upload gives the identifier its record; one that was merely created has none, and
        // binding it does nothing, as the last test shows.
        m_Device->UploadTexture2D(id, kTexDim2D, pixel, 4, 1, 1, kTexFormatRGBA32, 1, 0, 0, 0, 0);
        m_Device->SetTextureParams(id, kTexDim2D, filter, wrap, anisotropy, mipmapped, 0);
        m_Ids.push_back(id);
        return id;
    }
    // A derived destructor runs before its base's, so the inherited device is still there to
    // delete the textures. The null check covers a test that made no device.
    ~MetalSamplers() override
    {
        for (TextureID id : m_Ids)
            if (m_Device != nullptr)
                m_Device->DeleteTexture(id);
    }

    std::vector<TextureID> m_Ids;
};
} // namespace

TEST_F(MetalSamplers, TexturesOfEqualSettingsShareOneSamplerMadeWithTheirSettings)
{
    GfxDeviceMetal& device = MakeDevice();
    // The pass has to be open before SetTexture, which binds nothing without one.
    mtl::RenderCommandEncoder& encoder = BeginPass();
    TextureID first = Texture(1, kTexWrapRepeat, 0);
    TextureID second = Texture(1, kTexWrapRepeat, 0);
    device.SetTexture(kShaderFragment, 0, 0, first, kTexDim2D, 0.0f);
    device.SetTexture(kShaderFragment, 1, 1, second, kTexDim2D, 0.0f);
    EXPECT_EQ(device.GetSamplerCount(), 1);
    std::vector<mtl::Call> samplers = mtl::GetCalls("setFragmentSamplerState");
    ASSERT_EQ(samplers.size(), 2u);
    EXPECT_EQ(samplers[0].ObjectId(0), samplers[1].ObjectId(0));
    std::vector<mtl::Call> made = mtl::GetCalls("newSamplerStateWithDescriptor");
    ASSERT_EQ(made.size(), 1u);
    // The label is built from the filter and wrap numbers: filter 1, and wrap 0 for repeat.
    EXPECT_EQ(made[0].Text(7), "Sampler_flt1_wrap0");
    EXPECT_EQ(made[0].Int(0), (int64_t)mtl::kSamplerMinMagFilterLinear);
    EXPECT_EQ(made[0].Int(2), (int64_t)mtl::kSamplerMipFilterNearest);
    EXPECT_EQ(made[0].Int(4), (int64_t)mtl::kSamplerAddressModeRepeat);
    EXPECT_EQ(made[0].Int(3), 1) << "no anisotropy asked: the descriptor's own 1";
    (void)encoder;

    // Anisotropy 0 gives the sampler 1, 4 is passed on, and 32 is held at 16. The label leaves
    // anisotropy out, so two different samplers below are both called Sampler_flt2_wrap0; a label
    // does not identify a sampler.
    struct Case
    {
        const char* what;
        int filter;
        TextureWrapMode wrap;
        int anisotropy;
        bool mipmapped;
        mtl::SamplerMinMagFilter minMag;
        mtl::SamplerMipFilter mip;
        mtl::SamplerAddressMode address;
        uint64_t maxAnisotropy;
        const char* label;
    } cases[] = {
        {"point", 0, kTexWrapClamp, 1, false, mtl::kSamplerMinMagFilterNearest, mtl::kSamplerMipFilterNearest,
         mtl::kSamplerAddressModeClampToEdge, 1, "Sampler_flt0_wrap1"},
        {"trilinear", 2, kTexWrapRepeat, 4, true, mtl::kSamplerMinMagFilterLinear, mtl::kSamplerMipFilterLinear,
         mtl::kSamplerAddressModeRepeat, 4, "Sampler_flt2_wrap0"},
        {"anisotropy 32", 2, kTexWrapRepeat, 32, true, mtl::kSamplerMinMagFilterLinear, mtl::kSamplerMipFilterLinear,
         mtl::kSamplerAddressModeRepeat, 16, "Sampler_flt2_wrap0"},
        {"the mipmapped flag alone", 1, kTexWrapRepeat, 0, true, mtl::kSamplerMinMagFilterLinear,
         mtl::kSamplerMipFilterNearest, mtl::kSamplerAddressModeRepeat, 1, "Sampler_flt1_wrap0"},
    };
    // Units 0 and 1 are taken by the pair above. A fresh unit per case means that no bind can be
    // dropped as a repeat.
    int unit = 2;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        mtl::ClearCalls();
        TextureID id = Texture(c.filter, c.wrap, c.anisotropy, c.mipmapped);
        device.SetTexture(kShaderFragment, unit, unit, id, kTexDim2D, 0.0f);
        ++unit;
        std::vector<mtl::Call> calls = mtl::GetCalls("setFragmentSamplerState");
        ASSERT_EQ(calls.size(), 1u);
        // Asking again for the texture's sampler must return the object that was just bound, hence
        // the comparison of identifiers.
        mtl::SamplerState* sampler = device.GetSamplerStateMetal(*FindMetalTextureRecord(id));
        ASSERT_NE(sampler, nullptr);
        EXPECT_EQ(calls[0].ObjectId(0), sampler->GetId());
        EXPECT_EQ(sampler->GetDescriptor().minFilter, c.minMag);
        EXPECT_EQ(sampler->GetDescriptor().magFilter, c.minMag);
        EXPECT_EQ(sampler->GetDescriptor().mipFilter, c.mip);
        EXPECT_EQ(sampler->GetDescriptor().sAddressMode, c.address);
        EXPECT_EQ(sampler->GetDescriptor().tAddressMode, c.address);
        EXPECT_EQ(sampler->GetDescriptor().rAddressMode, c.address);
        EXPECT_EQ(sampler->GetDescriptor().maxAnisotropy, c.maxAnisotropy);
        EXPECT_EQ(sampler->GetLabel(), c.label);
    }
    // One sampler from the first pair and one for each of the four cases. The last case differs
    // from the pair by its mipmapped flag alone and ends up with equal filters, yet gets its own
    // sampler: sharing goes by the settings asked for, not by the resulting descriptor.
    EXPECT_EQ(device.GetSamplerCount(), 5);
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(mtl::GetValidationErrors().empty()) << mtl::GetValidationErrors().front();
}

TEST_F(MetalSamplers, TheSameTextureOnTheSameUnitIsBoundOnce)
{
    GfxDeviceMetal& device = MakeDevice();
    BeginPass();
    TextureID id = Texture(1, kTexWrapRepeat, 1);
    // Drops the calls made while creating the texture, leaving those of the binds to be counted.
    mtl::ClearCalls();
    device.SetTexture(kShaderFragment, 0, 0, id, kTexDim2D, 0.0f);
    device.SetTexture(kShaderFragment, 0, 0, id, kTexDim2D, 0.0f);
    EXPECT_EQ(mtl::CountCalls("setFragmentTexture"), 1);
    EXPECT_EQ(mtl::CountCalls("setFragmentSamplerState"), 1);
    std::vector<mtl::Call> texture = mtl::GetCalls("setFragmentTexture");
    EXPECT_EQ(texture[0].ObjectId(0), TextureOf(id)->GetId());
    EXPECT_EQ(texture[0].Int(1), 0);

    // The vertex stage is bound on its own; stages without textures bind nothing.
    device.SetTexture(kShaderVertex, 0, 5, id, kTexDim2D, 0.0f);
    EXPECT_EQ(mtl::CountCalls("setVertexTexture"), 1);
    std::vector<mtl::Call> vertexSampler = mtl::GetCalls("setVertexSamplerState");
    ASSERT_EQ(vertexSampler.size(), 1u);
    EXPECT_EQ(vertexSampler[0].Int(1), 5) << "the sampler unit";
    mtl::ClearCalls();
    device.SetTexture(kShaderGeometry, 0, 0, id, kTexDim2D, 0.0f);
    // Units 32 and -1 lie just outside the accepted range and are ignored without a call.
    device.SetTexture(kShaderFragment, 32, 0, id, kTexDim2D, 0.0f);
    device.SetTexture(kShaderFragment, -1, 0, id, kTexDim2D, 0.0f);
    EXPECT_TRUE(mtl::GetCalls().empty());
    EXPECT_TRUE(mtl::GetValidationErrors().empty());
}

TEST_F(MetalSamplers, AnIdentifierWithoutRecordBindsNothingAndLeavesTheCache)
{
    GfxDeviceMetal& device = MakeDevice();
    BeginPass();
    TextureID bound = Texture(1, kTexWrapRepeat, 1);
    device.SetTexture(kShaderFragment, 0, 0, bound, kTexDim2D, 0.0f);
    mtl::ClearCalls();
    TextureID unknown = device.CreateTextureID();
    device.SetTexture(kShaderFragment, 0, 0, unknown, kTexDim2D, 0.0f);
    EXPECT_TRUE(mtl::GetCalls().empty());
    // The encoder still has the old texture, so the cache must go on naming it. Recording the
    // unknown identifier would make the cache disagree with what is really bound.
    EXPECT_EQ(device.GetBoundTexture(kShaderFragment, 0), bound);

    // Without a pass nothing is bound either, and the unit is bound once a pass exists.
    EndPass();
    TextureID later = Texture(0, kTexWrapClamp, 1);
    device.SetTexture(kShaderFragment, 1, 1, later, kTexDim2D, 0.0f);
    // -1 marks a unit with nothing bound. Had the cache taken the texture without a pass, the same
    // request inside the next pass would be skipped as a repeat and the unit would stay empty.
    EXPECT_EQ(device.GetBoundTexture(kShaderFragment, 1), (TextureID)-1);
    BeginPass();
    mtl::ClearCalls();
    device.SetTexture(kShaderFragment, 1, 1, later, kTexDim2D, 0.0f);
    EXPECT_EQ(mtl::CountCalls("setFragmentTexture"), 1);
    EXPECT_EQ(device.GetBoundTexture(kShaderFragment, 1), later);
}
