// The internal calls of OrmelEngine.Terrain and OrmelEngine.TerrainData. The script component
// holds its native terrain instance as a pointer-sized handle from Construct; every call but
// get_activeTerrain(s) takes the calling script object first and the handle after it. Handles
// come from script memory, so none is trusted: the instance is found through the component
// that made it, and a handle that is not that component's live instance raises
// System.NullReferenceException (a null handle to Cleanup does nothing). Neighbours must be
// live instances. A component whose instance Cleanup freed (its OnDestroy) makes no new one.

#include <unordered_map>
#include <unordered_set>

#include "Runtime/Brevix/BrevixBehaviour.h"
#include "Runtime/Brevix/CommonScriptingClasses.h"
#include "Runtime/Misc/ITerrainManager.h"
#include "Runtime/Misc/ModuleInterfaces.h"
#include "Runtime/ScriptBindings/BindingConventions.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TerrainInstance.h"
#include "Runtime/Terrain/TreeDatabase.h"
#include "platform/script_runtime/Runtime.h"

namespace terrainbindings
{
// The live instances, each with the component that made it (by instance identifier), and the
// components whose instance Cleanup freed: those make no second one.
struct TerrainInstanceRegistry
{
    std::unordered_map<TerrainInstance*, InstanceID> owners;
    std::unordered_map<InstanceID, TerrainInstance*> instances;
    std::unordered_set<InstanceID> retired;
};

TerrainInstanceRegistry& Registry()
{
    static TerrainInstanceRegistry registry;
    return registry;
}

// Instances whose component went without its OnDestroy (one never awake, on an inactive game
// object, is destroyed without messages) are freed, leaving the manager's lists as they go, so
// that none outlives its game object there.
void ReleaseOrphanedInstances()
{
    TerrainInstanceRegistry& registry = Registry();
    for (auto it = registry.owners.begin(); it != registry.owners.end();)
    {
        if (FindObjectByInstanceID(it->second) != nullptr)
        {
            ++it;
            continue;
        }
        TerrainInstance* orphan = it->first;
        registry.instances.erase(it->second);
        it = registry.owners.erase(it);
        delete orphan;
    }
}

// The instance the calling component owns, which the handle must name: an address a script
// hands over is compared, never followed. Anything else raises NullReferenceException.
TerrainInstance* InstanceOrThrow(ScriptingObject* self, TerrainInstance* handle)
{
    auto* owner = GetNativeObject<BrevixBehaviour>(self);
    if (owner == nullptr)
        RaiseNullReferenceForObject(nullptr);
    const auto found = Registry().instances.find(owner->GetInstanceID());
    if (found == Registry().instances.end() || found->second != handle)
        RaiseNullReferenceForObject(nullptr);
    return found->second;
}

// A neighbour handle: none, or a live instance of any terrain.
TerrainInstance* NeighbourOrThrow(TerrainInstance* handle)
{
    if (handle != nullptr && Registry().owners.count(handle) == 0)
        RaiseNullReferenceForObject(nullptr);
    return handle;
}

// OrmelEngine.TreeInstance as scripts lay it out.
struct ScriptTreeInstance
{
    Vector3f position;
    float widthScale;
    float heightScale;
    ColorRGBA32 color;
    ColorRGBA32 lightmapColor;
    int32_t prototypeIndex;
    float temporaryDistance;
};

// The script class OrmelEngine.Terrain; null where the engine's script assembly has none.
ScriptingClassPtr TerrainScriptClass()
{
    return ScriptClassFromName(brevix::FindImage(ORMEL_ENGINE_ASSEMBLY), ORMEL_ENGINE_NAMESPACE, "Terrain");
}

// The script Terrain component of the instance's game object; null when it has none.
ScriptingObject* TerrainComponentOf(const TerrainInstance* instance, ScriptingClassPtr terrainClass)
{
    Ormel::GameObject* gameObject = instance != nullptr ? instance->GetGameObject() : nullptr;
    if (gameObject == nullptr || terrainClass == nullptr)
        return nullptr;
    for (int i = 0; i < gameObject->GetComponentCount(); ++i)
    {
        auto* behaviour = dynamic_pptr_cast<BrevixBehaviour>(gameObject->GetComponentAtIndex(i));
        if (behaviour == nullptr)
            continue;
        ScriptingClassPtr klass = behaviour->GetScriptClass();
        if (klass != nullptr && ScriptClassIsSubclassOf(klass, terrainClass))
            return ScriptObjectFor(behaviour);
    }
    return nullptr;
}
} // namespace terrainbindings

