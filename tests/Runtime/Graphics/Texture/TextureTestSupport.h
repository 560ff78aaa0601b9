#pragma once
// Textures on the recording device: a fixture that makes the device current with the
// capabilities it reports (full support for sizes that are not powers of two, volume
// textures) and puts the capabilities and the process-wide texture state back afterwards;
// textures owned by the test and destroyed as engine objects.

#include <gtest/gtest.h>

#include <memory>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Graphics/Texture/Texture2D.h"

struct ObjectDeleter
{
    void operator()(Object* object) const
    {
        if (object != nullptr)
            DeleteObject(object);
    }
};
template <class T>
using ObjectHandle = std::unique_ptr<T, ObjectDeleter>;

template <class T>
ObjectHandle<T> MakeTextureObject(MemoryLabel label = kMemTexture)
{
    return ObjectHandle<T>(static_cast<T*>(CreateTextureObjectOfClass(T::kClassID, label)));
}

class TextureDeviceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_SavedCaps = gGraphicsCaps;
        RecordingGfxDevice::FillCapabilities(gGraphicsCaps);
        m_Device = new RecordingGfxDevice();
        SetGfxDevice(m_Device);
    }
    void TearDown() override
    {
        SetGfxDevice(nullptr);
        delete m_Device;
        gGraphicsCaps = m_SavedCaps;
        SetGlobalAnisoLimits(1, 16);
        SetAnisotropicFilteringMode(1, false);
        SetMasterTextureLimit(0, false);
    }

    GfxCallLog& Calls() { return m_Device->GetCalls(); }
    std::vector<GfxCall> Calls(const char* name) { return m_Device->GetCalls().Calls(name); }

    // A Texture2D of the size and format, pixels filled with 0xCD.
    ObjectHandle<Texture2D> MakeTexture2D(int width, int height, TextureFormat format, bool mipmapped = false)
    {
        ObjectHandle<Texture2D> texture = MakeTextureObject<Texture2D>();
        texture->SetName("Photo");
        EXPECT_TRUE(texture->InitTexture(width, height, format, mipmapped ? Texture2D::kMipmapMask : 0, 1));
        return texture;
    }

    RecordingGfxDevice* m_Device = nullptr;
    GraphicsCaps m_SavedCaps;
};

// The calls of the name whose first argument is the texture.
inline std::vector<GfxCall> CallsFor(const GfxCallLog& calls, const char* name, TextureID texture)
{
    std::vector<GfxCall> found;
    for (const GfxCall& call : calls.Calls(name))
        if (call.Int(0) == (int64_t)texture)
            found.push_back(call);
    return found;
}

// The argument positions of the recorded texture calls.
enum UploadTexture2DArgument
{
    kUpload2DTexture = 0,
    kUpload2DDimension = 1,
    kUpload2DBytes = 2,
    kUpload2DSize = 3,
    kUpload2DWidth = 4,
    kUpload2DHeight = 5,
    kUpload2DFormat = 6,
    kUpload2DMipCount = 7,
    kUpload2DFlags = 8,
    kUpload2DMipSkip = 9,
    kUpload2DUsage = 10,
    kUpload2DColorSpace = 11
};
enum SetTextureParamsArgument
{
    kParamsTexture = 0,
    kParamsDimension = 1,
    kParamsFilter = 2,
    kParamsWrap = 3,
    kParamsAniso = 4,
    kParamsMipmapped = 5,
    kParamsColorSpace = 6
};
