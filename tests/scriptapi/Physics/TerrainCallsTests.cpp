// The terrain internal calls on real terrain instances: every call registered by its script
// name, handles checked against the live instances, the settings crossing as their script
// types, the active terrains as script components, and the terrain data's users.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Brevix/BrevixBehaviour.h"
#include "Runtime/Brevix/ScriptingObjects.h"
#include "Runtime/Misc/ITerrainManager.h"
#include "Runtime/Misc/ModuleInterfaces.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TerrainInstance.h"
#include "platform/script_runtime/Runtime.h"
#include "scriptapi/Physics/PhysicsComponents.h"
#include "support/OperatorNewCounter.h"
#include "tests/scriptapi/Core/CoreTestSupport.h"
#include "tests/scriptapi/Physics/PhysicsScriptTestSupport.h"

namespace terraincallstest
{
const char* const kNullReference = "NullReferenceException: ";

template <class F>
F* Call(const char* name)
{
    return reinterpret_cast<F*>(brevix::ResolveInternalCall(std::string("OrmelEngine.Terrain::") + name));
}

class TerrainCallsTest : public PhysicsWorldTest
{
protected:
    // An inactive game object with a script component of class Terrain, and its script object:
    // the component's own messages stay out of the way of the calls a test makes.
    ScriptingObject* MakeComponent(const char* name)
    {
        Ormel::GameObject* gameObject = Make(name, Vector3f(1, 2, 3), {});
        gameObject->SetActive(false);
        auto* behaviour = static_cast<BrevixBehaviour*>(CreateAndAddComponent(*gameObject, kClassBrevixBehaviour, nullptr));
        behaviour->SetScriptClass(OrmelEngine::Terrain::StaticClass());
        return ScriptObjectFor(behaviour);
    }
    static BrevixBehaviour* BehaviourOf(ScriptingObject* component)
    {
        return dynamic_pptr_cast<BrevixBehaviour>(PPtrToObject(ScriptObjectInstanceId(component)));
    }
    TerrainInstance* Construct(ScriptingObject* component)
    {
        auto* handle = reinterpret_cast<TerrainInstance*>(Call<intptr_t(ScriptingObject*)>("Construct")(component));
        m_Handles.push_back(handle);
        return handle;
    }
    void TearDown() override
    {
        auto cleanup = Call<void(ScriptingObject*, TerrainInstance*)>("Cleanup");
        for (TerrainInstance* handle : m_Handles)
        {
            Call<void(ScriptingObject*, TerrainInstance*)>("Internal_OnDisable")(nullptr, handle);
            cleanup(nullptr, handle);
        }
        for (InstanceID id : m_Assets)
            if (Object* object = FindObjectByInstanceID(id))
                DeleteObject(object);
        PhysicsWorldTest::TearDown();
    }

