#pragma once
// Particle systems drawn on the recording device: a camera at the origin looking along +z as
// the rendering camera (1024 x 768, 60 degrees, near 0.3) with its view on the device, systems on game objects with their
// particles laid out by the test, and the quads the draws release.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/GfxCallLog.h"
#include "Runtime/Particles/ParticleGeometry.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticleSystemRenderer.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "tests/Runtime/Camera/CameraTestSupport.h"

class ParticleDrawScene : public CameraScene
{
protected:
    void SetUp() override
    {
        CameraScene::SetUp();
        camera = MakeCamera("Eye");
        Manager().SetCurrentCamera(camera);
        // What the camera's render gives the device before its renderers draw.
        Device().SetViewMatrix(camera->GetWorldToCameraMatrix());
    }

    // A system (with the renderer it adds) on an active game object at the local position,
    // under parent when given; withRenderer false takes the renderer away again.
    ParticleSystem* MakeSystem(const Vector3f& position = Vector3f(0, 0, 10), Transform* parent = nullptr,
                               bool withRenderer = true)
    {
        Ormel::GameObject* gameObject = CreateGameObjectWithComponents("Sparks", "Transform", nullptr);
        if (parent == nullptr)
            Track(gameObject);
        Transform* transform = gameObject->GetTransform();
        if (parent != nullptr)
            transform->SetParent(parent, 0);
        transform->SetLocalPosition(position);
        std::string error;
        auto* system = static_cast<ParticleSystem*>(AddComponentByClassName(*gameObject, "ParticleSystem", error));
        EXPECT_NE(system, nullptr) << error;
        if (!withRenderer)
            DestroyObjectHighLevel(RendererOf(*system));
        return system;
    }
    static ParticleSystemRenderer* RendererOf(ParticleSystem& system)
    {
        return system.GetGameObject()->QueryComponent<ParticleSystemRenderer>();
    }

    // count particles, particle i at positions(i) (of size 1, white, still, unturned, seed
    // i + 1, 5 s into a life of 10 s).
    template <class Positions>
    static void Fill(ParticleSystem& system, size_t count, Positions positions)
    {
        ParticleBuffer& particles = system.GetParticles();
        particles.Resize(count);
        for (size_t i = 0; i < count; ++i)
        {
            particles.position[i] = positions(i);
            particles.velocity[i] = Vector3f(0, 0, 0);
            particles.animatedVelocity[i] = Vector3f(0, 0, 0);
            particles.rotation[i] = 0.0f;
            if (particles.UsesRotationalSpeed())
                particles.rotationalSpeed[i] = 0.0f;
            if (particles.UsesAxisOfRotation())
                particles.axisOfRotation[i] = Vector3f(0, 1, 0);
            particles.size[i] = 1.0f;
            particles.color[i] = ColorRGBA32(255, 255, 255, 255);
            particles.randomSeed[i] = (uint32_t)i + 1;
            particles.lifetime[i] = 5.0f;
            particles.startLifetime[i] = 10.0f;
        }
    }
    static void FillAt(ParticleSystem& system, const Vector3f& position, size_t count = 1)
    {
        Fill(system, count, [&](size_t) { return position; });
    }

    // The pass's channels: the source mask the vertices are drawn with.
    static VertexChannelMap Channels(uint32_t mask = kParticleQuadChannels)
    {
        VertexChannelMap channels;
        for (int channel = 0; channel < kShaderChannelCount; ++channel)
            if ((mask & (1u << channel)) != 0)
                channels.Bind((ShaderChannel)channel, channel);
        return channels;
    }

    // The quads of every chunk released so far, in order.
    std::vector<ParticleQuadVertex> Quads()
    {
        std::vector<ParticleQuadVertex> vertices;
        for (const GfxCall& release : Device().GetCalls().Calls("DynamicVBO::ReleaseChunk"))
        {
            const size_t count = release.ByteCount(2) / sizeof(ParticleQuadVertex);
            const size_t at = vertices.size();
            vertices.resize(at + count);
            if (count > 0)
                std::memcpy(&vertices[at], release.Bytes(2), count * sizeof(ParticleQuadVertex));
        }
        return vertices;
    }
    // The vertex counts the chunks were asked for, in order.
    std::vector<int64_t> ChunkVertexCounts()
    {
        std::vector<int64_t> counts;
        for (const GfxCall& chunk : Device().GetCalls().Calls("DynamicVBO::GetChunk"))
            counts.push_back(chunk.Int(1));
        return counts;
    }

    Camera* camera = nullptr;
};
