// The hit counter on real game objects: it finds the 3D text below it, counts, and shows the
// saved count again after its object is made anew, as after a restart.
#include "Runtime/Brevix/ScriptingObjects.h"
#include "Runtime/Core/BaseClasses/ClassID.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Misc/TextAsset.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "game/save/HitManager.h"
#include "support/GameProcess.h"
#include "tests/game/save/SaveTestSupport.h"

namespace savetest
{
namespace
{
// A cube with a 3D text on a child, and the counter on the cube, its Start run.
Game::HitManager* MakeCounter()
{
    Ormel::GameObject* cube = CreateGameObjectWithComponentsAndFlags("Cube", true, 0, "Transform", nullptr);
    Ormel::GameObject* label = CreateGameObjectWithComponentsAndFlags("Label", true, 0, "Transform", nullptr);
    EXPECT_NE(nullptr, CreateAndAddComponent(*label, kClassTextMesh, nullptr));
    // The label has to hang below the cube before the counter is added, because the counter looks
    // for its 3D text among the objects below it.
    label->GetTransform()->SetParent(cube->GetTransform(), kWorldPositionStays);
    // Script components are added through the script-side object, so the engine's cube is first
    // turned into its script counterpart.
    auto* twin = static_cast<OrmelEngine::GameObject*>(ScriptObjectFor(cube));
    Game::HitManager* counter = twin->AddComponent<Game::HitManager>();
    // Start runs within this frame. Callers read `myTextMesh` straight after, which is set only
    // once Start has searched for it.
    ormel::support::RunFrame(0.02);
    return counter;
}

// Reads the text through the mesh the counter found itself, so it also proves the right object was
// found. The counter must have found one, as the pointer is not checked here.
std::string Shown(Game::HitManager* counter) { return U(counter->myTextMesh->get_text()); }
} // namespace

TEST_F(SaveTest, TheHitCounterCountsSavesBothFormsAndShowsTheCountAfterARestart)
{
    Game::HitManager* counter = MakeCounter();
    // Stops the test if no text was found, since Shown below would go through a null pointer.
    ASSERT_NE(nullptr, counter->myTextMesh);
    EXPECT_EQ("cpp_test_hits_cube1", U(counter->getPrefKey()));
    EXPECT_EQ("0", Shown(counter));
    // The handler is called directly with no collision data: a hit is counted whatever struck the
    // cube.
    for (int hit = 0; hit < 3; ++hit)
        counter->OnCollisionEnter(nullptr);
    EXPECT_EQ("3", Shown(counter));
    // The plain and the encrypted form side by side.
    EXPECT_EQ(3, OrmelEngine::PlayerPrefs::GetInt(S("cpp_test_hits_cube1"), 0));
    // The encrypted store is asked for the same key name. The two entries don't collide, because
    // it keeps its own under a hashed name.
    EXPECT_EQ(3, Game::CryptoPlayerPrefs::GetInt(S("cpp_test_hits_cube1"), 0));

    // Destroying the cube removes the counter and its count in memory but leaves the preferences
    // alone, so the save is the only thing that can carry the 3 over.
    OrmelEngine::Object::DestroyImmediate(counter->get_gameObject());
    ormel::support::RunFrame(0.02);
    Game::HitManager* again = MakeCounter();
    // The new counter has had no hits of its own; its 3 was read from the save in Start, and the
    // text was refreshed from it without waiting for another hit.
    EXPECT_EQ(3, again->hits);
    EXPECT_EQ("3", Shown(again));
    OrmelEngine::Object::DestroyImmediate(again->get_gameObject());
    ormel::support::RunFrame(0.02);
}
TEST_F(SaveTest, AScenesManagerCarriesItsSaltAndModesIntoTheStoreAndGoes)
{
    // The fixture leaves both modes on and the settings' salt in place. Changing them first makes
    // the manager's work visible; otherwise the expectations would hold without it.
    Game::CryptoPlayerPrefs::setSalt(11);
    Game::CryptoPlayerPrefs::useXor(false);
    Game::CryptoPlayerPrefs::useRijndael(false);
    Ormel::GameObject* holder = CreateGameObjectWithComponentsAndFlags("Settings", true, 0, "Transform", nullptr);
    auto* twin = static_cast<OrmelEngine::GameObject*>(ScriptObjectFor(holder));
    twin->AddComponent<Game::CryptoPlayerPrefsManager>();
    // Its fields' defaults: the settings' salt, both modes.
    EXPECT_EQ(Game::SaveSettings::get_salt(), Game::CryptoPlayerPrefs::salt);
    // No frame has run yet, so the values were handed over while the component was being added,
    // early enough for other scripts' first reads in that frame.
    EXPECT_TRUE(Game::CryptoPlayerPrefs::_useXor);
    EXPECT_TRUE(Game::CryptoPlayerPrefs::_useRijndael);
    ormel::support::RunFrame(0.02);
    // The manager removes itself once its values are handed over, and takes only the component
    // away.
    EXPECT_EQ(nullptr, twin->GetComponent<Game::CryptoPlayerPrefsManager>());
    EXPECT_NE(nullptr, ScriptObjectFor(holder)) << "the game object stays";
    OrmelEngine::Object::DestroyImmediate(twin);
}
TEST_F(SaveTest, TheDataFoldersSettingsResourceOverridesTheProjectsSecrets)
{
    // A text asset built in memory plays the part of a settings file in the data folder.
    auto* text = static_cast<TextAsset*>(CreateObjectOfClass(kClassTextAsset, 0, kMemBaseObject, kCreateObjectDefault));
    text->AssignScriptText("salt = 97531\nkeys = only\n");
    PPtr<Object> reference;
    reference.SetInstanceID(text->GetInstanceID());
    ResourceManager* resources = GetResourceManagerPtr();
    ASSERT_NE(nullptr, resources);
    // The resource is found by its lower-case name. The returned iterator is kept so that exactly
    // this entry can be erased again.
    auto entry = resources->m_Container.insert({"savesettings", reference});
    // Must come after the entry is in place: Reset discards the values in use, and the resource is
    // taken into account when they are made up again.
    Game::SaveSettings::Reset();
    EXPECT_EQ(97531, Game::SaveSettings::get_salt());
    EXPECT_EQ(1, Game::SaveSettings::get_keys()->Count());
    EXPECT_EQ(20, Game::SaveSettings::get_privateKey()->length) << "the project's own where the text says nothing";
    // The entry goes before the asset it refers to, so the container is not left pointing at a
    // deleted object. The fixture's closing Reset then finds no resource and restores the
    // project's secrets for the next test.
    resources->m_Container.erase(entry);
    DeleteObject(text);
}
} // namespace savetest
