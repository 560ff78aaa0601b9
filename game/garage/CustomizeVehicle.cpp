/*
 * Exchanges the chassis, wheels and exhaust of a kart and animates the pieces around the new part.
 * Each fitting first settles on an identifier whose prefabs load, then replaces the old part,
 * records the identifier in UserInfo and, if asked, starts the animation for its kind. The
 * animations find pieces by name among the root's direct children and skip missing ones. Since a
 * new fitting can begin while the last animation still runs, GetPartsOriginalPos captures the
 * resting layout once and SetPartsOriginalPos stops the tweens and restores it.
 */
#include "game/garage/CustomizeVehicle.h"

#include "game/GameScripts.h"
#include "game/garage/KartParts.h"
#include "game/online/UserInfo.h"
#include "game/save/GhostPrefs.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "platform/tween/iTween.h"
#include "scriptapi/Core/Resources.h"

namespace Game
{
namespace customizevehicle_detail
{
using brevix::Strings;
using OrmelEngine::Transform;
using OrmelEngine::Vector3;
using Tween::iTween;

// The handlebar's and the exhaust's places on every kart root.
constexpr Vector3 kHandlebarPosition{0.3412605f, 0.4374467f, -0.05524467f};
constexpr Vector3 kExhaustPosition{0.427f, 0.33f, -0.055f};
// Longer than the 0.1 delay CustomPart puts before a fitting, so a second tap can arrive in the
// middle of a punch.
constexpr float kPunchTime = 0.75f;
constexpr float kGrowTime = 0.25f;
// The wheels in the order the animations visit them.
constexpr const char16_t* kWheelPivots[] = {u"pivot_rueda_DI", u"pivot_rueda_DR", u"pivot_rueda_TI",
                                            u"pivot_rueda_TD"};

brevix::String* T(const char16_t* text)
{
    return brevix::Intern(text);
}

// The first direct child whose name contains the text; null when none does.
Transform* FindThisPart(const char16_t* partName, Transform* patern)
{
    // Matches on a piece of the name, so u"CHS" finds the chassis whatever its number. With two
    // matches the lower child index wins, which makes the moment of the call matter while a part
    // is being exchanged.
    int32_t count = patern->get_childCount();
    for (int32_t i = 0; i < count; ++i)
    {
        Transform* child = patern->GetChild(i);
        if (Strings::Contains(child->get_name(), T(partName)))
            return child;
    }
    return nullptr;
}

// Every kart root needs this child: chassis and exhaust are created at it, and the animations read
// the chassis's resting place from it.
Transform* MountingPoint(Transform* root)
{
    return brevix::NotNull(root->FindChild(T(u"pivot_master")));
}

// The identifier whose prefabs all load (`suffixes` null-ended), or the kind's default, which is
// then saved under the kind's key so that the next read finds a part that exists.
brevix::String* Loadable(const char16_t* folder, brevix::String* id, const char16_t* const* suffixes,
                         const char16_t* key, const char16_t* fallback)
{
    // A null identifier skips the loop and goes straight to the default.
    bool found = id != nullptr;
    // Stops at the first prefab that is missing: wheels with "_FR" but no "_BK" count as not
    // found. The default itself is returned without this test.
    for (const char16_t* const* suffix = suffixes; found && *suffix != nullptr; ++suffix)
        found = OrmelEngine::Resources::Load(Strings::Concat(T(folder), id, T(*suffix))) != nullptr;
    if (found)
        return id;
    GhostPrefs::SetString(T(key), T(fallback));
    return T(fallback);
}

// A punch of the local position or angles along one axis; the value boxed as the tables give it
// (whole numbers as integers). A missing target is skipped.
void Punch(Transform* target, bool rotation, const char* axis, brevix::Object* amount, float delay = 0.0f)
{
    if (target == nullptr)
        return;
    brevix::Hashtable* args = Tween::Options({{axis, amount},
                                              {"time", brevix::BoxValue(kPunchTime)},
                                              {"islocal", brevix::BoxValue(true)}});
    // The key is added only for a real delay; otherwise the tween gets no delay entry at all.
    if (delay > 0.0f)
        args->Add(brevix::NewStringUtf8("delay"), brevix::BoxValue(delay));
    if (rotation)
        iTween::PunchRotation(target->get_gameObject(), args);
    else
        iTween::PunchPosition(target->get_gameObject(), args);
}

// Turns the first child of each pivot, not the pivot itself; a pivot that is missing or empty is
// passed over.
void PunchWheels(Transform* root, brevix::Object* amount, float delay)
{
    for (const char16_t* name : kWheelPivots)
    {
        Transform* pivot = root->FindChild(T(name));
        if (pivot != nullptr && pivot->get_childCount() > 0)
            Punch(pivot->GetChild(0), true, "y", amount, delay);
    }
}

// Sets a piece on its fixed place before a punch. A punch swings back to where it began, so a
// piece punched while out of place would stay out of place.
void Place(Transform* target, Vector3 position)
{
    if (target != nullptr)
        target->set_localPosition(position);
}

// The new part grows out of a flat sheet to its depth.
void GrowDepth(Transform* part, Vector3 scale)
{
    // Width and height are full at once and only z grows: a scale of (1, 1, 1) starts as (1, 1, 0)
    // and is complete after 0.25.
    part->set_localScale(Vector3{scale.x, scale.y, 0.0f});
    iTween::ScaleTo(part->get_gameObject(), Tween::Options({{"z", brevix::BoxValue(scale.z)},
                                                            {"time", brevix::BoxValue(kGrowTime)},
                                                            {"islocal", brevix::BoxValue(true)}}));
}

// The root jolts at once, most pieces follow after 0.1 and the exhaust after 0.15, so the shock
// seems to run through the kart. The new handlebar is passed in, while the other pieces are looked
// up by name.
void ChassisAnimation(Transform* root, Transform* chassis, Transform* handlebar, Vector3 scale)
{
    Transform* exhaust = FindThisPart(u"ESC", root);
    Place(exhaust, kExhaustPosition);
    Punch(exhaust, false, "z", brevix::BoxValue(-0.1f), 0.15f);
    Punch(FindThisPart(u"Armason", root), false, "z", brevix::BoxValue(-0.1f), 0.1f);
    Punch(FindThisPart(u"amortiguadores", root), false, "z", brevix::BoxValue(-0.1f), 0.1f);
    Punch(handlebar, false, "z", brevix::BoxValue(-0.1f), 0.1f);
    Punch(FindThisPart(u"motor", root), false, "y", brevix::BoxValue(-0.1f), 0.1f);
    PunchWheels(root, brevix::BoxValue(int32_t{10}), 0.1f);
    Punch(root, false, "x", brevix::BoxValue(-0.05f));
    // The chassis tips down from 60 degrees while it grows.
    chassis->set_localEulerAngles(chassis->get_localEulerAngles() + Vector3{60.0f, 0.0f, 0.0f});
    GrowDepth(chassis, scale);
    // Ends at a local x angle of 0, whatever angle the prefab came with.
    iTween::RotateTo(chassis->get_gameObject(), Tween::Options({{"x", brevix::BoxValue(int32_t{0})},
                                                                {"time", brevix::BoxValue(kGrowTime)},
                                                                {"islocal", brevix::BoxValue(true)}}));
}

// Here chassis, handlebar and exhaust are put in place and then punched; the wheels' own movement
// is left to FitWheels, which receives the same animation flag.
void WheelsAnimation(Transform* root)
{
    Punch(FindThisPart(u"Armason", root), false, "z", brevix::BoxValue(0.25f));
    Punch(FindThisPart(u"amortiguadores", root), false, "z", brevix::BoxValue(0.25f));
    Transform* handlebar = FindThisPart(u"manubrio", root);
    Place(handlebar, kHandlebarPosition);
    Punch(handlebar, false, "z", brevix::BoxValue(0.25f));
    Transform* chassis = FindThisPart(u"CHS", root);
    Place(chassis, MountingPoint(root)->get_localPosition());
    Punch(chassis, false, "y", brevix::BoxValue(0.25f));
    Transform* exhaust = FindThisPart(u"ESC", root);
    Place(exhaust, kExhaustPosition);
    Punch(exhaust, false, "y", brevix::BoxValue(0.25f));
}

// The new exhaust only grows and is not punched; the rest of the kart reacts round it, with a
// stronger kick of the wheels and root than for a chassis.
void ExhaustAnimation(Transform* root, Transform* exhaust, Vector3 scale)
{
    Transform* chassis = FindThisPart(u"CHS", root);
    Transform* handlebar = FindThisPart(u"manubrio", root);
    Place(chassis, MountingPoint(root)->get_localPosition());
    Place(handlebar, kHandlebarPosition);
    Punch(chassis, false, "y", brevix::BoxValue(0.1f));
    Punch(FindThisPart(u"Armason", root), false, "z", brevix::BoxValue(0.1f));
    Punch(FindThisPart(u"amortiguadores", root), false, "z", brevix::BoxValue(0.1f));
    Punch(handlebar, false, "z", brevix::BoxValue(0.1f));
    PunchWheels(root, brevix::BoxValue(int32_t{45}), 0.0f);
    Punch(root, false, "x", brevix::BoxValue(-0.125f));
    GrowDepth(exhaust, scale);
}
} // namespace customizevehicle_detail

namespace cv = customizevehicle_detail;

// CustomPart::ItemOrder compares these three with its items' identifiers to find the item that
// leads the column.
brevix::String* CustomizeVehicle::MyWheels = nullptr;
brevix::String* CustomizeVehicle::MyChasis = nullptr;
brevix::String* CustomizeVehicle::MyEscape = nullptr;
// One captured layout for the whole game: the children's local positions by index, then the root's
// own in the last slot. Null until the first capture, and a new capture replaces it.
brevix::Array<OrmelEngine::Vector3>* CustomizeVehicle::PartsStartPosition = nullptr;

// Fits the three saved parts without animation. Unloading comes last, when the new parts are
// already in use and assets that were loaded only for the old ones can go.
void CustomizeVehicle::LoadCustom(cv::Transform* Moto, bool lights)
{
    Chasis(Moto, UserInfo::get_MotoChasis(), false, lights);
    Escape(Moto, UserInfo::get_MotoEscape(), false);
    Wheels(Moto, UserInfo::get_MotoWheels(), false);
    OrmelEngine::Resources::UnloadUnusedAssets();
}

// Fits a chassis together with the handlebar it brings along. The identifier is settled before the
// old part is destroyed, so a part that does not load is replaced by the default rather than
// leaving the kart without one.
void CustomizeVehicle::Chasis(cv::Transform* Parent, brevix::String* TypeChasis, bool _Animation, bool lights)
{
    using cv::Transform;
    brevix::NotNull(Parent);
    Transform* pivot = cv::MountingPoint(Parent);
    const char16_t* whole[] = {u"", nullptr};
    brevix::String* id = cv::Loadable(u"Moto/Parts/Chasis/", TypeChasis, whole, u"MyChasis", u"CHS-001");
    // The old chassis goes before the new one is created, so that a removal by kind cannot take
    // the new one too.
    KartParts::DestroyParts(Parent, CodePart::CHS);
    Transform* chassis =
        brevix::NotNull(KartParts::InstantiateAt(cv::Strings::Concat(cv::T(u"Moto/Parts/Chasis/"), id), pivot))
            ->get_transform();
    // Read before the change of parent, which can alter the local scale; the value is put back or
    // grown to at the end.
    cv::Vector3 scale = chassis->get_localScale();
    chassis->set_parent(Parent);
    chassis->set_localPosition(pivot->get_localPosition());

    // Every chassis brings its own handlebar, which takes the old one's place and size.
    Transform* handlebar = brevix::NotNull(chassis->FindChild(cv::T(u"manubrio")));
    // The old handlebar is looked up while the new one still hangs under the chassis; after the
    // new one joins the root, the same search could return either.
    Transform* old = cv::FindThisPart(u"manubrio", Parent);
    handlebar->set_parent(Parent);
    handlebar->set_localPosition(cv::kHandlebarPosition);
    if (old != nullptr)
    {
        handlebar->set_localScale(old->get_localScale());
        OrmelEngine::Object::Destroy(old->get_gameObject());
    }
    // Stores the settled identifier, not the requested one: if "CHS-099" does not load, "CHS-001"
    // is recorded.
    UserInfo::set_MotoChasis(id);
    if (_Animation)
        cv::ChassisAnimation(Parent, chassis, handlebar, scale);
    else
        chassis->set_localScale(scale);
    KartParts::SetLights(chassis, lights);
}

void CustomizeVehicle::Wheels(cv::Transform* Parent, brevix::String* TypeWheel, bool _Animation)
{
    brevix::NotNull(Parent);
    // A wheel part needs both prefabs, and the null ends the list for Loadable's loop.
    const char16_t* ends[] = {u"_FR", u"_BK", nullptr};
    brevix::String* id = cv::Loadable(u"Moto/Parts/Wheels/", TypeWheel, ends, u"MyWheels", u"WHL-001");
    KartParts::FitWheels(Parent, id, _Animation);
    UserInfo::set_MotoWheels(id);
    if (_Animation)
        cv::WheelsAnimation(Parent);
}

void CustomizeVehicle::Escape(cv::Transform* Parent, brevix::String* TypeEscape, bool _Animation)
{
    using cv::Transform;
    brevix::NotNull(Parent);
    const char16_t* whole[] = {u"", nullptr};
    brevix::String* id = cv::Loadable(u"Moto/Parts/Escape/", TypeEscape, whole, u"MyEscape", u"ESC-001");
    // Same sequence as for a chassis: settle the identifier, remove the old part, then create the
    // new one.
    KartParts::DestroyParts(Parent, CodePart::ESC);
    Transform* exhaust = brevix::NotNull(KartParts::InstantiateAt(cv::Strings::Concat(cv::T(u"Moto/Parts/Escape/"), id),
                                                                  cv::MountingPoint(Parent)))
                             ->get_transform();
    cv::Vector3 scale = exhaust->get_localScale();
    // The exhaust keeps its world placement at the mounting point.
    exhaust->set_parent(Parent);
    UserInfo::set_MotoEscape(id);
    // The scale read before the change of parent is reached either by growing or at once, so both
    // ways end at the same size.
    if (_Animation)
        cv::ExhaustAnimation(Parent, exhaust, scale);
    else
        exhaust->set_localScale(scale);
}

// Has to run while the kart is at rest with its parts fitted, since these positions are what every
// later restore returns to.
void CustomizeVehicle::GetPartsOriginalPos(cv::Transform* Parent)
{
    brevix::NotNull(Parent);
    int32_t count = Parent->get_childCount();
    // One slot more than there are children: six children give seven entries, with the root at
    // index 6.
    PartsStartPosition = brevix::NewArray<cv::Vector3>(static_cast<uint64_t>(count) + 1);
    for (int32_t i = 0; i < count; ++i)
        (*PartsStartPosition)[i] = Parent->GetChild(i)->get_localPosition();
    (*PartsStartPosition)[count] = Parent->get_localPosition();
}

// Puts children and root back to the captured local positions. Entries are matched by child index,
// so the result relies on the children standing in the order they had at the capture; without a
// capture nothing happens.
void CustomizeVehicle::SetPartsOriginalPos(cv::Transform* Parent)
{
    brevix::NotNull(Parent);
    if (PartsStartPosition == nullptr)
        return;
    int32_t captured = static_cast<int32_t>(PartsStartPosition->Count()) - 1;
    // A root that lost children since the capture gets back those it still has.
    int32_t count = captured < Parent->get_childCount() ? captured : Parent->get_childCount();
    for (int32_t i = 0; i < count; ++i)
    {
        cv::Transform* child = Parent->GetChild(i);
        // The tween is stopped first, because one still running would overwrite the position in
        // its next step.
        cv::iTween::Stop(child->get_gameObject());
        child->set_localPosition((*PartsStartPosition)[i]);
    }
    cv::iTween::Stop(Parent->get_gameObject());
    // The root's entry sits at captured, not at count, which is smaller when the root has lost
    // children.
    Parent->set_localPosition((*PartsStartPosition)[captured]);
}

// Registers only statics and static methods; callers such as CustomPart use them without an
// instance and pass the kart's root each time.
BREVIX_DEFINE_CLASS(CustomizeVehicle, OrmelEngine::BrevixBehaviour, kGameImage, "", "CustomizeVehicle",
                    brevix::kTypePublic)
{
    using namespace brevix;
    d.AddStaticField("MyWheels", &CustomizeVehicle::MyWheels);
    d.AddStaticField("MyChasis", &CustomizeVehicle::MyChasis);
    d.AddStaticField("MyEscape", &CustomizeVehicle::MyEscape);
    d.AddStaticField("PartsStartPosition", &CustomizeVehicle::PartsStartPosition);
    d.AddMethod<&CustomizeVehicle::LoadCustom>("LoadCustom", kMethodPublic, {"Moto", "lights"});
    d.AddMethod<&CustomizeVehicle::Chasis>("Chasis", kMethodPublic, {"Parent", "TypeChasis", "_Animation", "lights"});
    d.AddMethod<&CustomizeVehicle::Wheels>("Wheels", kMethodPublic, {"Parent", "TypeWheel", "_Animation"});
    d.AddMethod<&CustomizeVehicle::Escape>("Escape", kMethodPublic, {"Parent", "TypeEscape", "_Animation"});
    d.AddMethod<&CustomizeVehicle::GetPartsOriginalPos>("GetPartsOriginalPos", kMethodPublic, {"Parent"});
    d.AddMethod<&CustomizeVehicle::SetPartsOriginalPos>("SetPartsOriginalPos", kMethodPublic, {"Parent"});
}
} // namespace Game
