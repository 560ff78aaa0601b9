#include "scriptapi/Graphics/TextMesh.h"

#include "scriptapi/Attributes/Attributes.h"
#include "scriptapi/Core/CoreCommon.h"

namespace OrmelEngine
{
namespace
{
InternalCallSlot<brevix::String*(TextMesh*)> s_GetText("OrmelEngine.TextMesh::get_text()");
InternalCallSlot<void(TextMesh*, brevix::String*)> s_SetText("OrmelEngine.TextMesh::set_text(System.String)");
} // namespace

brevix::String* TextMesh::get_text() { return s_GetText.Get()(this); }
void TextMesh::set_text(brevix::String* value) { s_SetText.Get()(this, value); }

BREVIX_DEFINE_CLASS(TextMesh, Component, kEngineImage, kEngineNamespace, "TextMesh", kSealedClassFlags)
{
    using namespace brevix;
    constexpr uint32_t kProperty = kMethodPublic | kMethodSpecialName;
    AddBinding<&TextMesh::get_text>(d, "get_text", kProperty);
    AddBinding<&TextMesh::set_text>(d, "set_text", kProperty, {"value"});
}
} // namespace OrmelEngine
