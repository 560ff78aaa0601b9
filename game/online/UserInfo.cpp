#include "game/online/UserInfo.h"

#include "game/GameScripts.h"
#include "game/online/GameCenterBinding.h"
#include "game/save/GhostPrefs.h"

namespace Game
{
brevix::String* UserInfo::userName = nullptr;
brevix::Action* ToonUserName::pending = nullptr;
brevix::String* ToonUserName::chosenName = nullptr;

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
    userName = GameCenterBinding::playerAlias();
}

void ToonUserName::SelectUserName(brevix::Action* callback)
{
    pending = callback;
}

void ToonUserName::NameChosen(brevix::String* name)
{
    chosenName = name;
    brevix::Action* callback = pending;
    if (callback == nullptr)
        return;
    pending = nullptr;
    GhostPrefs::SetInt(brevix::Intern(u"ToonUserName"), 1);
    callback->Invoke();
}

BREVIX_DEFINE_CLASS(UserInfo, brevix::Object, kGameImage, "", "UserInfo", brevix::kTypePublic)
{
    using namespace brevix;
    constexpr uint32_t kProperty = kMethodPublic | kMethodSpecialName;
    d.AddStaticField("userName", &UserInfo::userName);
    d.AddMethod<&UserInfo::get_Age>("get_Age", kProperty);
    d.AddMethod<&UserInfo::set_Age>("set_Age", kProperty, {"value"});
    d.AddMethod<&UserInfo::get_IsAutenticated>("get_IsAutenticated", kProperty);
    d.AddMethod<&UserInfo::SetUserPropieties>("SetUserPropieties");
}

BREVIX_DEFINE_CLASS(ToonUserName, brevix::Object, kGameImage, "", "ToonUserName", brevix::kTypePublic)
{
    using namespace brevix;
    d.AddStaticField("pending", &ToonUserName::pending, kFieldPrivate);
    d.AddStaticField("chosenName", &ToonUserName::chosenName);
    d.AddMethod<&ToonUserName::SelectUserName>("SelectUserName", kMethodPublic, {"callback"});
    d.AddMethod<&ToonUserName::NameChosen>("NameChosen", kMethodPublic, {"name"});
}
} // namespace Game
