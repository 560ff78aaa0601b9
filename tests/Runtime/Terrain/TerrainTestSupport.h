#pragma once
// What the terrain tests share: terrain assets with grids made from a height function, game
// objects that use them and hear "OnTerrainChanged", and their clean-up.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/BaseClasses/GameManager.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Scene/Behaviour.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Terrain/TerrainData.h"

// Stands in for a component that reacts to its terrain's changes (a class the terrain tests do
// not otherwise make): the flags it heard, in order, and a check run as each arrives.
class TerrainUser : public Behaviour
{
    ORMEL_DECLARE_OBJECT(OffMeshLink, Behaviour)
public:
    TerrainUser(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}

    std::vector<int> heard;
    std::function<void(int)> onHeard;
};

// A grid of 16 * 2^levels + 1 samples a side.
inline std::vector<int16_t> MakeGrid(int levels, const std::function<int16_t(int x, int y)>& height)
{
    const int side = (16 << levels) + 1;
    std::vector<int16_t> heights((size_t)side * side);
    for (int x = 0; x < side; ++x)
        for (int y = 0; y < side; ++y)
            heights[(size_t)x * side + y] = height(x, y);
    return heights;
}

class TerrainTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        for (auto it = m_GameObjects.rbegin(); it != m_GameObjects.rend(); ++it)
            if (Object* object = FindObjectByInstanceID(*it))
                DestroyObjectHighLevel(object);
        // Alpha maps made on loading belong to no one else.
        for (InstanceID identifier : m_Objects)
            if (auto* data = dynamic_pptr_cast<TerrainData>(FindObjectByInstanceID(identifier)))
                for (PPtr<Texture2D>& map : data->GetSplatDatabase().GetAlphaTextures())
                    if (Texture2D* texture = map.Resolve(); texture != nullptr && !IsKept(texture))
                        DeleteObject(texture);
        for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
            if (Object* object = FindObjectByInstanceID(*it))
                DeleteObject(object);
    }

    TerrainData* MakeTerrainData(const char* name = "Island")
    {
        auto* data = static_cast<TerrainData*>(CreateObjectOfClass(kClassTerrainData, 0, kMemBaseObject, kCreateObjectDefault));
        data->SetName(name);
        Keep(data);
        return data;
    }
    TerrainData* MakeTerrainData(int levels, const std::function<int16_t(int, int)>& height,
                                 const Vector3f& scale = Vector3f(1.0f, 600.0f, 1.0f))
    {
        TerrainData* data = MakeTerrainData();
        data->GetHeightmap().SetHeights(levels, MakeGrid(levels, height), scale);
        return data;
    }
    bool IsKept(Object* object) const
    {
        return std::find(m_Objects.begin(), m_Objects.end(), object->GetInstanceID()) != m_Objects.end();
    }
    template <class T>
    T* Keep(T* object)
    {
        m_Objects.push_back(object->GetInstanceID());
        return object;
    }

    Ormel::GameObject* MakeGameObject(const char* name)
    {
        Ormel::GameObject* gameObject = CreateGameObjectWithComponentsAndFlags(name, true, 0, "Transform", nullptr);
        m_GameObjects.push_back(gameObject->GetInstanceID());
        return gameObject;
    }
    // An active game object that hears its terrain's changes.
    TerrainUser* MakeUser(const char* name)
    {
        Ormel::GameObject* gameObject = MakeGameObject(name);
        return static_cast<TerrainUser*>(CreateAndAddComponent(*gameObject, kClassOffMeshLink, nullptr));
    }

    std::vector<InstanceID> m_GameObjects;
    std::vector<InstanceID> m_Objects;
};

// With a recording device on whose capabilities the test shaders' passes are supported, and a
// shader name mapper in its slot.
class TerrainDeviceTest : public TerrainTest
{
protected:
    void SetUp() override
    {
        m_SavedCaps = gGraphicsCaps;
        m_PreviousDevice = PeekGfxDevice();
        UseDevice();
        m_Mapper = static_cast<ScriptMapper*>(CreateObjectOfClass(kClassScriptMapper, 0, kMemBaseObject, kCreateObjectDefault));
        SetManagerInContext(kScriptMapperSlot, m_Mapper);
    }
    void TearDown() override
    {
        TerrainTest::TearDown();
        SetManagerInContext(kScriptMapperSlot, nullptr);
        DeleteObject(m_Mapper);
        SetGfxDevice(m_PreviousDevice);
        m_Device.reset();
        gGraphicsCaps = m_SavedCaps;
    }
    // The device (and its capabilities) the test draws on, before any shader is made.
    virtual void UseDevice()
    {
        RecordingGfxDevice::FillCapabilities(gGraphicsCaps);
        m_Device = std::make_unique<RecordingGfxDevice>(kGfxRendererOpenGLES30);
        SetGfxDevice(m_Device.get());
    }
    // A material of a shader made from the text; the shader is known to the mapper by name when
    // one is given.
    Ormel::Material* MakeMaterial(const char* text, const char* name = nullptr)
    {
        Ormel::Material* material = Ormel::Material::CreateFromShaderSource(text, 0);
        Keep(material->GetShader());
        if (name != nullptr)
            m_Mapper->AddShader(PPtr<Shader>(material->GetShader()), name);
        return Keep(material);
    }

    GraphicsCaps m_SavedCaps;
    GfxDevice* m_PreviousDevice = nullptr;
    std::unique_ptr<RecordingGfxDevice> m_Device;
    ScriptMapper* m_Mapper = nullptr;
};

namespace terraintestshaders
{
// The first-pass and add-pass shaders as the data builder writes them, in outline.
inline const char* const kFirstPass = R"(Shader "Hidden/TerrainEngine/Splatmap/Lightmap-FirstPass" {
    Properties { _Control ("C", 2D) = "red" {} _Splat0 ("0", 2D) = "white" {} _Splat1 ("1", 2D) = "white" {}
        _Splat2 ("2", 2D) = "white" {} _Splat3 ("3", 2D) = "white" {} _Normal0 ("n0", 2D) = "bump" {}
        _Normal1 ("n1", 2D) = "bump" {} _Normal2 ("n2", 2D) = "bump" {} _Normal3 ("n3", 2D) = "bump" {}
        _MainTex ("B", 2D) = "white" {} }
    SubShader { Tags { "SplatCount" = "4" "Queue" = "Geometry-100" } Pass { } }
    Dependency "AddPassShader" = "Hidden/TerrainEngine/Splatmap/Lightmap-AddPass"
    Dependency "BaseMapShader" = "Diffuse" })";
inline const char* const kAddPass = R"(Shader "Hidden/TerrainEngine/Splatmap/Lightmap-AddPass" {
    Properties { _Control ("C", 2D) = "black" {} _Splat0 ("0", 2D) = "white" {} _Splat1 ("1", 2D) = "white" {}
        _Splat2 ("2", 2D) = "white" {} _Splat3 ("3", 2D) = "white" {} }
    SubShader { Tags { "SplatCount" = "4" "Queue" = "Geometry-99" } Pass { } } })";
inline const char* const kDiffuse = R"(Shader "Diffuse" { Properties { _MainTex ("B", 2D) = "white" {} } SubShader { Pass { } } })";
} // namespace terraintestshaders
