// The component rules and the add path: the rule tables, refusals that leave the game
// object unchanged, requirements created first, the transform swap for a canvas, adding
// by name, game objects made from class-name lists, and the script components' attributes.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Scene/CloneObject.h"
#include "Runtime/Scene/ComponentRequirement.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/Runtime/Scene/ComponentTestClasses.h"

using Ormel::Component;
using Ormel::GameObject;

namespace
{
// The first tests compare the rule lookups with tables of class names and then add components by
// class, by name and from name lists, checking both the resulting component order and the exact
// refusal text. The script tests replace the bridge to the scripting side with a table of hooks
// that answer from two shared containers, one of script assets and one giving the script class of
// each component. Their fixture installs the hooks before a test and empties the containers after
// it. Script classes are plain local structs of each test, passed through the runtime as opaque
// handles.
typedef std::vector<std::string> Names;

// Keeps the order of the list, so comparing the names also checks the order in which the lookup
// returns the classes.
Names ClassNames(const ComponentClassList& list)
{
    Names names;
    for (ClassID classID : list)
        names.push_back(ClassIDToClassName(classID));
    return names;
}

// An unknown name gives a negative identifier. The table test asserts against that first, so a
// misspelt name fails by itself and is not looked up in the rules.
ClassID Id(const char* name)
{
    return ClassCStringToClassID(name);
}
}

