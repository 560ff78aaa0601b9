/*
 * Swaps the parts on a kart body by matching tag prefixes and pivot names. FitWheels ties the
 * helpers together: for each child of the body it clears the old wheels with DestroyParts, finds
 * the pivot's row in a fixed table, and has InstantiateAt make the new wheel there. No state is
 * kept between calls; the results live in the transforms passed in.
 */
#include "game/garage/KartParts.h"

#include "game/GameScripts.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "platform/tween/iTween.h"
#include "scriptapi/Core/Resources.h"

namespace Game
{
namespace
{
using brevix::Strings;
using OrmelEngine::Transform;
using OrmelEngine::Vector3;

// These texts are compared with the start of part tags, so they must stay equal to the prefixes
// used on the prefabs.
const char16_t* CodeName(CodePart code)
{
    switch (code)
    {
    case CodePart::WHL:
        return u"WHL";
    case CodePart::CHS:
        return u"CHS";
    case CodePart::ESC:
        return u"ESC";
    }
    return u"";
}

struct WheelPivot
{
    const char16_t* name;
    const char16_t* suffix;
    bool mirrored;
};

// One row for each wheel pivot: the suffix picks the prefab and the flag tells whether its scale
// is negated. A body child whose name isn't here gets no wheel.
constexpr WheelPivot kWheelPivots[] = {
    {u"pivot_rueda_DI", u"_FR", true},
    {u"pivot_rueda_DR", u"_FR", false},
    {u"pivot_rueda_TD", u"_BK", false},
    {u"pivot_rueda_TI", u"_BK", true},
};

const WheelPivot* FindWheelPivot(brevix::String* name)
{
    for (const WheelPivot& pivot : kWheelPivots)
        if (Strings::Equals(name, brevix::Intern(pivot.name)))
            return &pivot;
    return nullptr;
}
} // namespace

bool KartParts::AnalizePart(brevix::String* tag, CodePart code)
{
    if (tag == nullptr)
        return false;
    int32_t dash = Strings::IndexOf(tag, u'-');
    // "WHL-7" has its dash at 3 and gives "WHL"; the match is exact, so "WHLS-7" is not a wheel.
    brevix::String* prefix = dash < 0 ? tag : Strings::Substring(tag, 0, dash);
    return Strings::Equals(prefix, brevix::Intern(CodeName(code)));
}

void KartParts::DestroyParts(Transform* parent, CodePart code)
{
    brevix::NotNull(parent);
    // Destroy takes effect at the end of the frame, so the count and the indices hold throughout
    // the loop. Immediate removal would shift the children and skip some.
    int32_t count = parent->get_childCount();
    for (int32_t i = 0; i < count; ++i)
    {
        Transform* child = parent->GetChild(i);
        if (AnalizePart(child->get_tag(), code))
            OrmelEngine::Object::Destroy(child->get_gameObject());
    }
}

OrmelEngine::GameObject* KartParts::InstantiateAt(brevix::String* path, Transform* at)
{
    brevix::NotNull(at);
    OrmelEngine::Object* prefab = OrmelEngine::Resources::Load(path);
    // The instance isn't parented here; the caller has to attach it if it should move with the
    // kart.
    return OrmelEngine::StrictCast<OrmelEngine::GameObject>(
        OrmelEngine::Object::Instantiate(prefab, at->get_position(), at->get_rotation()));
}

void KartParts::FitWheels(Transform* body, brevix::String* id)
{
    FitWheels(body, id, false);
}

void KartParts::FitWheels(Transform* body, brevix::String* id, bool animated)
{
    brevix::NotNull(body);
    brevix::String* folder = brevix::Intern(u"Moto/Parts/Wheels/");
    int32_t count = body->get_childCount();
    for (int32_t i = 0; i < count; ++i)
    {
        Transform* pivot = body->GetChild(i);
        // Must run before the new wheel is attached, or that wheel would match the tag and be
        // destroyed with the old one. It runs for every child, also those that get no wheel.
        DestroyParts(pivot, CodePart::WHL);
        const WheelPivot* wheelPivot = FindWheelPivot(pivot->get_name());
        if (wheelPivot == nullptr)
            continue;
        // An id of "WHL-2" at a front pivot gives "Moto/Parts/Wheels/WHL-2_FR".
        brevix::String* path = Strings::Concat(folder, id, brevix::Intern(wheelPivot->suffix));
        Transform* wheel = brevix::NotNull(InstantiateAt(path, pivot))->get_transform();
        // Read before parenting, because set_parent keeps the world size and may rewrite the local
        // scale. The prefab's own value is put back afterwards.
        Vector3 scale = wheel->get_localScale();
        // Negating all three axes, (1, 1, 1) to (-1, -1, -1), equals a mirror image plus a half
        // turn, so one prefab serves both sides.
        if (wheelPivot->mirrored)
            scale = Vector3{-scale.x, -scale.y, -scale.z};
        wheel->set_parent(pivot);
        if (!animated)
        {
            wheel->set_localScale(scale);
            continue;
        }
        // The new wheel springs out of nothing to its size.
        wheel->set_localScale(Vector3{0.0f, 0.0f, 0.0f});
        // The goal is the signed scale, so a mirrored wheel grows from 0 towards negative values.
        Tween::iTween::ScaleTo(wheel->get_gameObject(),
                               Tween::Options({{"scale", brevix::BoxValue(scale)},
                                               {"islocal", brevix::BoxValue(true)},
                                               {"time", brevix::BoxValue(0.35f)},
                                               {"easetype", brevix::BoxValue(Tween::EaseType::spring)}}));
    }
}

void KartParts::SetLights(Transform* chassis, bool lights)
{
    brevix::NotNull(chassis);
    brevix::String* light = brevix::Intern(u"light_vehicle");
    int32_t count = chassis->get_childCount();
    for (int32_t i = 0; i < count; ++i)
    {
        // Inactive children are still counted and returned, so lights that were switched off can
        // be found and switched on again.
        Transform* child = chassis->GetChild(i);
        if (Strings::Equals(child->get_name(), light))
            child->get_gameObject()->SetActive(lights);
    }
}

BREVIX_DEFINE_CLASS(KartParts, brevix::Object, kGameImage, "", "KartParts", brevix::kTypePublic)
{
    using namespace brevix;
    d.AddMethod<&KartParts::AnalizePart>("AnalizePart", kMethodPublic, {"tag", "code"});
    d.AddMethod<&KartParts::DestroyParts>("DestroyParts", kMethodPublic, {"parent", "code"});
    d.AddMethod<&KartParts::InstantiateAt>("InstantiateAt", kMethodPublic, {"path", "at"});
    // FitWheels has two overloads, and the cast picks the one to register; the bare name would be
    // ambiguous.
    d.AddMethod<static_cast<void (*)(Transform*, brevix::String*)>(&KartParts::FitWheels)>("FitWheels", kMethodPublic,
                                                                                          {"body", "id"});
    d.AddMethod<static_cast<void (*)(Transform*, brevix::String*, bool)>(&KartParts::FitWheels)>(
        "FitWheels", kMethodPublic, {"body", "id", "animated"});
    d.AddMethod<&KartParts::SetLights>("SetLights", kMethodPublic, {"chassis", "lights"});
}
} // namespace Game

BREVIX_DEFINE_ENUM(Game::CodePart, Game::kGameImage, "", "CodePart")
{
    // The names match the texts CodeName returns, so a new code needs an entry in both places.
    BREVIX_ENUM_VALUE(Game::CodePart, WHL);
    BREVIX_ENUM_VALUE(Game::CodePart, CHS);
    BREVIX_ENUM_VALUE(Game::CodePart, ESC);
}
