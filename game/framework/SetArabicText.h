#pragma once
// The display components of Arabic texts placed in scenes: each shapes its `text` once, in
// Start, with the OrmelArabicSupport variant and hands it to a component of its own game
// object: the 3D text mesh (SetArabic3dText with ASCII digits, SetArabic3dTextHindu with
// Arabic-Indic digits) or the GUI text (SetArabicText under the current digit switch,
// SetArabicTextExample showing the text before and after, JavaScriptSetArabicText under the
// current switch). A digit switch a component sets stays for every later caller.
//
// A missing target or a text never set raises System.NullReferenceException in Start, after
// the component's digit switch has taken effect; the target's text is then left as it was.
#include "scriptapi/Core/Object.h"

namespace Game
{
struct SetArabic3dText : OrmelEngine::BrevixBehaviour
{
    brevix::String* text;
    void Start();
    void Update() {}
    BREVIX_CLASS(SetArabic3dText)
};

struct SetArabic3dTextHindu : OrmelEngine::BrevixBehaviour
{
    brevix::String* text;
    void Start();
    void Update() {}
    BREVIX_CLASS(SetArabic3dTextHindu)
};

struct SetArabicText : OrmelEngine::BrevixBehaviour
{
    brevix::String* text;
    void Start();
    void Update() {}
    BREVIX_CLASS(SetArabicText)
};

struct SetArabicTextExample : OrmelEngine::BrevixBehaviour
{
    brevix::String* text;
    void Start();
    void Update() {}
    BREVIX_CLASS(SetArabicTextExample)
};

struct JavaScriptSetArabicText : OrmelEngine::BrevixBehaviour
{
    // The empty text until the scene sets one.
    brevix::String* text;
    void ctor();
    void Start();
    void Update() {}
    void Main() {}
    BREVIX_CLASS(JavaScriptSetArabicText)
};
} // namespace Game