// The lists of every concrete component class, as the rows give them with the class tree.
TEST(ComponentRules, RequirementConflictAndMultipleTables)
{
    // Each class in the first list must give exactly the second list, no more and no less.
    struct Row
    {
        Names classes;
        Names list;
    };
    // The conflict lists name base classes, and these cover whatever derives from them: a
    // BoxCollider blocks a Rigidbody2D through the entry "Collider".
    const Names kPhysics2D = {"Rigidbody2D", "Collider2D", "Joint2D"};
    const Names kPhysics3D = {"Rigidbody", "Collider", "Joint", "ConstantForce"};
    const Names k2DJoints = {"SpringJoint2D", "DistanceJoint2D", "HingeJoint2D", "SliderJoint2D", "WheelJoint2D"};
    const Row requirements[] = {
        {{"ParticleAnimator", "EllipsoidParticleEmitter", "Camera", "MeshRenderer", "ParticleRenderer", "MeshFilter",
          "Rigidbody2D", "Rigidbody", "CircleCollider2D", "PolygonCollider2D", "BoxCollider2D", "MeshCollider", "BoxCollider",
          "EdgeCollider2D", "WorldParticleCollider", "AudioListener", "AudioSource", "TrailRenderer", "Light", "LineRenderer",
          "Halo", "GUITexture", "GUIText", "SphereCollider", "CapsuleCollider", "SkinnedMeshRenderer", "RaycastCollider",
          "CharacterController", "WheelCollider", "TerrainCollider", "InteractiveCloth", "AudioReverbZone", "ParticleSystem",
          "ParticleSystemRenderer", "SpriteRenderer"},
         {"Transform"}},
        {{"HingeJoint", "ConstantForce", "FixedJoint", "CharacterJoint", "SpringJoint", "ConfigurableJoint"}, {"Rigidbody"}},
        {{"GUILayer", "FlareLayer"}, {"Camera"}},
        {{"TextMesh"}, {"Transform", "MeshRenderer"}},
        {{"ClothRenderer"}, {"Transform", "InteractiveCloth"}},
        {{"SkinnedCloth"}, {"Transform", "SkinnedMeshRenderer"}},
        {{"AudioReverbFilter", "AudioHighPassFilter", "AudioChorusFilter", "AudioEchoFilter", "AudioLowPassFilter",
          "AudioDistortionFilter"},
         {"AudioBehaviour"}},
        {{"Canvas"}, {"RectTransform"}},
        {k2DJoints, {"Transform", "Rigidbody2D"}},
        {{"Transform", "RectTransform", "BrevixBehaviour", "Animator", "Animation", "Skybox", "Projector", "LensFlare",
          "NetworkView", "NavMeshAgent", "NavMeshObstacle", "OffMeshLink", "LODGroup", "CanvasRenderer", "CanvasGroup",
          "MeshParticleEmitter", "WindZone"},
         {}},
        // Abstract classes carry their rows too.
        {{"Collider", "Renderer"}, {"Transform"}},
    };
    Row physics2D = {{"Rigidbody2D", "CircleCollider2D", "PolygonCollider2D", "BoxCollider2D", "EdgeCollider2D"}, kPhysics3D};
    // The 2D joints conflict with the same 3D classes as the 2D bodies and colliders, so their
    // shared list is appended here and not written out twice.
    physics2D.classes.insert(physics2D.classes.end(), k2DJoints.begin(), k2DJoints.end());
    const Row conflicts[] = {
        {{"MeshRenderer", "MeshFilter"}, {"SpriteRenderer"}},
        {{"SpriteRenderer"}, {"MeshRenderer", "MeshFilter"}},
        physics2D,
        {{"Rigidbody", "ConstantForce", "BoxCollider", "SphereCollider", "CapsuleCollider", "MeshCollider", "WheelCollider",
          "TerrainCollider", "RaycastCollider", "CharacterController", "HingeJoint", "FixedJoint", "CharacterJoint",
          "SpringJoint", "ConfigurableJoint"},
         kPhysics2D},
        {{"Transform", "TextMesh", "Camera", "AudioSource", "Canvas", "BrevixBehaviour", "GUILayer"}, {}},
    };
    // The lists run in ascending class identifier, whatever the order of the rows.
    auto ascending = [](Names names) {
        // Lets the rows above be written in any readable order: {"Transform", "MeshRenderer"} is
        // sorted by identifier before it is compared with the result.
        std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) { return Id(a.c_str()) < Id(b.c_str()); });
        return names;
    };
    for (const Row& row : requirements)
        for (const std::string& name : row.classes)
        {
            ASSERT_GE(Id(name.c_str()), 0) << name;
            EXPECT_EQ(ClassNames(GetRequiredComponents(Id(name.c_str()))), ascending(row.list)) << name;
        }
    for (const Row& row : conflicts)
        for (const std::string& name : row.classes)
        {
            ASSERT_GE(Id(name.c_str()), 0) << name;
            EXPECT_EQ(ClassNames(GetConflictingComponents(Id(name.c_str()))), ascending(row.list)) << name;
        }

    // Membership is of the class itself: both derive from Collider, only one is listed.
    const Names multiple = {"HingeJoint", "FixedJoint", "CharacterJoint", "ConfigurableJoint", "SpringJoint",
                            "SpringJoint2D", "DistanceJoint2D", "HingeJoint2D", "SliderJoint2D", "WheelJoint2D",
                            "AudioSource", "OffMeshLink", "Skybox", "BrevixBehaviour", "NetworkView", "BoxCollider",
                            "SphereCollider", "CapsuleCollider", "MeshCollider", "CircleCollider2D", "BoxCollider2D",
                            "EdgeCollider2D", "PolygonCollider2D"};
    for (const std::string& name : multiple)
        EXPECT_TRUE(AllowsMultipleInstances(Id(name.c_str()))) << name;
    // The base classes Collider and Joint answer no although BoxCollider and HingeJoint answer
    // yes, so the answer of a derived class says nothing about its base.
    for (const char* name : {"Rigidbody", "Camera", "WheelCollider", "CharacterController", "Animator", "Collider", "Joint",
                             "AudioListener", "Transform"})
        EXPECT_FALSE(AllowsMultipleInstances(Id(name))) << name;
}

