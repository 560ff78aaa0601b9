#include "game/garage/CustomizeVehicle.h"

#include "game/GameScripts.h"
#include "game/garage/KartParts.h"
#include "game/save/GhostPrefs.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "scriptapi/Core/Resources.h"

namespace Game
{
namespace
{
using brevix::Strings;
using OrmelEngine::Transform;
using OrmelEngine::Vector3;

// The handlebar's place on every kart root.
constexpr Vector3 kHandlebarPosition{0.3412605f, 0.4374467f, -0.05524467f};

brevix::String* Saved(const char16_t* key, const char16_t* fallback)
{
    brevix::String* saved = GhostPrefs::GetString(brevix::Intern(key), brevix::Intern(fallback));
    return Strings::IsNullOrEmpty(saved) ? brevix::Intern(fallback) : saved;
}

void Save(const char16_t* key, brevix::String* id)
{
    GhostPrefs::SetString(brevix::Intern(key), id);
}

// The first direct child whose name contains the text.
Transform* FindContaining(Transform* root, brevix::String* text)
{
    int32_t count = root->get_childCount();
    for (int32_t i = 0; i < count; ++i)
    {
        Transform* child = root->GetChild(i);
        if (Strings::Contains(child->get_name(), text))
            return child;
    }
    return nullptr;
}
} // namespace

brevix::String* CustomizeVehicle::get_MotoChasis() { return Saved(u"MyChasis", u"CHS-001"); }
brevix::String* CustomizeVehicle::get_MotoEscape() { return Saved(u"MyEscape", u"ESC-001"); }
brevix::String* CustomizeVehicle::get_MotoWheels() { return Saved(u"MyWheels", u"WHL-001"); }

void CustomizeVehicle::LoadCustom(Transform* Moto, bool lights)
{
    Chasis(Moto, get_MotoChasis(), lights);
    Escape(Moto, get_MotoEscape());
    Wheels(Moto, get_MotoWheels());
    OrmelEngine::Resources::UnloadUnusedAssets();
}

void CustomizeVehicle::Chasis(Transform* Parent, brevix::String* TypeChasis, bool lights)
{
    brevix::NotNull(Parent);
    Transform* pivot = brevix::NotNull(Parent->FindChild(brevix::Intern(u"pivot_master")));
    KartParts::DestroyParts(Parent, CodePart::CHS);
    brevix::String* folder = brevix::Intern(u"Moto/Parts/Chasis/");
    if (OrmelEngine::Resources::Load(Strings::Concat(folder, TypeChasis)) == nullptr)
    {
        TypeChasis = brevix::Intern(u"CHS-001");
        Save(u"MyChasis", TypeChasis);
    }
    Transform* chassis = brevix::NotNull(KartParts::InstantiateAt(Strings::Concat(folder, TypeChasis), pivot))->get_transform();
    Vector3 scale = chassis->get_localScale();
    chassis->set_parent(Parent);
    chassis->set_localPosition(pivot->get_localPosition());

    brevix::String* handlebarName = brevix::Intern(u"manubrio");
    Transform* handlebar = brevix::NotNull(chassis->FindChild(handlebarName));
    Transform* old = FindContaining(Parent, handlebarName);
    handlebar->set_parent(Parent);
    handlebar->set_localPosition(kHandlebarPosition);
    if (old != nullptr)
    {
        handlebar->set_localScale(old->get_localScale());
        OrmelEngine::Object::Destroy(old->get_gameObject());
    }
    Save(u"MyChasis", TypeChasis);
    chassis->set_localScale(scale);
    KartParts::SetLights(chassis, lights);
}

void CustomizeVehicle::Escape(Transform* Parent, brevix::String* TypeEscape)
{
    brevix::NotNull(Parent);
    KartParts::DestroyParts(Parent, CodePart::ESC);
    Transform* pivot = brevix::NotNull(Parent->FindChild(brevix::Intern(u"pivot_master")));
    Transform* exhaust =
        brevix::NotNull(KartParts::InstantiateAt(Strings::Concat(brevix::Intern(u"Moto/Parts/Escape/"), TypeEscape), pivot))
            ->get_transform();
    Vector3 scale = exhaust->get_localScale();
    exhaust->set_parent(Parent);
    Save(u"MyEscape", TypeEscape);
    exhaust->set_localScale(scale);
}

void CustomizeVehicle::Wheels(Transform* Parent, brevix::String* TypeWheel)
{
    KartParts::FitWheels(Parent, TypeWheel);
    Save(u"MyWheels", TypeWheel);
}

BREVIX_DEFINE_CLASS(CustomizeVehicle, OrmelEngine::BrevixBehaviour, kGameImage, "", "CustomizeVehicle",
                    brevix::kTypePublic)
{
    using namespace brevix;
    d.AddMethod<&CustomizeVehicle::LoadCustom>("LoadCustom", kMethodPublic, {"Moto", "lights"});
    d.AddMethod<&CustomizeVehicle::Chasis>("Chasis", kMethodPublic, {"Parent", "TypeChasis", "lights"});
    d.AddMethod<&CustomizeVehicle::Escape>("Escape", kMethodPublic, {"Parent", "TypeEscape"});
    d.AddMethod<&CustomizeVehicle::Wheels>("Wheels", kMethodPublic, {"Parent", "TypeWheel"});
    constexpr uint32_t kProperty = kMethodPublic | kMethodSpecialName;
    d.AddMethod<&CustomizeVehicle::get_MotoChasis>("get_MotoChasis", kProperty);
    d.AddMethod<&CustomizeVehicle::get_MotoEscape>("get_MotoEscape", kProperty);
    d.AddMethod<&CustomizeVehicle::get_MotoWheels>("get_MotoWheels", kProperty);
}
} // namespace Game