    std::vector<TerrainInstance*> m_Handles;
    std::vector<InstanceID> m_Assets;
};

TEST_F(TerrainCallsTest, EveryCallIsRegisteredUnderItsScriptName)
{
    const char* const settings[] = {"TerrainData", "TreeDistance", "TreeBillboardDistance", "TreeCrossFadeLength",
                                    "TreeMaximumFullLODCount", "DetailObjectDistance", "DetailObjectDensity",
                                    "HeightmapPixelError", "HeightmapMaximumLOD", "BasemapDistance", "LightmapIndex",
                                    "LightmapSize", "CastShadows", "MaterialTemplate", "DrawTreesAndFoliage",
                                    "CollectDetailPatches"};
    std::vector<std::string> names = {"GetEditorRenderFlags", "SetEditorRenderFlags", "Construct", "Cleanup",
                                      "MakeSureObjectIsAlive", "Internal_OnEnable", "Internal_OnDisable",
                                      "Internal_Flush", "Internal_GetPosition", "INTERNAL_CALL_Internal_SampleHeight",
                                      "Internal_ApplyDelayedHeightmapModification",
                                      "INTERNAL_CALL_Internal_AddTreeInstance", "INTERNAL_CALL_Internal_RemoveTrees",
                                      "Internal_SetNeighbors", "Internal_OnTerrainChanged", "get_activeTerrain",
                                      "get_activeTerrains"};
    for (const char* setting : settings)
    {
        names.push_back(std::string("Internal_Get") + setting);
        names.push_back(std::string("Internal_Set") + setting);
    }
    std::vector<std::string> texts;
    for (const std::string& name : names)
        texts.push_back("OrmelEngine.Terrain::" + name);
    texts.push_back("OrmelEngine.TerrainData::HasUser");
    ASSERT_EQ(texts.size(), 50u);
    for (const std::string& text : texts)
        EXPECT_NE(brevix::ResolveInternalCall(text), nullptr) << text;
}

TEST_F(TerrainCallsTest, HandlesThatConstructDidNotMakeOrCleanupFreedRaiseNullReference)
{
    ScriptingObject* component = MakeComponent("Terrain");
    TerrainInstance* handle = Construct(component);
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(handle->GetGameObject(), BehaviourOf(component)->GetGameObject());
    auto getDistance = Call<float(ScriptingObject*, TerrainInstance*)>("Internal_GetTreeDistance");
    EXPECT_EQ(getDistance(component, handle), 5000.0f);

    // A made-up handle, and one Cleanup freed.
    auto* madeUp = reinterpret_cast<TerrainInstance*>(&m_Handles);
    EXPECT_EQ(coretest::RaisedBy([&] { getDistance(component, madeUp); }), kNullReference);
    EXPECT_EQ(coretest::RaisedBy([&] { getDistance(component, nullptr); }), kNullReference);
    auto cleanup = Call<void(ScriptingObject*, TerrainInstance*)>("Cleanup");
    TerrainInstance* freed = Construct(component);
    m_Handles.pop_back();
    cleanup(component, freed);
    EXPECT_EQ(coretest::RaisedBy([&] { getDistance(component, freed); }), kNullReference);
    EXPECT_EQ(coretest::RaisedBy([&] { cleanup(component, freed); }), kNullReference) << "freed twice";
    EXPECT_EQ(coretest::RaisedBy([&] { cleanup(component, nullptr); }), "") << "a null handle does nothing";
    auto neighbours = Call<void(ScriptingObject*, TerrainInstance*, TerrainInstance*, TerrainInstance*,
                                TerrainInstance*, TerrainInstance*)>("Internal_SetNeighbors");
    EXPECT_EQ(coretest::RaisedBy([&] { neighbours(component, handle, nullptr, madeUp, nullptr, nullptr); }), kNullReference);
    EXPECT_EQ(handle->GetTopNeighbor(), nullptr);

    // Construct for a destroyed component raises and allocates nothing.
    ScriptingObject* gone = MakeComponent("Gone");
    DestroyObjectHighLevel(BehaviourOf(gone)->GetGameObject());
    // As many allocations as raising alone takes (a call on a made-up handle): no instance.
    auto construct = Call<intptr_t(ScriptingObject*)>("Construct");
    auto allocationsOf = [](auto call) {
        const int64_t before = OperatorNewCount();
        try
        {
            call();
        }
        catch (const brevix::ScriptException&)
        {
            return OperatorNewCount() - before;
        }
        return (int64_t)-1;
    };
    const int64_t raising = allocationsOf([&] { getDistance(component, madeUp); });
    ASSERT_GE(raising, 0);
    EXPECT_EQ(allocationsOf([&] { construct(gone); }), raising) << "no instance made";
    EXPECT_EQ(coretest::RaisedBy([&] { construct(gone); }), kNullReference);
}

TEST_F(TerrainCallsTest, SettingsCrossAsTheirScriptTypes)
{
    ScriptingObject* component = MakeComponent("Terrain");
    TerrainInstance* handle = Construct(component);
    auto setShadows = Call<void(ScriptingObject*, TerrainInstance*, uint8_t)>("Internal_SetCastShadows");
    auto getShadows = Call<bool(ScriptingObject*, TerrainInstance*)>("Internal_GetCastShadows");
    setShadows(component, handle, 0);
    EXPECT_FALSE(getShadows(component, handle));
    setShadows(component, handle, 2);
    EXPECT_TRUE(getShadows(component, handle)) << "any non-zero byte is true";

    Ormel::Material* material = Ormel::Material::CreateFromShaderSource("Shader \"Plain\" { SubShader { Pass { } } }", 0);
    m_Assets.push_back(material->GetInstanceID());
    m_Assets.push_back(material->GetShader()->GetInstanceID());
    auto setTemplate = Call<void(ScriptingObject*, TerrainInstance*, ScriptingObject*)>("Internal_SetMaterialTemplate");
    auto getTemplate = Call<ScriptingObject*(ScriptingObject*, TerrainInstance*)>("Internal_GetMaterialTemplate");
    setTemplate(component, handle, ScriptObjectFor(material));
    EXPECT_EQ(getTemplate(component, handle), ScriptObjectFor(material));
    setTemplate(component, handle, component);
    EXPECT_EQ(handle->GetMaterialTemplate().GetInstanceID(), 0) << "not a material: none";
    setTemplate(component, handle, ScriptObjectFor(material));
    setTemplate(component, handle, nullptr);
    EXPECT_EQ(getTemplate(component, handle), nullptr) << "null clears the template";

    auto* data = static_cast<TerrainData*>(CreateObjectOfClass(kClassTerrainData, 0, kMemBaseObject, kCreateObjectDefault));
    m_Assets.push_back(data->GetInstanceID());
    Call<void(ScriptingObject*, TerrainInstance*, ScriptingObject*)>("Internal_SetTerrainData")(component, handle,
                                                                                              ScriptObjectFor(data));
    EXPECT_EQ(Call<ScriptingObject*(ScriptingObject*, TerrainInstance*)>("Internal_GetTerrainData")(component, handle),
              ScriptObjectFor(data));
    Call<void(ScriptingObject*, TerrainInstance*, int32_t)>("SetEditorRenderFlags")(component, handle, 3);
    EXPECT_EQ(handle->GetEditorRenderFlags(), 3);
    Call<void(ScriptingObject*, TerrainInstance*, float)>("Internal_SetDetailObjectDensity")(component, handle, 3.0f);
    EXPECT_EQ(Call<float(ScriptingObject*, TerrainInstance*)>("Internal_GetDetailObjectDensity")(component, handle), 1.0f);
    const Vector3f at = Call<Vector3f(ScriptingObject*, TerrainInstance*)>("Internal_GetPosition")(component, handle);
    EXPECT_EQ(at.x, 1.0f);
    EXPECT_EQ(at.z, 3.0f);

    // The terrain data's users: enabling joins them.
    Call<void(ScriptingObject*, TerrainInstance*)>("Internal_OnEnable")(component, handle);
    auto hasUser = reinterpret_cast<bool (*)(ScriptingObject*, ScriptingObject*)>(
        brevix::ResolveInternalCall("OrmelEngine.TerrainData::HasUser"));
    EXPECT_TRUE(hasUser(ScriptObjectFor(data), ScriptObjectFor(handle->GetGameObject())));
    EXPECT_FALSE(hasUser(ScriptObjectFor(data), nullptr));
    EXPECT_EQ(coretest::RaisedBy([&] { hasUser(component, nullptr); }), kNullReference) << "no terrain data";
}

TEST_F(TerrainCallsTest, TheActiveTerrainsAnswerAsTheirScriptComponents)
{
    auto activeList = Call<ScriptingArray*()>("get_activeTerrains");
    auto active = Call<ScriptingObject*()>("get_activeTerrain");
    ScriptingArray* none = activeList();
    ASSERT_NE(none, nullptr) << "an empty array, not null";
    EXPECT_EQ(ScriptArrayLength(none), 0u);
    EXPECT_EQ(active(), nullptr);

    ScriptingObject* first = MakeComponent("First");
    ScriptingObject* plain = MakeComponent("Plain");
    auto enable = Call<void(ScriptingObject*, TerrainInstance*)>("Internal_OnEnable");
    TerrainInstance* a = Construct(first);
    TerrainInstance* b = Construct(plain);
    // The second game object keeps its instance but loses its script Terrain.
    DestroyObjectHighLevel(BehaviourOf(plain));
    enable(first, a);
    EXPECT_EQ(active(), first);
    enable(plain, b);
    EXPECT_EQ(active(), nullptr) << "the active terrain's game object has no script Terrain";
    ASSERT_EQ(ScriptArrayLength(none), 0u) << "the snapshot taken before stays as it was";
    ScriptingArray* both = activeList();
    ASSERT_EQ(ScriptArrayLength(both), 2u);
    EXPECT_EQ(*ScriptArrayElementSlot(both, 0), first);
    EXPECT_EQ(*ScriptArrayElementSlot(both, 1), nullptr);
}

// The script Terrain builds its instance from its stored settings when it is enabled, and the
// manager lists it while it stays enabled.
TEST_F(TerrainCallsTest, EnablingAStoredTerrainMakesAnInstanceTheManagerListsAndDisablingRemovesIt)
{
    auto* data = static_cast<TerrainData*>(CreateObjectOfClass(kClassTerrainData, 0, kMemBaseObject, kCreateObjectDefault));
    m_Assets.push_back(data->GetInstanceID());
    Ormel::GameObject* gameObject = Make("Stored", Vector3f(0, 0, 0), {});
    gameObject->SetActive(false);
    auto* behaviour = static_cast<BrevixBehaviour*>(CreateAndAddComponent(*gameObject, kClassBrevixBehaviour, nullptr));
    behaviour->SetScriptClass(OrmelEngine::Terrain::StaticClass());
    auto* terrain = reinterpret_cast<OrmelEngine::Terrain*>(ScriptObjectFor(behaviour));
    ASSERT_NE(terrain, nullptr);
    EXPECT_EQ(terrain->m_TreeDistance, 5000.0f) << "the constructor's settings";
    EXPECT_EQ(terrain->m_TerrainInstance, 0) << "nothing made before first use";
    terrain->m_TerrainData = reinterpret_cast<OrmelEngine::TerrainData*>(ScriptObjectFor(data));
    terrain->m_TreeDistance = 321.0f;
    terrain->m_SplatMapDistance = 77.0f;
    terrain->m_CastShadows = false;
    terrain->m_LightmapIndex = 3;
    const ITerrainManager* manager = GetTerrainManager();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->GetActiveTerrainList().size(), 0u);

