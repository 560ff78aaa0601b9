#include "game/online/UserInfo.h"

#include "game/GameScripts.h"
#include "game/online/GameCenterBinding.h"
#include "game/save/CloudStorage.h"
#include "game/save/GhostPrefs.h"
#include "game/save/SavedKeys.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "scriptapi/Core/SystemInfo.h"

namespace Game
{
namespace userinfo_detail
{
brevix::String* Part(const char16_t* key, const char16_t* fallback)
{
    brevix::String* name = brevix::Intern(key);
    brevix::String* standIn = brevix::Intern(fallback);
    brevix::String* saved = SavedKeys::ReadText(name, standIn);
    if (SavedKeys::IsCloudSync)
        return saved;
    // A part counts only while the player owns it.
    if (brevix::Strings::IsNullOrEmpty(saved) || GhostPrefs::GetInt(saved, 0) != 1)
        return standIn;
    return saved;
}

void SetPart(const char16_t* key, brevix::String* value)
{
    brevix::String* name = brevix::Intern(key);
    GhostPrefs::SetString(name, value);
    CloudStorage::SetString(name, value);
}
} // namespace userinfo_detail

brevix::String* UserInfo::get_userName()
{
    return GhostPrefs::GetString(brevix::Intern(u"UserName"), OrmelEngine::SystemInfo::get_deviceName());
}

void UserInfo::set_userName(brevix::String* value)
{
    GhostPrefs::SetString(brevix::Intern(u"UserName"), value);
}

brevix::String* UserInfo::get_userID()
{
    return GhostPrefs::GetString(brevix::Intern(u"UserID"), OrmelEngine::SystemInfo::get_deviceUniqueIdentifier());
}

void UserInfo::set_userID(brevix::String* value)
{
    GhostPrefs::SetString(brevix::Intern(u"UserID"), value);
}

brevix::String* UserInfo::get_MotoChasis() { return userinfo_detail::Part(u"MyChasis", u"CHS-001"); }
void UserInfo::set_MotoChasis(brevix::String* value) { userinfo_detail::SetPart(u"MyChasis", value); }
brevix::String* UserInfo::get_MotoWheels() { return userinfo_detail::Part(u"MyWheels", u"WHL-001"); }
void UserInfo::set_MotoWheels(brevix::String* value) { userinfo_detail::SetPart(u"MyWheels", value); }
brevix::String* UserInfo::get_MotoEscape() { return userinfo_detail::Part(u"MyEscape", u"ESC-001"); }
void UserInfo::set_MotoEscape(brevix::String* value) { userinfo_detail::SetPart(u"MyEscape", value); }

int32_t UserInfo::get_Age()
{
    return GhostPrefs::GetInt(brevix::Intern(u"Age"), 0);
}

void UserInfo::set_Age(int32_t value)
{
    GhostPrefs::SetInt(brevix::Intern(u"Age"), value < 0 ? 0 : value);
}

bool UserInfo::get_IsAutenticated()
{
    return GameCenterBinding::isPlayerAuthenticated();
}

void UserInfo::SetUserPropieties()
{
    set_userName(GameCenterBinding::playerAlias());
}

BREVIX_DEFINE_CLASS(UserInfo, brevix::Object, kGameImage, "", "UserInfo", brevix::kTypePublic)
{
    using namespace brevix;
    constexpr uint32_t kProperty = kMethodPublic | kMethodSpecialName;
    d.AddMethod<&UserInfo::get_userName>("get_userName", kProperty);
    d.AddMethod<&UserInfo::set_userName>("set_userName", kProperty, {"value"});
    d.AddMethod<&UserInfo::get_userID>("get_userID", kProperty);
    d.AddMethod<&UserInfo::set_userID>("set_userID", kProperty, {"value"});
    d.AddMethod<&UserInfo::get_MotoChasis>("get_MotoChasis", kProperty);
    d.AddMethod<&UserInfo::set_MotoChasis>("set_MotoChasis", kProperty, {"value"});
    d.AddMethod<&UserInfo::get_MotoWheels>("get_MotoWheels", kProperty);
    d.AddMethod<&UserInfo::set_MotoWheels>("set_MotoWheels", kProperty, {"value"});
    d.AddMethod<&UserInfo::get_MotoEscape>("get_MotoEscape", kProperty);
    d.AddMethod<&UserInfo::set_MotoEscape>("set_MotoEscape", kProperty, {"value"});
    d.AddMethod<&UserInfo::get_Age>("get_Age", kProperty);
    d.AddMethod<&UserInfo::set_Age>("set_Age", kProperty, {"value"});
    d.AddMethod<&UserInfo::get_IsAutenticated>("get_IsAutenticated", kProperty);
    d.AddMethod<&UserInfo::SetUserPropieties>("SetUserPropieties");
}

} // namespace Game
