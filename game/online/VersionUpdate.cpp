#include "game/online/VersionUpdate.h"

#include <string>

#include "game/GameScripts.h"
#include "game/framework/BasicButton.h"
#include "game/online/JSONNode.h"
#include "game/online/Web.h"
#include "game/save/GhostPrefs.h"
#include "platform/script_runtime/corlib/Text/StringApi.h"
#include "platform/tween/iTween.h"
#include "scriptapi/Core/Application.h"
#include "scriptapi/Core/Debug.h"
#include "scriptapi/Core/Screen.h"
#include "scriptapi/Core/SerializationAttributes.h"
#include "scriptapi/Core/Transform.h"
#include "scriptapi/Graphics/Material.h"
#include "scriptapi/Graphics/Renderer.h"

namespace Game
{
VersionUpdate* VersionUpdate::instance = nullptr;

namespace versionupdate_detail
{
constexpr float kTweenSeconds = 0.25f;
constexpr float kShownAlpha = 0.75f;

brevix::String* AppVersionKey()
{
    return brevix::Intern(u"AppVersion");
}

void Fade(OrmelEngine::GameObject* target, float alpha)
{
    Tween::iTween::ColorTo(target, Tween::Options({{"a", brevix::BoxValue(alpha)},
                                                   {"time", brevix::BoxValue(kTweenSeconds)}}));
}

void EmptyEvents()
{
    Web::GetVersionSuccess = nullptr;
    Web::GetVersionFail = nullptr;
}
} // namespace versionupdate_detail

float VersionUpdate::WidthFactor(float w, float h)
{
    if (h < w)
        return (h / w) / 0.6666667f;
    return 0.75f / (w / h);
}

void VersionUpdate::Setup()
{
    using OrmelEngine::Object;
    instance = this;
    // The hub starts the check last; a pop-up that lacks a piece still asks, and the hub's
    // start is not cut short.
    if (Object::op_Implicit(center))
    {
        OrmelEngine::Transform* panel = center->get_transform();
        scale = panel->get_localScale();
        scale.x *= WidthFactor(static_cast<float>(OrmelEngine::Screen::get_width()),
                               static_cast<float>(OrmelEngine::Screen::get_height()));
        panel->set_localScale(scale);
    }
    Subscribe(Web::GetVersionSuccess, Handler<WebEvent>(StaticClass(), this, "VersionSuccess", 1));
    Subscribe(Web::GetVersionFail, Handler<WebEvent>(StaticClass(), this, "VersionFail", 1));
    Web::GetCurrentVersion();
    if (Object::op_Implicit(btnGetNewVersion))
        btnGetNewVersion->onClick = Handler<brevix::Action>(StaticClass(), this, "OpenStorePage", 0);
    if (Object::op_Implicit(btnClose))
        btnClose->onClick = Handler<brevix::Action>(StaticClass(), this, "Hide", 0);
}

void VersionUpdate::OnEnable()
{
    using namespace versionupdate_detail;
    brevix::NotNull(center)->get_transform()->set_localScale(OrmelEngine::Vector3{0.0f, 0.0f, 0.0f});
    brevix::NotNull(brevix::NotNull(bg)->GetComponent<OrmelEngine::Renderer>())
        ->get_material()
        ->set_color(OrmelEngine::Color{0.0f, 0.0f, 0.0f, 0.0f});
    Fade(bg, kShownAlpha);
    Tween::iTween::ScaleTo(center, Tween::Options({{"scale", brevix::BoxValue(scale)},
                                                   {"islocal", brevix::BoxValue(true)},
                                                   {"easetype", brevix::BoxValue(Tween::EaseType::spring)},
                                                   {"time", brevix::BoxValue(kTweenSeconds)}}));
}

void VersionUpdate::Hide()
{
    using namespace versionupdate_detail;
    Tween::iTween::ScaleTo(center, Tween::Options({{"scale", brevix::BoxValue(OrmelEngine::Vector3{0.0f, 0.0f, 0.0f})},
                                                   {"islocal", brevix::BoxValue(true)},
                                                   {"time", brevix::BoxValue(kTweenSeconds)}}));
    Fade(bg, 0.0f);
    Invoke(brevix::Intern(u"Die"), kTweenSeconds);
}

void VersionUpdate::Die()
{
    get_gameObject()->SetActive(false);
}

void VersionUpdate::OpenStorePage()
{
    brevix::String* page = Web::storePageAddress;
    // Only the store's https page: the address is a build setting, and no other scheme may be
    // handed to the system from here.
    if (page == nullptr || !brevix::Strings::StartsWith(page, brevix::Intern(u"https://")))
    {
        OrmelEngine::Debug::Log(brevix::Intern(u"The store page is not set to an https address"));
        return;
    }
    OrmelEngine::Application::OpenURL(page);
}

void VersionUpdate::VersionSuccess(brevix::String* reply)
{
    versionupdate_detail::EmptyEvents();
    const float version = JSONNode::Parse(reply)->get_Item("version")->get_AsFloat();
    if (version == currentVersion)
        return;
    if (GhostPrefs::GetFloat(versionupdate_detail::AppVersionKey(), 0.0f) == currentVersion)
        return;
    get_gameObject()->SetActive(true);
    GhostPrefs::SetFloat(versionupdate_detail::AppVersionKey(), currentVersion);
}

void VersionUpdate::VersionFail(brevix::String* error)
{
    versionupdate_detail::EmptyEvents();
    OrmelEngine::Debug::Log(brevix::Strings::Concat(brevix::Intern(u"You can't request version: "), error));
}

BREVIX_DEFINE_CLASS(VersionUpdate, OrmelEngine::BrevixBehaviour, kGameImage, "", "VersionUpdate", brevix::kTypePublic)
{
    using namespace brevix;
    using OrmelEngine::Serialization::StoredField;
    using Self = VersionUpdate;
    d.AddStaticField("instance", &Self::instance, kFieldPrivate);
    StoredField(d.AddField("center", &Self::center));
    StoredField(d.AddField("bg", &Self::bg));
    StoredField(d.AddField("btnClose", &Self::btnClose));
    StoredField(d.AddField("btnGetNewVersion", &Self::btnGetNewVersion));
    StoredField(d.AddField("currentVersion", &Self::currentVersion));
    d.AddField("scale", &Self::scale, kFieldPrivate);
    d.AddMethod<&Self::WidthFactor>("WidthFactor", kMethodPublic, {"w", "h"});
    d.AddMethod<&Self::Setup>("Setup");
    d.AddMethod<&Self::OnEnable>("OnEnable", kMethodPrivate);
    d.AddMethod<&Self::Hide>("Hide");
    d.AddMethod<&Self::Die>("Die", kMethodPrivate);
    d.AddMethod<&Self::OpenStorePage>("OpenStorePage", kMethodPrivate);
    d.AddMethod<&Self::VersionSuccess>("VersionSuccess", kMethodPublic, {"reply"});
    d.AddMethod<&Self::VersionFail>("VersionFail", kMethodPublic, {"error"});
}
} // namespace Game
