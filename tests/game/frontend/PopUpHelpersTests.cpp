// The pop-ups' two small companions: a kit button's click plays the named interface sound until
// the component goes, and the return flag is set again by its one method.
#include <gtest/gtest.h>

#include "game/framework/PlaySound.h"
#include "game/frontend/PopUpHelpers.h"
#include "game/uikit/UIButton.h"
#include "game/uikit/UIEventListener.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "tests/game/framework/TouchTestSupport.h"

namespace frontendtest
{
namespace popuphelperstest
{
// Both pop-up companions are tested with their methods called by hand. PlaySound's statics are
// cleared at the end, because they would carry sounds and an audio source into the next test.
class PopUpHelpersTest : public frameworktest::TouchTest
{
protected:
    void TearDown() override
    {
        // The audio source's object was not created through Make, so its id joins the test's other
        // objects. That has to happen before the pointer is dropped below.
        if (Game::PlaySound::audio != nullptr)
            m_Made.push_back(Game::PlaySound::audio->get_gameObject()->GetInstanceID());
        Game::PlaySound::clips = nullptr;
        Game::PlaySound::audio = nullptr;
        TouchTest::TearDown();
    }
    // A sound counts as asked for once its name is a key in the cache, even when the clip stored
    // under it is null. With no cache at all, nothing was played.
    static bool Asked(const char16_t* name)
    {
        OrmelEngine::AudioClip* clip = nullptr;
        return Game::PlaySound::clips != nullptr && Game::PlaySound::clips->TryGetValue(brevix::Intern(name), clip);
    }
};

TEST_F(PopUpHelpersTest, AButtonsClickPlaysTheNamedSoundUntilTheComponentGoes)
{
    Game::PlaySound::clips = nullptr;
    Game::PlaySound::audio = nullptr;
    auto* button = AddScript<Game::UIButton>(Make("Button", Vector3f(0, 0, 0)));
    OrmelEngine::GameObject* go = button->get_gameObject();
    auto* sound = go->AddComponent<Game::UIGenericButtonSound>();
    EXPECT_EQ(brevix::ToUtf8(sound->SoundName), "ButtonGeneric") << "the default";
    sound->SoundName = brevix::Intern(u"Tap");
    // The name is changed before Start and the click comes after it, so the default name must not
    // turn up in the cache.
    sound->Start();

    Game::UIEventListener* listener = Game::UIEventListener::Get(go);
    listener->OnClick();
    EXPECT_TRUE(Asked(u"Tap")) << "the click played the component's sound";
    EXPECT_FALSE(Asked(u"ButtonGeneric"));

    sound->OnDestroy();
    // With the cache removed, any further play would have to create it again, so a pointer that is
    // still null proves the click was silent.
    Game::PlaySound::clips = nullptr;
    listener->OnClick();
    EXPECT_EQ(Game::PlaySound::clips, nullptr) << "no sound once the component is gone";
}

TEST_F(PopUpHelpersTest, TheReturnFlagStartsSetAndIsSetAgainByItsMethod)
{
    auto* back = AddScript<Game::UIReturn>(Make("Return", Vector3f(0, 0, 0)));
    EXPECT_TRUE(back->EnableReturn);
    // The flag starts as true, so it is cleared first; otherwise the method's effect could not be
    // seen.
    back->EnableReturn = false;
    back->OnEnableReturn();
    EXPECT_TRUE(back->EnableReturn);
}
} // namespace popuphelperstest
} // namespace frontendtest
