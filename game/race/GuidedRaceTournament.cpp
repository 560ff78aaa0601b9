/*
 * Builds a tournament of one circuit, named after the loaded scene, when the chosen tournament
 * does not list that scene, and publishes it in the statics that the race code reads. OnDestroy
 * undoes the swap from guided and before, so a non-null guided marks that this script made one.
 */
#include "game/race/GuidedRaceTournament.h"

#include "game/GameScripts.h"
#include "game/online/Tournaments.h"
#include "game/race/GM.h"
#include "game/race/GameplayManager.h"
#include "platform/script_runtime/StackFrames.h"
#include "scriptapi/Core/Application.h"

namespace Game
{
void GuidedRaceTournament::Awake()
{
    BREVIX_FRAME(GuidedRaceTournament, "Awake");
    brevix::String* scene = OrmelEngine::Application::get_loadedLevelName();
    TournamentDesc* chosen = TournamentControl::lastTournament;
    // On this path guided stays null, which makes OnDestroy leave the statics alone.
    if (chosen != nullptr && chosen->GetCircuit(scene) != nullptr)
        return;
    auto* circuit = NewObject<CircuitDesc>();
    circuit->name = scene;
    circuit->tutorial = true;
    // The race manager takes its laps from the circuit when it wakes after this script.
    if (auto* manager = static_cast<GameplayManager*>(
            OrmelEngine::Object::FindObjectOfType(OrmelEngine::SystemTypeOf<GameplayManager>()));
        OrmelEngine::Object::op_Implicit(manager))
        circuit->laps = manager->laps;
    guided = NewObject<TournamentDesc>();
    guided->name = scene;
    guided->circuits = brevix::NewArray<CircuitDesc*>(1);
    (*guided->circuits)[0] = circuit;
    // Null when no tournament was chosen; OnDestroy then puts that null back.
    before = chosen;
    TournamentControl::lastTournament = guided;
    // The race manager may have woken first and taken the placeholder.
    GM::tournamentProperties = guided;
    GM::currentCircuit = circuit;
}

void GuidedRaceTournament::OnDestroy()
{
    if (guided == nullptr)
        return;
    // Each static is restored only while it still holds guided, so a tournament chosen while the
    // scene was up is kept rather than overwritten by the older one.
    if (TournamentControl::lastTournament == guided)
        TournamentControl::lastTournament = before;
    if (GM::tournamentProperties == guided)
        GM::tournamentProperties = before;
    guided = nullptr;
    before = nullptr;
}

BREVIX_DEFINE_CLASS(GuidedRaceTournament, OrmelEngine::BrevixBehaviour, kGameImage, "", "GuidedRaceTournament",
                    brevix::kTypePublic)
{
    using namespace brevix;
    using Self = GuidedRaceTournament;
    d.AddField("guided", &Self::guided, kFieldPrivate | kFieldNotSerialized);
    d.AddField("before", &Self::before, kFieldPrivate | kFieldNotSerialized);
    d.AddMethod<&Self::Awake>("Awake", kMethodPrivate);
    d.AddMethod<&Self::OnDestroy>("OnDestroy", kMethodPrivate);
}
} // namespace Game
