#include "game/garage/UpgradeStats.h"

#include "game/GameScripts.h"
#include "game/save/CloudStorage.h"
#include "game/save/GhostPrefs.h"
#include "game/save/SavedKeys.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "scriptapi/Core/Debug.h"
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

namespace racecharracter_detail
{
using brevix::Strings;
using OrmelEngine::Transform;

// The driver prefab made and put in a holder of that name under the kart: the holder stands
// where the prefab's "MasterPivot" stood, then takes the seat's place at half its scale, turned
// (270, 90, 0). Null when the resource is no game object.
OrmelEngine::Animation* Seat(Transform* Moto, brevix::String* name, brevix::String* holderName,
                             OrmelEngine::Object* prefab)
{
    brevix::NotNull(Moto);
    Transform* seat = Moto->FindChild(brevix::Intern(u"pivot_master"));
    auto* driver = OrmelEngine::SoftCast<OrmelEngine::GameObject>(OrmelEngine::Object::Instantiate(prefab));
    if (driver == nullptr)
        return nullptr;
    Transform* masterPivot = brevix::NotNull(driver->get_transform()->FindChild(brevix::Intern(u"MasterPivot")));
    auto* holder = brevix::New<OrmelEngine::GameObject>();
    holder->ctor_name(Strings::Concat(brevix::Intern(u"Charracter_"), holderName));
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

brevix::String* DriverPath(brevix::String* name)
{
    return Strings::Concat(brevix::Intern(u"Charracters/"), name, brevix::Intern(u"_Gameplay"));
}
} // namespace racecharracter_detail

brevix::String* RaceCharracterSelection::get_CharracterName()
{
    brevix::String* key = brevix::Intern(u"SelectedChar");
    brevix::String* standIn = brevix::Intern(u"Pimbrook");
    brevix::String* candidate = SavedKeys::IsCloudSync && iCloudBinding::hasKey(key) ? iCloudBinding::stringForKey(key)
                                                                                     : GhostPrefs::GetString(key, standIn);
    // Only an owned character drives; the stand-in drives whether owned or not.
    if (brevix::Strings::IsNullOrEmpty(candidate) || GhostPrefs::GetInt(candidate, 0) != 1)
        return standIn;
    return candidate;
}

void RaceCharracterSelection::set_CharracterName(brevix::String* value)
{
    brevix::String* key = brevix::Intern(u"SelectedChar");
    GhostPrefs::SetString(key, value);
    CloudStorage::SetString(key, value);
}

void RaceCharracterSelection::SaveCharracter(OrmelEngine::GameObject* entry)
{
    brevix::String* name = brevix::NotNull(entry)->get_name();
    int32_t underscore = brevix::Strings::IndexOf(name, u'_');
    if (underscore < 0)
        return;
    brevix::String* rest = brevix::Strings::Substring(name, underscore + 1);
    int32_t next = brevix::Strings::IndexOf(rest, u'_');
    set_CharracterName(next < 0 ? rest : brevix::Strings::Substring(rest, 0, next));
}

OrmelEngine::Animation* RaceCharracterSelection::LoadCharracter(OrmelEngine::Transform* Moto, brevix::String* charName)
{
    namespace rc = racecharracter_detail;
    brevix::String* selected = get_CharracterName();
    if (brevix::Strings::IsNullOrEmpty(selected))
        return nullptr;
    brevix::String* name = brevix::Strings::IsNullOrEmpty(charName) ? selected : charName;
    OrmelEngine::Object* prefab = OrmelEngine::Resources::Load(rc::DriverPath(name));
    if (prefab == nullptr)
    {
        // A character without its race prefab gets no driver; the race goes on without one.
        OrmelEngine::Debug::LogError(brevix::Intern(u"The thing you want to instantiate is null."));
        return nullptr;
    }
    return rc::Seat(Moto, name, selected, prefab);
}

OrmelEngine::Animation* RaceCharracterSelection::SeatCharracter(OrmelEngine::Transform* Moto, brevix::String* name)
{
    namespace rc = racecharracter_detail;
    brevix::NotNull(Moto);
    return rc::Seat(Moto, name, name, OrmelEngine::Resources::Load(rc::DriverPath(name)));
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
    d.AddMethod<&RaceCharracterSelection::set_CharracterName>("set_CharracterName", kMethodPublic | kMethodSpecialName,
                                                              {"value"});
    d.AddMethod<&RaceCharracterSelection::SaveCharracter>("SaveCharracter", kMethodPublic, {"entry"});
    d.AddMethod<&RaceCharracterSelection::LoadCharracter>("LoadCharracter", kMethodPublic, {"Moto", "charName"});
    d.AddMethod<&RaceCharracterSelection::SeatCharracter>("SeatCharracter", kMethodPublic, {"Moto", "name"});
}
} // namespace Game
