// The terrain internal calls on real terrain instances: every call registered by its script
// name, handles checked against the instance their component owns, the settings crossing as
// their script types, the active terrains as script components, and the terrain data's users;
// and the script Terrain over them: its settings kept in its fields, neighbours, its static
// helpers and its end.

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "Runtime/Brevix/BrevixBehaviour.h"
#include "Runtime/Brevix/BrevixScript.h"
#include "Runtime/Brevix/ScriptingObjects.h"
#include "Runtime/Misc/ITerrainManager.h"
#include "Runtime/Physics/TerrainCollider.h"
#include "Runtime/Misc/ModuleInterfaces.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TerrainInstance.h"
#include "platform/script_runtime/Runtime.h"
#include "scriptapi/Physics/PhysicsComponents.h"
#include "scriptapi/Physics/Terrain.h"
#include "support/OperatorNewCounter.h"
#include "tests/scriptapi/Core/CoreTestSupport.h"
#include "tests/scriptapi/Physics/PhysicsScriptTestSupport.h"
#include "support/TestMain.h"

namespace terraincallstest
{
// The whole text that coretest::RaisedBy gives for this exception: type name, colon, space and an
// empty message. A call that raises nothing gives "" instead, so one comparison checks both that
// the call raised and what it raised.
const char* const kNullReference = "NullReferenceException: ";

// Looks a Terrain call up by its short name and casts it to the signature F. Nothing checks the
// cast, so F has to repeat the native parameter and return types exactly: a script bool parameter
// is uint8_t here, an object is ScriptingObject*, and the handle Construct returns is intptr_t.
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
        // The position matters to SettingsCrossAsTheirScriptTypes, which reads x = 1 and z = 3
        // back through Internal_GetPosition.
        Ormel::GameObject* gameObject = Make(name, Vector3f(1, 2, 3), {});
        // Deactivated before the component is added, so adding it does not run the script's
        // OnEnable and no instance exists until a test asks for one.
        gameObject->SetActive(false);
        auto* behaviour = static_cast<BrevixBehaviour*>(CreateAndAddComponent(*gameObject, kClassBrevixBehaviour, nullptr));
        behaviour->SetScriptClass(OrmelEngine::Terrain::StaticClass());
        return ScriptObjectFor(behaviour);
    }
    // Goes from the script object to its native component through the instance identifier, so the
    // answer is null once the component has been destroyed.
    static BrevixBehaviour* BehaviourOf(ScriptingObject* component)
    {
        return dynamic_pptr_cast<BrevixBehaviour>(PPtrToObject(ScriptObjectInstanceId(component)));
    }
    // Makes the native instance directly, without the script Terrain's stored settings, and
    // records it for TearDown. When the call raises, the exception passes before push_back and
    // nothing is recorded. Call this once for each component: a second entry would have TearDown
    // free the same handle twice, which raises.
    TerrainInstance* Construct(ScriptingObject* component)
    {
        auto* handle = reinterpret_cast<TerrainInstance*>(Call<intptr_t(ScriptingObject*)>("Construct")(component));
        m_Handles.push_back({ScriptObjectInstanceId(component), handle});
        return handle;
    }
    void TearDown() override
    {
        // By the component's identifier: its script object is the collector's once it is gone,
        // and its instance then goes with the next call that looks (an orphan).
        auto cleanup = Call<void(ScriptingObject*, TerrainInstance*)>("Cleanup");
        // An awake one (its game object active) is left to its own OnDisable and OnDestroy.
        for (const auto& [owner, handle] : m_Handles)
            if (auto* behaviour = dynamic_pptr_cast<BrevixBehaviour>(FindObjectByInstanceID(owner));
                behaviour != nullptr && !behaviour->GetGameObject()->IsActiveInHierarchy())
            {
                // The script object is fetched afresh from the live component, since the pointer a
                // test held is not kept in m_Handles.
                ScriptingObject* component = ScriptObjectFor(behaviour);
                // Disabling comes before freeing because some tests enable an instance by hand on
                // an inactive game object. This takes it out of the manager's active list and its
                // data's users while the handle is still valid.
                Call<void(ScriptingObject*, TerrainInstance*)>("Internal_OnDisable")(component, handle);
                cleanup(component, handle);
            }
        // Assets go after the instances that may refer to them. Looking each one up by identifier
        // skips those that are already gone.
        for (InstanceID id : m_Assets)
            if (Object* object = FindObjectByInstanceID(id))
                DeleteObject(object);
        // The base fixture comes last: the loop above has to find the components still alive to
        // clean up their instances.
        PhysicsWorldTest::TearDown();
    }

    // Each instance with the identifier of the component that owns it. A test that frees an
    // instance itself has to remove its entry, or TearDown will pass a freed handle to Cleanup.
    std::vector<std::pair<InstanceID, TerrainInstance*>> m_Handles;
    // Identifiers of the objects that belong to no game object, such as terrain data, materials
    // and shaders, deleted in the order they were added.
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
        // Each setting has a getter and a setter under the same stem, so TreeDistance gives
        // Internal_GetTreeDistance and Internal_SetTreeDistance.
        names.push_back(std::string("Internal_Get") + setting);
        names.push_back(std::string("Internal_Set") + setting);
    }
    std::vector<std::string> texts;
    for (const std::string& name : names)
        texts.push_back("OrmelEngine.Terrain::" + name);
    texts.push_back("OrmelEngine.TerrainData::HasUser");
    // 17 single calls, 16 settings with two calls each and HasUser: 17 + 32 + 1 = 50. The count
    // catches a name dropped from the lists above, which the loop below could not notice.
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
    // Construct alone gives this value: no script setting has been written to the instance at this
    // point.
    EXPECT_EQ(getDistance(component, handle), 5000.0f);

    // A made-up handle, another terrain's live one, and one Cleanup freed.
    auto* madeUp = reinterpret_cast<TerrainInstance*>(&m_Handles);
    // The handle is the address of the fixture's own vector: not null and readable memory, but no
    // terrain instance. A null check alone would let it through.
    EXPECT_EQ(coretest::RaisedBy([&] { getDistance(component, madeUp); }), kNullReference);
    EXPECT_EQ(coretest::RaisedBy([&] { getDistance(component, nullptr); }), kNullReference);
    // A good handle does not help without its component, because the lookup starts from the owner.
    EXPECT_EQ(coretest::RaisedBy([&] { getDistance(nullptr, handle); }), kNullReference) << "no owner";
    ScriptingObject* other = MakeComponent("Other");
    TerrainInstance* othersHandle = Construct(other);
    EXPECT_EQ(coretest::RaisedBy([&] { getDistance(component, othersHandle); }), kNullReference)
        << "found through its owner, not taken from the caller";
    // Called directly and not through the fixture's Construct, which would record the same handle
    // a second time.
    EXPECT_EQ(reinterpret_cast<TerrainInstance*>(Call<intptr_t(ScriptingObject*)>("Construct")(component)), handle)
        << "one instance a component";
    auto cleanup = Call<void(ScriptingObject*, TerrainInstance*)>("Cleanup");
    cleanup(other, othersHandle);
    // Drops the entry of the instance just freed, the last one recorded. Left in, it would make
    // TearDown raise as the second cleanup below does.
    m_Handles.pop_back();
    EXPECT_EQ(coretest::RaisedBy([&] { getDistance(other, othersHandle); }), kNullReference);
    EXPECT_EQ(coretest::RaisedBy([&] { cleanup(other, othersHandle); }), kNullReference) << "freed twice";
    // Null is accepted by Cleanup although the getter above refuses it, so a component that never
    // made an instance can be cleaned up too.
    EXPECT_EQ(coretest::RaisedBy([&] { cleanup(component, nullptr); }), "") << "a null handle does nothing";
    // Used after its instance was freed (its OnDestroy), the component makes no new one.
    EXPECT_EQ(coretest::RaisedBy([&] { Construct(other); }), kNullReference);
    auto neighbours = Call<void(ScriptingObject*, TerrainInstance*, TerrainInstance*, TerrainInstance*,
                                TerrainInstance*, TerrainInstance*)>("Internal_SetNeighbors");
    // After the component and its handle come the left, top, right and bottom neighbours. The
    // invalid one goes in the top slot here, while the null ones beside it are allowed.
    EXPECT_EQ(coretest::RaisedBy([&] { neighbours(component, handle, nullptr, madeUp, nullptr, nullptr); }), kNullReference);
    EXPECT_EQ(coretest::RaisedBy([&] { neighbours(component, handle, nullptr, othersHandle, nullptr, nullptr); }),
              kNullReference)
        << "a freed neighbour";
    // Both refused calls left the top neighbour unset, so the handles are checked before anything
    // is stored.
    EXPECT_EQ(handle->GetTopNeighbor(), nullptr);

    // Construct for a destroyed component raises and allocates nothing.
    ScriptingObject* gone = MakeComponent("Gone");
    // The native component goes with its game object, while the script object in gone is still
    // there to be passed to Construct.
    DestroyObjectHighLevel(BehaviourOf(gone)->GetGameObject());
    // As many allocations as raising alone takes (a call on a made-up handle): no instance.
    auto construct = Call<intptr_t(ScriptingObject*)>("Construct");
    // Counts the operator new calls made by a call that raises. The count is read inside the
    // handler, so the allocations for the exception itself are included and have to be compared
    // with another raising call. A call that raises nothing gives -1, which no real count can
    // equal.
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
    // The baseline: the same exception raised from a call that has no instance to make.
    const int64_t raising = allocationsOf([&] { getDistance(component, madeUp); });
    // Without this check, two calls that both failed to raise would give -1 twice and compare as
    // equal below.
    ASSERT_GE(raising, 0);
    EXPECT_EQ(allocationsOf([&] { construct(gone); }), raising) << "no instance made";
    EXPECT_EQ(coretest::RaisedBy([&] { construct(gone); }), kNullReference);
}

