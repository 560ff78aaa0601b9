#include "game/garage/UpgradeStats.h"

#include "game/GameScripts.h"
#include "game/save/GhostPrefs.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "scriptapi/Core/Resources.h"

namespace Game
{
namespace
{
int32_t SavedLevel(const char16_t* key)
{
    int32_t level = GhostPrefs::GetInt(brevix::Intern(key), UpgradeStats::kMinLevel);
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
    return GhostPrefs::GetString(brevix::Intern(u"SelectedChar"), brevix::Intern(u"Pimbrook"));
}

OrmelEngine::Animation* RaceCharracterSelection::LoadCharracter(OrmelEngine::Transform* Moto, brevix::String* charName)
{
    return SeatCharracter(Moto, brevix::Strings::IsNullOrEmpty(charName) ? get_CharracterName() : charName);
}

OrmelEngine::Animation* RaceCharracterSelection::SeatCharracter(OrmelEngine::Transform* Moto, brevix::String* name)
{
    using brevix::Strings;
    using OrmelEngine::Transform;
    brevix::NotNull(Moto);
    Transform* seat = Moto->FindChild(brevix::Intern(u"pivot_master"));
    brevix::String* path = Strings::Concat(brevix::Intern(u"Charracters/"), name, brevix::Intern(u"_Gameplay"));
    auto* driver = OrmelEngine::SoftCast<OrmelEngine::GameObject>(
        OrmelEngine::Object::Instantiate(OrmelEngine::Resources::Load(path)));
    if (driver == nullptr)
        return nullptr;
    Transform* masterPivot = brevix::NotNull(driver->get_transform()->FindChild(brevix::Intern(u"MasterPivot")));
    auto* holder = brevix::New<OrmelEngine::GameObject>();
    holder->ctor_name(Strings::Concat(brevix::Intern(u"Charracter_"), name));
    Transform* place = holder->get_transform();
    place->set_position(masterPivot->get_position());
    place->set_rotation(masterPivot->get_rotation());
    driver->get_transform()->set_parent(place);
    place->set_parent(Moto);
    place->set_localPosition(brevix::NotNull(seat)->get_localPosition());
    place->set_localScale(place->get_localScale() * 0.5f);
    place->set_localEulerAngles(OrmelEngine::Vector3{270.0f, 90.0f, 0.0f});
    return driver->GetComponent<OrmelEngine::Animation>();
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
    using namespace brevix;
    d.AddMethod<&RaceCharracterSelection::get_CharracterName>("get_CharracterName", kMethodPublic | kMethodSpecialName);
    d.AddMethod<&RaceCharracterSelection::LoadCharracter>("LoadCharracter", kMethodPublic, {"Moto", "charName"});
    d.AddMethod<&RaceCharracterSelection::SeatCharracter>("SeatCharracter", kMethodPublic, {"Moto", "name"});
}
} // namespace Game
