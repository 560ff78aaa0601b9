/*
 * Keeps the points of the three stats, derives level, price and lit segments from them, and picks
 * and seats the race's driver. Each stat accessor goes through one read path and one write path,
 * which map the stat to its saved key; level, price and segments are plain arithmetic that touches
 * no saved state. On the driver's side a saved name becomes a prefab path, and both loading
 * methods end in Seat, which hands back the new driver's animation. The descriptions further down
 * register the driver class and the stat enum with the script runtime.
 */
#include "game/garage/UpgradeStats.h"

#include "game/GameScripts.h"
#include "game/save/CloudStorage.h"
#include "game/save/CryptoPlayerPrefs.h"
#include "game/save/GhostPrefs.h"
#include "game/save/SavedKeys.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "scriptapi/Core/Debug.h"
#include "scriptapi/Core/Resources.h"

namespace Game
{
brevix::ActionOf<UpgradeStats::Upgrade>* UpgradeStats::PurchaseStatSuccess = nullptr;

namespace upgradestats_detail
{
// These strings are the save keys, so changing one loses the points already stored under it. Acc
// is saved as "Acceleration", not under its enum name, and a value outside the enum falls through
// to Turbo.
const char16_t* KeyOf(UpgradeStats::Upgrade upgrade)
{
    switch (upgrade)
    {
    case UpgradeStats::Upgrade::Acc: return u"Acceleration";
    case UpgradeStats::Upgrade::Speed: return u"Speed";
    default: return u"Turbo";
    }
}

// The cloud's points win only when they are more than the local ones; both are held in 1..16.
int32_t ReadPoints(const char16_t* name)
{
    // The clamp covers whatever the store returns, so callers can index the price table with the
    // result: a stored 0 reads as 1 and a stored 20 as 16.
    int32_t points = SavedKeys::ReadInt(brevix::Intern(name), UpgradeStats::kMaxLevel);
    return points < UpgradeStats::kMinLevel   ? UpgradeStats::kMinLevel
           : points > UpgradeStats::kMaxLevel ? UpgradeStats::kMaxLevel
                                              : points;
}

// Caps the top alone; a value below 1 is stored as given and raised to 1 when ReadPoints next
// reads it. Capping comes before both writes so that the local store and the cloud receive the
// same number.
void WritePoints(const char16_t* name, int32_t value)
{
    brevix::String* key = brevix::Intern(name);
    if (value > UpgradeStats::kMaxLevel)
        value = UpgradeStats::kMaxLevel;
    CryptoPlayerPrefs::SetInt(key, value);
    CloudStorage::SetInt(key, value);
}
} // namespace upgradestats_detail

int32_t UpgradeStats::Points(Upgrade upgrade) { return upgradestats_detail::ReadPoints(upgradestats_detail::KeyOf(upgrade)); }
void UpgradeStats::SetPoints(Upgrade upgrade, int32_t value)
{
    upgradestats_detail::WritePoints(upgradestats_detail::KeyOf(upgrade), value);
}
int32_t UpgradeStats::get_statSpeed() { return Points(Upgrade::Speed); }
int32_t UpgradeStats::get_statAcc() { return Points(Upgrade::Acc); }
int32_t UpgradeStats::get_statTurbo() { return Points(Upgrade::Turbo); }
void UpgradeStats::set_statSpeed(int32_t value) { SetPoints(Upgrade::Speed, value); }
void UpgradeStats::set_statAcc(int32_t value) { SetPoints(Upgrade::Acc, value); }
void UpgradeStats::set_statTurbo(int32_t value) { SetPoints(Upgrade::Turbo, value); }

// Levels 1 to 4 span three points each and level 5 spans four. Point 4 gives 3 / 3 + 1 = 2 and
// point 12 gives 11 / 3 + 1 = 4; without the branch for 13 and up, point 16 would come out as
// level 6.
int32_t UpgradeStats::LevelOf(int32_t points)
{
    if (points < 1 || points > MAX_STATLEVEL)
        return 0;
    return points >= 13 ? 5 : (points - 1) / 3 + 1;
}

int32_t UpgradeStats::PriceOf(int32_t points)
{
    // This range check keeps the index inside kPrices: 1 point reads entry 0 (3 diamonds), 15
    // points entry 14 (180), and 16 points the closing 0.
    if (points < 1 || points > MAX_STATLEVEL)
        return 0;
    return kPrices[points - 1];
}

// With 3 segments, 5 points are level 2, so the sum is 2 + 5 - 6 = 1 lit segment. 4 points give 0,
// as a new level starts with an empty bar, and 16 points give 3, a full one. Level 0 would divide
// by zero, hence the -1 branch.
int32_t UpgradeStats::LitSegments(int32_t points, int32_t segments)
{
    int32_t level = LevelOf(points);
    int32_t maxLevelStat = level * segments;
    int32_t maxLevelRange = level != 0 ? maxLevelStat / level - 1 : -1;
    return maxLevelRange + points - maxLevelStat;
}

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
    // The pivot is looked up inside the new driver, not under the kart, and its pose is copied to
    // the holder before the driver becomes the holder's child. Moving the holder afterwards
    // therefore carries the driver by its pivot.
    Transform* masterPivot = brevix::NotNull(driver->get_transform()->FindChild(brevix::Intern(u"MasterPivot")));
    auto* holder = brevix::New<OrmelEngine::GameObject>();
    holder->ctor_name(Strings::Concat(brevix::Intern(u"Charracter_"), holderName));
    Transform* place = holder->get_transform();
    place->set_position(masterPivot->get_position());
    place->set_rotation(masterPivot->get_rotation());
    driver->get_transform()->set_parent(place);
    // The holder must hang under the kart before the next three lines, because local position,
    // scale and angles are relative to the parent.
    place->set_parent(Moto);
    place->set_localPosition(brevix::NotNull(seat)->get_localPosition());
    place->set_localScale(place->get_localScale() * 0.5f);
    place->set_localEulerAngles(OrmelEngine::Vector3{270.0f, 90.0f, 0.0f});
    // The animation is taken from the driver object itself, not from the holder around it.
    return driver->GetComponent<OrmelEngine::Animation>();
}

