#include "game/garage/UpgradeStats.h"

#include "game/GameScripts.h"
#include "scriptapi/Core/PlayerPrefs.h"

namespace Game
{
namespace
{
int32_t SavedLevel(const char16_t* key)
{
    int32_t level = OrmelEngine::PlayerPrefs::GetInt(brevix::Intern(key), UpgradeStats::kMinLevel);
    return level < UpgradeStats::kMinLevel   ? UpgradeStats::kMinLevel
           : level > UpgradeStats::kMaxLevel ? UpgradeStats::kMaxLevel
                                             : level;
}
} // namespace

int32_t UpgradeStats::get_statSpeed() { return SavedLevel(u"Speed"); }
int32_t UpgradeStats::get_statAcc() { return SavedLevel(u"Acceleration"); }
int32_t UpgradeStats::get_statTurbo() { return SavedLevel(u"Turbo"); }

brevix::String* RaceCharracterSelection::get_CharracterName()
{
    return OrmelEngine::PlayerPrefs::GetString(brevix::Intern(u"SelectedChar"), brevix::Intern(u"Pimbrook"));
}

BREVIX_DEFINE_CLASS(UpgradeStats, brevix::Object, kGameImage, "", "UpgradeStats", brevix::kTypePublic)
{
    using namespace brevix;
    d.AddStaticField("speedAdd", &UpgradeStats::speedAdd, kFieldPublic | kFieldInitOnly);
    d.AddStaticField("accAdd", &UpgradeStats::accAdd, kFieldPublic | kFieldInitOnly);
    d.AddStaticField("turboAdd", &UpgradeStats::turboAdd, kFieldPublic | kFieldInitOnly);
    constexpr uint32_t kProperty = kMethodPublic | kMethodSpecialName;
    d.AddMethod<&UpgradeStats::get_statSpeed>("get_statSpeed", kProperty);
    d.AddMethod<&UpgradeStats::get_statAcc>("get_statAcc", kProperty);
    d.AddMethod<&UpgradeStats::get_statTurbo>("get_statTurbo", kProperty);
}

BREVIX_DEFINE_CLASS(RaceCharracterSelection, brevix::Object, kGameImage, "", "RaceCharracterSelection",
                    brevix::kTypePublic)
{
    d.AddMethod<&RaceCharracterSelection::get_CharracterName>("get_CharracterName",
                                                               brevix::kMethodPublic | brevix::kMethodSpecialName);
}
} // namespace Game
