#pragma once
// OrmelEngine.UI.SetPropertyUtility: the one rule of every canvas UI setter: compare with the
// current value, store only a different one, and tell the caller whether anything changed.
// Colours compare channel by channel with float equality (a NaN channel never equals); value
// types by their own value equality (numbers by value, so 0 and -0 are equal; records field by
// field); references by plain null tests and then their own equality (a destroyed engine object
// still in the field counts as present).
#include "platform/script_runtime/Describe.h"
#include "platform/script_runtime/corlib/Collections/CollectionSupport.h"
#include "scriptapi/Math/Color.h"
#include "scriptapi/ui/UICommon.h"

namespace OrmelEngine::UI
{
struct SetPropertyUtility : brevix::Object
{
    static bool SetColor(Color& currentValue, Color newValue);

    template <class T>
    static bool SetStruct(T& currentValue, T newValue)
    {
        if (brevix::ElementEquals<T>(currentValue, newValue))
            return false;
        currentValue = newValue;
        return true;
    }

    template <class T>
    static bool SetClass(T& currentValue, T newValue)
    {
        if ((currentValue == nullptr && newValue == nullptr) ||
            (currentValue != nullptr && brevix::DefaultEquals(currentValue, newValue)))
            return false;
        currentValue = newValue;
        return true;
    }
    BREVIX_CLASS(SetPropertyUtility)
};

// The colours of a selectable control's states, its multiplier and its fade time.
struct ColorBlock
{
    Color m_NormalColor;
    Color m_HighlightedColor;
    Color m_PressedColor;
    Color m_DisabledColor;
    float m_ColorMultiplier;
    float m_FadeDuration;

    Color get_normalColor() { return m_NormalColor; }
    void set_normalColor(Color value) { m_NormalColor = value; }
    Color get_highlightedColor() { return m_HighlightedColor; }
    void set_highlightedColor(Color value) { m_HighlightedColor = value; }
    Color get_pressedColor() { return m_PressedColor; }
    void set_pressedColor(Color value) { m_PressedColor = value; }
    Color get_disabledColor() { return m_DisabledColor; }
    void set_disabledColor(Color value) { m_DisabledColor = value; }
    float get_colorMultiplier() { return m_ColorMultiplier; }
    void set_colorMultiplier(float value) { m_ColorMultiplier = value; }
    float get_fadeDuration() { return m_FadeDuration; }
    void set_fadeDuration(float value) { m_FadeDuration = value; }
    // White, 245, 200 and 200 at half alpha as bytes; multiplier 1, fade 0.1 s.
    static ColorBlock get_defaultColorBlock();
    BREVIX_VALUETYPE(ColorBlock)
};
} // namespace OrmelEngine::UI
