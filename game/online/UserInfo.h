#pragma once
// The player as the game server and the front end know it: the saved age, whether the game
// service has signed the local player in, the user record's display name, and the display-name
// picker that runs once on first use.
#include <cstdint>

#include "platform/script_runtime/corlib/Delegate.h"
#include "scriptapi/Core/Object.h"

namespace Game
{
struct UserInfo : brevix::Object
{
    // The user record's name.
    static brevix::String* userName;

    // The saved integer "Age", 0 when absent; a negative age is kept as 0.
    static int32_t get_Age();
    static void set_Age(int32_t value);
    static bool get_IsAutenticated();
    // The record's name becomes the game service's player alias.
    static void SetUserPropieties();
    BREVIX_CLASS(UserInfo)
};

// The display-name picker. SelectUserName keeps the callback until the player has chosen a
// name; the choice sets the saved flag "ToonUserName" and calls the callback once. Asking the
// game server for names and showing them come with the tournaments' own screens.
struct ToonUserName : brevix::Object
{
    static brevix::Action* pending;
    // The name chosen last.
    static brevix::String* chosenName;

    static void SelectUserName(brevix::Action* callback);
    // The player's choice; without a pending picker it only keeps the name.
    static void NameChosen(brevix::String* name);
    BREVIX_CLASS(ToonUserName)
};
} // namespace Game