TEST_F(TerrainCallsTest, SettingsCrossAsTheirScriptTypes)
{
    ScriptingObject* component = MakeComponent("Terrain");
    TerrainInstance* handle = Construct(component);
    // The setter takes a byte and the getter returns a bool. Declaring the parameter as uint8_t
    // lets the test pass 2, which a C++ bool parameter would turn into 1 before the call.
    auto setShadows = Call<void(ScriptingObject*, TerrainInstance*, uint8_t)>("Internal_SetCastShadows");
    auto getShadows = Call<bool(ScriptingObject*, TerrainInstance*)>("Internal_GetCastShadows");
    setShadows(component, handle, 0);
    EXPECT_FALSE(getShadows(component, handle));
    setShadows(component, handle, 2);
    EXPECT_TRUE(getShadows(component, handle)) << "any non-zero byte is true";

    Ormel::Material* material = Ormel::Material::CreateFromShaderSource("Shader \"Plain\" { SubShader { Pass { } } }", 0);
    // The material and its shader are separate objects, so both are recorded and the material is
    // deleted first.
    m_Assets.push_back(material->GetInstanceID());
    m_Assets.push_back(material->GetShader()->GetInstanceID());
    auto setTemplate = Call<void(ScriptingObject*, TerrainInstance*, ScriptingObject*)>("Internal_SetMaterialTemplate");
    auto getTemplate = Call<ScriptingObject*(ScriptingObject*, TerrainInstance*)>("Internal_GetMaterialTemplate");
    setTemplate(component, handle, ScriptObjectFor(material));
    EXPECT_EQ(getTemplate(component, handle), ScriptObjectFor(material));
    // The component is a live script object of the wrong class. The setter stores no template for
    // it and does not raise, unlike HasUser below, which raises for a first argument that is no
    // terrain data.
    setTemplate(component, handle, component);
    EXPECT_EQ(handle->GetMaterialTemplate().GetInstanceID(), 0) << "not a material: none";
    // The wrong object above already emptied the template, so a real one is set again to give the
    // null something to clear.
    setTemplate(component, handle, ScriptObjectFor(material));
    setTemplate(component, handle, nullptr);
    EXPECT_EQ(getTemplate(component, handle), nullptr) << "null clears the template";

    auto* data = static_cast<TerrainData*>(CreateObjectOfClass(kClassTerrainData, 0, kMemBaseObject, kCreateObjectDefault));
    m_Assets.push_back(data->GetInstanceID());
    // The data is set before Internal_OnEnable further down, because enabling is what enters the
    // game object among the users of the data the instance holds at that moment.
    Call<void(ScriptingObject*, TerrainInstance*, ScriptingObject*)>("Internal_SetTerrainData")(component, handle,
                                                                                              ScriptObjectFor(data));
    EXPECT_EQ(Call<ScriptingObject*(ScriptingObject*, TerrainInstance*)>("Internal_GetTerrainData")(component, handle),
              ScriptObjectFor(data));
    Call<void(ScriptingObject*, TerrainInstance*, int32_t)>("SetEditorRenderFlags")(component, handle, 3);
    EXPECT_EQ(handle->GetEditorRenderFlags(), 3);
    // The density is limited to 1 on the way in: 3.0 is written and 1.0 is read back.
    Call<void(ScriptingObject*, TerrainInstance*, float)>("Internal_SetDetailObjectDensity")(component, handle, 3.0f);
    EXPECT_EQ(Call<float(ScriptingObject*, TerrainInstance*)>("Internal_GetDetailObjectDensity")(component, handle), 1.0f);
    // The vector comes back by value and follows the game object, which MakeComponent placed at
    // (1, 2, 3).
    const Vector3f at = Call<Vector3f(ScriptingObject*, TerrainInstance*)>("Internal_GetPosition")(component, handle);
    EXPECT_EQ(at.x, 1.0f);
    EXPECT_EQ(at.z, 3.0f);

    // The terrain data's users: enabling joins them.
    Call<void(ScriptingObject*, TerrainInstance*)>("Internal_OnEnable")(component, handle);
    auto hasUser = reinterpret_cast<bool (*)(ScriptingObject*, ScriptingObject*)>(
        brevix::ResolveInternalCall("OrmelEngine.TerrainData::HasUser"));
    // Users are known by game object, so the terrain's game object is passed here and not its
    // component.
    EXPECT_TRUE(hasUser(ScriptObjectFor(data), ScriptObjectFor(handle->GetGameObject())));
    // A null game object is simply not a user, whereas the first argument has to be real terrain
    // data or the call raises.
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
    // With no terrain enabled the single answer is null, while the list answer is an empty array.
    EXPECT_EQ(active(), nullptr);

    ScriptingObject* first = MakeComponent("First");
    ScriptingObject* second = MakeComponent("Second");
    auto enable = Call<void(ScriptingObject*, TerrainInstance*)>("Internal_OnEnable");
    // Both instances exist before either is enabled. The active terrain is then the first one, so
    // constructing an instance does not make it active; enabling does.
    TerrainInstance* a = Construct(first);
    TerrainInstance* b = Construct(second);
    enable(first, a);
    EXPECT_EQ(active(), first);
    enable(second, b);
    // The terrain enabled last becomes the active one, while the list keeps the order of enabling:
    // first at 0, second at 1.
    EXPECT_EQ(active(), second);
    ScriptingArray* both = activeList();
    ASSERT_EQ(ScriptArrayLength(both), 2u);
    EXPECT_EQ(*ScriptArrayElementSlot(both, 0), first);
    EXPECT_EQ(*ScriptArrayElementSlot(both, 1), second);
    ASSERT_EQ(ScriptArrayLength(none), 0u) << "the snapshot taken before stays as it was";

    // A component destroyed without its OnDestroy (it was never awake) leaves an orphan
    // instance: that goes, and leaves the lists, rather than outlive its game object there.
    const ITerrainManager* manager = GetTerrainManager();
    // Only the component is destroyed, not its game object. TearDown later finds no behaviour for
    // this identifier and skips the entry.
    DestroyObjectHighLevel(BehaviourOf(second));
    // The script call comes before the direct look at the manager's list, since it is a call that
    // looks through the instances that removes the orphan.
    ScriptingArray* left = activeList();
    ASSERT_EQ(ScriptArrayLength(left), 1u);
    EXPECT_EQ(*ScriptArrayElementSlot(left, 0), first);
    ASSERT_EQ(manager->GetActiveTerrainList().size(), 1u);
    EXPECT_EQ(manager->GetActiveTerrainList()[0], a);
}

