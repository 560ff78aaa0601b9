// Saved control states in the plain preferences: the key made from the object's name, a toggle
// restored on by default and saved on each change, a pop-up list kept or restored (and its
// restore written back), and a group of child toggles written before they start and saved when
// the component is disabled.
#include <gtest/gtest.h>

#include <string>

#include "game/GameScripts.h"
#include "game/uikit/UIPopupList.h"
#include "game/uikit/UISavedOption.h"
#include "game/uikit/UIToggle.h"
#include "scriptapi/Core/PlayerPrefs.h"
#include "scriptapi/Core/Transform.h"
#include "support/GameProcess.h"
#include "tests/game/uikit/UIKitTestSupport.h"

namespace uikittest
{
namespace savedoptiontest
{
using Game::UIPopupList;
using Game::UISavedOption;
using Game::UIToggle;
using OrmelEngine::GameObject;
using OrmelEngine::PlayerPrefs;

int& Announced()
{
    static int announced;
    return announced;
}

// Runs before the saved option on the list: overwrites the stored value, so that a value found
// there afterwards was written by the saved option during the same announcement.
struct Scribbler : OrmelEngine::BrevixBehaviour
{
    void Changed()
    {
        ++Announced();
        PlayerPrefs::SetString(Text("VEXA State: Level"), Text("scribbled"));
    }
    BREVIX_CLASS(Scribbler)
};
} // namespace savedoptiontest
} // namespace uikittest

BREVIX_DEFINE_CLASS(uikittest::savedoptiontest::Scribbler, OrmelEngine::BrevixBehaviour, Game::kGameImage, "UIKitTests",
                    "SavedOptionScribbler", brevix::kTypePublic)
{
    d.AddMethod<&uikittest::savedoptiontest::Scribbler::Changed>("Changed");
}

namespace uikittest
{
namespace savedoptiontest
{
class SavedOptions : public UIKitTest
{
protected:
    void SetUp() override
    {
        UIKitTest::SetUp();
        Announced() = 0;
        for (const char* key : kKeys)
            PlayerPrefs::DeleteKey(Text(key));
    }
    void TearDown() override
    {
        for (const char* key : kKeys)
            PlayerPrefs::DeleteKey(Text(key));
        UIKitTest::TearDown();
    }
    static std::string Stored(const char* key) { return Utf8(PlayerPrefs::GetString(Text(key))); }
    static constexpr const char* kKeys[] = {"VEXA State: Sound", "VEXA State: Level", "VEXA State: Group", "custom"};
};

TEST_F(SavedOptions, AToggleRestoresOnWithNothingSavedAndSavesEachChangeUnderTheNameKey)
{
    GameObject* go = MakeObject("Sound");
    go->SetActive(false);
    auto* toggle = go->AddComponent<UIToggle>();
    toggle->startsActive = false;
    auto* saved = go->AddComponent<UISavedOption>();
    EXPECT_EQ(Utf8(saved->get_key()), "VEXA State: Sound");
    go->SetActive(true);
    ormel::support::RunFrame(0.02);
    EXPECT_TRUE(toggle->get_value()) << "nothing saved restores on, whatever the scene said";
    toggle->set_value(false);
    EXPECT_EQ(PlayerPrefs::GetInt(Text("VEXA State: Sound"), 7), 0);
    toggle->set_value(true);
    EXPECT_EQ(PlayerPrefs::GetInt(Text("VEXA State: Sound"), 7), 1);

    saved->keyName = Text("custom");
    EXPECT_EQ(Utf8(saved->get_key()), "custom");
}

TEST_F(SavedOptions, AListKeepsItsSelectionWithNothingSavedAndARestoreIsWrittenBackOnce)
{
    auto make = [&]() {
        GameObject* go = MakeObject("Level");
        go->SetActive(false);
        auto* list = go->AddComponent<UIPopupList>();
        for (const char* item : {"Easy", "Normal", "Hard"})
            list->items->Add(Text(item));
        list->mSelectedItem = Text("Normal");
        Game::EventDelegate::Add(list->onChange, go->AddComponent<Scribbler>(), Text("Changed"));
        go->AddComponent<UISavedOption>();
        return list;
    };
    PlayerPrefs::SetString(Text("VEXA State: Level"), Text(""));
    UIPopupList* kept = make();
    kept->get_gameObject()->SetActive(true);
    EXPECT_EQ(Utf8(kept->get_value()), "Normal") << "an empty saved string keeps the list's own";
    EXPECT_EQ(Announced(), 0);
    kept->get_gameObject()->SetActive(false);

    PlayerPrefs::SetString(Text("VEXA State: Level"), Text("Hard"));
    UIPopupList* restored = make();
    restored->get_gameObject()->SetActive(true);
    EXPECT_EQ(Utf8(restored->get_value()), "Hard");
    EXPECT_EQ(Announced(), 1) << "the restore is announced once";
    EXPECT_EQ(Stored("VEXA State: Level"), "Hard") << "and written back by the saved option";
}

TEST_F(SavedOptions, AGroupIsWrittenBeforeItsTogglesStartAndSavedOnlyWhileOneIsOn)
{
    GameObject* group = MakeObject("Group");
    group->SetActive(false);
    UIToggle* toggles[3];
    const char* names[] = {"Red", "Green", "Blue"};
    for (int i = 0; i < 3; ++i)
    {
        GameObject* child = MakeObject(names[i]);
        child->get_transform()->set_parent(group->get_transform());
        toggles[i] = child->AddComponent<UIToggle>();
        toggles[i]->group = 4;
        toggles[i]->startsActive = i == 0;
    }
    auto* saved = group->AddComponent<UISavedOption>();
    PlayerPrefs::SetString(Text("VEXA State: Group"), Text("Purple"));
    group->SetActive(true);
    for (UIToggle* t : toggles)
        EXPECT_FALSE(t->startsActive) << "a name matching no child switches every child off before Start";
    ormel::support::RunFrame(0.02);
    for (UIToggle* t : toggles)
        EXPECT_FALSE(t->get_value());

    saved->set_enabled(false);
    EXPECT_EQ(Stored("VEXA State: Group"), "Purple") << "none on: the old saved name stays";

    saved->set_enabled(true);
    toggles[2]->set_value(true);
    saved->set_enabled(false);
    EXPECT_EQ(Stored("VEXA State: Group"), "Blue");

    // Enabled again with another child on: the saved one is switched back on.
    toggles[0]->set_value(true);
    EXPECT_FALSE(toggles[2]->get_value());
    saved->set_enabled(true);
    EXPECT_TRUE(toggles[2]->get_value());
    EXPECT_FALSE(toggles[0]->get_value());
}
} // namespace savedoptiontest
} // namespace uikittest