// "Pimbrook" gives "Charracters/Pimbrook_Gameplay"; the spelling is part of the resource path.
brevix::String* DriverPath(brevix::String* name)
{
    return Strings::Concat(brevix::Intern(u"Charracters/"), name, brevix::Intern(u"_Gameplay"));
}
} // namespace racecharracter_detail

// Ownership is an integer saved under the character's own name, and 1 means owned. The check runs
// at each read, so a selection that isn't owned is passed over without being erased.
brevix::String* RaceCharracterSelection::get_CharracterName()
{
    brevix::String* key = brevix::Intern(u"SelectedChar");
    brevix::String* standIn = brevix::Intern(u"Pimbrook");
    brevix::String* candidate = SavedKeys::ReadText(key, standIn);
    // Only an owned character drives; the stand-in drives whether owned or not.
    if (brevix::Strings::IsNullOrEmpty(candidate) || GhostPrefs::GetInt(candidate, 0) != 1)
        return standIn;
    return candidate;
}

// Stores the name without looking at ownership; get_CharracterName does that when it reads.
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
    // Takes the text between the first and second "_", or all that follows the first when there is
    // no second: "entry_Pimbrook_2" and "entry_Pimbrook" both save "Pimbrook". A character key
    // therefore can't contain "_" itself, and a name with no "_" leaves the selection as it was.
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
    // charName chooses the prefab alone. The holder is still named after the selected key, so code
    // that searches for the holder must use the selected name.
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

// Unlike LoadCharracter, this passes the loaded resource on without a null check, so a missing
// prefab raises an exception instead of returning null. The holder takes the same name as the
// prefab.
OrmelEngine::Animation* RaceCharracterSelection::SeatCharracter(OrmelEngine::Transform* Moto, brevix::String* name)
{
    namespace rc = racecharracter_detail;
    brevix::NotNull(Moto);
    return rc::Seat(Moto, name, name, OrmelEngine::Resources::Load(rc::DriverPath(name)));
}

// The runtime finds these methods by the strings given here, so a renamed method needs its string
// kept in step with whatever looks it up.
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

// Stands outside namespace Game, so the enum is named in full.
BREVIX_DEFINE_ENUM(Game::UpgradeStats::Upgrade, Game::kGameImage, "UpgradeStats", "Upgrade")
{
    BREVIX_ENUM_VALUE(Game::UpgradeStats::Upgrade, Acc);
    BREVIX_ENUM_VALUE(Game::UpgradeStats::Upgrade, Speed);
    BREVIX_ENUM_VALUE(Game::UpgradeStats::Upgrade, Turbo);
}
