#include "scriptapi/Core/Screen.h"

#include "scriptapi/Core/CoreCommon.h"

namespace OrmelEngine
{
namespace
{
InternalCallSlot<int32_t()> s_GetWidth("OrmelEngine.Screen::get_width()");
InternalCallSlot<int32_t()> s_GetHeight("OrmelEngine.Screen::get_height()");
} // namespace

int32_t Screen::get_width() { return s_GetWidth.Get()(); }
int32_t Screen::get_height() { return s_GetHeight.Get()(); }

BREVIX_DEFINE_CLASS(Screen, brevix::Object, kEngineImage, kEngineNamespace, "Screen", kSealedClassFlags)
{
    using namespace brevix;
    const uint32_t kGetter = kMethodPublic | kMethodSpecialName;
    AddBinding<&Screen::get_width>(d, "get_width", kGetter);
    AddBinding<&Screen::get_height>(d, "get_height", kGetter);
}
} // namespace OrmelEngine
