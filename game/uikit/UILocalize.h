#pragma once
// UILocalize: puts the kit localisation's text of a key on the widget of its object: a label's
// text (or the default text of the input whose label it is), or a sprite's name. It refreshes at
// start, whenever it is enabled again and on every "OnLocalize" broadcast; an empty key takes
// the label's own text as the key at the first localisation.
#include "scriptapi/Core/Object.h"

namespace Game
{
struct UILocalize : OrmelEngine::BrevixBehaviour
{
    brevix::String* key;
    bool mStarted;

    void ctor() { BrevixBehaviour::ctor(); }
    void set_value(brevix::String* value);
    void OnEnable();
    void Start();
    void OnLocalize();
    BREVIX_CLASS(UILocalize)
};
} // namespace Game