TEST(AddComponent, RequirementsAreCreatedFirstAndSatisfiedOnce)
{
    GameObject* text = MakeGameObject("Sign");
    // TextMesh requires a Transform and a MeshRenderer. The transform is there from the start, so
    // only the renderer is created, and it stands before the component that needed it.
    Component* textMesh = Add<TextMeshComponent>(text);
    ASSERT_NE(textMesh, nullptr);
    EXPECT_EQ(textMesh->GetClassID(), kClassTextMesh);
    EXPECT_EQ(ComponentNames(text), (Names{"Transform", "MeshRenderer", "TextMesh"}));

    GameObject* door = MakeGameObject("Door");
    HingeJointComponent* first = Add<HingeJointComponent>(door);
    // The second joint finds the Rigidbody that the first one brought in and reuses it, which is
    // why the list below shows two joints and a single body.
    HingeJointComponent* second = Add<HingeJointComponent>(door);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(ComponentNames(door), (Names{"Transform", "Rigidbody", "HingeJoint", "HingeJoint"}));
    EXPECT_EQ(first->GetGameObject(), door);

    DestroyHierarchy(text);
    DestroyHierarchy(door);
}

TEST(AddComponent, RefusalsCreateNothingAndSayWhy)
{
    GameObject* box = MakeGameObject("Crate", {kClassBoxCollider});
    GameObject* body = MakeGameObject("Kart", {kClassRigidbody});
    GameObject* plain = MakeGameObject("Plain");
    GameObject* rect = MakeGameObject("Panel");
    std::string error;
    // After this the panel holds a RectTransform in place of its plain transform. The case below
    // that adds a Transform must then be refused as already present, since a RectTransform counts
    // as one.
    ASSERT_NE(CreateAndAddComponent(*rect, kClassRectTransform, &error), nullptr) << error;
    GameObject* prefab = MakeGameObject("Prefab", {}, false);
    prefab->SetPersistent(true);
    prefab->SetHideFlags(kNotEditable);

    // One row for each reason to refuse. The order of the checks shows in the text: a conflict
    // names the component really present ('BoxCollider'), not the base class in the rule. The echo
    // filter requires the base class AudioBehaviour, which cannot be created for it, so the
    // message names classes the user can add.
    struct Case
    {
        GameObject* gameObject;
        const char* className;
        const char* message;
    } cases[] = {
        {box, "Rigidbody2D",
         "Can't add component 'Rigidbody2D' to Crate because it conflicts with the existing 'BoxCollider' derived component!"},
        {body, "Rigidbody",
         "Can't add component 'Rigidbody' to Kart because such a component is already added to the game object!"},
        {rect, "Transform",
         "Can't add component 'Transform' to Panel because such a component is already added to the game object!"},
        {plain, "AudioEchoFilter",
         "Adding component failed. Add required component of type 'AudioListener' or 'AudioSource' to the game object "
         "'Plain' first."},
        {plain, "Collider",
         "Cannot add component of type 'Collider' because it is abstract. Add component of type that is derived from "
         "'Collider' instead."},
        {plain, "OrmelEngine.Collider",
         "Cannot add component of type 'Collider' because it is abstract. Add component of type that is derived from "
         "'Collider' instead."},
        {prefab, "BoxCollider",
         "Can't add component 'BoxCollider' to Prefab because the game object is a generated prefab and can only be "
         "modified through an AssetPostprocessor."},
        {plain, "NoSuchThing", "Can't add component because class 'NoSuchThing' doesn't exist!"},
        {plain, "Material", "Can't add component because 'Material' is not derived from Component."},
        // A 2D joint needs a 2D body, which conflicts with the 3D body already there.
        {body, "HingeJoint2D",
         "Can't add component 'HingeJoint2D' to Kart because it conflicts with the existing 'Rigidbody' derived component!"},
    };
    LogRecorder log;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.className);
        Names before = ComponentNames(c.gameObject);
        // Starts with other text so that the comparison also proves the message is replaced, not
        // appended to or left as it was.
        std::string message = "left over";
        EXPECT_EQ(AddComponentByClassName(*c.gameObject, c.className, message), nullptr);
        EXPECT_EQ(message, c.message);
        EXPECT_EQ(ComponentNames(c.gameObject), before);
    }
    // The refusals are the caller's to report.
    EXPECT_TRUE(log.Empty()) << log.Texts();

    // A requirement that conflicts with a class accepted earlier in the same add.
    ComponentsToAdd creation;
    // Classes already accepted in the same add but not yet on the game object. Plain has no
    // collider of its own, so the conflict can come only from this list, and the message names the
    // rule's class 'Collider' without calling it existing.
    ComponentsToAdd pending;
    pending.push_back(ComponentToAdd{kClassBoxCollider, nullptr});
    EXPECT_FALSE(CollectComponentsToAdd(*plain, kClassRigidbody2D, nullptr, creation, pending, &error));
    EXPECT_EQ(error, "Can't add component 'Rigidbody2D' to Plain because it conflicts with the 'Collider' derived component!");
    // A failed collection adds nothing to the list of components to create, not even the
    // requirements of the refused class.
    EXPECT_TRUE(creation.empty());

    prefab->SetPersistent(false);
    for (GameObject* gameObject : {box, body, plain, rect, prefab})
        DestroyHierarchy(gameObject);
}

