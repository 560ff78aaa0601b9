/*
 * Connects the script class Terrain to the engine's native terrain instance, which it reaches
 * through a handle kept in m_TerrainInstance. Public members first call get_InstanceObject, which
 * builds the native instance on first use and sends it the stored settings, then pass the handle
 * to an Internal_ method that calls through a named slot. The settings live in the script object's
 * fields, and the native instance holds a second copy that setters and getters keep in step.
 * Statics find the active terrains, create a terrain object and reattach terrains to their data.
 * The descriptions at the end publish fields, methods and enums to the script runtime under their
 * script names.
 */
#include "scriptapi/Physics/Terrain.h"

#include "platform/script_runtime/corlib/Collections/List.h"
#include "platform/script_runtime/corlib/ObsoleteAttribute.h"
#include "scriptapi/Attributes/Attributes.h"
#include "scriptapi/Core/ComponentAttributes.h"
#include "scriptapi/Core/CoreCommon.h"
#include "scriptapi/Core/SerializationAttributes.h"
#include "scriptapi/Graphics/Material.h"
#include "scriptapi/Physics/PhysicsComponents.h"

namespace OrmelEngine
{
namespace
{
// Joins adjacent string literals at compile time, so both arguments must be literals. For example,
// "Cleanup" with "System.IntPtr" becomes "OrmelEngine.Terrain::Cleanup(System.IntPtr)". An empty
// second argument leaves the parentheses empty.
#define ORMEL_TERRAIN_CALL(name, args) "OrmelEngine.Terrain::" name "(" args ")"

// In each slot the C++ signature and the script signature describe the same call and have to
// change together, because the compiler cannot compare the text with the types. For an instance
// method the receiver is the first C++ parameter but does not appear in the text, so Cleanup takes
// two C++ arguments and names one.
InternalCallSlot<void(Terrain*)> s_TerrainMakeSureObjectIsAlive(ORMEL_TERRAIN_CALL("MakeSureObjectIsAlive", ""));
InternalCallSlot<intptr_t(Terrain*)> s_TerrainConstruct(ORMEL_TERRAIN_CALL("Construct", ""));
InternalCallSlot<void(Terrain*, intptr_t)> s_TerrainCleanup(ORMEL_TERRAIN_CALL("Cleanup", "System.IntPtr"));
InternalCallSlot<void(Terrain*, intptr_t)> s_TerrainOnEnable(ORMEL_TERRAIN_CALL("Internal_OnEnable", "System.IntPtr"));
InternalCallSlot<void(Terrain*, intptr_t)> s_TerrainOnDisable(ORMEL_TERRAIN_CALL("Internal_OnDisable", "System.IntPtr"));
// The flags travel as a plain 32-bit integer, and the text says System.Int32 too. The enum is cast
// only in GetEditorRenderFlags and SetEditorRenderFlags.
InternalCallSlot<int32_t(Terrain*, intptr_t)> s_TerrainGetEditorRenderFlags(
    ORMEL_TERRAIN_CALL("GetEditorRenderFlags", "System.IntPtr"));
InternalCallSlot<void(Terrain*, intptr_t, int32_t)> s_TerrainSetEditorRenderFlags(
    ORMEL_TERRAIN_CALL("SetEditorRenderFlags", "System.IntPtr,System.Int32"));
// The INTERNAL_CALL_ bindings are static on the script side, so their text does name the terrain
// as the first parameter. The vector is passed by address, which is why the text ends in an
// ampersand and the C++ type is a reference.
InternalCallSlot<float(Terrain*, intptr_t, Vector3&)> s_TerrainSampleHeight(ORMEL_TERRAIN_CALL(
    "INTERNAL_CALL_Internal_SampleHeight", "OrmelEngine.Terrain,System.IntPtr,OrmelEngine.Vector3&"));
InternalCallSlot<void(Terrain*, intptr_t)> s_TerrainApplyDelayedHeightmapModification(
    ORMEL_TERRAIN_CALL("Internal_ApplyDelayedHeightmapModification", "System.IntPtr"));
InternalCallSlot<void(Terrain*, intptr_t, TreeInstance&)> s_TerrainAddTreeInstance(ORMEL_TERRAIN_CALL(
    "INTERNAL_CALL_Internal_AddTreeInstance", "OrmelEngine.Terrain,System.IntPtr,OrmelEngine.TreeInstance&"));
InternalCallSlot<void(Terrain*, intptr_t, intptr_t, intptr_t, intptr_t, intptr_t)> s_TerrainSetNeighbors(ORMEL_TERRAIN_CALL(
    "Internal_SetNeighbors", "System.IntPtr,System.IntPtr,System.IntPtr,System.IntPtr,System.IntPtr"));
InternalCallSlot<Vector3(Terrain*, intptr_t)> s_TerrainGetPosition(ORMEL_TERRAIN_CALL("Internal_GetPosition", "System.IntPtr"));
InternalCallSlot<void(Terrain*, intptr_t)> s_TerrainFlush(ORMEL_TERRAIN_CALL("Internal_Flush", "System.IntPtr"));
InternalCallSlot<void(Terrain*, intptr_t, Vector2&, float, int32_t)> s_TerrainRemoveTrees(
    ORMEL_TERRAIN_CALL("INTERNAL_CALL_Internal_RemoveTrees",
                       "OrmelEngine.Terrain,System.IntPtr,OrmelEngine.Vector2&,System.Single,System.Int32"));
// Here the text names the enum while the C++ side carries int32_t, so the enum has to stay 32 bits
// wide for the two to agree.
InternalCallSlot<void(Terrain*, intptr_t, int32_t)> s_TerrainOnTerrainChanged(
    ORMEL_TERRAIN_CALL("Internal_OnTerrainChanged", "System.IntPtr,OrmelEngine.TerrainChangedFlags"));
InternalCallSlot<Terrain*()> s_TerrainGetActiveTerrain(ORMEL_TERRAIN_CALL("get_activeTerrain", ""));
InternalCallSlot<brevix::Array<Terrain*>*()> s_TerrainGetActiveTerrains(ORMEL_TERRAIN_CALL("get_activeTerrains", ""));
InternalCallSlot<bool(TerrainData*, GameObject*)> s_TerrainHasUser(
    "OrmelEngine.TerrainData::HasUser(OrmelEngine.GameObject)");

// The settings' native calls: Internal_Get<Stem>(IntPtr) and Internal_Set<Stem>(IntPtr, value).
#define ORMEL_TERRAIN_SETTING_SLOTS(Type, Stem, ScriptType)                                                    \
    InternalCallSlot<Type(Terrain*, intptr_t)> s_TerrainGet##Stem(ORMEL_TERRAIN_CALL("Internal_Get" #Stem, "System.IntPtr")); \
    InternalCallSlot<void(Terrain*, intptr_t, Type)> s_TerrainSet##Stem(                                              \
        ORMEL_TERRAIN_CALL("Internal_Set" #Stem, "System.IntPtr," ScriptType));
// Each line makes a getter slot and a setter slot. For TreeDistance they are
// s_TerrainGetTreeDistance, bound to Internal_GetTreeDistance(System.IntPtr), and
// s_TerrainSetTreeDistance, bound to Internal_SetTreeDistance(System.IntPtr,System.Single). The
// stem becomes part of both the variable and the bound name, so it must be spelled as the native
// call is. ORMEL_TERRAIN_CALL is expanded here as well, so it can be undefined only after this
// list.
ORMEL_TERRAIN_SETTING_SLOTS(TerrainData*, TerrainData, "OrmelEngine.TerrainData")
ORMEL_TERRAIN_SETTING_SLOTS(float, TreeDistance, "System.Single")
ORMEL_TERRAIN_SETTING_SLOTS(float, TreeBillboardDistance, "System.Single")
ORMEL_TERRAIN_SETTING_SLOTS(float, TreeCrossFadeLength, "System.Single")
ORMEL_TERRAIN_SETTING_SLOTS(int32_t, TreeMaximumFullLODCount, "System.Int32")
ORMEL_TERRAIN_SETTING_SLOTS(float, DetailObjectDistance, "System.Single")
ORMEL_TERRAIN_SETTING_SLOTS(float, DetailObjectDensity, "System.Single")
ORMEL_TERRAIN_SETTING_SLOTS(float, HeightmapPixelError, "System.Single")
ORMEL_TERRAIN_SETTING_SLOTS(int32_t, HeightmapMaximumLOD, "System.Int32")
ORMEL_TERRAIN_SETTING_SLOTS(float, BasemapDistance, "System.Single")
ORMEL_TERRAIN_SETTING_SLOTS(int32_t, LightmapIndex, "System.Int32")
ORMEL_TERRAIN_SETTING_SLOTS(int32_t, LightmapSize, "System.Int32")
ORMEL_TERRAIN_SETTING_SLOTS(bool, CastShadows, "System.Boolean")
ORMEL_TERRAIN_SETTING_SLOTS(Material*, MaterialTemplate, "OrmelEngine.Material")
ORMEL_TERRAIN_SETTING_SLOTS(bool, DrawTreesAndFoliage, "System.Boolean")
ORMEL_TERRAIN_SETTING_SLOTS(bool, CollectDetailPatches, "System.Boolean")
#undef ORMEL_TERRAIN_SETTING_SLOTS
#undef ORMEL_TERRAIN_CALL

// The getters' test of a drifted native value: numbers by value, objects as scripts compare them.
template <class T>
bool TerrainSettingHolds(T field, T native)
{
    // Exact comparison, with no tolerance for floats. A NaN field never equals anything, so its
    // getter would send the value to the native side on each read.
    return field == native;
}
// For these two pointer types the plain overloads win over the template. They must be declared
// before the settings macro is expanded below; otherwise the template would be picked without any
// error and would compare bare addresses.
bool TerrainSettingHolds(TerrainData* field, TerrainData* native) { return Object::op_Equality(field, native); }
bool TerrainSettingHolds(Material* field, Material* native) { return Object::op_Equality(field, native); }
} // namespace

// Fills in the defaults only; no native call for the terrain is made here. The values reach the
// engine when get_InstanceObject first builds the instance, so a field changed before then is sent
// with its changed value.
void Terrain::ctor()
{
    m_TerrainData = nullptr;
    m_TreeDistance = 5000.0f;
    m_TreeBillboardDistance = 50.0f;
    m_TreeCrossFadeLength = 5.0f;
    m_TreeMaximumFullLODCount = 50;
    m_DetailObjectDistance = 80.0f;
    m_DetailObjectDensity = 1.0f;
    m_HeightmapPixelError = 5.0f;
    m_SplatMapDistance = 1000.0f;
    m_HeightmapMaximumLOD = 0;
    m_CastShadows = true;
    m_LightmapIndex = -1;
    m_LightmapSize = 1024;
    m_DrawTreesAndFoliage = true;
    m_CollectDetailPatches = true;
    m_MaterialTemplate = nullptr;
    // Zero means that no native instance has been built yet; get_InstanceObject tests for exactly
    // this value.
    m_TerrainInstance = 0;
    BrevixBehaviour::ctor();
}

// ---- The native instance ---------------------------------------------------------------------

intptr_t Terrain::get_InstanceObject()
{
    // Runs on every access, even when the handle is already known, so the check comes before the
    // cached value is returned.
    MakeSureObjectIsAlive();
    // The usual path: once built, the handle is returned as it is and the settings are not sent
    // again. Later changes go through the individual setters.
    if (m_TerrainInstance != 0)
        return m_TerrainInstance;
    // The handle is stored before any setting is sent, so a nested call to get_InstanceObject
    // during the sending would find it and not build a second instance.
    m_TerrainInstance = Construct();
    const intptr_t instance = m_TerrainInstance;
    // Sends all sixteen stored settings to the new instance. The Internal_ setters take the handle
    // directly; the public ones would go back through get_InstanceObject for each value. A new
    // setting needs a line here as well as its default, slots, accessors, stored field and
    // description. Without this line a new instance would keep its own native value until a getter
    // or setter for that setting ran.
    Internal_SetTerrainData(instance, m_TerrainData);
    Internal_SetTreeDistance(instance, m_TreeDistance);
    Internal_SetTreeBillboardDistance(instance, m_TreeBillboardDistance);
    Internal_SetTreeCrossFadeLength(instance, m_TreeCrossFadeLength);
    Internal_SetTreeMaximumFullLODCount(instance, m_TreeMaximumFullLODCount);
    Internal_SetDetailObjectDistance(instance, m_DetailObjectDistance);
    Internal_SetDetailObjectDensity(instance, m_DetailObjectDensity);
    Internal_SetHeightmapPixelError(instance, m_HeightmapPixelError);
    // The one setting whose field and native call have different names: m_SplatMapDistance holds
    // what the property and the engine call the basemap distance.
    Internal_SetBasemapDistance(instance, m_SplatMapDistance);
    Internal_SetHeightmapMaximumLOD(instance, m_HeightmapMaximumLOD);
    Internal_SetCastShadows(instance, m_CastShadows);
    Internal_SetLightmapIndex(instance, m_LightmapIndex);
    Internal_SetLightmapSize(instance, m_LightmapSize);
    Internal_SetDrawTreesAndFoliage(instance, m_DrawTreesAndFoliage);
    Internal_SetCollectDetailPatches(instance, m_CollectDetailPatches);
    Internal_SetMaterialTemplate(instance, m_MaterialTemplate);
    return m_TerrainInstance;
}

void Terrain::MakeSureObjectIsAlive() { s_TerrainMakeSureObjectIsAlive.Get()(this); }
intptr_t Terrain::Construct() { return s_TerrainConstruct.Get()(this); }
void Terrain::Cleanup(intptr_t terrainInstance) { s_TerrainCleanup.Get()(this, terrainInstance); }

// The handle is fetched before the native call is made, so enabling a terrain for the first time
// builds the instance and sends its settings first.
void Terrain::OnEnable() { Internal_OnEnable(get_InstanceObject()); }
// Also goes through get_InstanceObject, so disabling a terrain that has no instance builds one and
// then disables it.
void Terrain::OnDisable() { Internal_OnDisable(get_InstanceObject()); }

void Terrain::OnDestroy()
{
    // Must come before Cleanup, since it needs a live handle. It also ensures that the handle has
    // been fetched or built by the time Cleanup reads the field directly.
    OnDisable();
    Cleanup(m_TerrainInstance);
    // Forgets the released handle. If it stayed, the next get_InstanceObject would return the
    // address of an instance that has been cleaned up.
    m_TerrainInstance = 0;
}

void Terrain::Internal_OnEnable(intptr_t terrainInstance) { s_TerrainOnEnable.Get()(this, terrainInstance); }
void Terrain::Internal_OnDisable(intptr_t terrainInstance) { s_TerrainOnDisable.Get()(this, terrainInstance); }

// Unlike the settings below, these flags have no field in the script object. They are read from
// and written to the native instance alone, and get_InstanceObject does not send them when it
// builds a new one.
TerrainRenderFlags Terrain::get_editorRenderFlags() { return GetEditorRenderFlags(get_InstanceObject()); }
void Terrain::set_editorRenderFlags(TerrainRenderFlags value) { SetEditorRenderFlags(get_InstanceObject(), value); }

TerrainRenderFlags Terrain::GetEditorRenderFlags(intptr_t terrainInstance)
{
    return static_cast<TerrainRenderFlags>(s_TerrainGetEditorRenderFlags.Get()(this, terrainInstance));
}

void Terrain::SetEditorRenderFlags(intptr_t terrainInstance, TerrainRenderFlags flags)
{
    s_TerrainSetEditorRenderFlags.Get()(this, terrainInstance, static_cast<int32_t>(flags));
}

// ---- Settings ----------------------------------------------------------------------------------

// The field is the master copy: a getter writes it back when the native value differs, and is
// never overwritten from the native side.
#define ORMEL_TERRAIN_SETTING(Type, property, Stem, field)                                              \
    Type Terrain::get_##property()                                                                      \
    {                                                                                                   \
        Type stored = field;                                                                            \
        const intptr_t instance = get_InstanceObject();                                                 \
        if (!TerrainSettingHolds(stored, Internal_Get##Stem(instance)))                                 \
            Internal_Set##Stem(instance, stored);                                                       \
        return stored;                                                                                  \
    }                                                                                                   \
    void Terrain::set_##property(Type value)                                                            \
    {                                                                                                   \
        field = value;                                                                                  \
        Internal_Set##Stem(get_InstanceObject(), value);                                                \
    }                                                                                                   \
    Type Terrain::Internal_Get##Stem(intptr_t terrainInstance) { return s_TerrainGet##Stem.Get()(this, terrainInstance); } \
    void Terrain::Internal_Set##Stem(intptr_t terrainInstance, Type value)                              \
    {                                                                                                   \
        s_TerrainSet##Stem.Get()(this, terrainInstance, value);                                                \
    }
// Each line writes four methods. Take treeDistance with 5000 in the field and 2000 on the native
// side: the getter sees the difference, calls Internal_SetTreeDistance with 5000 and returns 5000.
// The setter stores first and fetches the handle second, so if that fetch builds the instance, the
// new value is already among the settings sent, and it is then sent once more. A getter can
// therefore also build the instance and write to it; it is not a pure read.
ORMEL_TERRAIN_SETTING(TerrainData*, terrainData, TerrainData, m_TerrainData)
ORMEL_TERRAIN_SETTING(float, treeDistance, TreeDistance, m_TreeDistance)
ORMEL_TERRAIN_SETTING(float, treeBillboardDistance, TreeBillboardDistance, m_TreeBillboardDistance)
ORMEL_TERRAIN_SETTING(float, treeCrossFadeLength, TreeCrossFadeLength, m_TreeCrossFadeLength)
ORMEL_TERRAIN_SETTING(int32_t, treeMaximumFullLODCount, TreeMaximumFullLODCount, m_TreeMaximumFullLODCount)
ORMEL_TERRAIN_SETTING(float, detailObjectDistance, DetailObjectDistance, m_DetailObjectDistance)
ORMEL_TERRAIN_SETTING(float, detailObjectDensity, DetailObjectDensity, m_DetailObjectDensity)
ORMEL_TERRAIN_SETTING(float, heightmapPixelError, HeightmapPixelError, m_HeightmapPixelError)
ORMEL_TERRAIN_SETTING(int32_t, heightmapMaximumLOD, HeightmapMaximumLOD, m_HeightmapMaximumLOD)
ORMEL_TERRAIN_SETTING(float, basemapDistance, BasemapDistance, m_SplatMapDistance)
ORMEL_TERRAIN_SETTING(int32_t, lightmapIndex, LightmapIndex, m_LightmapIndex)
ORMEL_TERRAIN_SETTING(int32_t, lightmapSize, LightmapSize, m_LightmapSize)
ORMEL_TERRAIN_SETTING(bool, castShadows, CastShadows, m_CastShadows)
ORMEL_TERRAIN_SETTING(Material*, materialTemplate, MaterialTemplate, m_MaterialTemplate)
ORMEL_TERRAIN_SETTING(bool, drawTreesAndFoliage, DrawTreesAndFoliage, m_DrawTreesAndFoliage)
ORMEL_TERRAIN_SETTING(bool, collectDetailPatches, CollectDetailPatches, m_CollectDetailPatches)
#undef ORMEL_TERRAIN_SETTING

// ---- Operations ----------------------------------------------------------------------------------

float Terrain::SampleHeight(Vector3 worldPosition) { return Internal_SampleHeight(get_InstanceObject(), worldPosition); }

// Takes the vector by value, so the reference handed on refers to this method's own copy. The
// caller's vector cannot be changed by the native call.
float Terrain::Internal_SampleHeight(intptr_t terrainInstance, Vector3 worldPosition)
{
    return INTERNAL_CALL_Internal_SampleHeight(this, terrainInstance, worldPosition);
}

// Static, with the terrain passed as self, to match the shape of the binding. The wrapper above
// exists to turn the by-value argument into an address.
float Terrain::INTERNAL_CALL_Internal_SampleHeight(Terrain* self, intptr_t terrainInstance, Vector3& worldPosition)
{
    return s_TerrainSampleHeight.Get()(self, terrainInstance, worldPosition);
}

void Terrain::ApplyDelayedHeightmapModification() { Internal_ApplyDelayedHeightmapModification(get_InstanceObject()); }

void Terrain::Internal_ApplyDelayedHeightmapModification(intptr_t terrainInstance)
{
    s_TerrainApplyDelayedHeightmapModification.Get()(this, terrainInstance);
}

// The tree record follows the same route as the vector in SampleHeight: copied by value through
// the first two methods, then passed by address to the binding.
void Terrain::AddTreeInstance(TreeInstance instance) { Internal_AddTreeInstance(get_InstanceObject(), instance); }

void Terrain::Internal_AddTreeInstance(intptr_t terrainInstance, TreeInstance instance)
{
    INTERNAL_CALL_Internal_AddTreeInstance(this, terrainInstance, instance);
}

void Terrain::INTERNAL_CALL_Internal_AddTreeInstance(Terrain* self, intptr_t terrainInstance, TreeInstance& instance)
{
    s_TerrainAddTreeInstance.Get()(self, terrainInstance, instance);
}

void Terrain::SetNeighbors(Terrain* left, Terrain* top, Terrain* right, Terrain* bottom)
{
    // Fetched first, so this terrain's instance exists before any neighbour's is touched.
    const intptr_t own = get_InstanceObject();
    // Turns a neighbour into its native handle, or 0 when the script's truth test on the object
    // fails, as it does for null. The test has to come first because get_InstanceObject is called
    // on the neighbour itself. That call may build the neighbour's instance and send its settings.
    const auto address = [](Terrain* neighbour) -> intptr_t {
        return Object::op_Implicit(neighbour) ? neighbour->get_InstanceObject() : 0;
    };
    // Each handle goes into its own local because fetching one can build an instance, and C++ does
    // not fix the order in which function arguments are evaluated. This keeps the order left, top,
    // right, bottom.
    const intptr_t l = address(left);
    const intptr_t t = address(top);
    const intptr_t r = address(right);
    const intptr_t b = address(bottom);
    // With terrains only to the left and right, the call receives own, the left handle, 0, the
    // right handle, 0. Only this terrain is the receiver, so a neighbour's own links need a
    // SetNeighbors call on that neighbour.
    Internal_SetNeighbors(own, l, t, r, b);
}

void Terrain::Internal_SetNeighbors(intptr_t terrainInstance, intptr_t left, intptr_t top, intptr_t right, intptr_t bottom)
{
    s_TerrainSetNeighbors.Get()(this, terrainInstance, left, top, right, bottom);
}

// The position comes from the native instance on each call and is not kept in a field, so it
// cannot go stale here.
Vector3 Terrain::GetPosition() { return Internal_GetPosition(get_InstanceObject()); }
Vector3 Terrain::Internal_GetPosition(intptr_t terrainInstance) { return s_TerrainGetPosition.Get()(this, terrainInstance); }
void Terrain::Flush() { Internal_Flush(get_InstanceObject()); }
void Terrain::Internal_Flush(intptr_t terrainInstance) { s_TerrainFlush.Get()(this, terrainInstance); }

void Terrain::RemoveTrees(Vector2 position, float radius, int32_t prototypeIndex)
{
    Internal_RemoveTrees(get_InstanceObject(), position, radius, prototypeIndex);
}

// The centre is a Vector2 copied by value and then passed by address; the radius and the prototype
// index go by value all the way.
void Terrain::Internal_RemoveTrees(intptr_t terrainInstance, Vector2 position, float radius, int32_t prototypeIndex)
{
    INTERNAL_CALL_Internal_RemoveTrees(this, terrainInstance, position, radius, prototypeIndex);
}

void Terrain::INTERNAL_CALL_Internal_RemoveTrees(Terrain* self, intptr_t terrainInstance, Vector2& position, float radius,
                                                 int32_t prototypeIndex)
{
    s_TerrainRemoveTrees.Get()(self, terrainInstance, position, radius, prototypeIndex);
}

// Like the other operations, this builds the instance if there is none, so the notice always goes
// out with a fetched handle.
void Terrain::OnTerrainChanged(TerrainChangedFlags flags) { Internal_OnTerrainChanged(get_InstanceObject(), flags); }

void Terrain::Internal_OnTerrainChanged(intptr_t terrainInstance, TerrainChangedFlags flags)
{
    s_TerrainOnTerrainChanged.Get()(this, terrainInstance, static_cast<int32_t>(flags));
}

// ---- Statics ------------------------------------------------------------------------------------

Terrain* Terrain::get_activeTerrain() { return s_TerrainGetActiveTerrain.Get()(); }
brevix::Array<Terrain*>* Terrain::get_activeTerrains() { return s_TerrainGetActiveTerrains.Get()(); }

// Makes a static game object that carries a terrain and a terrain collider sharing the same data.
// The argument is passed on to both setters without a null test here.
GameObject* Terrain::CreateTerrainGameObject(TerrainData* assignTerrain)
{
    // Both component types are handed to the constructor, so the object has them from the start
    // and GetComponent can look them up below.
    auto* types = brevix::NewArray<brevix::SystemType*>(2);
    (*types)[0] = SystemTypeOf<Terrain>();
    (*types)[1] = SystemTypeOf<TerrainCollider>();
    // The data is assigned before OnEnable is called explicitly, so the native enable call finds
    // the terrain with its data in place. The first assignment to the terrain also builds its
    // native instance if that has not happened yet. NotNull guards both lookups, and its check on
    // the terrain covers the OnEnable call after it.
    auto* gameObject = brevix::New<GameObject>();
    gameObject->ctor_components(brevix::Intern(u"Terrain"), types);
    gameObject->set_isStatic(true);
    Terrain* terrain = gameObject->GetComponent<Terrain>();
    TerrainCollider* collider = gameObject->GetComponent<TerrainCollider>();
    brevix::NotNull(collider)->set_terrainData(assignTerrain);
    brevix::NotNull(terrain)->set_terrainData(assignTerrain);
    terrain->OnEnable();
    return gameObject;
}

// Goes over the active terrains and puts right those whose data does not count them as a user. A
// terrain without data is only disabled, one unknown to its data is disabled and enabled again,
// and one already known is left alone.
void Terrain::ReconnectTerrainData()
{
    // Works on a list of its own, filled before any terrain is switched off or on, so the set of
    // terrains visited is settled before those calls begin.
    auto* terrains = brevix::List<Terrain*>::Create();
    for (Terrain* terrain : *brevix::NotNull(get_activeTerrains()))
        terrains->Add(terrain);
    for (int32_t i = 0; i < terrains->get_Count(); ++i)
    {
        Terrain* terrain = brevix::NotNull(terrains->get_Item(i));
        // This is the property and not the bare field, so reading it also sends the stored data to
        // the native instance if the two differ.
        TerrainData* data = terrain->get_terrainData();
        // Has to be settled before HasUser, which is called on the data object itself.
        if (Object::op_Equality(data, nullptr))
        {
            terrain->OnDisable();
            continue;
        }
        if (!data->HasUser(terrain->get_gameObject()))
        {
            // The order matters: the terrain must end up enabled. Both calls use the same cached
            // handle, so the native instance is not rebuilt.
            terrain->OnDisable();
            terrain->OnEnable();
        }
    }
}

bool TerrainData::HasUser(GameObject* user) { return s_TerrainHasUser.Get()(this, user); }

// ---- Descriptions ---------------------------------------------------------------------------------

BREVIX_DEFINE_VALUETYPE(TreeInstance, kEngineImage, kEngineNamespace, "TreeInstance", kValueTypeFlags)
{
    using namespace brevix;
    using Self = TreeInstance;
    // States that a tree record contains no object references. A field that held one could not be
    // added below without changing this flag.
    d.klass()->hasReferences = false;
    d.AddField("m_Position", &Self::m_Position, kFieldPrivate);
    d.AddField("m_WidthScale", &Self::m_WidthScale, kFieldPrivate);
    d.AddField("m_HeightScale", &Self::m_HeightScale, kFieldPrivate);
    d.AddField("m_Color", &Self::m_Color, kFieldPrivate);
    d.AddField("m_LightmapColor", &Self::m_LightmapColor, kFieldPrivate);
    d.AddField("m_Index", &Self::m_Index, kFieldPrivate);
    d.AddField("m_TemporaryDistance", &Self::m_TemporaryDistance, kFieldPrivate);
}

// Only HasUser is described for this class, which is the method ReconnectTerrainData needs.
BREVIX_DEFINE_CLASS(TerrainData, Object, kEngineImage, kEngineNamespace, "TerrainData", kSealedClassFlags)
{
    AddBinding<&TerrainData::HasUser>(d, "HasUser", brevix::kMethodPublic, {"user"});
}

// Two kinds of entry are used below: AddMethod for members with logic of their own in C++, and
// AddBinding for those that go straight to a native slot. A method that changes from one kind to
// the other has to change its entry too. The strings are the names scripts see, so renaming a C++
// member does not rename them.
BREVIX_DEFINE_CLASS(Terrain, BrevixBehaviour, kEngineImage, kEngineNamespace, "Terrain", brevix::kTypePublic)
{
    using namespace brevix;
    using Serialization::StoredField;
    using Self = Terrain;
    // Property accessors are ordinary methods marked with the special-name flag, which sets them
    // apart from methods that merely begin with get_ or set_.
    constexpr uint32_t kProperty = kMethodPublic | kMethodSpecialName;
    constexpr uint32_t kPrivateProperty = kMethodPrivate | kMethodSpecialName;
    d.AddAttribute(Attr<ExecuteInEditMode>());
    d.AddAttribute(CustomAttribute{AddComponentMenu::StaticClass(), {""}, {}, {}, {}});
    // The sixteen settings go through StoredField, the same set that get_InstanceObject sends to a
    // new native instance.
    StoredField(d.AddField("m_TerrainData", &Self::m_TerrainData, kFieldPrivate));
    StoredField(d.AddField("m_TreeDistance", &Self::m_TreeDistance, kFieldPrivate));
    StoredField(d.AddField("m_TreeBillboardDistance", &Self::m_TreeBillboardDistance, kFieldPrivate));
    StoredField(d.AddField("m_TreeCrossFadeLength", &Self::m_TreeCrossFadeLength, kFieldPrivate));
    StoredField(d.AddField("m_TreeMaximumFullLODCount", &Self::m_TreeMaximumFullLODCount, kFieldPrivate));
    StoredField(d.AddField("m_DetailObjectDistance", &Self::m_DetailObjectDistance, kFieldPrivate));
    StoredField(d.AddField("m_DetailObjectDensity", &Self::m_DetailObjectDensity, kFieldPrivate));
    StoredField(d.AddField("m_HeightmapPixelError", &Self::m_HeightmapPixelError, kFieldPrivate));
    // Registered under the field's own name, not that of the basemapDistance property it backs.
    StoredField(d.AddField("m_SplatMapDistance", &Self::m_SplatMapDistance, kFieldPrivate));
    StoredField(d.AddField("m_HeightmapMaximumLOD", &Self::m_HeightmapMaximumLOD, kFieldPrivate));
    StoredField(d.AddField("m_CastShadows", &Self::m_CastShadows, kFieldPrivate));
    StoredField(d.AddField("m_LightmapIndex", &Self::m_LightmapIndex, kFieldPrivate));
    StoredField(d.AddField("m_LightmapSize", &Self::m_LightmapSize, kFieldPrivate));
    StoredField(d.AddField("m_DrawTreesAndFoliage", &Self::m_DrawTreesAndFoliage, kFieldPrivate));
    StoredField(d.AddField("m_CollectDetailPatches", &Self::m_CollectDetailPatches, kFieldPrivate));
    StoredField(d.AddField("m_MaterialTemplate", &Self::m_MaterialTemplate, kFieldPrivate));
    // Flagged as not serialized and left out of StoredField: the handle belongs to the running
    // native instance and would mean nothing if saved and loaded.
    d.AddField("m_TerrainInstance", &Self::m_TerrainInstance, kFieldPrivate | kFieldNotSerialized);
    d.AddCtor<&Self::ctor>();

    d.AddMethod<&Self::get_InstanceObject>("get_InstanceObject", kPrivateProperty);
    d.AddMethod<&Self::set_InstanceObject>("set_InstanceObject", kPrivateProperty, {"value"});
    AddBinding<&Self::MakeSureObjectIsAlive>(d, "MakeSureObjectIsAlive", kMethodPrivate);
    AddBinding<&Self::Construct>(d, "Construct", kMethodPrivate);
    AddBinding<&Self::Cleanup>(d, "Cleanup", kMethodPrivate, {"terrainInstance"});
    d.AddMethod<&Self::OnEnable>("OnEnable", kMethodAssembly);
    d.AddMethod<&Self::OnDisable>("OnDisable", kMethodAssembly);
    d.AddMethod<&Self::OnDestroy>("OnDestroy", kMethodPrivate);
    AddBinding<&Self::Internal_OnEnable>(d, "Internal_OnEnable", kMethodPrivate, {"terrainInstance"});
    AddBinding<&Self::Internal_OnDisable>(d, "Internal_OnDisable", kMethodPrivate, {"terrainInstance"});
    d.AddMethod<&Self::get_editorRenderFlags>("get_editorRenderFlags", kProperty);
    d.AddMethod<&Self::set_editorRenderFlags>("set_editorRenderFlags", kProperty, {"value"});
    AddBinding<&Self::GetEditorRenderFlags>(d, "GetEditorRenderFlags", kMethodPrivate, {"terrainInstance"});
    AddBinding<&Self::SetEditorRenderFlags>(d, "SetEditorRenderFlags", kMethodPrivate, {"terrainInstance", "flags"});

// Describes the four methods that one line of the settings macro defines. For treeDistance and
// TreeDistance these are the public get_treeDistance and set_treeDistance and the private bindings
// Internal_GetTreeDistance and Internal_SetTreeDistance. The property and stem must be the same
// pair as in the definitions, or the member pointers will not compile.
#define ORMEL_TERRAIN_SETTING_DESCRIPTION(property, Stem)                                                \
    d.AddMethod<&Self::get_##property>("get_" #property, kProperty);                                    \
    d.AddMethod<&Self::set_##property>("set_" #property, kProperty, {"value"});                         \
    AddBinding<&Self::Internal_Get##Stem>(d, "Internal_Get" #Stem, kMethodPrivate, {"terrainInstance"}); \
    AddBinding<&Self::Internal_Set##Stem>(d, "Internal_Set" #Stem, kMethodPrivate, {"terrainInstance", "value"});
    ORMEL_TERRAIN_SETTING_DESCRIPTION(terrainData, TerrainData)
    ORMEL_TERRAIN_SETTING_DESCRIPTION(treeDistance, TreeDistance)
    ORMEL_TERRAIN_SETTING_DESCRIPTION(treeBillboardDistance, TreeBillboardDistance)
    ORMEL_TERRAIN_SETTING_DESCRIPTION(treeCrossFadeLength, TreeCrossFadeLength)
    ORMEL_TERRAIN_SETTING_DESCRIPTION(treeMaximumFullLODCount, TreeMaximumFullLODCount)
    ORMEL_TERRAIN_SETTING_DESCRIPTION(detailObjectDistance, DetailObjectDistance)
    ORMEL_TERRAIN_SETTING_DESCRIPTION(detailObjectDensity, DetailObjectDensity)
    ORMEL_TERRAIN_SETTING_DESCRIPTION(heightmapPixelError, HeightmapPixelError)
    ORMEL_TERRAIN_SETTING_DESCRIPTION(heightmapMaximumLOD, HeightmapMaximumLOD)
    ORMEL_TERRAIN_SETTING_DESCRIPTION(basemapDistance, BasemapDistance)
    ORMEL_TERRAIN_SETTING_DESCRIPTION(lightmapIndex, LightmapIndex)
    ORMEL_TERRAIN_SETTING_DESCRIPTION(lightmapSize, LightmapSize)
    ORMEL_TERRAIN_SETTING_DESCRIPTION(castShadows, CastShadows)
    ORMEL_TERRAIN_SETTING_DESCRIPTION(materialTemplate, MaterialTemplate)
    ORMEL_TERRAIN_SETTING_DESCRIPTION(drawTreesAndFoliage, DrawTreesAndFoliage)
    ORMEL_TERRAIN_SETTING_DESCRIPTION(collectDetailPatches, CollectDetailPatches)
#undef ORMEL_TERRAIN_SETTING_DESCRIPTION
    // An error for script compilation, the base map distance at run time.
    Method& splatGet = d.AddMethod<&Self::get_splatmapDistance>("get_splatmapDistance", kProperty);
    // The reference from the first AddMethod is still in use after this second one, so adding a
    // method must not move those already added.
    Method& splatSet = d.AddMethod<&Self::set_splatmapDistance>("set_splatmapDistance", kProperty, {"value"});
    // Both accessors get the same attribute, so reading and writing the old property give the same
    // message.
    for (Method* accessor : {&splatGet, &splatSet})
        accessor->customAttributes.push_back(
            CustomAttribute{ObsoleteAttribute::StaticClass(), {"use basemapDistance"}, {1.0}, {}, {}});
    d.AddMethod<&Self::SetLightmapIndex>("SetLightmapIndex", kMethodAssembly, {"value"});
    d.AddMethod<&Self::ShiftLightmapIndex>("ShiftLightmapIndex", kMethodAssembly, {"offset"});

    d.AddMethod<&Self::SampleHeight>("SampleHeight", kMethodPublic, {"worldPosition"});
    // An ordinary method, although its name begins with Internal_: it only forwards to the static
    // INTERNAL_CALL_ form, and that is the binding. The same holds for Internal_AddTreeInstance
    // and Internal_RemoveTrees.
    d.AddMethod<&Self::Internal_SampleHeight>("Internal_SampleHeight", kMethodPrivate, {"terrainInstance", "worldPosition"});
    AddBinding<&Self::INTERNAL_CALL_Internal_SampleHeight>(d, "INTERNAL_CALL_Internal_SampleHeight",
                                                           kMethodPrivate | kMethodStatic,
                                                           {"self", "terrainInstance", "worldPosition"});
    d.AddMethod<&Self::ApplyDelayedHeightmapModification>("ApplyDelayedHeightmapModification", kMethodPublic);
    AddBinding<&Self::Internal_ApplyDelayedHeightmapModification>(d, "Internal_ApplyDelayedHeightmapModification",
                                                                  kMethodPrivate, {"terrainInstance"});
    d.AddMethod<&Self::AddTreeInstance>("AddTreeInstance", kMethodPublic, {"instance"});
    d.AddMethod<&Self::Internal_AddTreeInstance>("Internal_AddTreeInstance", kMethodPrivate,
                                                 {"terrainInstance", "instance"});
    AddBinding<&Self::INTERNAL_CALL_Internal_AddTreeInstance>(d, "INTERNAL_CALL_Internal_AddTreeInstance",
                                                              kMethodPrivate | kMethodStatic,
                                                              {"self", "terrainInstance", "instance"});
    d.AddMethod<&Self::SetNeighbors>("SetNeighbors", kMethodPublic, {"left", "top", "right", "bottom"});
    AddBinding<&Self::Internal_SetNeighbors>(d, "Internal_SetNeighbors", kMethodPrivate,
                                             {"terrainInstance", "left", "top", "right", "bottom"});
    d.AddMethod<&Self::GetPosition>("GetPosition", kMethodPublic);
    AddBinding<&Self::Internal_GetPosition>(d, "Internal_GetPosition", kMethodPrivate, {"terrainInstance"});
    d.AddMethod<&Self::Flush>("Flush", kMethodPublic);
    AddBinding<&Self::Internal_Flush>(d, "Internal_Flush", kMethodPrivate, {"terrainInstance"});
    // Assembly visibility keeps this out of reach of user scripts, while AddTreeInstance is
    // public.
    d.AddMethod<&Self::RemoveTrees>("RemoveTrees", kMethodAssembly, {"position", "radius", "prototypeIndex"});
    d.AddMethod<&Self::Internal_RemoveTrees>("Internal_RemoveTrees", kMethodPrivate,
                                             {"terrainInstance", "position", "radius", "prototypeIndex"});
    AddBinding<&Self::INTERNAL_CALL_Internal_RemoveTrees>(d, "INTERNAL_CALL_Internal_RemoveTrees",
                                                          kMethodPrivate | kMethodStatic,
                                                          {"self", "terrainInstance", "position", "radius",
                                                           "prototypeIndex"});
    d.AddMethod<&Self::OnTerrainChanged>("OnTerrainChanged", kMethodPrivate, {"flags"});
    AddBinding<&Self::Internal_OnTerrainChanged>(d, "Internal_OnTerrainChanged", kMethodPrivate,
                                                 {"terrainInstance", "flags"});
    // The active-terrain properties are static and bind directly, with no terrain instance or
    // handle involved.
    AddBinding<&Self::get_activeTerrain>(d, "get_activeTerrain", kProperty | kMethodStatic);
    AddBinding<&Self::get_activeTerrains>(d, "get_activeTerrains", kProperty | kMethodStatic);
    d.AddMethod<&Self::CreateTerrainGameObject>("CreateTerrainGameObject", kMethodPublic | kMethodStatic,
                                                {"assignTerrain"});
    d.AddMethod<&Self::ReconnectTerrainData>("ReconnectTerrainData", kMethodPrivate | kMethodStatic);
}
} // namespace OrmelEngine

// Written outside the namespace, so every name is fully qualified. The values reach the native
// side as int32_t through Internal_OnTerrainChanged.
BREVIX_DEFINE_ENUM(OrmelEngine::TerrainChangedFlags, OrmelEngine::kEngineImage, OrmelEngine::kEngineNamespace,
                   "TerrainChangedFlags")
{
    BREVIX_ENUM_VALUE(OrmelEngine::TerrainChangedFlags, NoChange);
    BREVIX_ENUM_VALUE(OrmelEngine::TerrainChangedFlags, Heightmap);
    BREVIX_ENUM_VALUE(OrmelEngine::TerrainChangedFlags, TreeInstances);
    BREVIX_ENUM_VALUE(OrmelEngine::TerrainChangedFlags, DelayedHeightmapUpdate);
    BREVIX_ENUM_VALUE(OrmelEngine::TerrainChangedFlags, FlushEverythingImmediately);
    BREVIX_ENUM_VALUE(OrmelEngine::TerrainChangedFlags, RemoveDirtyDetailsImmediately);
    BREVIX_ENUM_VALUE(OrmelEngine::TerrainChangedFlags, WillBeDestroyed);
}

// These enumerators are lower case in C++ as well, since the macro takes the enumerator itself.
BREVIX_DEFINE_ENUM(OrmelEngine::TerrainRenderFlags, OrmelEngine::kEngineImage, OrmelEngine::kEngineNamespace,
                   "TerrainRenderFlags")
{
    BREVIX_ENUM_VALUE(OrmelEngine::TerrainRenderFlags, heightmap);
    BREVIX_ENUM_VALUE(OrmelEngine::TerrainRenderFlags, trees);
    BREVIX_ENUM_VALUE(OrmelEngine::TerrainRenderFlags, details);
    BREVIX_ENUM_VALUE(OrmelEngine::TerrainRenderFlags, all);
}
