/*
 * Applies each distinct pass of the loaded shaders once, draws one zeroed triangle with it, then
 * logs the number of shaders and passes and the time spent. WarmupAllShaders first puts the
 * triangle into the device's dynamic vertex buffer and redraws that same chunk for each pass, so
 * the chunk has to stay the buffer's current one during the walk. Global keywords and device
 * matrices are shared state, saved and put back around the work.
 */
#include "Runtime/Camera/RenderLoops/ShaderWarmup.h"

#include <cstring>
#include <unordered_set>

#include "Runtime/Camera/DeviceMatrices.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Utilities/PlatformInfo.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Shaders/Pass.h"
#include "Runtime/Shaders/RuntimeShader.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/SubShader.h"
#include "Runtime/Shaders/ShaderKeywords.h"

namespace
{
// Position, normal, colour, two texture coordinates and tangent: 60 bytes a vertex.
const uint32_t kAllChannels = 63;
const size_t kVertexBytes = 60;
const uint32_t kTriangleVertices = 3;
} // namespace

void WarmupAllShaders()
{
    const double start = GetTimeSinceStartup();
    GfxDevice& device = GetGfxDevice();
    DynamicVBO& vbo = device.GetDynamicVBO();
    void* vertices = nullptr;
    void* indices = nullptr;
    if (!vbo.GetChunk(kAllChannels, kTriangleVertices, 0, kPrimitiveTriangles, &vertices, &indices))
        return;
    // Three vertices of 60 bytes, 180 in all. With the three positions equal, the triangle covers
    // no area.
    std::memset(vertices, 0, kTriangleVertices * kVertexBytes);
    vbo.ReleaseChunk(kTriangleVertices, 0);

    int shaderCount = 0;
    int combinationCount = 0;
    {
        DeviceMatricesGuard matrices;
        LoadFullScreenOrthoMatrix(false, device, -1.0f, 100.0f);

        dynamic_array<Object*> shaders;
        FindObjectsOfClass(kClassShader, &shaders, true);
        std::unordered_set<const Glintmark::Pass*> warmedPasses;
        ShaderKeywordSet& keywords = GetGlobalShaderKeywords();
        for (Object* object : shaders)
        {
            Shader& shader = *static_cast<Shader*>(object);
            const Glintmark::RuntimeShader* runtime = shader.GetRuntimeShader();
            // A shader without sub-shaders has no parsed form to warm.
            if (runtime == nullptr || runtime->GetSubShaderCount() == 0)
                continue;
            const uint64_t savedKeywords = keywords.GetMask();
            for (int subShader = 0; subShader < runtime->GetSubShaderCount(); ++subShader)
            {
                const Glintmark::SubShader& passes = *runtime->GetSubShader(subShader);
                for (int passIndex = 0; passIndex < passes.GetPassCount(); ++passIndex)
                {
                    Glintmark::Pass* pass = passes.GetPass(passIndex);
                    // Passes are told apart by address, so one reached through two shaders is
                    // warmed and counted with the first of them; insert answers false the second
                    // time.
                    if (!warmedPasses.insert(pass).second)
                        continue;
                    // Passes hold no programs with keyword variants: each is applied and
                    // draws once; a grab pass draws nothing.
                    if (const VertexChannelMap* channels = pass->Apply(0, nullptr, &shader))
                        vbo.DrawChunk(*channels);
                    // A pass counts even when Apply returned no channel map and nothing was drawn.
                    ++combinationCount;
                }
            }
            keywords.SetMask(savedKeywords);
            ++shaderCount;
        }
    }
    PrintConsole("Shader warmup: %i shaders %i combinations %.3fs\n", shaderCount, combinationCount,
                 GetTimeSinceStartup() - start);
}
