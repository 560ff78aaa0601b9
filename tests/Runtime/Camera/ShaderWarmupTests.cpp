// The shader warm-up: every pass of every sub-shader of each loaded shader applied once over
// a zeroed triangle inside a full-screen view, the device's matrices put back, and the line
// that says what was done.

#include <gtest/gtest.h>

#include <cstring>
#include <regex>
#include <string>
#include <vector>

#include "Runtime/Camera/RenderLoops/ShaderWarmup.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Shaders/Shader.h"
#include "tests/Runtime/Shaders/RuntimeShaderTestSupport.h"
#include "support/CurrentRecordingDevice.h"
#include "tests/Runtime/Camera/DrawingTestSupport.h"
#include "tests/Runtime/Core/ConsoleCapture.h"

namespace
{
// Each pass told apart by the depth offset it sets: sub-shader s, pass p offsets by 10s + p.
Shader* MakeShader(const std::vector<int>& passesPerSubShader)
{
    Shader* shader = MakeObject<Shader>();
    Glintmark::RuntimeShader* runtime = new Glintmark::RuntimeShader();
    for (size_t s = 0; s < passesPerSubShader.size(); ++s)
    {
        Glintmark::SubShader& subShader = AddSubShader(*runtime);
        for (int p = 0; p < passesPerSubShader[s]; ++p)
            AddPass(subShader).GetState().offsetUnits = Glintmark::MakePropValue((float)(10 * s + p));
    }
    shader->SetRuntimeShader(runtime);
    return shader;
}

// The depth offset of each pass applied before a draw of the warm-up triangle, in order.
std::vector<int> OffsetsDrawn(const GfxCallLog& calls)
{
    std::vector<int> drawn;
    int current = -1;
    for (size_t i = 0; i < calls.Size(); ++i)
    {
        const GfxCall call = calls[i];
        const std::string name = call.Name();
        if (name == "CreateRasterState")
        {
            GfxRasterState state;
            std::memcpy(&state, call.Bytes(0), sizeof(state));
            current = (int)state.depthBias;
        }
        else if (name == "DynamicVBO::DrawChunk")
            drawn.push_back(current);
    }
    return drawn;
}
} // namespace

TEST(ShaderWarmup, EveryPassOfEveryLoadedShaderDrawsOnceOverAZeroedTriangle)
{
    CurrentRecordingDevice device;
    Shader* twoSubShaders = MakeShader({1, 2});
    Shader* onePass = MakeShader({1});
    Shader* empty = MakeShader({});
    Matrix4x4f projection;
    Matrix4x4SetPerspective(projection, 60.0f, 1.5f, 0.3f, 100.0f);
    device->SetProjectionMatrix(projection);
    device.Calls().Clear();

    {
        ConsoleCapture console;
        WarmupAllShaders();
        EXPECT_TRUE(std::regex_match(console.GetText(),
                                     std::regex("Shader warmup: 2 shaders 4 combinations [0-9]+\\.[0-9]{3}s\n")))
            << console.GetText();
    }
    // Shaders by instance identifier, each sub-shader's passes in order; a shader without
    // sub-shaders draws nothing.
    const std::vector<int> firstPasses{0, 10, 11};
    const std::vector<int> secondPasses{0};
    std::vector<int> expected = twoSubShaders->GetInstanceID() < onePass->GetInstanceID() ? firstPasses : secondPasses;
    const std::vector<int>& after = twoSubShaders->GetInstanceID() < onePass->GetInstanceID() ? secondPasses : firstPasses;
    expected.insert(expected.end(), after.begin(), after.end());
    EXPECT_EQ(OffsetsDrawn(device.Calls()), expected);

    // One triangle of every channel, all zeros, released before the first draw.
    std::vector<GfxCall> chunks = device.Calls().Calls("DynamicVBO::GetChunk");
    ASSERT_EQ(chunks.size(), 1u);
    EXPECT_EQ(chunks[0].Int(0), 63);
    EXPECT_EQ(chunks[0].Int(1), 3);
    std::vector<GfxCall> released = device.Calls().Calls("DynamicVBO::ReleaseChunk");
    ASSERT_EQ(released.size(), 1u);
    ASSERT_EQ(released[0].ByteCount(2), 180u);
    EXPECT_EQ(std::vector<uint8_t>(released[0].Bytes(2), released[0].Bytes(2) + 180), std::vector<uint8_t>(180, 0));

    // Drawn in a full-screen view; the camera's projection comes back afterwards.
    std::vector<GfxCall> projections = device.Calls().Calls("SetProjectionMatrix");
    ASSERT_EQ(projections.size(), 2u);
    Matrix4x4f fullScreen;
    Matrix4x4SetOrtho(fullScreen, 0.0f, 1.0f, 0.0f, 1.0f, -1.0f, 100.0f);
    EXPECT_EQ(std::memcmp(projections[0].Bytes(0), fullScreen.m_Data, sizeof(fullScreen.m_Data)), 0);
    EXPECT_EQ(std::memcmp(device->GetProjectionMatrix(), projection.m_Data, sizeof(projection.m_Data)), 0);

    // Without room in the dynamic buffer nothing is drawn or printed.
    device->SetChunkFailure(true);
    device.Calls().Clear();
    {
        ConsoleCapture console;
        WarmupAllShaders();
        EXPECT_EQ(console.GetText(), "");
    }
    EXPECT_EQ(device.Calls().Count("DynamicVBO::DrawChunk"), 0);
    EXPECT_EQ(device.Calls().Count("DynamicVBO::ReleaseChunk"), 0);
    device->SetChunkFailure(false);
    for (Shader* shader : {twoSubShaders, onePass, empty})
        DestroyObjectHighLevel(shader);
}
