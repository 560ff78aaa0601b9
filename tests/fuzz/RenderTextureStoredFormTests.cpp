// The render-texture seed of the serialized-file corpus read for real: damaged sizes,
// anti-aliasing and formats load within their ranges, and on a device that makes render
// textures each is either created within the device's limits or refused with one of the
// creation messages, never handed to the device as read.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Graphics/Texture/RenderTexture.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/fuzz/SerializedFileSeeds.h"

TEST(RenderTextureStoredForms, DamagedRenderTexturesLoadInRangeAndAreCreatedOrRefused)
{
    dynamic_array<uint8_t> seed;
    for (auto& [name, bytes] : MakeSerializedFileSeeds())
        if (name == "render_textures")
            seed = bytes;
    ASSERT_FALSE(seed.empty());
    LogRecorder log;
    const uint8_t* block = seed.data();
    SerializedFile file;
    ASSERT_TRUE(file.OpenFromMemoryBlocks(&block, seed.size(), 0, 0));
    dynamic_array<LocalIdentifierInFile> identifiers;
    file.ListLoadableObjectIds(identifiers);
    ASSERT_EQ(identifiers.size(), 6u);

    const GraphicsCaps saved = gGraphicsCaps;
    RecordingGfxDevice::FillCapabilities(gGraphicsCaps);
    std::unique_ptr<RecordingGfxDevice> device(new RecordingGfxDevice(kGfxRendererMetal));
    GfxDevice* previous = PeekGfxDevice();
    SetGfxDevice(device.get());
    const std::set<std::string> refusals = {"RenderTexture.Create failed: requested size is too large.",
                                            "RenderTexture.Create failed: format unsupported."};
    std::vector<bool> created;
    for (LocalIdentifierInFile identifier : identifiers)
    {
        Object* object = nullptr;
        EXPECT_TRUE(file.ReadObject(identifier, 0, kCreateObjectDefault, true, &object));
        RenderTexture* texture = dynamic_pptr_cast<RenderTexture>(object);
        ASSERT_NE(texture, nullptr);
        texture->AfterLoad(kAfterLoadFromDisk);
        EXPECT_GE(texture->GetDataWidth(), 1);
        EXPECT_GE(texture->GetDataHeight(), 1);
        EXPECT_GE(texture->GetAntiAliasing(), 1);
        EXPECT_LE(texture->GetAntiAliasing(), 8);
        EXPECT_GE(texture->GetDepthFormat(), 0);
        EXPECT_LE(texture->GetDepthFormat(), 2);
        log.Clear();
        created.push_back(texture->Create());
        if (created.back())
        {
            EXPECT_LE(texture->GetDataWidth(), gGraphicsCaps.maxRenderTextureSize);
            EXPECT_LE(texture->GetDataHeight(), gGraphicsCaps.maxRenderTextureSize);
        }
        for (const LoggedMessage& message : log.GetMessages())
            if (message.mode == kLogModeError)
            {
                EXPECT_EQ(refusals.count(message.text), 1u) << message.text;
            }
        DeleteObject(texture);
    }
    // None, the billion halved to the largest size, the negative (its format), too large,
    // format 99, the depth texture.
    EXPECT_EQ(created, (std::vector<bool>{true, true, false, false, false, true}));
    for (const GfxCall& call : device->GetCalls().Calls("CreateRenderDepthSurface"))
    {
        EXPECT_GE(call.Int(5), 0);
        EXPECT_LE(call.Int(5), 2);
    }
    SetGfxDevice(previous);
    gGraphicsCaps = saved;
}
