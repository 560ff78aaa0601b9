/*
 * Reads and writes the control side as the text "Left" or "Right" through GhostPrefs, with both
 * accessors taking the key from one helper so that they cannot drift apart.
 */
#include "game/save/GameSettings.h"

#include "game/GameScripts.h"
#include "game/save/GhostPrefs.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"

namespace Game
{
namespace
{
brevix::String* ControlKey()
{
    return brevix::Intern(u"GameControl");
}
} // namespace

Control GameSettings::get_GameControl()
{
    brevix::String* saved = GhostPrefs::GetString(ControlKey(), brevix::Intern(u"Left"));
    // Only the exact text "Right" selects the right side; a different text, such as "right", falls
    // back to Left.
    return brevix::Strings::Equals(saved, brevix::Intern(u"Right")) ? Control::Right : Control::Left;
}

void GameSettings::set_GameControl(Control value)
{
    GhostPrefs::SetString(ControlKey(), brevix::Intern(value == Control::Right ? u"Right" : u"Left"));
}

BREVIX_DEFINE_CLASS(GameSettings, brevix::Object, kGameImage, "", "GameSettings", brevix::kTypePublic)
{
    using namespace brevix;
    constexpr uint32_t kProperty = kMethodPublic | kMethodSpecialName;
    d.AddMethod<&GameSettings::get_GameControl>("get_GameControl", kProperty);
    d.AddMethod<&GameSettings::set_GameControl>("set_GameControl", kProperty, {"value"});
}
} // namespace Game

BREVIX_DEFINE_ENUM(Game::Control, Game::kGameImage, "", "Control")
{
    // These names match the saved texts, but the accessors spell the texts out themselves.
    BREVIX_ENUM_VALUE(Game::Control, Left);
    BREVIX_ENUM_VALUE(Game::Control, Right);
}
