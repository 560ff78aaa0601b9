/*
 * Gives the hub's garage scripts their class descriptions and the small parts of their behaviour
 * that other code calls: switching the selection arrows and ending a vehicle's customizing state.
 */
#include "game/frontend/HubGarageForms.h"

#include "game/GameScripts.h"
#include "scriptapi/Core/SerializationAttributes.h"

namespace Game
{
bool CharracterSelection::cantBuyNotice = false;

// Shows or hides both arrows together. One that is not assigned is skipped, and the other is still
// switched.
void CharracterSelection::Arrows(bool b)
{
    for (OrmelEngine::GameObject* arrow : {ArrowLeft, ArrowRight})
        if (OrmelEngine::Object::op_Implicit(arrow))
            arrow->SetActive(b);
}

// Only lowers the flag; nothing else is undone here.
void SlideVehicle::CancelCustom() { customizing = false; }

BREVIX_DEFINE_CLASS(CharracterSelection, OrmelEngine::BrevixBehaviour, kGameImage, "", "CharracterSelection",
                    brevix::kTypePublic)
{
    using namespace brevix;
    using OrmelEngine::Serialization::StoredField;
    using Self = CharracterSelection;
    d.AddStaticField("cantBuyNotice", &Self::cantBuyNotice);
    StoredField(d.AddField("ArrowLeft", &Self::ArrowLeft));
    StoredField(d.AddField("ArrowRight", &Self::ArrowRight));
    d.AddMethod<&Self::Arrows>("Arrows", kMethodPublic, {"b"});
}

BREVIX_DEFINE_CLASS(SlideVehicle, OrmelEngine::BrevixBehaviour, kGameImage, "", "SlideVehicle", brevix::kTypePublic)
{
    using namespace brevix;
    // Described without the stored mark that the arrows above carry.
    d.AddField("customizing", &SlideVehicle::customizing);
    d.AddMethod<&SlideVehicle::CancelCustom>("CancelCustom");
}

BREVIX_DEFINE_CLASS(RotateCameraVehicle, OrmelEngine::BrevixBehaviour, kGameImage, "", "RotateCameraVehicle",
                    brevix::kTypePublic)
{
}
} // namespace Game
