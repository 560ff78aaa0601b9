/*
 * Runs a tap-driven menu in three steps: connection type, game type, then the join panel. Update
 * tests a tap against the current step's buttons and starts a coroutine that cross-fades from one
 * child panel to the next. MultState is the shared state: it decides which buttons count and moves
 * on as the fade begins. Panels are found by name, so the scene's children must carry the names
 * used here.
 */
#include "game/frontend/MultiplayerEntry.h"

#include "game/GameScripts.h"
#include "platform/tween/iTween.h"
#include "scriptapi/Core/Coroutine.h"
#include "scriptapi/Core/Input.h"
#include "scriptapi/Core/SerializationAttributes.h"
#include "scriptapi/Core/Transform.h"
#include "scriptapi/Graphics/Camera.h"
#include "scriptapi/Graphics/Material.h"
#include "scriptapi/Graphics/Renderer.h"
#include "scriptapi/Physics/Physics.h"
#include "scriptapi/Physics/PhysicsComponents.h"

namespace Game
{
namespace multiplayerentrydetail
{
// A step panel among the component's children; a missing one is an error of the scene.
OrmelEngine::Transform* Panel(OrmelEngine::Transform* root, const char16_t* name)
{
    return brevix::NotNull(root->Find(brevix::Intern(name)));
}

// Starts a tween on each direct child and returns at once; deeper descendants are not looped over
// here. The caller waits kFadeTime itself.
void FadeChildren(OrmelEngine::Transform* panel, float alpha)
{
    for (int32_t i = 0; i < panel->get_childCount(); ++i)
        Tween::iTween::ColorTo(panel->GetChild(i)->get_gameObject(),
                               Tween::Options({{"a", brevix::BoxValue(alpha)},
                                               {"time", brevix::BoxValue(MultiplayerConnection::kFadeTime)}}));
}
} // namespace multiplayerentrydetail

// Both buttons of a step lead to the same next step, and which one was hit is not kept.
// JoinCharracters is the last step and ignores taps.
void MultiplayerConnection::Update()
{
    if (!OrmelEngine::Input::GetMouseButtonDown(0))
        return;
    switch (MultState)
    {
    case Propieties::TypeConnection:
        if (RaycastImpact(btnWiFi) || RaycastImpact(btnBluetooth))
            StartCoroutine(Connection().AsEnumerator());
        break;
    case Propieties::TypeGame:
        if (RaycastImpact(btnJoinGame) || RaycastImpact(btnCreateGame))
            StartCoroutine(TypeOfGame().AsEnumerator());
        break;
    case Propieties::JoinCharracters:
        break;
    }
}

// Casts a ray from the interface camera through the pointer and asks the given collider alone, up
// to kRayLength.
bool MultiplayerConnection::RaycastImpact(OrmelEngine::Collider* c)
{
    OrmelEngine::Ray ray = brevix::NotNull(IfaceCam)->ScreenPointToRay(OrmelEngine::Input::get_mousePosition());
    OrmelEngine::RaycastHit hit{};
    return brevix::NotNull(c)->Raycast(ray, hit, kRayLength);
}

// Not a coroutine body itself: it passes on the one NextStep makes, with this step's panel names
// filled in.
brevix::Enumerator MultiplayerConnection::Connection()
{
    return NextStep(Propieties::TypeGame, u"TypeConnection", u"TypeGame");
}

brevix::Enumerator MultiplayerConnection::TypeOfGame()
{
    return NextStep(Propieties::JoinCharracters, u"TypeGame", u"JoinCharracters");
}

brevix::Enumerator MultiplayerConnection::NextStep(Propieties next, const char16_t* left, const char16_t* entered)
{
    // Set before the fade and its wait, so a second tap during the fade is tested against the next
    // step's buttons and cannot start the same step twice.
    MultState = next;
    OrmelEngine::Transform* from = multiplayerentrydetail::Panel(get_transform(), left);
    OrmelEngine::Transform* to = multiplayerentrydetail::Panel(get_transform(), entered);
    multiplayerentrydetail::FadeChildren(from, 0.0f);
    to->get_gameObject()->SetActive(true);
    // The new panel starts as transparent white and then fades in to alpha 1, so a tint set in the
    // scene is replaced. Each direct child must have a Renderer.
    for (int32_t i = 0; i < to->get_childCount(); ++i)
        to->GetChild(i)->GetComponent<OrmelEngine::Renderer>()->get_material()->set_color(OrmelEngine::Color{1, 1, 1, 0});
    multiplayerentrydetail::FadeChildren(to, 1.0f);
    auto* wait = OrmelEngine::NewWaitForSeconds(kFadeTime);
    co_yield wait;
    // Waits for the fade to end first; deactivating the old panel earlier would cut its fade-out
    // short.
    from->get_gameObject()->SetActive(false);
}

// The step and the references to the camera and buttons are marked as stored fields, so the scene
// can supply them, the starting step included.
BREVIX_DEFINE_CLASS(MultiplayerConnection, OrmelEngine::BrevixBehaviour, kGameImage, "", "MultiplayerConnection",
                    brevix::kTypePublic)
{
    using namespace brevix;
    using OrmelEngine::Serialization::StoredField;
    using Self = MultiplayerConnection;
    StoredField(d.AddField("MultState", &Self::MultState));
    StoredField(d.AddField("IfaceCam", &Self::IfaceCam));
    StoredField(d.AddField("btnWiFi", &Self::btnWiFi));
    StoredField(d.AddField("btnBluetooth", &Self::btnBluetooth));
    StoredField(d.AddField("btnJoinGame", &Self::btnJoinGame));
    StoredField(d.AddField("btnCreateGame", &Self::btnCreateGame));
    d.AddMethod<&Self::Update>("Update", kMethodPrivate);
    d.AddMethod<&Self::RaycastImpact>("RaycastImpact", kMethodPublic, {"c"});
    d.AddMethod<&Self::Connection>("Connection");
    d.AddMethod<&Self::TypeOfGame>("TypeOfGame");
}
} // namespace Game

// The names keep the code's spelling, JoinCharracters included, which is also the panel name that
// NextStep looks up.
BREVIX_DEFINE_ENUM(Game::MultiplayerConnection::Propieties, Game::kGameImage, "MultiplayerConnection", "Propieties")
{
    using P = Game::MultiplayerConnection::Propieties;
    BREVIX_ENUM_VALUE(P, TypeConnection);
    BREVIX_ENUM_VALUE(P, TypeGame);
    BREVIX_ENUM_VALUE(P, JoinCharracters);
}
