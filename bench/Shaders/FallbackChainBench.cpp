// Parsing the first of 2,000 shaders that each fall back to the next (one sub-shader each,
// all waiting to be parsed, found by name), and of 2,000 that each use the next one's pass,
// against parsing 2,000 shaders of the same text without either. Every shader of a chain
// holds the whole flattened list (n sub-shaders or passes at the top), so only the sharing
// of that list keeps a chain near the independent shaders: the goals, 8x for fallbacks and
// 40x for used passes, stand where copying each level's sub-shaders took 180x (two seconds).
// The times show that a whole chain parses well under a second. Each iteration makes the
// shader assets anew, since a parsed shader is never parsed again.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/BaseClasses/GameManager.h"
#include "Runtime/Core/BaseClasses/ObjectServiceHooks.h"
#include "Runtime/Core/Misc/EngineProcessSetup.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Shaders/RuntimeShader.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/SubShader.h"
#include "bench/common/RatioMain.h"

namespace
{
const int kChainLength = 2000;

struct Device
{
    RecordingGfxDevice device{kGfxRendererOpenGLES20};
    Device()
    {
        RecordingGfxDevice::FillCapabilities(gGraphicsCaps);
        device.SetCallKeeping(RecordingGfxDevice::kKeepNoCalls);
        SetGfxDevice(&device);
    }
};

enum class Link
{
    kNone,
    kFallback,
    kUsePass,
};

std::string ChainText(int index, Link link)
{
    const std::string name = "Chain" + std::to_string(index);
    const bool last = index + 1 == kChainLength;
    const std::string next = "Chain" + std::to_string(index + 1);
    std::string text = "Shader \"" + name + "\" { SubShader { LOD " + std::to_string(index + 1) + " ";
    if (link == Link::kUsePass && !last)
        text += "UsePass \"" + next + "/P\" ";
    text += "Pass { Name \"P\" ZWrite Off } }";
    if (link == Link::kFallback && !last)
        text += " Fallback \"" + next + "\"";
    return text + " }";
}

// Makes the shaders (entered in a fresh name map), parses them from the first, then
// deletes them; only the parsing is timed.
void ParseShaders(benchmark::State& state, Link link)
{
    static Device device;
    std::vector<std::string> texts;
    for (int i = 0; i < kChainLength; ++i)
        texts.push_back(ChainText(i, link));
    for (auto _ : state)
    {
        state.PauseTiming();
        Object* previous = GetManagerPtrFromContext(kScriptMapperSlot);
        ScriptMapper* mapper = static_cast<ScriptMapper*>(
            CreateObjectOfClass(kClassScriptMapper, 0, kMemBaseObject, kCreateObjectDefault));
        SetManagerInContext(kScriptMapperSlot, mapper);
        std::vector<Shader*> shaders;
        for (int i = 0; i < kChainLength; ++i)
        {
            Shader* shader =
                static_cast<Shader*>(CreateObjectOfClass(kClassShader, 0, kMemBaseObject, kCreateObjectDefault));
            shader->SetScriptText(texts[(size_t)i]);
            shader->AfterLoadThreaded();
            mapper->AddShader(PPtr<Shader>(shader), "Chain" + std::to_string(i));
            shaders.push_back(shader);
        }
        state.ResumeTiming();
        // The chain's first shader parses all the others first; unchained, each parses alone.
        for (Shader* shader : shaders)
            shader->EnsureParsed();
        benchmark::DoNotOptimize(shaders.front()->GetRuntimeShader());
        state.PauseTiming();
        const Glintmark::RuntimeShader* first = shaders.front()->GetRuntimeShader();
        if ((link == Link::kFallback && first->GetSubShaderCount() != kChainLength) ||
            (link == Link::kUsePass && first->GetSubShader(0)->GetPassCount() != kChainLength))
            state.SkipWithError("the chain was not flattened");
        for (Shader* shader : shaders)
            DeleteObject(shader);
        SetManagerInContext(kScriptMapperSlot, previous);
        DeleteObject(mapper);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kChainLength);
}

void ParseUnchained(benchmark::State& state)
{
    ParseShaders(state, Link::kNone);
}

void ParseFallbackChain(benchmark::State& state)
{
    ParseShaders(state, Link::kFallback);
}

void ParseUsePassChain(benchmark::State& state)
{
    ParseShaders(state, Link::kUsePass);
}

BENCHMARK(ParseUnchained)->Unit(benchmark::kMillisecond);
BENCHMARK(ParseFallbackChain)->Unit(benchmark::kMillisecond);
BENCHMARK(ParseUsePassChain)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    EngineProcessSetup();
    RegisterAllClasses();
    RunClassRegistrations();
    RunClassInitHooks();
    return ormel::bench::RunWithRatios(argc, argv, {{"ParseFallbackChain", "ParseUnchained", 8.0}, {"ParseUsePassChain", "ParseUnchained", 40.0}});
}
