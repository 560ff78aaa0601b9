/*
 * Ties the active state of one game object to the static show events of `IM`. `SetUp` subscribes
 * the handlers and `OnDestroy` takes the same four off again. They stay subscribed while the
 * object is inactive, which is how `InitAnim` can bring it back. Handlers and the delayed `Die`
 * are named by string, so those strings must match the names registered at the end.
 */
#include "game/frontend/InterfaceMenu.h"

#include "game/GameScripts.h"
#include "game/frontend/OptionsController.h"
#include "game/frontend/UIManager.h"
#include "platform/script_runtime/Exception.h"
#include "scriptapi/Core/SerializationAttributes.h"

namespace Game
{
namespace interfacemenu_detail
{
template <class D>
D* Own(InterfaceMenu* menu, const char* method, int32_t parameters)
{
    return Handler<D>(InterfaceMenu::StaticClass(), menu, method, parameters);
}

// The options menu's behaviour sits in a library above the hub manager's, so its set-up is
// called through the script runtime.
void SetUpController(OrmelEngine::BrevixBehaviour* controller)
{
    // The search starts at the object's runtime class and climbs, so an inherited SetUp is found
    // too; static ones are rejected because the call passes an instance.
    const brevix::Method* setUp =
        brevix::ClassFindMethodInHierarchy(controller->klass, "SetUp", 0, brevix::kFilterRejectStatic);
    if (setUp == nullptr)
        brevix::RaiseInvalidOperation("The options menu has no SetUp");
    // Invoke hands a script exception back through this pointer; rethrowing it lets the failure
    // reach the caller of `SetUp`.
    brevix::Object* exception = nullptr;
    brevix::Invoke(setUp, controller, nullptr, &exception);
    if (exception != nullptr)
        brevix::Throw(static_cast<brevix::Exception*>(exception));
}
} // namespace interfacemenu_detail

InterfaceMenu* InterfaceMenu::instance = nullptr;

void InterfaceMenu::SetUp()
{
    using namespace interfacemenu_detail;
    instance = this;
    IM::add_ShowMainMenu(Own<brevix::Action>(this, "EndAnim", 0));
    IM::add_ShowCustomize(Own<brevix::ActionOf<CustomState>>(this, "InitAnim", 1));
    IM::add_ShowTournamentList(Own<brevix::Action>(this, "EndAnim", 0));
    IM::add_ShowTournament(Own<brevix::ActionOf<TournamentDesc*>>(this, "EndAnimT", 1));
    // A hub made of a few of its screens may hold the menu without its buttons or controller.
    if (OrmelEngine::Object::op_Implicit(menuButtons))
        menuButtons->SetActive(true);
    if (OrmelEngine::Object::op_Implicit(controller))
        SetUpController(controller);
}

void InterfaceMenu::OnDestroy()
{
    using namespace interfacemenu_detail;
    // These delegates are newly built, so removal depends on their matching the subscribed ones by
    // target and method.
    IM::remove_ShowMainMenu(Own<brevix::Action>(this, "EndAnim", 0));
    IM::remove_ShowCustomize(Own<brevix::ActionOf<CustomState>>(this, "InitAnim", 1));
    IM::remove_ShowTournamentList(Own<brevix::Action>(this, "EndAnim", 0));
    IM::remove_ShowTournament(Own<brevix::ActionOf<TournamentDesc*>>(this, "EndAnimT", 1));
}

void InterfaceMenu::InitAnim(CustomState)
{
    // A pending `Die` must go first: with a main menu announcement at 0 s and the garage at 0.4 s,
    // it would otherwise switch the object off at 1 s.
    CancelInvoke(brevix::Intern(u"Die"));
    get_gameObject()->SetActive(true);
}

void InterfaceMenu::EndAnim() { Invoke(brevix::Intern(u"Die"), kDieDelay); }

// The parameter is there to fit the event's delegate type; the tournament itself is ignored.
void InterfaceMenu::EndAnimT(TournamentDesc*) { EndAnim(); }

void InterfaceMenu::Die() { get_gameObject()->SetActive(false); }

BREVIX_DEFINE_CLASS(InterfaceMenu, OrmelEngine::BrevixBehaviour, kGameImage, "", "InterfaceMenu", brevix::kTypePublic)
{
    using namespace brevix;
    using OrmelEngine::Serialization::StoredField;
    using Self = InterfaceMenu;
    d.AddStaticField("instance", &Self::instance);
    StoredField(d.AddField("controller", &Self::controller));
    StoredField(d.AddField("menuButtons", &Self::menuButtons));
    d.AddMethod<&Self::SetUp>("SetUp", kMethodPublic);
    d.AddMethod<&Self::OnDestroy>("OnDestroy", kMethodPrivate);
    d.AddMethod<&Self::InitAnim>("InitAnim", kMethodPrivate, {"state"});
    d.AddMethod<&Self::EndAnim>("EndAnim", kMethodPrivate);
    d.AddMethod<&Self::EndAnimT>("EndAnimT", kMethodPrivate, {"t"});
    d.AddMethod<&Self::Die>("Die", kMethodPrivate);
}
} // namespace Game
