/*
 * Forwards the static screen getters to engine functions, each reached through a slot that names
 * it by its script signature, and keeps no value between calls. It also describes Screen and
 * Resolution to the script runtime. Resolution is plain data: its accessors read and write its own
 * fields and never reach the engine, so setting one does not change the screen.
 */
#include "scriptapi/Core/Screen.h"

#include "scriptapi/Core/CoreCommon.h"

namespace OrmelEngine
{
namespace
{
InternalCallSlot<int32_t()> s_GetWidth("OrmelEngine.Screen::get_width()");
InternalCallSlot<int32_t()> s_GetHeight("OrmelEngine.Screen::get_height()");
InternalCallSlot<float()> s_GetDpi("OrmelEngine.Screen::get_dpi()");
} // namespace

int32_t Screen::get_width() { return s_GetWidth.Get()(); }
int32_t Screen::get_height() { return s_GetHeight.Get()(); }
float Screen::get_dpi() { return s_GetDpi.Get()(); }

BREVIX_DEFINE_VALUETYPE(Resolution, kEngineImage, kEngineNamespace, "Resolution", kValueTypeFlags)
{
    using namespace brevix;
    using Self = Resolution;
    constexpr uint32_t kProperty = kMethodPublic | kMethodSpecialName;
    // The fields are three int32_t values with no object pointer among them. Adding a field that
    // holds a script object would make this false.
    d.klass()->hasReferences = false;
    d.AddField("m_Width", &Self::m_Width, kFieldPrivate);
    d.AddField("m_Height", &Self::m_Height, kFieldPrivate);
    d.AddField("m_RefreshRate", &Self::m_RefreshRate, kFieldPrivate);
    d.AddMethod<&Self::get_width>("get_width", kProperty);
    d.AddMethod<&Self::set_width>("set_width", kProperty, {"value"});
    d.AddMethod<&Self::get_height>("get_height", kProperty);
    d.AddMethod<&Self::set_height>("set_height", kProperty, {"value"});
    d.AddMethod<&Self::get_refreshRate>("get_refreshRate", kProperty);
    d.AddMethod<&Self::set_refreshRate>("set_refreshRate", kProperty, {"value"});
}

BREVIX_DEFINE_CLASS(Screen, brevix::Object, kEngineImage, kEngineNamespace, "Screen", kStaticClassFlags)
{
    using namespace brevix;
    const uint32_t kGetter = kMethodPublic | kMethodSpecialName;
    AddBinding<&Screen::get_width>(d, "get_width", kGetter);
    AddBinding<&Screen::get_height>(d, "get_height", kGetter);
    AddBinding<&Screen::get_dpi>(d, "get_dpi", kGetter);
}
} // namespace OrmelEngine