// The script Terrain builds its instance from its stored settings when it is enabled, and the
// manager lists it while it stays enabled.
TEST_F(TerrainCallsTest, EnablingAStoredTerrainMakesAnInstanceTheManagerListsAndDisablingRemovesIt)
{
    auto* data = static_cast<TerrainData*>(CreateObjectOfClass(kClassTerrainData, 0, kMemBaseObject, kCreateObjectDefault));
    m_Assets.push_back(data->GetInstanceID());
    Ormel::GameObject* gameObject = Make("Stored", Vector3f(0, 0, 0), {});
    // The game object stays inactive while the fields are filled in: activating it runs OnEnable,
    // which builds the instance from whatever the fields hold then.
    gameObject->SetActive(false);
    auto* behaviour = static_cast<BrevixBehaviour*>(CreateAndAddComponent(*gameObject, kClassBrevixBehaviour, nullptr));
    behaviour->SetScriptClass(OrmelEngine::Terrain::StaticClass());
    auto* terrain = reinterpret_cast<OrmelEngine::Terrain*>(ScriptObjectFor(behaviour));
    ASSERT_NE(terrain, nullptr);
    EXPECT_EQ(terrain->m_TreeDistance, 5000.0f) << "the constructor's settings";
    EXPECT_EQ(terrain->m_TerrainInstance, 0) << "nothing made before first use";
    terrain->m_TerrainData = reinterpret_cast<OrmelEngine::TerrainData*>(ScriptObjectFor(data));
    // These values differ from the constructor's (5000, 1000, true and -1), so finding them on the
    // instance later shows that they were copied from the fields. m_SplatMapDistance arrives as
    // the native basemap distance.
    terrain->m_TreeDistance = 321.0f;
    terrain->m_SplatMapDistance = 77.0f;
    terrain->m_CastShadows = false;
    terrain->m_LightmapIndex = 3;
    const ITerrainManager* manager = GetTerrainManager();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->GetActiveTerrainList().size(), 0u);

    // Activation does all the work here: OnEnable makes the instance, writes the settings, lists
    // it with the manager and joins the users of its data.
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

    // Disabling undoes the listing and the data's user entry but does not free the instance, so
    // the field keeps its handle and enabling again lists the same pointer.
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