namespace
{
using terrainbindings::InstanceOrThrow;

// One stored setting: the getter answers it, the setter hands the value to the instance. A
// boolean arrives as a byte, any non-zero one stored as true.
#define ORMEL_TERRAIN_SETTING(Type, Argument, Getter, Setter, Native)                                 \
    Type Terrain_##Getter(ScriptingObject* self, TerrainInstance* handle)                             \
    {                                                                                                 \
        return InstanceOrThrow(self, handle)->Get##Native();                                          \
    }                                                                                                 \
    void Terrain_##Setter(ScriptingObject* self, TerrainInstance* handle, Argument value)             \
    {                                                                                                 \
        InstanceOrThrow(self, handle)->Set##Native(static_cast<Type>(value));                         \
    }

ORMEL_TERRAIN_SETTING(int32_t, int32_t, GetEditorRenderFlags, SetEditorRenderFlags, EditorRenderFlags)
ORMEL_TERRAIN_SETTING(float, float, Internal_GetTreeDistance, Internal_SetTreeDistance, TreeDistance)
ORMEL_TERRAIN_SETTING(float, float, Internal_GetTreeBillboardDistance, Internal_SetTreeBillboardDistance,
                      TreeBillboardDistance)
ORMEL_TERRAIN_SETTING(float, float, Internal_GetTreeCrossFadeLength, Internal_SetTreeCrossFadeLength,
                      TreeCrossFadeLength)
ORMEL_TERRAIN_SETTING(int32_t, int32_t, Internal_GetTreeMaximumFullLODCount, Internal_SetTreeMaximumFullLODCount,
                      TreeMaximumFullLODCount)
ORMEL_TERRAIN_SETTING(float, float, Internal_GetDetailObjectDistance, Internal_SetDetailObjectDistance,
                      DetailObjectDistance)
ORMEL_TERRAIN_SETTING(float, float, Internal_GetDetailObjectDensity, Internal_SetDetailObjectDensity,
                      DetailObjectDensity)
ORMEL_TERRAIN_SETTING(float, float, Internal_GetHeightmapPixelError, Internal_SetHeightmapPixelError,
                      HeightmapPixelError)
ORMEL_TERRAIN_SETTING(int32_t, int32_t, Internal_GetHeightmapMaximumLOD, Internal_SetHeightmapMaximumLOD,
                      HeightmapMaximumLOD)
ORMEL_TERRAIN_SETTING(float, float, Internal_GetBasemapDistance, Internal_SetBasemapDistance, BasemapDistance)
ORMEL_TERRAIN_SETTING(int32_t, int32_t, Internal_GetLightmapIndex, Internal_SetLightmapIndex, LightmapIndex)
ORMEL_TERRAIN_SETTING(int32_t, int32_t, Internal_GetLightmapSize, Internal_SetLightmapSize, LightmapSize)
ORMEL_TERRAIN_SETTING(bool, uint8_t, Internal_GetCastShadows, Internal_SetCastShadows, CastShadows)
ORMEL_TERRAIN_SETTING(bool, uint8_t, Internal_GetDrawTreesAndFoliage, Internal_SetDrawTreesAndFoliage,
                      DrawTreesAndFoliage)
ORMEL_TERRAIN_SETTING(bool, uint8_t, Internal_GetCollectDetailPatches, Internal_SetCollectDetailPatches,
                      CollectDetailPatches)
#undef ORMEL_TERRAIN_SETTING

ScriptingObject* Terrain_Internal_GetTerrainData(ScriptingObject* self, TerrainInstance* handle)
{
    return ScriptObjectFor(InstanceOrThrow(self, handle)->GetTerrainData().Resolve());
}

void Terrain_Internal_SetTerrainData(ScriptingObject* self, TerrainInstance* handle, ScriptingObject* data)
{
    // The script parameter's type already limits the object to terrain data.
    InstanceOrThrow(self, handle)->SetTerrainData(
        PPtr<TerrainData>::FromInstanceID(data != nullptr ? ScriptObjectInstanceId(data) : 0));
}

ScriptingObject* Terrain_Internal_GetMaterialTemplate(ScriptingObject* self, TerrainInstance* handle)
{
    return ScriptObjectFor(InstanceOrThrow(self, handle)->GetMaterialTemplate().Resolve());
}

void Terrain_Internal_SetMaterialTemplate(ScriptingObject* self, TerrainInstance* handle, ScriptingObject* material)
{
    // Anything but a material stores none.
    Object* native = GetNativeObject(material, kClassMaterial);
    InstanceOrThrow(self, handle)->SetMaterialTemplate(static_cast<Ormel::Material*>(native));
}

intptr_t Terrain_Construct(ScriptingObject* self)
{
    BrevixBehaviour* behaviour = GetNativeObjectOrThrow<BrevixBehaviour>(self);
    terrainbindings::ReleaseOrphanedInstances();
    terrainbindings::TerrainInstanceRegistry& registry = terrainbindings::Registry();
    const InstanceID owner = behaviour->GetInstanceID();
    // Used after its OnDestroy: the component is on its way out, and a new instance would outlive it.
    if (registry.retired.count(owner) != 0)
        RaiseNullReferenceForObject(nullptr);
    // One instance a component: a second Construct hands the same one back rather than leak it.
    if (const auto made = registry.instances.find(owner); made != registry.instances.end())
        return reinterpret_cast<intptr_t>(made->second);
    auto* instance = new TerrainInstance(behaviour->GetGameObject());
    registry.owners.emplace(instance, owner);
    registry.instances.emplace(owner, instance);
    return reinterpret_cast<intptr_t>(instance);
}

void Terrain_Cleanup(ScriptingObject* self, TerrainInstance* handle)
{
    if (handle == nullptr)
        return;
    TerrainInstance* instance = InstanceOrThrow(self, handle);
    terrainbindings::TerrainInstanceRegistry& registry = terrainbindings::Registry();
    const InstanceID owner = registry.owners[instance];
    registry.owners.erase(instance);
    registry.instances.erase(owner);
    // Only components that still exist need remembering.
    for (auto it = registry.retired.begin(); it != registry.retired.end();)
        it = FindObjectByInstanceID(*it) == nullptr ? registry.retired.erase(it) : std::next(it);
    registry.retired.insert(owner);
    delete instance;
}

void Terrain_MakeSureObjectIsAlive(ScriptingObject* self)
{
    // Resolving the identifier loads the component when it is not in memory.
    (void)GetNativeObject<BrevixBehaviour>(self);
}

void Terrain_Internal_OnEnable(ScriptingObject* self, TerrainInstance* handle)
{
    InstanceOrThrow(self, handle)->OnEnable();
}

void Terrain_Internal_OnDisable(ScriptingObject* self, TerrainInstance* handle)
{
    InstanceOrThrow(self, handle)->OnDisable();
}

void Terrain_Internal_Flush(ScriptingObject* self, TerrainInstance* handle)
{
    InstanceOrThrow(self, handle)->Flush();
}

Vector3f Terrain_Internal_GetPosition(ScriptingObject* self, TerrainInstance* handle)
{
    return InstanceOrThrow(self, handle)->GetPosition();
}

float Terrain_INTERNAL_CALL_Internal_SampleHeight(ScriptingObject* self, TerrainInstance* handle, Vector3f& position)
{
    return InstanceOrThrow(self, handle)->SampleHeight(position);
}

void Terrain_Internal_ApplyDelayedHeightmapModification(ScriptingObject* self, TerrainInstance* handle)
{
    InstanceOrThrow(self, handle)->ApplyDelayedHeightmapModification();
}

void Terrain_INTERNAL_CALL_Internal_AddTreeInstance(ScriptingObject* self, TerrainInstance* handle,
                                                    terrainbindings::ScriptTreeInstance& record)
{
    TerrainInstance* instance = InstanceOrThrow(self, handle);
    TreeInstance tree;
    tree.position = record.position;
    tree.widthScale = record.widthScale;
    tree.heightScale = record.heightScale;
    tree.color = record.color;
    tree.lightmapColor = record.lightmapColor;
    tree.index = record.prototypeIndex;
    tree.temporaryDistance = record.temporaryDistance;
    instance->AddTreeInstance(tree);
}

void Terrain_INTERNAL_CALL_Internal_RemoveTrees(ScriptingObject* self, TerrainInstance* handle, Vector2f& position,
                                                float radius, int32_t prototypeIndex)
{
    InstanceOrThrow(self, handle)->RemoveTrees(position, radius, prototypeIndex);
}

void Terrain_Internal_SetNeighbors(ScriptingObject* self, TerrainInstance* handle, TerrainInstance* left, TerrainInstance* top,
                                   TerrainInstance* right, TerrainInstance* bottom)
{
    using terrainbindings::NeighbourOrThrow;
    InstanceOrThrow(self, handle)->SetNeighbors(NeighbourOrThrow(left), NeighbourOrThrow(top), NeighbourOrThrow(right),
                                          NeighbourOrThrow(bottom));
}

void Terrain_Internal_OnTerrainChanged(ScriptingObject* self, TerrainInstance* handle, int32_t flags)
{
    InstanceOrThrow(self, handle)->OnTerrainChanged(flags);
}

ScriptingObject* Terrain_get_activeTerrain()
{
    terrainbindings::ReleaseOrphanedInstances();
    ITerrainManager* manager = GetTerrainManager();
    TerrainInstance* active = manager != nullptr ? manager->GetActiveTerrain() : nullptr;
    if (active == nullptr)
        return nullptr;
    return terrainbindings::TerrainComponentOf(active, terrainbindings::TerrainScriptClass());
}

ScriptingArray* Terrain_get_activeTerrains()
{
    terrainbindings::ReleaseOrphanedInstances();
    ScriptingClassPtr terrainClass = terrainbindings::TerrainScriptClass();
    if (terrainClass == nullptr)
        RaiseNullReferenceForObject(nullptr);
    ITerrainManager* manager = GetTerrainManager();
    const uint32_t count = manager != nullptr ? (uint32_t)manager->GetActiveTerrainList().size() : 0u;
    ScriptingArray* array = ScriptArrayNew(terrainClass, count);
    for (uint32_t i = 0; i < count; ++i)
        ScriptArraySetPointer(array, (int32_t)i,
                              terrainbindings::TerrainComponentOf(manager->GetActiveTerrainList()[i], terrainClass));
    return array;
}

bool TerrainData_HasUser(ScriptingObject* self, ScriptingObject* gameObject)
{
    TerrainData* data = GetNativeObjectOrThrow<TerrainData>(self);
    auto* user = GetNativeObject<Ormel::GameObject>(gameObject);
    return user != nullptr && data->HasUser(user);
}

const InternalCallRegistration kTerrainInternalCalls[] = {
    ORMEL_INTERNAL_CALL(Terrain, Internal_GetTerrainData),
    ORMEL_INTERNAL_CALL(Terrain, Internal_SetTerrainData),
    ORMEL_INTERNAL_CALL(Terrain, GetEditorRenderFlags),
    ORMEL_INTERNAL_CALL(Terrain, SetEditorRenderFlags),
    ORMEL_INTERNAL_CALL(Terrain, Internal_GetTreeDistance),
    ORMEL_INTERNAL_CALL(Terrain, Internal_SetTreeDistance),
    ORMEL_INTERNAL_CALL(Terrain, Internal_GetTreeBillboardDistance),
    ORMEL_INTERNAL_CALL(Terrain, Internal_SetTreeBillboardDistance),
    ORMEL_INTERNAL_CALL(Terrain, Internal_GetTreeCrossFadeLength),
    ORMEL_INTERNAL_CALL(Terrain, Internal_SetTreeCrossFadeLength),
    ORMEL_INTERNAL_CALL(Terrain, Internal_GetTreeMaximumFullLODCount),
    ORMEL_INTERNAL_CALL(Terrain, Internal_SetTreeMaximumFullLODCount),
    ORMEL_INTERNAL_CALL(Terrain, Internal_GetDetailObjectDistance),
    ORMEL_INTERNAL_CALL(Terrain, Internal_SetDetailObjectDistance),
    ORMEL_INTERNAL_CALL(Terrain, Internal_GetDetailObjectDensity),
    ORMEL_INTERNAL_CALL(Terrain, Internal_SetDetailObjectDensity),
    ORMEL_INTERNAL_CALL(Terrain, Internal_GetHeightmapPixelError),
    ORMEL_INTERNAL_CALL(Terrain, Internal_SetHeightmapPixelError),
    ORMEL_INTERNAL_CALL(Terrain, Internal_GetHeightmapMaximumLOD),
    ORMEL_INTERNAL_CALL(Terrain, Internal_SetHeightmapMaximumLOD),
    ORMEL_INTERNAL_CALL(Terrain, Internal_GetBasemapDistance),
    ORMEL_INTERNAL_CALL(Terrain, Internal_SetBasemapDistance),
    ORMEL_INTERNAL_CALL(Terrain, Internal_GetLightmapIndex),
    ORMEL_INTERNAL_CALL(Terrain, Internal_SetLightmapIndex),
    ORMEL_INTERNAL_CALL(Terrain, Internal_GetLightmapSize),
    ORMEL_INTERNAL_CALL(Terrain, Internal_SetLightmapSize),
    ORMEL_INTERNAL_CALL(Terrain, Internal_GetCastShadows),
    ORMEL_INTERNAL_CALL(Terrain, Internal_SetCastShadows),
    ORMEL_INTERNAL_CALL(Terrain, Internal_GetMaterialTemplate),
    ORMEL_INTERNAL_CALL(Terrain, Internal_SetMaterialTemplate),
    ORMEL_INTERNAL_CALL(Terrain, Internal_GetDrawTreesAndFoliage),
    ORMEL_INTERNAL_CALL(Terrain, Internal_SetDrawTreesAndFoliage),
    ORMEL_INTERNAL_CALL(Terrain, Internal_GetCollectDetailPatches),
    ORMEL_INTERNAL_CALL(Terrain, Internal_SetCollectDetailPatches),
    ORMEL_INTERNAL_CALL(Terrain, Construct),
    ORMEL_INTERNAL_CALL(Terrain, Cleanup),
    ORMEL_INTERNAL_CALL(Terrain, MakeSureObjectIsAlive),
    ORMEL_INTERNAL_CALL(Terrain, Internal_OnEnable),
    ORMEL_INTERNAL_CALL(Terrain, Internal_OnDisable),
    ORMEL_INTERNAL_CALL(Terrain, Internal_Flush),
    ORMEL_INTERNAL_CALL(Terrain, Internal_GetPosition),
    ORMEL_INTERNAL_CALL(Terrain, INTERNAL_CALL_Internal_SampleHeight),
    ORMEL_INTERNAL_CALL(Terrain, Internal_ApplyDelayedHeightmapModification),
    ORMEL_INTERNAL_CALL(Terrain, INTERNAL_CALL_Internal_AddTreeInstance),
    ORMEL_INTERNAL_CALL(Terrain, INTERNAL_CALL_Internal_RemoveTrees),
    ORMEL_INTERNAL_CALL(Terrain, Internal_SetNeighbors),
    ORMEL_INTERNAL_CALL(Terrain, Internal_OnTerrainChanged),
    ORMEL_INTERNAL_CALL(Terrain, get_activeTerrain),
    ORMEL_INTERNAL_CALL(Terrain, get_activeTerrains),
    ORMEL_INTERNAL_CALL(TerrainData, HasUser),
};
} // namespace

ORMEL_HAND_IN_INTERNAL_CALLS(kTerrainInternalCalls);

