#pragma once
// The player as the game server, the garage and the front end know it: the saved name,
// identifier and age, whether the game service has signed the local player in, the three kart
// parts last fitted (mirrored in the cloud store). The display-name picker that runs once on
// first use is ToonUserName.h.
#include <cstdint>

#include "game/online/ToonUserName.h"
#include "platform/script_runtime/corlib/Delegate.h"
#include "scriptapi/Core/Object.h"

namespace Game
{
struct UserInfo : brevix::Object
{
    // The saved "UserName", the device's name when none is saved.
    static brevix::String* get_userName();
    static void set_userName(brevix::String* value);
    // The saved "UserID", this installation's identifier when none is saved.
    static brevix::String* get_userID();
    static void set_userID(brevix::String* value);
    // The saved integer "Age", 0 when absent; a negative age is kept as 0.
    static int32_t get_Age();
    static void set_Age(int32_t value);
    static bool get_IsAutenticated();
    // The fitted parts ("MyChasis", "MyWheels", "MyEscape"). While the cloud store synchronised
    // at start-up, the cloud's value wins when it holds the key; otherwise the saved part counts
    // only while its ownership flag is 1, and the default part ("CHS-001", "WHL-001",
    // "ESC-001") stands in. A write is saved, then mirrored to a synchronised cloud.
    static brevix::String* get_MotoChasis();
    static void set_MotoChasis(brevix::String* value);
    static brevix::String* get_MotoWheels();
    static void set_MotoWheels(brevix::String* value);
    static brevix::String* get_MotoEscape();
    static void set_MotoEscape(brevix::String* value);
    // The record's name becomes the game service's player alias.
    static void SetUserPropieties();
    BREVIX_CLASS(UserInfo)
};

} // namespace Game
