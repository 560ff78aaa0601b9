#pragma once
// Script drawing on an OpenGL ES device over Mesa (the test's parameter: 2 or 3): a 16 by 16
// render texture with a depth buffer is the active target, the matrices are identities (so
// vertices are in clip space), materials are made by scripts from shader text, and the target
// is read back with rows from the bottom. Everything made goes before the device does.
//
// Set ORMEL_WRITE_TEST_IMAGES to a folder to write the pictures read back as PNG files.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Image/ImageDescription.h"
#include "Runtime/Graphics/Image/ImageEncoding.h"
#include "Runtime/Graphics/Texture/RenderTexture.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "platform/script_runtime/Runtime.h"
#include "scriptapi/Graphics/Material.h"
#include "tests/Runtime/GfxDevice/GLES/GLESMesaFixture.h"

class ScriptDrawingOnMesa : public GLESOnMesaTest
{
protected:
    static constexpr int kSide = 16;

    void SetUp() override
    {
        GLESOnMesaTest::SetUp();
        if (IsSkipped())
            return;
        m_Target = MakeTarget(2);
        ActivateTarget(m_Target);
    }
    void TearDown() override
    {
        if (!IsSkipped())
        {
            RenderTexture::SetActive(nullptr, 0, -1, 0);
            for (InstanceID identifier : m_Made)
                if (Object* object = FindObjectByInstanceID(identifier))
                    DestroyObjectHighLevel(object);
        }
        GLESOnMesaTest::TearDown();
    }

    // A render texture of the test's size; depth as SetDepthFormat takes it.
    RenderTexture* MakeTarget(int depth)
    {
        auto* texture = static_cast<RenderTexture*>(
            CreateObjectOfClass(kClassRenderTexture, 0, kMemBaseObject, kCreateObjectDefault));
        texture->Reset();
        texture->SetWidth(kSide);
        texture->SetHeight(kSide);
        texture->SetDepthFormat(depth);
        texture->SetColorFormat(kRTFormatARGB32);
        texture->AfterLoad(kAfterLoadDefault);
        m_Made.push_back(texture->GetInstanceID());
        return texture;
    }
    // The texture becomes the target, drawn into whole, with identity matrices.
    void ActivateTarget(RenderTexture* texture)
    {
        // False when it already is the target: what counts is that it is.
        RenderTexture::SetActive(texture, 0, -1, 0);
        ASSERT_EQ(RenderTexture::GetActive(), texture);
        GfxDevice& device = GetGfxDevice();
        device.SetViewport(0, 0, kSide, kSide);
        Matrix4x4f identity;
        Matrix4x4SetIdentity(identity);
        device.SetProjectionMatrix(identity);
        device.SetViewMatrix(identity);
        device.SetWorldMatrix(identity);
    }
    void ClearTarget(const ColorRGBAf& color)
    {
        GetGfxDevice().Clear(kGfxClearColor | kGfxClearDepth, color, 1.0f, 0);
    }
    // A material made by a script from the text, on a shader of its own.
    OrmelEngine::Material* MakeScriptMaterial(const char* text)
    {
        auto* material = brevix::New<OrmelEngine::Material>();
        material->ctor_contents(brevix::NewStringUtf8(text));
        auto* native = static_cast<Ormel::Material*>(PPtrToObject(material->GetInstanceID()));
        EXPECT_NE(native, nullptr);
        if (native != nullptr)
        {
            m_Made.push_back(native->GetInstanceID());
            m_Made.push_back(native->GetShaderPPtr().GetInstanceID());
            EXPECT_TRUE(native->GetShader()->IsSupported());
        }
        return material;
    }
    // The active target's pixels, written as "<name>_<device>.png" when asked for.
    ImageBuffer ReadTarget(const std::string& name)
    {
        ImageBuffer image(kSide, kSide, kTexFormatRGBA32);
        EXPECT_TRUE(GetGfxDevice().ReadbackImage(image, 0, 0, kSide, kSide, 0, 0));
        if (const char* folder = std::getenv("ORMEL_WRITE_TEST_IMAGES"))
        {
            EXPECT_TRUE(EncodePNGToFile(image, std::string(folder) + "/" + name + "_" +
                                                   MesaChoiceName({GetParam(), 0}) + ".png"));
        }
        return image;
    }
    // The pixel at (x, y), y from the bottom, each channel within 2 of the expected.
    static void ExpectPixel(const ImageBuffer& image, int x, int y, std::array<int, 4> expected)
    {
        const uint8_t* pixel = image.RowPointer(y) + x * 4;
        for (int channel = 0; channel < 4; ++channel)
            EXPECT_NEAR(pixel[channel], expected[channel], 2)
                << "channel " << channel << " of pixel " << x << "," << y << ": " << (int)pixel[0] << " "
                << (int)pixel[1] << " " << (int)pixel[2] << " " << (int)pixel[3];
    }

    RenderTexture* m_Target = nullptr;
    std::vector<InstanceID> m_Made;
};
