// The tournament mode's catalogue: stars from the saved best places, unlocks by stars or by a
// saved flag, the carousel children's lock and frame pieces, the next star threshold and the
// podium achievement.
#include <string>

#include "game/GameScripts.h"
#include "game/framework/Localization.h"
#include "game/frontend/GT.h"
#include "game/online/GameCenterController.h"
#include "game/online/Tournaments.h"
#include "game/save/GhostPrefs.h"
#include "platform/script_runtime/corlib/Collections/List.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "scriptapi/Core/Transform.h"
#include "scriptapi/Graphics/Font.h"
#include "scriptapi/Graphics/TextMesh.h"

namespace Game
{
using brevix::Strings;

// -1 means not counted yet; GetAllStars replaces it with a sum that is 0 or more.
int32_t TournamentMode::AllStars = -1;
// Starts high so that the first locked tournament with a lower threshold replaces it.
// LowerThreshold sets it together with the two names below, which belong to the same tournament.
int32_t TournamentMode::NextUnlock = 1000;
brevix::String* TournamentMode::NexUnlockName = nullptr;
brevix::String* TournamentMode::NexUnlockNameLoc = nullptr;

namespace tournament_catalog_detail
{
brevix::String* ResultKey(TournamentDesc* tournament, CircuitDesc* circuit)
{
    // The parts are joined without a separator: tournament "Cup" and circuit "Oval" give
    // "CupOvalP". Saved places are found by this key, so renaming either one loses them.
    return Strings::Concat(tournament->name, circuit->name, brevix::Intern(u"P"));
}

// The saved best place of a circuit of the tournament, or -1 when it has none.
int32_t SavedPlace(TournamentDesc* tournament, CircuitDesc* circuit)
{
    brevix::String* key = ResultKey(tournament, circuit);
    // The key is tested first because 0 is a real place, the best one. Reading a missing key with
    // default 0 would give three stars for a circuit that was not raced.
    return GhostPrefs::HasKey(key) ? GhostPrefs::GetInt(key, 0) : -1;
}

int32_t CircuitCount(TournamentDesc* tournament)
{
    return tournament->circuits != nullptr ? tournament->circuits->Count() : 0;
}

void SetActive(OrmelEngine::Transform* item, const char16_t* child, bool active)
{
    // A child without this piece is skipped silently, so an item need not have every decoration. A
    // null item raises.
    if (OrmelEngine::Transform* piece = brevix::NotNull(item)->Find(brevix::Intern(child)))
        piece->get_gameObject()->SetActive(active);
}

void ShowUnlocked(OrmelEngine::Transform* item, int32_t index, TournamentDesc* tournament)
{
    SetActive(item, u"Locked", false);
    SetActive(item, u"Frame", false);
    SetActive(item, u"FrameUnlocked", true);
    brevix::Dictionary<int32_t, brevix::String*>* unlocked = GT::get_Tournaments();
    // The key is the child's index. Awake can call this twice for one item, and the dictionary may
    // still hold the entry from before, so the test keeps Add from meeting a duplicate key.
    if (!unlocked->ContainsKey(index))
        unlocked->Add(index, tournament->name);
}

void ShowLocked(OrmelEngine::Transform* item, TournamentDesc* tournament)
{
    // The path leads to the piece "Need" inside "Locked", which shows how many stars the
    // tournament asks for. The "Locked" piece itself is not switched here, unlike in ShowUnlocked.
    if (OrmelEngine::Transform* need = item->Find(brevix::Intern(u"Locked/Need")))
        if (auto* text = need->GetComponent<OrmelEngine::TextMesh>())
            text->set_text(brevix::NewStringUtf8(std::to_string(tournament->starts)));
    SetActive(item, u"Frame", true);
    SetActive(item, u"FrameUnlocked", false);
}

void LowerThreshold(TournamentDesc* tournament)
{
    // Keeps the smallest threshold seen. Starting at 1000, thresholds of 24, 12 and 12 leave 12,
    // with the names of the first tournament that has it, since a tie returns here.
    if (TournamentMode::NextUnlock <= tournament->starts)
        return;
    TournamentMode::NextUnlock = tournament->starts;
    TournamentMode::NexUnlockName = tournament->name;
    TournamentMode::NexUnlockNameLoc = tournament->localizedName;
}

void Localise(TournamentDesc* tournament)
{
    LocationText* entry = LocalizationManager::GetText(tournament->id);
    if (entry == nullptr)
    {
        // Without an entry for the id the plain name is shown, and the font and material stay as
        // they are.
        tournament->localizedName = tournament->name;
        return;
    }
    tournament->localizedName = entry->text;
    if (OrmelEngine::Font* font = FontStore::GetFont(entry->font))
    {
        // The font and its material are set as a pair, because text drawn with another font's
        // material would show the wrong glyphs.
        tournament->set_textFont(font);
        tournament->set_textMaterial(font->get_material());
    }
}
} // namespace tournament_catalog_detail

namespace tcd = tournament_catalog_detail;

// Places count from zero: 0 gives 3 stars, 1 gives 2 and 2 gives 1. Anything else, including the
// -1 of a circuit without a result, gives 0.
int32_t TournamentMode::StarsOfPlace(int32_t place)
{
    return place >= 0 && place <= 2 ? 3 - place : 0;
}

// Sums the stars over the circuits. Saved places 0, 2, none and 5 give 3 + 1 + 0 + 0 = 4. A null
// tournament raises, one without circuits gives 0, and null entries are skipped.
int32_t TournamentMode::GetStartsTournament(TournamentDesc* tournament)
{
    int32_t stars = 0;
    if (brevix::NotNull(tournament)->circuits == nullptr)
        return 0;
    for (CircuitDesc* circuit : *tournament->circuits)
        if (circuit != nullptr)
            stars += StarsOfPlace(tcd::SavedPlace(tournament, circuit));
    return stars;
}

int32_t TournamentMode::GetAllStars()
{
    int32_t stars = 0;
    if (tournaments != nullptr)
        for (TournamentDesc* tournament : *tournaments)
            if (tournament != nullptr)
                stars += GetStartsTournament(tournament);
    // The sum is also published here; Awake reads it from this field and not from the return
    // value.
    AllStars = stars;
    return stars;
}

// Returns the first descriptor with exactly this name, or null. Awake matches scene children to
// descriptors this way, so a child and its descriptor must be renamed together.
TournamentDesc* TournamentMode::GetTournament(brevix::String* tournamentName)
{
    if (tournaments != nullptr)
        for (TournamentDesc* tournament : *tournaments)
            if (tournament != nullptr && Strings::Equals(tournament->name, tournamentName))
                return tournament;
    return nullptr;
}

void TournamentMode::Awake()
{
    // Counted afresh on every wake: a count kept from an earlier visit of the hub would leave a
    // tournament that the stars of the races since then have opened locked until the selection
    // screen's set-up had recounted, which may wake after this.
    GetAllStars();
    OrmelEngine::Transform* self = get_transform();
    int32_t children = self->get_childCount();
    // Sized by the number of descriptors but filled by child index, so it lists the descriptors in
    // scene order. The scene must not have more children than there are descriptors.
    orderTournaments = brevix::NewArray<TournamentDesc*>(tournaments != nullptr ? tournaments->Count() : 0);
    int32_t podiums = 0;
    int32_t circuits = 0;
    for (int32_t i = 0; i < children; ++i)
    {
        OrmelEngine::Transform* item = self->GetChild(i);
        // The scene names every child after a descriptor; one that is not is a scene fault,
        // raised as the script's null access would be.
        TournamentDesc* tournament = brevix::NotNull(GetTournament(item->get_name()));
        int32_t own = GetStartsTournament(tournament);
        At(orderTournaments, i) = tournament;
        // Has to run before LowerThreshold, which copies localizedName for the next unlock.
        tcd::Localise(tournament);

        int32_t count = tcd::CircuitCount(tournament);
        // Enough stars open the tournament and set its saved flag, so it stays open later even if
        // its threshold is no longer met.
        if (AllStars >= tournament->starts)
        {
            GhostPrefs::SetInt(tournament->name, 1);
            tcd::ShowUnlocked(item, i, tournament);
            // Cleared means first place on each circuit: four circuits need 12 stars, and 11 do
            // not show the piece.
            if (own >= 3 * count)
                tcd::SetActive(item, u"ClearTournament", true);
        }
        else
        {
            tcd::ShowLocked(item, tournament);
            tcd::LowerThreshold(tournament);
        }
        // The second test goes by the saved flag, which may also have been set on an earlier
        // visit. Such a tournament is shown open here even when the star test above has just shown
        // it locked, so this check must come after that one.
        if (GhostPrefs::GetInt(tournament->name, 0) != 0)
        {
            GhostPrefs::SetInt(tournament->name, 1);
            tcd::ShowUnlocked(item, i, tournament);
        }
        else
        {
            tcd::ShowLocked(item, tournament);
            tcd::LowerThreshold(tournament);
        }

        circuits += count;
        if (tournament->circuits != nullptr)
            for (CircuitDesc* circuit : *tournament->circuits)
                if (circuit != nullptr && StarsOfPlace(tcd::SavedPlace(tournament, circuit)) > 0)
                    ++podiums;
    }
    brevix::String* reported = brevix::Intern(u"TUN");
    // "TUN" keeps the podium count reported last, so waking again without a change reports
    // nothing. A missing key reads as 0, so a player without a podium causes no report either.
    if (GhostPrefs::GetInt(reported, 0) != podiums)
    {
        GameCenterController::ChampionAchievement(podiums, circuits);
        GhostPrefs::SetInt(reported, podiums);
    }
}

// Awake is registered as private, while the counting and lookup methods can be called from other
// scripts by name.
BREVIX_DEFINE_CLASS(TournamentMode, OrmelEngine::BrevixBehaviour, kGameImage, "", "TournamentMode",
                    brevix::kTypePublic)
{
    using namespace brevix;
    using Self = TournamentMode;
    d.AddField("tournaments", &Self::tournaments);
    d.AddField("orderTournaments", &Self::orderTournaments);
    d.AddStaticField("AllStars", &Self::AllStars);
    d.AddStaticField("NextUnlock", &Self::NextUnlock);
    d.AddStaticField("NexUnlockName", &Self::NexUnlockName);
    d.AddStaticField("NexUnlockNameLoc", &Self::NexUnlockNameLoc);
    d.AddMethod<&Self::Awake>("Awake", kMethodPrivate);
    d.AddMethod<&Self::GetAllStars>("GetAllStars");
    d.AddMethod<&Self::GetStartsTournament>("GetStartsTournament", kMethodPublic, {"tournament"});
    d.AddMethod<&Self::GetTournament>("GetTournament", kMethodPublic, {"name"});
    d.AddMethod<&Self::StarsOfPlace>("StarsOfPlace", kMethodPublic, {"place"});
}
} // namespace Game