// ---- The script Terrain ---------------------------------------------------------------------------

// The settings' writes in the order they reach the native side: each setter's call is wrapped by
// one that notes its stem and hands the call on, installed before any test runs.
std::vector<std::string>& SettingWrites()
{
    static std::vector<std::string> writes;
    return writes;
}

// For one setting, defines a pointer to the real setter and a function of the same signature that
// notes the stem and then calls through that pointer. Type has to match the native parameter,
// because the installing cast does not check it.
#define ORMEL_TERRAIN_WRITE_SPY(Stem, Type)                                                            \
    void (*s_Real##Stem)(ScriptingObject*, TerrainInstance*, Type) = nullptr;                          \
    void Spy##Stem(ScriptingObject* self, TerrainInstance* handle, Type value)                         \
    {                                                                                                  \
        SettingWrites().push_back(#Stem);                                                              \
        s_Real##Stem(self, handle, value);                                                             \
    }
// The one list of settings and their native types, expanded twice: once to define the spies and
// once to install them. A setting missing here would still be written but not noted. The editor
// render flags are not in it, so their writes do not show up in SettingWrites.
#define ORMEL_TERRAIN_WRITE_SPIES(X)                                                                   \
    X(TerrainData, ScriptingObject*) X(TreeDistance, float) X(TreeBillboardDistance, float)            \
    X(TreeCrossFadeLength, float) X(TreeMaximumFullLODCount, int32_t) X(DetailObjectDistance, float)   \
    X(DetailObjectDensity, float) X(HeightmapPixelError, float) X(BasemapDistance, float)              \
    X(HeightmapMaximumLOD, int32_t) X(CastShadows, uint8_t) X(LightmapIndex, int32_t)                  \
    X(LightmapSize, int32_t) X(DrawTreesAndFoliage, uint8_t) X(CollectDetailPatches, uint8_t)          \
    X(MaterialTemplate, ScriptingObject*)
ORMEL_TERRAIN_WRITE_SPIES(ORMEL_TERRAIN_WRITE_SPY)
#undef ORMEL_TERRAIN_WRITE_SPY

class TerrainWriteSpies : public ::testing::Environment
{
public:
    void SetUp() override
    {
// The real setter is resolved before the spy is registered under the same name. The other way
// round, the lookup would find the spy, which would then call itself without end. The spies stay
// installed for the whole run, and the tests above work through them because each call is passed
// on.
#define ORMEL_TERRAIN_INSTALL_SPY(Stem, Type)                                                          \
    s_Real##Stem = reinterpret_cast<decltype(s_Real##Stem)>(                                           \
        brevix::ResolveInternalCall("OrmelEngine.Terrain::Internal_Set" #Stem));                       \
    brevix::RegisterInternalCall("OrmelEngine.Terrain::Internal_Set" #Stem, reinterpret_cast<void*>(&Spy##Stem));
        ORMEL_TERRAIN_WRITE_SPIES(ORMEL_TERRAIN_INSTALL_SPY)
#undef ORMEL_TERRAIN_INSTALL_SPY
    }
};
#undef ORMEL_TERRAIN_WRITE_SPIES
ORMEL_TEST_ENVIRONMENT(new TerrainWriteSpies);

// The run-time script asset that adding a Terrain by its type made goes before the engine shuts down.
class TerrainRuntimeScript : public ::testing::Environment
{
public:
    void TearDown() override
    {
        // The asset may not exist, for example when a test filter left out the test that creates a
        // terrain game object, so a null result is passed over.
        if (BrevixScript* script = FindRuntimeScript(OrmelEngine::Terrain::StaticClass()))
            DeleteObject(script);
    }
};
ORMEL_TEST_ENVIRONMENT(new TerrainRuntimeScript);

// Adds the script side to the fixture. Here the instance is made by the script Terrain, which
// writes its stored fields to it, and not by a bare Construct call.
class ScriptTerrainTest : public TerrainCallsTest
{
protected:
    // The script Terrain of MakeComponent's inactive game object: nothing enables it.
    OrmelEngine::Terrain* MakeTerrain(const char* name)
    {
        // The script object and the typed Terrain are the same memory, so the cast holds only
        // because MakeComponent set the script class to Terrain.
        return reinterpret_cast<OrmelEngine::Terrain*>(MakeComponent(name));
    }
    // Its native instance, made through the script side and freed by the fixture.
    TerrainInstance* InstanceOf(OrmelEngine::Terrain* terrain)
    {
        // Read before get_InstanceObject, which makes the instance when there is none. The handle
        // is recorded only if this call made it, so asking twice leaves one entry. An instance
        // made some other way, such as by a getter, has to be recorded by the test itself.
        const intptr_t before = terrain->m_TerrainInstance;
        const intptr_t handle = terrain->get_InstanceObject();
        if (before == 0)
            m_Handles.push_back({terrain->GetInstanceID(), reinterpret_cast<TerrainInstance*>(handle)});
        return reinterpret_cast<TerrainInstance*>(handle);
    }
    TerrainData* MakeData()
    {
        auto* data =
            static_cast<TerrainData*>(CreateObjectOfClass(kClassTerrainData, 0, kMemBaseObject, kCreateObjectDefault));
        m_Assets.push_back(data->GetInstanceID());
        return data;
    }
    // A script Terrain on an active game object, enabled through its own OnEnable.
    OrmelEngine::Terrain* MakeEnabledTerrain(const char* name, TerrainData* data)
    {
        OrmelEngine::Terrain* terrain = MakeTerrain(name);
        // Set before the activation below, because OnEnable passes the data to the instance and
        // joins its users. Null makes an enabled terrain without data.
        terrain->m_TerrainData = data != nullptr ? Twin<OrmelEngine::TerrainData>(data) : nullptr;
        Ormel::GameObject* gameObject = BehaviourOf(reinterpret_cast<ScriptingObject*>(terrain))->GetGameObject();
        gameObject->SetActive(true);
        // The field is 0 until the activation above. While the game object stays active, TearDown
        // leaves this entry to the component's own OnDestroy.
        m_Handles.push_back({terrain->GetInstanceID(), reinterpret_cast<TerrainInstance*>(terrain->m_TerrainInstance)});
        return terrain;
    }
};

TEST_F(ScriptTerrainTest, AnUntouchedTerrainReportsItsConstructorValuesAndTheFirstUseWritesEverySetting)
{
    OrmelEngine::Terrain* fresh = MakeTerrain("Fresh");
    EXPECT_EQ(fresh->m_TerrainInstance, 0);
    // Empties what earlier tests and fixtures wrote, so the list below holds the writes of this
    // one getter call.
    SettingWrites().clear();
    // Asking for one setting is enough to make the instance and write all 16 settings to it. The
    // getter then finds its own value already there and adds no seventeenth write.
    EXPECT_EQ(fresh->get_treeDistance(), 5000.0f);
    ASSERT_NE(fresh->m_TerrainInstance, 0) << "the first getter made the instance";
    EXPECT_EQ(SettingWrites(),
              (std::vector<std::string>{"TerrainData", "TreeDistance", "TreeBillboardDistance", "TreeCrossFadeLength",
                                        "TreeMaximumFullLODCount", "DetailObjectDistance", "DetailObjectDensity",
                                        "HeightmapPixelError", "BasemapDistance", "HeightmapMaximumLOD", "CastShadows",
                                        "LightmapIndex", "LightmapSize", "DrawTreesAndFoliage", "CollectDetailPatches",
                                        "MaterialTemplate"}))
        << "every setting written once, in order, and no getter wrote again";
    // The getter made the instance, so InstanceOf would see a handle already in the field and not
    // record it.
    m_Handles.push_back({fresh->GetInstanceID(), reinterpret_cast<TerrainInstance*>(fresh->m_TerrainInstance)});
    // The values are held as double so that floats, integers and bools fit one table; true becomes
    // 1.
    const std::pair<const char*, double> defaults[] = {
        {"treeBillboardDistance", fresh->get_treeBillboardDistance()}, {"treeCrossFadeLength", fresh->get_treeCrossFadeLength()},
        {"treeMaximumFullLODCount", fresh->get_treeMaximumFullLODCount()},
        {"detailObjectDistance", fresh->get_detailObjectDistance()}, {"detailObjectDensity", fresh->get_detailObjectDensity()},
        {"heightmapPixelError", fresh->get_heightmapPixelError()}, {"basemapDistance", fresh->get_basemapDistance()},
        {"heightmapMaximumLOD", fresh->get_heightmapMaximumLOD()}, {"castShadows", fresh->get_castShadows()},
        {"lightmapIndex", fresh->get_lightmapIndex()}, {"lightmapSize", fresh->get_lightmapSize()},
        {"drawTreesAndFoliage", fresh->get_drawTreesAndFoliage()}, {"collectDetailPatches", fresh->get_collectDetailPatches()},
        {"editorRenderFlags", (double)fresh->get_editorRenderFlags()}};
    // In the order of the table above: index 6, for example, is the basemap distance of 1000 and
    // index 9 the lightmap index of -1. Both tables need the same 14 rows, since the loop runs to
    // the length of this one.
    const double expected[] = {50, 5, 50, 80, 1, 5, 1000, 0, 1, -1, 1024, 1, 1, 7};
    for (size_t i = 0; i < std::size(expected); ++i)
        EXPECT_EQ(defaults[i].second, expected[i]) << defaults[i].first;
    EXPECT_EQ(fresh->get_terrainData(), nullptr);
    EXPECT_EQ(fresh->get_materialTemplate(), nullptr);

    // Stored settings other than the defaults all reach the instance when it is made.
    TerrainData* data = MakeData();
    OrmelEngine::Terrain* stored = MakeTerrain("Stored");
    stored->m_TerrainData = Twin<OrmelEngine::TerrainData>(data);
    // The numbers differ from one setting to the next, so two settings written to each other's
    // place would show up below.
    stored->m_TreeDistance = 10;
    stored->m_TreeBillboardDistance = 11;
    stored->m_TreeCrossFadeLength = 12;
    stored->m_TreeMaximumFullLODCount = 13;
    stored->m_DetailObjectDistance = 14;
    // The density cannot follow the series with 15, because the native side limits it to 1. A half
    // is also exact as a float, so it can be compared with equality.
    stored->m_DetailObjectDensity = 0.5f;
    stored->m_HeightmapPixelError = 16;
    stored->m_SplatMapDistance = 17;
    stored->m_HeightmapMaximumLOD = 2;
    stored->m_CastShadows = false;
    stored->m_LightmapIndex = 3;
    stored->m_DrawTreesAndFoliage = false;
    stored->m_CollectDetailPatches = false;
    TerrainInstance* instance = InstanceOf(stored);
    EXPECT_EQ(instance->GetTerrainData().GetInstanceID(), data->GetInstanceID());
    EXPECT_EQ(instance->GetTreeDistance(), 10);
    EXPECT_EQ(instance->GetTreeBillboardDistance(), 11);
    EXPECT_EQ(instance->GetTreeCrossFadeLength(), 12);
    EXPECT_EQ(instance->GetTreeMaximumFullLODCount(), 13);
    EXPECT_EQ(instance->GetDetailObjectDistance(), 14);
    EXPECT_EQ(instance->GetDetailObjectDensity(), 0.5f);
    EXPECT_EQ(instance->GetHeightmapPixelError(), 16);
    EXPECT_EQ(instance->GetBasemapDistance(), 17);
    EXPECT_EQ(instance->GetHeightmapMaximumLOD(), 2);
    EXPECT_FALSE(instance->GetCastShadows());
    EXPECT_EQ(instance->GetLightmapIndex(), 3);
    EXPECT_FALSE(instance->GetDrawTreesAndFoliage());
    EXPECT_FALSE(instance->GetCollectDetailPatches());
    EXPECT_EQ(stored->get_InstanceObject(), reinterpret_cast<intptr_t>(instance)) << "made once";
}

// A getter compares the native value with the field, writes the field back where they differ, and
// returns the field. A value set directly on the instance therefore lasts until the next read of
// that setting.
TEST_F(ScriptTerrainTest, TheFieldIsTheMasterCopyAndADriftedNativeValueIsRestored)
{
    OrmelEngine::Terrain* terrain = MakeTerrain("Drift");
    TerrainInstance* instance = InstanceOf(terrain);
    // These three writes go past the script object: its fields still hold 5000, true and no
    // terrain data.
    instance->SetTreeDistance(1.0f);
    instance->SetCastShadows(false);
    instance->SetTerrainData(PPtr<TerrainData>(MakeData()));
    EXPECT_EQ(terrain->get_treeDistance(), 5000.0f);
    EXPECT_EQ(instance->GetTreeDistance(), 5000.0f) << "written again";
    EXPECT_TRUE(terrain->get_castShadows());
    EXPECT_TRUE(instance->GetCastShadows());
    EXPECT_EQ(terrain->get_terrainData(), nullptr);
    // A null field counts as a value too: the read takes the drifted terrain data off the instance
    // again.
    EXPECT_EQ(instance->GetTerrainData().GetInstanceID(), 0);

    terrain->set_heightmapPixelError(9.0f);
    EXPECT_EQ(terrain->m_HeightmapPixelError, 9.0f);
    EXPECT_EQ(instance->GetHeightmapPixelError(), 9.0f);
    // The splatmap and basemap properties share one field, m_SplatMapDistance, so setting the
    // first changes what the second returns and what the instance gets.
    terrain->set_splatmapDistance(300.0f);
    EXPECT_EQ(terrain->get_basemapDistance(), 300.0f);
    EXPECT_EQ(instance->GetBasemapDistance(), 300.0f);
    terrain->set_editorRenderFlags(OrmelEngine::TerrainRenderFlags::heightmap);
    EXPECT_EQ(instance->GetEditorRenderFlags(), 1);

    OrmelEngine::Terrain* shifted = MakeTerrain("Shifted");
    // The shift is added to the stored index: -1 from the constructor plus 2 gives 1. The terrain
    // had no instance yet, so this call also makes one, which the test records itself below.
    shifted->ShiftLightmapIndex(2);
    EXPECT_EQ(shifted->m_LightmapIndex, 1);
    m_Handles.push_back({shifted->GetInstanceID(), reinterpret_cast<TerrainInstance*>(shifted->m_TerrainInstance)});
    EXPECT_EQ(reinterpret_cast<TerrainInstance*>(shifted->m_TerrainInstance)->GetLightmapIndex(), 1);
}

TEST_F(ScriptTerrainTest, NullNeighboursPassZeroAndANeverUsedNeighbourGetsItsInstance)
{
    OrmelEngine::Terrain* terrain = MakeTerrain("Centre");
    TerrainInstance* instance = InstanceOf(terrain);
    OrmelEngine::Terrain* right = MakeTerrain("Right");
    TerrainInstance* rightInstance = InstanceOf(right);
    // All four sides are filled first, directly on the instance, so that the nulls passed next
    // have something to clear.
    instance->SetNeighbors(rightInstance, rightInstance, rightInstance, rightInstance);
    terrain->SetNeighbors(nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(instance->GetLeftNeighbor(), nullptr);
    EXPECT_EQ(instance->GetTopNeighbor(), nullptr);
    EXPECT_EQ(instance->GetRightNeighbor(), nullptr);
    EXPECT_EQ(instance->GetBottomNeighbor(), nullptr);

    OrmelEngine::Terrain* left = MakeTerrain("Left");
    ASSERT_EQ(left->m_TerrainInstance, 0);
    // The left terrain has no instance yet, and passing it as a neighbour makes one. The two null
    // sides stay null and do not raise.
    terrain->SetNeighbors(left, nullptr, right, nullptr);
    ASSERT_NE(left->m_TerrainInstance, 0) << "made by the call";
    m_Handles.push_back({left->GetInstanceID(), reinterpret_cast<TerrainInstance*>(left->m_TerrainInstance)});
    EXPECT_EQ(instance->GetLeftNeighbor(), reinterpret_cast<TerrainInstance*>(left->m_TerrainInstance));
    EXPECT_EQ(instance->GetRightNeighbor(), rightInstance);
    EXPECT_EQ(instance->GetTopNeighbor(), nullptr);
}

TEST_F(ScriptTerrainTest, ReconnectingDisablesATerrainWithoutDataAndReenablesOneItsDataDoesNotList)
{
    TerrainData* data = MakeData();
    OrmelEngine::Terrain* without = MakeEnabledTerrain("Without", nullptr);
    OrmelEngine::Terrain* user = MakeEnabledTerrain("User", data);
    OrmelEngine::Terrain* lost = MakeEnabledTerrain("Lost", data);
    Ormel::GameObject* lostObject = BehaviourOf(reinterpret_cast<ScriptingObject*>(lost))->GetGameObject();
    // Takes the game object out of the data's users while its terrain stays enabled, which is the
    // state ReconnectTerrainData looks for.
    data->RemoveUser(lostObject);
    const ITerrainManager* manager = GetTerrainManager();
    ASSERT_EQ(manager->GetActiveTerrainList().size(), 3u);

    // Goes through the active terrains: Without has no data and is disabled, User is still listed
    // by its data and is left alone, and Lost is disabled and enabled again. Three active terrains
    // become two.
    OrmelEngine::Terrain::ReconnectTerrainData();
    brevix::Array<OrmelEngine::Terrain*>* active = OrmelEngine::Terrain::get_activeTerrains();
    ASSERT_EQ(active->Count(), 2);
    EXPECT_EQ((*active)[0], user) << "left where it was";
    EXPECT_EQ((*active)[1], lost) << "enabled again";
    // Enabling is what joins a terrain to its data's users, so this entry shows that Lost went
    // through it again.
    EXPECT_TRUE(data->HasUser(lostObject));
    EXPECT_EQ(OrmelEngine::Terrain::get_activeTerrain(), lost);
    EXPECT_NE(without->m_TerrainInstance, 0) << "disabled, not freed";
}

TEST_F(ScriptTerrainTest, ATerrainGameObjectCarriesTheTerrainAndItsColliderOnTheData)
{
    TerrainData* data = MakeData();
    // The script side makes this game object, not the fixture's Make, so the native object is
    // looked up by identifier and added to m_Made by hand.
    OrmelEngine::GameObject* made = OrmelEngine::Terrain::CreateTerrainGameObject(Twin<OrmelEngine::TerrainData>(data));
    auto* gameObject = dynamic_pptr_cast<Ormel::GameObject>(PPtrToObject(made->GetInstanceID()));
    ASSERT_NE(gameObject, nullptr);
    m_Made.push_back(gameObject->GetInstanceID());
    EXPECT_EQ(std::string(gameObject->GetName()), "Terrain");
    // The terrain behaviour is at index 1 and the collider at index 2, after the component that
    // every game object has at index 0.
    ASSERT_EQ(gameObject->GetComponentCount(), 3);
    EXPECT_EQ(gameObject->GetComponentClassIDAtIndex(1), kClassBrevixBehaviour);
    EXPECT_EQ(gameObject->GetComponentClassIDAtIndex(2), kClassTerrainCollider);
    auto* terrain = reinterpret_cast<OrmelEngine::Terrain*>(ScriptObjectFor(gameObject->GetComponentAtIndex(1)));
    EXPECT_EQ(terrain->klass, OrmelEngine::Terrain::StaticClass());
    // The collider gives the identifier of its data, not a pointer, hence the comparison with
    // GetInstanceID.
    EXPECT_EQ(static_cast<TerrainCollider*>(gameObject->GetComponentAtIndex(2))->GetTerrainData(), data->GetInstanceID());
    EXPECT_EQ(terrain->get_terrainData(), Twin<OrmelEngine::TerrainData>(data));
    // The new game object is active, so the terrain has already been enabled with its data by the
    // time the helper returns.
    EXPECT_TRUE(data->HasUser(gameObject));
    EXPECT_EQ(OrmelEngine::Terrain::get_activeTerrain(), terrain);

    // Destroyed, it leaves the active terrains and frees its instance through its OnDestroy.
    DestroyObjectHighLevel(gameObject);
    EXPECT_EQ(GetTerrainManager()->GetActiveTerrainList().size(), 0u);
}

TEST_F(ScriptTerrainTest, ATerrainUsedAfterItsOnDestroyRaisesRatherThanMakeANewInstance)
{
    OrmelEngine::Terrain* terrain = MakeTerrain("Ending");
    InstanceOf(terrain);
    // OnDestroy frees the instance below, so its entry goes first; TearDown would otherwise pass
    // the freed handle to Cleanup.
    m_Handles.clear();
    // Called directly because the game object was never active, so destroying the component would
    // not run it.
    terrain->OnDestroy();
    EXPECT_EQ(terrain->m_TerrainInstance, 0);
    // With the field back at 0 the getter tries to make an instance as on first use, but Construct
    // refuses a component whose instance has already been freed.
    EXPECT_EQ(coretest::RaisedBy([&] { terrain->get_treeDistance(); }), kNullReference);
    EXPECT_EQ(terrain->m_TerrainInstance, 0) << "no new instance";
}
} // namespace terraincallstest
