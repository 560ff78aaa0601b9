#pragma once
// OrmelEngine.Terrain, a script component that owns a native terrain instance, and its terrain
// data asset OrmelEngine.TerrainData (the user test). The component is the master copy of the
// terrain's settings: it keeps each in a stored field, makes the native instance on first use and
// writes every setting into it then, and writes a setting again whenever a script reads it and
// the native value has drifted. Its OnEnable, OnDisable and OnDestroy messages join and leave
// the active terrains and free the instance. The native calls are in
// Runtime/ScriptBindings/TerrainBindings.cpp; they find the instance through the component that
// owns it and trust no address a script hands them.
#include <cstdint>

#include "scriptapi/Core/Object.h"
#include "scriptapi/Math/Color.h"
#include "scriptapi/Math/Vector2.h"
#include "scriptapi/Math/Vector3.h"

namespace OrmelEngine
{
struct Material;

enum class TerrainChangedFlags : int32_t
{
    NoChange = 0,
    Heightmap = 1,
    TreeInstances = 2,
    DelayedHeightmapUpdate = 4,
    FlushEverythingImmediately = 8,
    RemoveDirtyDetailsImmediately = 16,
    WillBeDestroyed = 256
};

enum class TerrainRenderFlags : int32_t
{
    heightmap = 1,
    trees = 2,
    details = 4,
    all = 7
};

// One tree of a terrain, as AddTreeInstance hands it over.
struct TreeInstance
{
    Vector3 m_Position;
    float m_WidthScale;
    float m_HeightScale;
    Color32 m_Color;
    Color32 m_LightmapColor;
    int32_t m_Index;
    float m_TemporaryDistance;
    BREVIX_VALUETYPE(TreeInstance)
};

struct TerrainData : Object
{
    // Whether the data lists the game object among the terrains that use it.
    bool HasUser(GameObject* user);
    BREVIX_CLASS(TerrainData)
};

struct Terrain : BrevixBehaviour
{
    TerrainData* m_TerrainData;
    float m_TreeDistance;
    float m_TreeBillboardDistance;
    float m_TreeCrossFadeLength;
    int32_t m_TreeMaximumFullLODCount;
    float m_DetailObjectDistance;
    float m_DetailObjectDensity;
    float m_HeightmapPixelError;
    // The base map distance.
    float m_SplatMapDistance;
    int32_t m_HeightmapMaximumLOD;
    bool m_CastShadows;
    int32_t m_LightmapIndex;
    int32_t m_LightmapSize;
    bool m_DrawTreesAndFoliage;
    bool m_CollectDetailPatches;
    Material* m_MaterialTemplate;
    // Not stored: while not 0, the native instance this component made and alone frees.
    intptr_t m_TerrainInstance;

    void ctor();

    // The native instance, made and given every stored setting on first use. Private, as the
    // setter: the native calls check that an address is the one this component owns.
    intptr_t get_InstanceObject();
    void set_InstanceObject(intptr_t value) { m_TerrainInstance = value; }
    void MakeSureObjectIsAlive();
    intptr_t Construct();
    void Cleanup(intptr_t terrainInstance);

    void OnEnable();
    void OnDisable();
    void OnDestroy();
    void Internal_OnEnable(intptr_t terrainInstance);
    void Internal_OnDisable(intptr_t terrainInstance);

    // Read and written natively only; a new instance draws everything.
    TerrainRenderFlags get_editorRenderFlags();
    void set_editorRenderFlags(TerrainRenderFlags value);
    TerrainRenderFlags GetEditorRenderFlags(intptr_t terrainInstance);
    void SetEditorRenderFlags(intptr_t terrainInstance, TerrainRenderFlags flags);

