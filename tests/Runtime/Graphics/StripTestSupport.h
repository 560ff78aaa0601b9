#pragma once
// A camera at the origin looking along +z as the rendering camera, on the recording device, and
// game objects carrying a line or trail renderer, for the strip renderers' tests.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/GfxCallLog.h"
#include "Runtime/Graphics/LineBuilder.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "tests/Runtime/Camera/CameraTestSupport.h"

// A colour's four bytes as one value, in memory order, for exact comparisons.
inline uint32_t PackedColor(const ColorRGBA32& color)
{
    uint32_t value;
    std::memcpy(&value, &color, sizeof(value));
    return value;
}

class StripScene : public CameraScene
{
protected:
    void SetUp() override
    {
        CameraScene::SetUp();
        camera = MakeCamera("Eye");
        Manager().SetCurrentCamera(camera);
    }

    // An active game object at position with a transform and the component; the component.
    template <class T>
    T* Make(const char* className, const Vector3f& position = Vector3f(0, 0, 0))
    {
        Ormel::GameObject* gameObject = CreateGameObjectWithComponents("strip", "Transform", nullptr);
        Track(gameObject);
        gameObject->GetTransform()->SetWorldPosition(position);
        std::string error;
        T* component = static_cast<T*>(AddComponentByClassName(*gameObject, className, error));
        EXPECT_NE(component, nullptr) << error;
        return component;
    }

    // The vertices of the last chunk released.
    std::vector<StripVertex> Drawn()
    {
        const std::vector<GfxCall> releases = Device().GetCalls().Calls("DynamicVBO::ReleaseChunk");
        std::vector<StripVertex> vertices;
        if (releases.empty())
            return vertices;
        vertices.resize(releases.back().ByteCount(2) / sizeof(StripVertex));
        if (!vertices.empty())
            std::memcpy(vertices.data(), releases.back().Bytes(2), vertices.size() * sizeof(StripVertex));
        return vertices;
    }
    int Chunks() { return Device().GetCalls().Count("DynamicVBO::GetChunk"); }

    static VertexChannelMap Channels()
    {
        VertexChannelMap channels;
        channels.Bind(kShaderChannelVertex, 0);
        return channels;
    }

    Camera* camera = nullptr;
};
