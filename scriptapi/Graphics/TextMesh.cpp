#include "scriptapi/Graphics/TextMesh.h"

#include "scriptapi/Attributes/Attributes.h"
#include "scriptapi/Core/CoreCommon.h"

namespace OrmelEngine
{
namespace
{
InternalCallSlot<brevix::String*(TextMesh*)> s_GetText("OrmelEngine.TextMesh::get_text()");
InternalCallSlot<void(TextMesh*, brevix::String*)> s_SetText("OrmelEngine.TextMesh::set_text(System.String)");
InternalCallSlot<void(TextMesh*, Font*)> s_SetFont("OrmelEngine.TextMesh::set_font(OrmelEngine.Font)");
InternalCallSlot<float(TextMesh*)> s_GetCharacterSize("OrmelEngine.TextMesh::get_characterSize()");
InternalCallSlot<void(TextMesh*, float)> s_SetCharacterSize("OrmelEngine.TextMesh::set_characterSize(System.Single)");
InternalCallSlot<void(TextMesh*, bool)> s_SetRichText("OrmelEngine.TextMesh::set_richText(System.Boolean)");
} // namespace

brevix::String* TextMesh::get_text() { return s_GetText.Get()(this); }
void TextMesh::set_text(brevix::String* value) { s_SetText.Get()(this, value); }
void TextMesh::set_font(Font* value) { s_SetFont.Get()(this, value); }
float TextMesh::get_characterSize() { return s_GetCharacterSize.Get()(this); }
void TextMesh::set_characterSize(float value) { s_SetCharacterSize.Get()(this, value); }
void TextMesh::set_richText(bool value) { s_SetRichText.Get()(this, value); }

BREVIX_DEFINE_CLASS(TextMesh, Component, kEngineImage, kEngineNamespace, "TextMesh", kSealedClassFlags)
{
    using namespace brevix;
    constexpr uint32_t kProperty = kMethodPublic | kMethodSpecialName;
    AddBinding<&TextMesh::get_text>(d, "get_text", kProperty);
    AddBinding<&TextMesh::set_text>(d, "set_text", kProperty, {"value"});
    AddBinding<&TextMesh::set_font>(d, "set_font", kProperty, {"value"});
    AddBinding<&TextMesh::get_characterSize>(d, "get_characterSize", kProperty);
    AddBinding<&TextMesh::set_characterSize>(d, "set_characterSize", kProperty, {"value"});
    AddBinding<&TextMesh::set_richText>(d, "set_richText", kProperty, {"value"});
}
} // namespace OrmelEngine