TEST(AddComponent, ByNameAndTheCanvasTransformSwap)
{
    GameObject* gameObject = MakeGameObject("Hud");
    Transform* oldTransform = gameObject->GetTransform();
    // Registers the old transform so that its destruction shows up in Destroyed(), which is the
    // evidence that the swap below does not merely detach it.
    WatchDestruction(*oldTransform);
    Destroyed().clear();
    std::string error;
    // The namespace in front of the class name is accepted and has no effect on which class is
    // found.
    Component* body = AddComponentByClassName(*gameObject, "OrmelEngine.Rigidbody", error);
    ASSERT_NE(body, nullptr) << error;
    EXPECT_EQ(body->GetClassID(), kClassRigidbody);

    // Canvas requires a RectTransform, and the game object has a plain Transform. The new one
    // takes over the first place in the component list, the other components stay, and the old one
    // is destroyed, so oldTransform must not be used from here on.
    Component* canvas = AddComponentByClassName(*gameObject, "Canvas", error);
    ASSERT_NE(canvas, nullptr) << error;
    EXPECT_EQ(ComponentNames(gameObject), (Names{"RectTransform", "Rigidbody", "Canvas"}));
    EXPECT_EQ(gameObject->GetTransform()->GetClassID(), kClassRectTransform);
    EXPECT_EQ(Destroyed(), (Names{"Hud/Transform"}));
    DestroyHierarchy(gameObject);
}

TEST(CreateGameObject, FromClassNameListsLoggingEachRefusal)
{
    LogRecorder log;
    // The names are a variable argument list that the closing nullptr ends; without it the call
    // would read past the last name.
    GameObject* gameObject = CreateGameObjectWithComponents("Pickup", "MeshFilter", "NoSuchThing", "BoxCollider",
                                                            "Rigidbody2D", "MeshRenderer", nullptr);
    ASSERT_NE(gameObject, nullptr);
    EXPECT_STREQ(gameObject->GetName(), "Pickup");
    EXPECT_TRUE(gameObject->IsActive());
    // The filter brings its transform first; each refused name is logged and the next added.
    EXPECT_EQ(ComponentNames(gameObject), (Names{"Transform", "MeshFilter", "BoxCollider", "MeshRenderer"}));
    ASSERT_EQ(log.Count(), 2u) << log.Texts();
    EXPECT_EQ(log.GetMessages()[0].text, "Can't add component because class 'NoSuchThing' doesn't exist!");
    EXPECT_EQ(log.GetMessages()[1].text,
              "Can't add component 'Rigidbody2D' to Pickup because it conflicts with the existing 'BoxCollider' derived "
              "component!");
    // Here the refusals are logged as errors and carry no object identifier. The script calls
    // tested further down log theirs as information tied to the game object.
    EXPECT_EQ(log.GetMessages()[1].mode & kLogModeError, kLogModeError);
    EXPECT_EQ(log.GetMessages()[1].instanceID, 0);

    GameObject* hidden = CreateGameObjectWithComponentsAndFlags("Hidden", false, kHideInHierarchy | kDontSave, "Camera", nullptr);
    EXPECT_FALSE(hidden->IsActive());
    EXPECT_EQ(ComponentNames(hidden), (Names{"Transform", "Camera"}));
    // The hide flags are given to the added components too, not just to the game object.
    EXPECT_EQ(hidden->GetComponentAtIndex(1)->GetHideFlags(), kHideInHierarchy | kDontSave);

    // A null name selects the default name, and the object comes active and with a transform even
    // though no component was asked for.
    GameObject* fromScript = CreateGameObjectFromScript(nullptr);
    EXPECT_STREQ(fromScript->GetName(), "New Game Object");
    EXPECT_TRUE(fromScript->IsActiveInHierarchy());
    EXPECT_EQ(ComponentNames(fromScript), (Names{"Transform"}));

    for (GameObject* created : {gameObject, hidden, fromScript})
        DestroyHierarchy(created);
}

