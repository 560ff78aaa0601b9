/*
 * Logged lines and the hover path reach the screen through one class-wide list and one behaviour.
 * In play, Log joins its arguments and hands the text to LogString, which stores it and makes sure
 * the overlay object exists; OnGUI then asks GetShownLines what to label. Nothing is drawn until
 * CreateInstance has run, so each path that has something to show in play calls it.
 */
#include "game/uikit/VEXADebug.h"

#include <string>

#include "game/GameScripts.h"
#include "game/uikit/UICamera.h"
#include "game/uikit/VEXATools.h"
#include "platform/script_runtime/corlib/Core.h"
#include "scriptapi/Attributes/Attributes.h"
#include "scriptapi/Core/Application.h"
#include "scriptapi/Core/Debug.h"
#include "scriptapi/IMGUI/GUILayout.h"

namespace Game
{
namespace vexadebug_detail
{
// The list keeps the last this many lines.
constexpr int32_t kMaxLines = 21;

// Makes the list on demand, so callers need no null check. The static constructor assigns a fresh
// list without looking, so lines added before it ran would be dropped.
brevix::List<brevix::String*>* Lines()
{
    if (VEXADebug::mLines == nullptr)
        VEXADebug::mLines = brevix::List<brevix::String*>::Create();
    return VEXADebug::mLines;
}
} // namespace vexadebug_detail

bool VEXADebug::mRayDebug;
brevix::List<brevix::String*>* VEXADebug::mLines;
VEXADebug* VEXADebug::mInstance;

void VEXADebug::cctor()
{
    mRayDebug = false;
    mLines = brevix::List<brevix::String*>::Create();
    mInstance = nullptr;
}

void VEXADebug::set_debugRaycast(bool value)
{
    // Outside play the call is ignored in both directions, so the flag keeps its earlier value.
    if (!OrmelEngine::Application::get_isPlaying())
        return;
    mRayDebug = value;
    // Switching off only clears the flag; the overlay object stays and goes on drawing logged
    // lines.
    if (value)
        CreateInstance();
}

void VEXADebug::CreateInstance()
{
    // Callers may call this as often as they like: a live instance ends the call here, which keeps
    // the overlay to one object.
    if (OrmelEngine::Object::op_Implicit(mInstance))
        return;
    auto* go = brevix::New<OrmelEngine::GameObject>();
    go->ctor_name(brevix::NewStringUtf8("_VEXA Debug"));
    mInstance = go->AddComponent<VEXADebug>();
    OrmelEngine::Object::DontDestroyOnLoad(go);
}

void VEXADebug::Log(brevix::Array<brevix::Object*>* objs)
{
    std::u16string text;
    // A null array counts as empty and logs an empty line.
    const int32_t count = objs != nullptr ? objs->Count() : 0;
    for (int32_t i = 0; i < count; ++i)
    {
        if (i != 0)
            text += u", ";
        // A null text adds nothing but its separator stays, so three arguments whose middle one
        // has no text give "1, , 3".
        brevix::String* part = brevix::ObjectToString(brevix::NotNull((*objs)[i]));
        if (part != nullptr)
            text += part->View();
    }
    (LogString)(brevix::NewString(text));
}

void(VEXADebug::LogString)(brevix::String* text)
{
    if (!OrmelEngine::Application::get_isPlaying())
    {
        OrmelEngine::Debug::Log(text);
        return;
    }
    brevix::List<brevix::String*>* lines = vexadebug_detail::Lines();
    // The oldest line goes before the new one is added, so the count stops at 21: the 22nd line
    // pushes out the first.
    if (lines->get_Count() >= vexadebug_detail::kMaxLines)
        lines->RemoveAt(0);
    lines->Add(text);
    CreateInstance();
}

void VEXADebug::DrawBounds(OrmelEngine::Bounds b)
{
    using OrmelEngine::Vector3;
    // Extents are half sizes: a centre of (10, 5) with extents (4, 2) gives corners (6, 3) and
    // (14, 7).
    const Vector3 c = b.get_center();
    const Vector3 e = b.get_extents();
    const Vector3 lo{c.x - e.x, c.y - e.y, c.z};
    const Vector3 hi{c.x + e.x, c.y + e.y, c.z};
    const OrmelEngine::Color red = OrmelEngine::Color::get_red();
    OrmelEngine::Debug::DrawLine(Vector3{lo.x, lo.y, c.z}, Vector3{hi.x, lo.y, c.z}, red);
    OrmelEngine::Debug::DrawLine(Vector3{lo.x, lo.y, c.z}, Vector3{lo.x, hi.y, c.z}, red);
    OrmelEngine::Debug::DrawLine(Vector3{hi.x, lo.y, c.z}, Vector3{hi.x, hi.y, c.z}, red);
    OrmelEngine::Debug::DrawLine(Vector3{lo.x, hi.y, c.z}, Vector3{hi.x, hi.y, c.z}, red);
}

brevix::List<brevix::String*>* VEXADebug::GetShownLines()
{
    brevix::List<brevix::String*>* lines = vexadebug_detail::Lines();
    // Logged lines win over the hover path. LogString removes a line only just before adding one,
    // so after the first logged line the path below is no longer reached.
    if (lines->get_Count() > 0)
        return lines;
    // A separate list, so the hover text never lands among the logged lines.
    auto* shown = brevix::List<brevix::String*>::Create();
    OrmelEngine::GameObject* hovered = UICamera::hoveredObject;
    if (mRayDebug && OrmelEngine::Object::op_Implicit(hovered) && OrmelEngine::Application::get_isPlaying())
    {
        std::u16string path(VEXATools::GetHierarchy(hovered)->View());
        // Double quotes are stripped from the path before it is shown.
        std::erase(path, u'"');
        shown->Add(brevix::NewString(u"Last Hit: " + path));
    }
    return shown;
}

void VEXADebug::OnGUI()
{
    brevix::List<brevix::String*>* shown = GetShownLines();
    for (int32_t i = 0; i < shown->get_Count(); ++i)
        OrmelEngine::GUILayout::Label(shown->get_Item(i), nullptr);
}

// Tells the script runtime the class's fields and methods by name. GetShownLines has no entry,
// being a helper for the C++ side.
BREVIX_DEFINE_CLASS(VEXADebug, OrmelEngine::BrevixBehaviour, kGameImage, "", "VEXADebug", brevix::kTypePublic)
{
    using namespace brevix;
    using Self = VEXADebug;
    d.AddStaticField("mRayDebug", &Self::mRayDebug, kFieldPrivate);
    d.AddStaticField("mLines", &Self::mLines, kFieldPrivate);
    d.AddStaticField("mInstance", &Self::mInstance, kFieldPrivate);
    d.AddCtor<&Self::ctor>();
    d.AddStaticCtor<&Self::cctor>();
    constexpr uint32_t kStaticProperty = kMethodPublic | kMethodStatic | kMethodSpecialName;
    d.AddMethod<&Self::get_debugRaycast>("get_debugRaycast", kStaticProperty);
    d.AddMethod<&Self::set_debugRaycast>("set_debugRaycast", kStaticProperty, {"value"});
    d.AddMethod<&Self::CreateInstance>("CreateInstance", kMethodPublic | kMethodStatic);
    d.AddMethod<&Self::Log>("Log", kMethodPublic | kMethodStatic, {"objs"});
    d.AddMethod<&Self::LogString>("LogString", kMethodPrivate | kMethodStatic, {"text"});
    d.AddMethod<&Self::DrawBounds>("DrawBounds", kMethodPublic | kMethodStatic, {"b"});
    d.AddMethod<&Self::OnGUI>("OnGUI", kMethodPrivate);
}
} // namespace Game
