/*
 * Backs the canvas UI setters with a colour comparison that stores only a differing value, and
 * builds the colour block a control starts from. The rest describes both types to the script
 * runtime: the utility as a class without script-visible members, the colour block as a value type
 * with its stored fields and property accessors. The description must stay in step with the
 * struct, since each entry pairs a name string with a C++ member.
 */
#include "scriptapi/ui/SetPropertyUtility.h"

#include "scriptapi/Core/CoreCommon.h"
#include "scriptapi/Core/SerializationAttributes.h"

namespace OrmelEngine::UI
{
bool SetPropertyUtility::SetColor(Color& currentValue, Color newValue)
{
    if (currentValue.r == newValue.r && currentValue.g == newValue.g && currentValue.b == newValue.b &&
        currentValue.a == newValue.a)
        return false;
    currentValue = newValue;
    return true;
}

ColorBlock ColorBlock::get_defaultColorBlock()
{
    // Turns byte channels into the 0 to 1 range: 245 gives about 0.961 and 200 about 0.784. The
    // float divisor matters, as dividing by an integer 255 would give 0 for every channel below
    // 255.
    auto bytes = [](uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
        return Color{r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    };
    ColorBlock block{};
    block.m_NormalColor = bytes(255, 255, 255, 255);
    block.m_HighlightedColor = bytes(245, 245, 245, 255);
    block.m_PressedColor = bytes(200, 200, 200, 255);
    // An alpha byte of 128 gives 128 / 255, about 0.502, so it is not exactly one half.
    block.m_DisabledColor = bytes(200, 200, 200, 128);
    block.m_ColorMultiplier = 1.0f;
    block.m_FadeDuration = 0.1f;
    return block;
}

BREVIX_DEFINE_CLASS(SetPropertyUtility, brevix::Object, kEngineImage, kUINamespace, "SetPropertyUtility",
                    brevix::kTypeAbstract | brevix::kTypeSealed)
{
    // The setters take their field by reference: C++ callers only.
}

BREVIX_DEFINE_VALUETYPE(ColorBlock, kEngineImage, kUINamespace, "ColorBlock", kValueTypeFlags)
{
    using namespace brevix;
    using Self = ColorBlock;
    constexpr uint32_t kProperty = kMethodPublic | kMethodSpecialName;
    // The struct holds just colours and floats, so it is declared free of references. A pointer
    // member added to it would make this flag untrue.
    d.klass()->hasReferences = false;
    using Serialization::StoredField;
    // The string is the name the runtime knows and is independent of the C++ member, so renaming
    // one does not rename the other.
    StoredField(d.AddField("m_NormalColor", &Self::m_NormalColor, kFieldPrivate), {"normalColor"});
    StoredField(d.AddField("m_HighlightedColor", &Self::m_HighlightedColor, kFieldPrivate),
                {"m_SelectedColor", "highlightedColor"});
    StoredField(d.AddField("m_PressedColor", &Self::m_PressedColor, kFieldPrivate), {"pressedColor"});
    StoredField(d.AddField("m_DisabledColor", &Self::m_DisabledColor, kFieldPrivate), {"disabledColor"});
    StoredField(d.AddField("m_ColorMultiplier", &Self::m_ColorMultiplier, kFieldPrivate));
    StoredField(d.AddField("m_FadeDuration", &Self::m_FadeDuration, kFieldPrivate), {"fadeDuration"});
    d.AddMethod<&Self::get_normalColor>("get_normalColor", kProperty);
    d.AddMethod<&Self::set_normalColor>("set_normalColor", kProperty, {"value"});
    d.AddMethod<&Self::get_highlightedColor>("get_highlightedColor", kProperty);
    d.AddMethod<&Self::set_highlightedColor>("set_highlightedColor", kProperty, {"value"});
    d.AddMethod<&Self::get_pressedColor>("get_pressedColor", kProperty);
    d.AddMethod<&Self::set_pressedColor>("set_pressedColor", kProperty, {"value"});
    d.AddMethod<&Self::get_disabledColor>("get_disabledColor", kProperty);
    d.AddMethod<&Self::set_disabledColor>("set_disabledColor", kProperty, {"value"});
    d.AddMethod<&Self::get_colorMultiplier>("get_colorMultiplier", kProperty);
    d.AddMethod<&Self::set_colorMultiplier>("set_colorMultiplier", kProperty, {"value"});
    d.AddMethod<&Self::get_fadeDuration>("get_fadeDuration", kProperty);
    d.AddMethod<&Self::set_fadeDuration>("set_fadeDuration", kProperty, {"value"});
    // Marked static because it builds a new block and has no instance to work on, unlike the
    // accessors above.
    d.AddMethod<&Self::get_defaultColorBlock>("get_defaultColorBlock", kProperty | kMethodStatic);
}
} // namespace OrmelEngine::UI
