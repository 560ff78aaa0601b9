#pragma once
// Shader properties on the recording device: the texture fixture (device, capabilities,
// textures as engine objects) with the global sheet and the default textures of each
// dimension put back afterwards, and names by text.

#include "Runtime/Graphics/Texture/BuiltinTextures.h"
#include "Runtime/Graphics/Texture/Cubemap.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/TexEnv.h"
#include "tests/Runtime/Graphics/Texture/TextureTestSupport.h"

inline FastPropertyName Name(const char* text)
{
    return FastPropertyName(text);
}

class ShaderPropertyTest : public TextureDeviceTest
{
protected:
    void TearDown() override
    {
        Glintmark::CleanupGlobalProperties();
        for (int dimension : {kTexDim2D, kTexDim3D, kTexDimCube})
            SetDefaultTextureForDimension(dimension, 0);
        TextureDeviceTest::TearDown();
    }

    BuiltinParamValues& Builtins() { return m_Device->GetBuiltinParamValues(); }

    ObjectHandle<Cubemap> MakeCubemap(int size)
    {
        ObjectHandle<Cubemap> cube = MakeTextureObject<Cubemap>();
        EXPECT_TRUE(cube->InitTexture(size, size, kTexFormatRGBA32, 0, Cubemap::kFaceCount));
        return cube;
    }
};