// ---- Script components ---------------------------------------------------------------------------

namespace
{
// Script classes as the rules see them through the bridge's hooks.
struct FakeScriptClass
{
    const char* nameSpace;
    const char* name;
    FakeScriptClass* parent;
    // The class of which a game object may hold only one. It is looked up through the parents, so
    // setting it on one class covers everything derived from it.
    FakeScriptClass* single = nullptr;
    // May contain null entries; the hook passes them on unchanged, and the code under test has to
    // skip them.
    std::vector<FakeScriptClass*> required;
};

// Ties a script class to its asset. A kind of 0 means the script can be added; the other kinds
// used in the tests each lead to a refusal of their own. The asset is deleted by the fixture,
// while klass points at a local of the test and must not be followed once the test body has ended.
struct FakeScriptAsset
{
    FakeScriptClass* klass;
    int kind;
    AssetObject* asset;
};

// The handle is only a disguised pointer to the struct. It must be turned back with Fake before
// use, because nothing of the real scripting type lies behind it.
ScriptingClassPtr Ptr(FakeScriptClass* klass)
{
    return reinterpret_cast<ScriptingClassPtr>(klass);
}
FakeScriptClass* Fake(ScriptingClassPtr klass)
{
    return reinterpret_cast<FakeScriptClass*>(klass);
}

// Searched from the front, so with two entries for one class or name the earlier one wins.
std::vector<FakeScriptAsset> s_Scripts;
// Filled by the two hooks that set a component's script. Reading a component that is not in it
// inserts a null class, so a component that was never given a script compares unequal to every
// test class.
std::map<Object*, FakeScriptClass*> s_ComponentClasses;
// The script twin of the native Rigidbody. It has no parent, so it does not pass as a script
// behaviour and leads to the native class instead.
FakeScriptClass s_RigidbodyClass{"OrmelEngine", "Rigidbody", nullptr};

// The result points into the vector, so it holds only until the next script is added. Null means
// that the class has no asset.
const FakeScriptAsset* ScriptOf(FakeScriptClass* klass)
{
    for (const FakeScriptAsset& script : s_Scripts)
        if (script.klass == klass)
            return &script;
    return nullptr;
}

// The entries are matched to the members of the hook table by position alone. Several share a
// signature, so two swapped entries would still compile and give wrong answers.
const ScriptComponentHooks kFakeHooks = {
    [](ScriptingClassPtr klass) -> Object* {
        const FakeScriptAsset* script = ScriptOf(Fake(klass));
        return script != nullptr ? script->asset : nullptr;
    },
    [](const char* name) -> Object* {
        // Compares the bare class name and ignores the namespace.
        for (const FakeScriptAsset& script : s_Scripts)
            if (std::string(script.klass->name) == name)
                return script.asset;
        return nullptr;
    },
    [](Object* asset) {
        for (const FakeScriptAsset& script : s_Scripts)
            if (script.asset == asset)
                return script.kind;
        // An unknown asset gets the same answer as one that can be added.
        return 0;
    },
    [](Object*) { return false; },
    [](Object* asset) -> ScriptingClassPtr {
        for (const FakeScriptAsset& script : s_Scripts)
            if (script.asset == asset)
                return Ptr(script.klass);
        return nullptr;
    },
    [](ScriptingClassPtr klass) { return Fake(klass)->name; },
    [](ScriptingClassPtr klass) { return Fake(klass)->nameSpace; },
    [](ScriptingClassPtr klass, ScriptingClassPtr base) {
        // The walk starts at the class itself, so a class counts as derived from itself.
        for (FakeScriptClass* walk = Fake(klass); walk != nullptr; walk = walk->parent)
            if (walk == Fake(base))
                return true;
        return false;
    },
    [](ClassID classID) { return classID == kClassRigidbody ? Ptr(&s_RigidbodyClass) : nullptr; },
    [](ScriptingClassPtr klass) {
        // Takes the nearest class with an entry: HumanDriver has none, its parent Driver names
        // itself, so the answer is Driver.
        for (FakeScriptClass* walk = Fake(klass); walk != nullptr; walk = walk->parent)
            if (walk->single != nullptr)
                return Ptr(walk->single);
        return ScriptingClassPtr(nullptr);
    },
    [](ScriptingClassPtr klass, dynamic_array<ScriptingClassPtr>& result) {
        for (FakeScriptClass* required : Fake(klass)->required)
            result.push_back(Ptr(required));
    },
    [](Object* component) -> Object* {
        const FakeScriptAsset* script = ScriptOf(s_ComponentClasses[component]);
        return script != nullptr ? script->asset : nullptr;
    },
    [](Object* component) { return Ptr(s_ComponentClasses[component]); },
    [](Object* component, Object* asset) {
        // For an asset that is not listed, the component keeps the class it had.
        for (const FakeScriptAsset& script : s_Scripts)
            if (script.asset == asset)
                s_ComponentClasses[component] = script.klass;
    },
    [](Object* component, ScriptingClassPtr klass) { s_ComponentClasses[component] = Fake(klass); },
    [](Object*) { return false; },
    [](ScriptingClassPtr klass) {
        for (FakeScriptClass* walk = Fake(klass); walk != nullptr; walk = walk->parent)
            if (std::string(walk->name) == "BrevixBehaviour")
                return true;
        return false;
    },
    [](ScriptingClassPtr klass) -> Object* {
        // An asset is made only for a class that has none yet, so asking twice returns the same
        // one.
        if (const FakeScriptAsset* script = ScriptOf(Fake(klass)))
            return script->asset;
        AssetObject* asset = static_cast<AssetObject*>(CreateObjectOfClass(kClassMaterial, 0, kMemBaseObject, kCreateObjectDefault));
        // Listing the new asset lets the other hooks find it and hands it to TearDown for
        // deletion.
        s_Scripts.push_back({Fake(klass), 0, asset});
        return asset;
    },
};

class ScriptRules : public ::testing::Test
{
protected:
    void SetUp() override { SetScriptComponentHooks(&kFakeHooks); }
    void TearDown() override
    {
        // The hooks go first, so that none of them can be called for an asset that is being
        // deleted. The containers are shared by all tests of the fixture and would otherwise carry
        // entries over to the next one.
        SetScriptComponentHooks(nullptr);
        for (FakeScriptAsset& script : s_Scripts)
            DeleteObject(script.asset);
        s_Scripts.clear();
        s_ComponentClasses.clear();
    }
    void AddScript(FakeScriptClass& klass, int kind)
    {
        // A Material serves as the script asset, since the hooks tell assets apart by address and
        // never look inside.
        AssetObject* asset = static_cast<AssetObject*>(CreateObjectOfClass(kClassMaterial, 0, kMemBaseObject, kCreateObjectDefault));
        s_Scripts.push_back({&klass, kind, asset});
    }
};
}