    // The settings (the property, then its two native calls on the instance).
#define ORMEL_TERRAIN_SETTING_MEMBERS(Type, property, Stem)                                           \
    Type get_##property();                                                                            \
    void set_##property(Type value);                                                                  \
    Type Internal_Get##Stem(intptr_t terrainInstance);                                                \
    void Internal_Set##Stem(intptr_t terrainInstance, Type value);
    ORMEL_TERRAIN_SETTING_MEMBERS(TerrainData*, terrainData, TerrainData)
    ORMEL_TERRAIN_SETTING_MEMBERS(float, treeDistance, TreeDistance)
    ORMEL_TERRAIN_SETTING_MEMBERS(float, treeBillboardDistance, TreeBillboardDistance)
    ORMEL_TERRAIN_SETTING_MEMBERS(float, treeCrossFadeLength, TreeCrossFadeLength)
    ORMEL_TERRAIN_SETTING_MEMBERS(int32_t, treeMaximumFullLODCount, TreeMaximumFullLODCount)
    ORMEL_TERRAIN_SETTING_MEMBERS(float, detailObjectDistance, DetailObjectDistance)
    ORMEL_TERRAIN_SETTING_MEMBERS(float, detailObjectDensity, DetailObjectDensity)
    ORMEL_TERRAIN_SETTING_MEMBERS(float, heightmapPixelError, HeightmapPixelError)
    ORMEL_TERRAIN_SETTING_MEMBERS(int32_t, heightmapMaximumLOD, HeightmapMaximumLOD)
    ORMEL_TERRAIN_SETTING_MEMBERS(float, basemapDistance, BasemapDistance)
    ORMEL_TERRAIN_SETTING_MEMBERS(int32_t, lightmapIndex, LightmapIndex)
    ORMEL_TERRAIN_SETTING_MEMBERS(int32_t, lightmapSize, LightmapSize)
    ORMEL_TERRAIN_SETTING_MEMBERS(bool, castShadows, CastShadows)
    ORMEL_TERRAIN_SETTING_MEMBERS(Material*, materialTemplate, MaterialTemplate)
    ORMEL_TERRAIN_SETTING_MEMBERS(bool, drawTreesAndFoliage, DrawTreesAndFoliage)
    ORMEL_TERRAIN_SETTING_MEMBERS(bool, collectDetailPatches, CollectDetailPatches)
#undef ORMEL_TERRAIN_SETTING_MEMBERS

    // The base map distance under its old name.
    float get_splatmapDistance() { return get_basemapDistance(); }
    void set_splatmapDistance(float value) { set_basemapDistance(value); }
    void SetLightmapIndex(int32_t value) { set_lightmapIndex(value); }
    void ShiftLightmapIndex(int32_t offset) { set_lightmapIndex(get_lightmapIndex() + offset); }

    // The ground's height under the world position, relative to the terrain.
    float SampleHeight(Vector3 worldPosition);
    float Internal_SampleHeight(intptr_t terrainInstance, Vector3 worldPosition);
    static float INTERNAL_CALL_Internal_SampleHeight(Terrain* self, intptr_t terrainInstance, Vector3& worldPosition);
    void ApplyDelayedHeightmapModification();
    void Internal_ApplyDelayedHeightmapModification(intptr_t terrainInstance);
    void AddTreeInstance(TreeInstance instance);
    void Internal_AddTreeInstance(intptr_t terrainInstance, TreeInstance instance);
    static void INTERNAL_CALL_Internal_AddTreeInstance(Terrain* self, intptr_t terrainInstance, TreeInstance& instance);
    // A null or destroyed neighbour is none; one never used gets its instance made here.
    void SetNeighbors(Terrain* left, Terrain* top, Terrain* right, Terrain* bottom);
    void Internal_SetNeighbors(intptr_t terrainInstance, intptr_t left, intptr_t top, intptr_t right, intptr_t bottom);
    // The world position of the terrain's game object.
    Vector3 GetPosition();
    Vector3 Internal_GetPosition(intptr_t terrainInstance);
    void Flush();
    void Internal_Flush(intptr_t terrainInstance);
    void RemoveTrees(Vector2 position, float radius, int32_t prototypeIndex);
    void Internal_RemoveTrees(intptr_t terrainInstance, Vector2 position, float radius, int32_t prototypeIndex);
    static void INTERNAL_CALL_Internal_RemoveTrees(Terrain* self, intptr_t terrainInstance, Vector2& position,
                                                   float radius, int32_t prototypeIndex);
    void OnTerrainChanged(TerrainChangedFlags flags);
    void Internal_OnTerrainChanged(intptr_t terrainInstance, TerrainChangedFlags flags);

    // The terrain last enabled, or null.
    static Terrain* get_activeTerrain();
    // A new array of every active terrain.
    static brevix::Array<Terrain*>* get_activeTerrains();
    // A static game object "Terrain" with a Terrain and a TerrainCollider on the data, enabled.
    static GameObject* CreateTerrainGameObject(TerrainData* assignTerrain);
    // Each active terrain without data is disabled; one its data does not list is enabled again.
    static void ReconnectTerrainData();
    BREVIX_CLASS(Terrain)
};
} // namespace OrmelEngine

BREVIX_ENUM_DECL(OrmelEngine::TerrainChangedFlags)
BREVIX_ENUM_DECL(OrmelEngine::TerrainRenderFlags)
