/*
 * Builds a kart on a given body by swapping its parts one kind at a time. LoadCustom records the
 * identifiers and runs the chassis, exhaust and wheel steps; each can also be called alone to
 * change a single part. The chassis and exhaust steps remove the old part, create the new one at
 * the body's mounting point and then attach it to the body, while wheels are left wholly to
 * KartParts.
 */
#include "game/race/LoadVehicle.h"

#include "game/GameScripts.h"
#include "game/garage/CustomizeVehicle.h"
#include "game/garage/UpgradeStats.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"

namespace Game
{
namespace
{
using brevix::Strings;
using OrmelEngine::Transform;
using OrmelEngine::Vector3;

brevix::String* OrDefault(brevix::String* id, const char16_t* fallback)
{
    return Strings::IsNullOrEmpty(id) ? brevix::Intern(fallback) : id;
}

// Looks among the body's children by exact name. A null body or one without this child raises an
// exception, so no part is created at a wrong place.
Transform* MountingPoint(Transform* body)
{
    return brevix::NotNull(brevix::NotNull(body)->FindChild(brevix::Intern(u"pivot_master")));
}

// A new instance of the part at the body's mounting point.
Transform* MountPart(Transform* body, const char16_t* folder, brevix::String* id)
{
    // The folder and identifier are joined as they are, so the folder has to end in a slash:
    // "Moto/Parts/Chasis/" and "CHS-001" give "Moto/Parts/Chasis/CHS-001".
    Transform* part =
        brevix::NotNull(KartParts::InstantiateAt(Strings::Concat(brevix::Intern(folder), id), MountingPoint(body)))
            ->get_transform();
    return part;
}

// Setting the parent keeps the part's size in the world and so rewrites its local scale. Putting
// the old local scale back makes the part scale with the body: under a body of scale 2, a part of
// local scale 1 would become 0.5, and is set to 1 again.
void AttachKeepingScale(Transform* part, Transform* body)
{
    Vector3 scale = part->get_localScale();
    part->set_parent(body);
    part->set_localScale(scale);
}
} // namespace

brevix::String* LoadVehicle::MyChasis = nullptr;
brevix::String* LoadVehicle::MyEscape = nullptr;
brevix::String* LoadVehicle::MyWheels = nullptr;

void LoadVehicle::LoadCustom(Transform* body, brevix::String* chasis, brevix::String* escape, brevix::String* wheels,
                             bool lights)
{
    // The fields keep the identifiers as passed. A null stays null here even though the default
    // part is built.
    MyChasis = chasis;
    MyEscape = escape;
    MyWheels = wheels;
    Chasis(body, OrDefault(MyChasis, u"CHS-001"), lights);
    Escape(body, OrDefault(MyEscape, u"ESC-001"));
    Wheels(body, OrDefault(MyWheels, u"WHL-001"));
}

void LoadVehicle::Chasis(Transform* body, brevix::String* id, bool lights)
{
    // Old parts go first, while the new chassis is not yet on the body, so the removal by code
    // cannot take the new one.
    KartParts::DestroyParts(brevix::NotNull(body), CodePart::CHS);
    Transform* chassis = MountPart(body, u"Moto/Parts/Chasis/", id);

    brevix::String* handlebarName = brevix::Intern(u"manubrio");
    Transform* handlebar = brevix::NotNull(chassis->FindChild(handlebarName));
    // The search has to come before the new handlebar joins the body. Afterwards it could find the
    // new one, and the code below would destroy it.
    OrmelEngine::GameObject* old = FindThisPart(handlebarName, body);
    handlebar->set_parent(body);
    if (old != nullptr)
    {
        // Position and scale are taken over, but the rotation stays the one the new handlebar
        // brought from its chassis.
        Transform* oldPlace = old->get_transform();
        handlebar->set_localPosition(oldPlace->get_localPosition());
        handlebar->set_localScale(oldPlace->get_localScale());
        OrmelEngine::Object::Destroy(old);
    }

    AttachKeepingScale(chassis, body);
    // The handlebar has left the chassis by now, so it is not below the transform passed here.
    KartParts::SetLights(chassis, lights);
}

void LoadVehicle::Escape(Transform* body, brevix::String* id)
{
    KartParts::DestroyParts(brevix::NotNull(body), CodePart::ESC);
    AttachKeepingScale(MountPart(body, u"Moto/Parts/Escape/", id), body);
}

void LoadVehicle::Wheels(Transform* body, brevix::String* id)
{
    KartParts::FitWheels(body, id);
}

OrmelEngine::GameObject* LoadVehicle::FindThisPart(brevix::String* prefix, Transform* body)
{
    brevix::NotNull(body);
    int32_t count = body->get_childCount();
    for (int32_t i = 0; i < count; ++i)
    {
        Transform* child = body->GetChild(i);
        brevix::String* name = child->get_name();
        // "manubrio-02" has its dash at 8 and is compared as "manubrio"; a name without a dash is
        // compared whole, so "manubrio(Clone)" does not match "manubrio".
        int32_t dash = Strings::IndexOf(name, u'-');
        if (Strings::Equals(dash < 0 ? name : Strings::Substring(name, 0, dash), prefix))
            return child->get_gameObject();
    }
    return nullptr;
}

void LoadCustomizations::Start()
{
    CustomizeVehicle::LoadCustom(car, false);
    RaceCharracterSelection::LoadCharracter(car, nullptr);
}

BREVIX_DEFINE_CLASS(LoadVehicle, OrmelEngine::BrevixBehaviour, kGameImage, "", "LoadVehicle", brevix::kTypePublic)
{
    using namespace brevix;
    d.AddStaticField("MyChasis", &LoadVehicle::MyChasis);
    d.AddStaticField("MyEscape", &LoadVehicle::MyEscape);
    d.AddStaticField("MyWheels", &LoadVehicle::MyWheels);
    d.AddMethod<&LoadVehicle::LoadCustom>("LoadCustom", kMethodPublic, {"body", "chasis", "escape", "wheels", "lights"});
    d.AddMethod<&LoadVehicle::Chasis>("Chasis", kMethodPublic, {"body", "id", "lights"});
    d.AddMethod<&LoadVehicle::Escape>("Escape", kMethodPublic, {"body", "id"});
    d.AddMethod<&LoadVehicle::Wheels>("Wheels", kMethodPublic, {"body", "id"});
    // Defined in the header, where it forwards to KartParts; registered here so that scripts reach
    // it under this class too.
    d.AddMethod<&LoadVehicle::AnalizePart>("AnalizePart", kMethodPublic, {"tag", "code"});
    d.AddMethod<&LoadVehicle::FindThisPart>("FindThisPart", kMethodPublic, {"prefix", "body"});
}

BREVIX_DEFINE_CLASS(LoadCustomizations, OrmelEngine::BrevixBehaviour, kGameImage, "", "LoadCustomizations",
                    brevix::kTypePublic)
{
    using namespace brevix;
    d.AddField("car", &LoadCustomizations::car);
    d.AddMethod<&LoadCustomizations::Start>("Start", kMethodPrivate);
}
} // namespace Game