TEST_F(ScriptRules, AttributesDecideRequirementsAndSingleInstances)
{
    FakeScriptClass behaviour{"OrmelEngine", "BrevixBehaviour", nullptr};
    FakeScriptClass driver{"", "Driver", &behaviour};
    // Driver heads its own single-instance family, which both derived drivers join through their
    // parent.
    driver.single = &driver;
    FakeScriptClass humanDriver{"", "HumanDriver", &driver};
    FakeScriptClass botDriver{"", "BotDriver", &driver};
    FakeScriptClass unlisted{"", "Unlisted", &behaviour};
    FakeScriptClass engine{"", "Engine", &behaviour};
    // Requires a native body by its script twin, a script with an asset, and a script class
    // without one, which is skipped.
    humanDriver.required = {&s_RigidbodyClass, &engine, &unlisted, nullptr};
    AddScript(humanDriver, 0);
    AddScript(botDriver, 0);
    AddScript(engine, 0);

    GameObject* kart = MakeGameObject("Kart");
    std::string error;
    Component* human = AddComponentByClassName(*kart, "HumanDriver", error);
    ASSERT_NE(human, nullptr) << error;
    // The order follows the requirements: the body, then the engine script, then the driver
    // itself. A component made for the class without an asset would show up as a third
    // BrevixBehaviour.
    EXPECT_EQ(ComponentNames(kart), (Names{"Transform", "Rigidbody", "BrevixBehaviour", "BrevixBehaviour"}));
    EXPECT_EQ(s_ComponentClasses[kart->GetComponentAtIndex(2)], &engine);
    EXPECT_EQ(s_ComponentClasses[human], &humanDriver);

    // A second one of the single-instance family, through a sibling class: the long message.
    EXPECT_EQ(AddComponentByClassName(*kart, "BotDriver", error), nullptr);
    // BotDriver leads to Driver as its single-instance class, and the HumanDriver already present
    // derives from it. The message names the component in the way first and then the head of the
    // family.
    EXPECT_EQ(error, "Can't add 'BotDriver' to Kart because a 'HumanDriver' is already added to the game object!\nA "
                     "GameObject can only contain one 'Driver' component");
    EXPECT_EQ(kart->GetComponentCount(), 4);

    // Removing the body the script asked for is not refused: script requirements are not
    // consulted. The display name of a script component names its class.
    EXPECT_EQ(GetComponentDisplayName(*human), "HumanDriver (Script)");
    EXPECT_TRUE(CanRemoveComponent(*kart->GetComponentAtIndex(1), error));
    DestroyHierarchy(kart);
}

