// 1,000 sprite renderers of four-vertex sprites drawn as one run: SpriteRenderer::RenderMultiple
// (batches within 2,048 indices, each sprite's vertices transformed by its matrix into the
// dynamic buffer with its colour) against a plain loop writing the same transformed vertices,
// colours (each renderer's, as bytes), texture coordinates and offset indices into one buffer
// (goal: at most twice its time). The recording device keeps no calls. Ratios are printed last.

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Graphics/SpriteRenderer.h"
#include "Runtime/Graphics/Sprites/Sprite.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "bench/common/RatioMain.h"
#include "support/EngineStart.h"

namespace
{
const int kSpriteCount = 1000;
// Position, colour, texture coordinate.
const int kStride = 24;

struct Fixture
{
    RecordingGfxDevice device;
    Sprite* sprite = nullptr;
    std::vector<BatchInstanceData> entries;
    VertexChannelMap channels;

    Fixture()
    {
        ormel::bench::StartEngineWithClasses();
        device.SetCallKeeping(RecordingGfxDevice::kKeepNoCalls);
        SetGfxDevice(&device);
        sprite = static_cast<Sprite*>(CreateObjectOfClass(kClassSprite, 0, kMemBaseObject, kCreateObjectDefault));
        sprite->Initialize(Rectf(0, 0, 32, 32), Vector2f(0.5f, 0.5f), 32.0f);
        for (int i = 0; i < kSpriteCount; ++i)
        {
            Ormel::GameObject* holder = CreateGameObjectWithComponents("Sprite", "Transform", "SpriteRenderer", nullptr);
            SpriteRenderer* renderer = holder->QueryComponent<SpriteRenderer>();
            renderer->SetSprite(sprite->GetInstanceID());
            renderer->SetColor(ColorRGBAf(1.0f, 0.5f, 0.25f, 1.0f));
            Matrix4x4f matrix;
            Matrix4x4SetTRS(matrix, Vector3f((float)(i % 40), (float)(i / 40), 0.0f),
                            Quaternionf(0.0f, 0.0f, 0.2f, 0.98f), Vector3f(1, 1, 1));
            entries.push_back({matrix, renderer, 0, 2});
        }
        channels.Bind(kShaderChannelVertex, 0);
        channels.Bind(kShaderChannelColor, 1);
        channels.Bind(kShaderChannelTexCoord0, 2);
    }
};

Fixture& GetFixture()
{
    static Fixture fixture;
    return fixture;
}

void RenderMultipleOf1000Sprites(benchmark::State& state)
{
    Fixture& f = GetFixture();
    for (auto _ : state)
    {
        SpriteRenderer::RenderMultiple(f.entries.data(), f.entries.size(), f.channels);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kSpriteCount);
}

// The same vertices through their matrices, with each renderer's colour and the texture
// coordinates, and the indices offset, one sprite after another into one buffer.
void PlainLoopOverTheSameVertices(benchmark::State& state)
{
    Fixture& f = GetFixture();
    const SpriteRenderData& data = f.sprite->GetRenderData();
    std::vector<uint8_t> vertices((size_t)kSpriteCount * data.vertices.size() * kStride);
    std::vector<uint16_t> indices((size_t)kSpriteCount * data.indices.size());
    for (auto _ : state)
    {
        uint8_t* write = vertices.data();
        uint16_t* index = indices.data();
        uint16_t base = 0;
        for (const BatchInstanceData& entry : f.entries)
        {
            const Matrix4x4f& m = entry.matrix;
            const ColorRGBA32 color = ColorToColor32(static_cast<SpriteRenderer*>(entry.renderer)->GetColor());
            for (const SpriteVertex& vertex : data.vertices)
            {
                const Vector3f& p = vertex.position;
                float position[3];
                for (int row = 0; row < 3; ++row)
                    position[row] = m.Get(row, 0) * p.x + m.Get(row, 1) * p.y + m.Get(row, 2) * p.z + m.Get(row, 3);
                std::memcpy(write, position, sizeof(position));
                std::memcpy(write + 12, &color, 4);
                std::memcpy(write + 16, &vertex.uv, 8);
                write += kStride;
            }
            for (uint16_t i : data.indices)
                *index++ = (uint16_t)(i + base);
            // Batches restart their vertex numbering well before 16 bits run out.
            base = (uint16_t)((base + data.vertices.size()) % 1024);
        }
        benchmark::DoNotOptimize(vertices.data());
        benchmark::DoNotOptimize(indices.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kSpriteCount);
}

BENCHMARK(PlainLoopOverTheSameVertices);
BENCHMARK(RenderMultipleOf1000Sprites);
} // namespace

int main(int argc, char** argv)
{
    return ormel::bench::RunWithRatios(argc, argv,
                                       {{"RenderMultipleOf1000Sprites", "PlainLoopOverTheSameVertices", 2.0}});
}
