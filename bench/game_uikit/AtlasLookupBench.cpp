// An atlas's sprite look-up by name against a std::unordered_map look-up of the same names,
// measured in the same run: 1,000 sprites, each name asked for once per iteration (goal: at most
// 2 times the map's time).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

#include "bench/common/RatioMain.h"
#include "game/uikit/UIAtlas.h"
#include "platform/script_runtime/Runtime.h"
#include "scriptapi/Core/Object.h"
#include "support/GameProcess.h"

namespace
{
constexpr int kSprites = 1000;

Game::UIAtlas* s_Atlas;
std::vector<brevix::String*> s_Names;
std::unordered_map<std::u16string, Game::UISpriteData*> s_Map;
std::vector<std::u16string> s_MapNames;

bool MakeAtlas()
{
    auto* go = brevix::New<OrmelEngine::GameObject>();
    go->ctor();
    s_Atlas = go->AddComponent<Game::UIAtlas>();
    if (s_Atlas == nullptr)
        return false;
    brevix::GCHandleNew(s_Atlas);
    for (int i = 0; i < kSprites; ++i)
    {
        Game::UISpriteData* data = Game::UISpriteData::Create();
        data->name = brevix::NewStringUtf8("sprite_" + std::to_string(i * 7919 % 10007));
        data->SetRect(i % 32 * 16, i / 32 * 16, 16, 16);
        s_Atlas->mSprites->Add(data);
        // Names the atlas is asked with are strings of their own, as a widget holds them.
        brevix::String* asked = brevix::NewString(data->name->View());
        brevix::GCHandleNew(asked);
        s_Names.push_back(asked);
        s_Map.emplace(std::u16string(data->name->View()), data);
        s_MapNames.emplace_back(data->name->View());
    }
    for (brevix::String* name : s_Names)
        if (s_Atlas->GetSprite(name) == nullptr)
            return false;
    return true;
}

void BM_AtlasGetSprite(benchmark::State& state)
{
    for (auto _ : state)
        for (brevix::String* name : s_Names)
            benchmark::DoNotOptimize(s_Atlas->GetSprite(name));
}
BENCHMARK(BM_AtlasGetSprite)->Unit(benchmark::kMicrosecond);

void BM_UnorderedMapFind(benchmark::State& state)
{
    for (auto _ : state)
        for (const std::u16string& name : s_MapNames)
        {
            auto found = s_Map.find(name);
            benchmark::DoNotOptimize(found != s_Map.end() ? found->second : nullptr);
        }
}
BENCHMARK(BM_UnorderedMapFind)->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char** argv)
{
    ormel::support::StartGameProcess(argc, argv);
    if (!MakeAtlas())
    {
        std::fprintf(stderr, "the atlas did not answer its %d sprites\n", kSprites);
        return 1;
    }
    return ormel::bench::RunWithRatios(argc, argv, {{"BM_AtlasGetSprite", "BM_UnorderedMapFind", 2.0}}, {});
}