TEST_F(ScriptRules, ScriptAssetsThatCannotBeAddedAreRefusedByKind)
{
    FakeScriptClass behaviour{"OrmelEngine", "BrevixBehaviour", nullptr};
    // The kinds are the values the hook returns for the asset; every one of them must end in a
    // refusal with its own wording.
    struct Case
    {
        int kind;
        const char* message;
    } cases[] = {
        {-3, "Can't add script behaviour %s. The scripts file name does not match the name of the class defined in the script!"},
        {-5, "Can't add script behaviour %s. The script can't be an interface!"},
        {-4, "Can't add script behaviour %s. The script class can't be abstract!"},
        {-1, "Script %s has not finished compilation yet. Please wait until compilation of the script has finished and try again."},
        {-6, "Can't add script behaviour %s. Generic BrevixBehaviours are not supported!"},
        {2, "Can't add script behaviour %s. The script needs to derive from BrevixBehaviour!"},
    };
    GameObject* gameObject = MakeGameObject("Thing");
    for (const Case& c : cases)
    {
        FakeScriptClass klass{"", "Broken", &behaviour};
        AddScript(klass, c.kind);
        std::string error;
        EXPECT_EQ(AddComponentWithRequirements(*gameObject, kClassBrevixBehaviour, Ptr(&klass), error), nullptr);
        std::string expected = c.message;
        // The message carries the name of the asset, not the class name "Broken", so the
        // placeholder is filled from the asset just added.
        expected.replace(expected.find("%s"), 2, s_Scripts.back().asset->GetName());
        EXPECT_EQ(error, expected);
        // The struct of the next round may lie at the same address. ScriptOf would then find a
        // leftover entry first and report the previous kind. The entry is removed together with
        // its asset, or TearDown would delete that asset a second time.
        DeleteObject(s_Scripts.back().asset);
        s_Scripts.pop_back();
    }
    // Only the transform is left after all the refusals.
    EXPECT_EQ(gameObject->GetComponentCount(), 1);
    DestroyHierarchy(gameObject);
}

