#pragma once
// Shows a canvas slider's value as text with two decimals, in the current culture's number
// form: 0.5 reads "0.50". The scene connects OnValueChange to the slider's value event; Start
// shows the value the slider has.
#include "scriptapi/ui/Slider.h"
#include "scriptapi/ui/Text.h"

namespace Game
{
struct SliderToText : OrmelEngine::BrevixBehaviour
{
    OrmelEngine::UI::Slider* slider;
    OrmelEngine::UI::Text* text;

    void Start();
    void OnValueChange(float value);
    BREVIX_CLASS(SliderToText)
};
} // namespace Game