    gameObject->SetActive(true);
    ASSERT_NE(terrain->m_TerrainInstance, 0) << "enabling made the instance";
    auto* instance = reinterpret_cast<TerrainInstance*>(terrain->m_TerrainInstance);
    ASSERT_EQ(manager->GetActiveTerrainList().size(), 1u);
    EXPECT_EQ(manager->GetActiveTerrainList()[0], instance);
    EXPECT_EQ(manager->GetActiveTerrain(), instance);
    EXPECT_EQ(instance->GetGameObject(), gameObject);
    EXPECT_EQ(instance->GetTerrainData().GetInstanceID(), data->GetInstanceID());
    EXPECT_EQ(instance->GetTreeDistance(), 321.0f);
    EXPECT_EQ(instance->GetBasemapDistance(), 77.0f);
    EXPECT_FALSE(instance->GetCastShadows());
    EXPECT_EQ(instance->GetLightmapIndex(), 3);
    EXPECT_TRUE(data->HasUser(gameObject));

    behaviour->SetEnabled(false);
    EXPECT_EQ(manager->GetActiveTerrainList().size(), 0u);
    EXPECT_EQ(manager->GetActiveTerrain(), nullptr);
    EXPECT_FALSE(data->HasUser(gameObject));
    EXPECT_EQ(terrain->m_TerrainInstance, (intptr_t)instance) << "kept for the next enabling";
    behaviour->SetEnabled(true);
    ASSERT_EQ(manager->GetActiveTerrainList().size(), 1u);
    EXPECT_EQ(manager->GetActiveTerrainList()[0], instance) << "the same instance again";

    // Destroying the component leaves the list and frees the instance.
    DestroyObjectHighLevel(behaviour);
    EXPECT_EQ(manager->GetActiveTerrainList().size(), 0u);
}
} // namespace terraincallstest