TEST_F(ScriptRules, TheScriptApisAddComponentByNameAndByType)
{
    FakeScriptClass behaviour{"OrmelEngine", "BrevixBehaviour", nullptr};
    FakeScriptClass boost{"", "Boost", &behaviour};
    GameObject* kart = MakeGameObject("Kart");
    LogRecorder log;

    // The class handle belongs to a native component, so the call ends in a plain Rigidbody and no
    // script component.
    Component* body = AddComponentFromScriptByClass(kart, Ptr(&s_RigidbodyClass));
    ASSERT_NE(body, nullptr) << log.Texts();
    EXPECT_EQ(body->GetClassID(), kClassRigidbody);
    // A script class without a script asset gets one made for it.
    Component* script = AddComponentFromScriptByClass(kart, Ptr(&boost));
    ASSERT_NE(script, nullptr) << log.Texts();
    EXPECT_EQ(s_ComponentClasses[script], &boost);
    // The entry can only come from the hook that makes assets, since this test never calls
    // AddScript.
    ASSERT_NE(ScriptOf(&boost), nullptr);
    EXPECT_TRUE(log.Empty()) << log.Texts();

    EXPECT_EQ(AddComponentFromScriptByClass(kart, Ptr(&s_RigidbodyClass)), nullptr);
    EXPECT_EQ(AddComponentFromScriptByName(kart, "NoSuchThing"), nullptr);
    ASSERT_EQ(log.Count(), 2u) << log.Texts();
    EXPECT_EQ(log.GetMessages()[0].text,
              "Can't add component 'Rigidbody' to Kart because such a component is already added to the game object!");
    EXPECT_EQ(log.GetMessages()[1].text, "Can't add component because class 'NoSuchThing' doesn't exist!");
    for (const LoggedMessage& message : log.GetMessages())
    {
        // The mode is compared as a whole, so no error bit may be set beside the information bit.
        EXPECT_EQ(message.mode, kLogModeInfo);
        EXPECT_EQ(message.instanceID, kart->GetInstanceID());
    }
    EXPECT_EQ(ComponentNames(kart), (Names{"Transform", "Rigidbody", "BrevixBehaviour"}));
    DestroyHierarchy(kart);
}

TEST_F(ScriptRules, ACloneOfAScriptComponentRunsTheSameScript)
{
    FakeScriptClass behaviour{"OrmelEngine", "BrevixBehaviour", nullptr};
    FakeScriptClass withAsset{"", "Steering", &behaviour};
    FakeScriptClass withoutAsset{"", "Horn", &behaviour};
    AddScript(withAsset, 0);
    GameObject* kart = MakeGameObject("Kart");
    std::string error;
    ASSERT_NE(AddComponentWithRequirements(*kart, kClassBrevixBehaviour, Ptr(&withAsset), error), nullptr) << error;
    // This component is tied to its class directly and has no asset, so a clone that carried over
    // only the script asset would lose the class.
    ASSERT_NE(AddComponentWithRequirements(*kart, kClassBrevixBehaviour, Ptr(&withoutAsset), error), nullptr) << error;

    Object* copy = CloneObject(*kart);
    ASSERT_NE(copy, nullptr);
    GameObject* copied = static_cast<GameObject*>(copy);
    ASSERT_EQ(ComponentNames(copied), (Names{"Transform", "BrevixBehaviour", "BrevixBehaviour"}));
    // The map is keyed by component, so the copies have a class in it only if cloning set one
    // through the hooks. Both ways are covered: the first script has an asset, the second just a
    // class.
    EXPECT_EQ(s_ComponentClasses[copied->GetComponentAtIndex(1)], &withAsset);
    EXPECT_EQ(s_ComponentClasses[copied->GetComponentAtIndex(2)], &withoutAsset);
    DestroyHierarchy(copied);
    DestroyHierarchy(kart);
}
