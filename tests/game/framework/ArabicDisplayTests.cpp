// The Arabic display components on real game objects: each shapes its text in Start for the
// object's text mesh or GUI text, sets its digit switch for every later caller, and fails in
// Start without its target, its switch already set.
#include <gtest/gtest.h>

#include "Runtime/Brevix/ScriptingObjects.h"
#include "Runtime/Graphics/TextMesh.h"
#include "Runtime/GUI/GUIText.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "game/framework/OrmelArabicSupport.h"
#include "game/framework/SetArabicText.h"
#include "support/GameProcess.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/game/framework/FrameworkTestSupport.h"

namespace frameworktest
{
namespace
{
using DisplayFixer = Game::OrmelArabicSupport::ArabicFixer;

// Beh alef space, then the digits 12.
constexpr char16_t kWordAndDigits[] = u"\u0628\u0627 12";
// Shaped with ASCII and with Arabic-Indic digits, in UTF-8 as the engine keeps texts.
constexpr const char* kShapedAscii = "12 \xEF\xBA\x8E\xEF\xBA\x91";
constexpr const char* kShapedHindu = "\xD9\xA1\xD9\xA2 \xEF\xBA\x8E\xEF\xBA\x91";

class ArabicDisplay : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ormel::support::RestartGameClock();
        DisplayFixer::UseDefaultNumbers();
    }
    void TearDown() override
    {
        for (Ormel::GameObject* made : m_Made)
            DestroyObjectHighLevel(made);
        DisplayFixer::UseDefaultNumbers();
    }

    // A game object with the engine component (none for -1) and the display component, whose
    // text is set before its Start.
    template <class T>
    T* Make(ClassID target, brevix::String* text)
    {
        Ormel::GameObject* holder = CreateGameObjectWithComponentsAndFlags("Label", true, 0, "Transform", nullptr);
        m_Made.push_back(holder);
        if (target != -1)
        {
            EXPECT_NE(CreateAndAddComponent(*holder, target, nullptr), nullptr);
        }
        T* display = static_cast<OrmelEngine::GameObject*>(ScriptObjectFor(holder))->AddComponent<T>();
        EXPECT_NE(display, nullptr);
        if (text != nullptr)
            display->text = text;
        return display;
    }
    template <class N>
    N* Target(int index)
    {
        return static_cast<N*>(m_Made.at(index)->QueryComponent(N::kClassID));
    }

    std::vector<Ormel::GameObject*> m_Made;
    // The texts report the missing default font of a process without data.
    LogRecorder m_Log;
};
} // namespace

TEST_F(ArabicDisplay, EachComponentShapesItsTextForItsTargetInStart)
{
    Make<Game::SetArabic3dTextHindu>(kClassTextMesh, S(kWordAndDigits));
    Make<Game::SetArabicText>(kClassGUIText, S(kWordAndDigits));
    Make<Game::JavaScriptSetArabicText>(kClassGUIText, nullptr);
    Make<Game::SetArabic3dText>(kClassTextMesh, S(kWordAndDigits));
    Make<Game::SetArabicTextExample>(kClassGUIText, S(u"\u0628\u0627"));
    EXPECT_EQ(Target<TextMesh>(0)->GetText(), "") << "nothing before Start";
    ormel::support::RunFrame(0.02);
    // The components start in the order they were made: the Hindu switch holds for the GUI
    // texts after it until the 3D text switches back.
    EXPECT_EQ(Target<TextMesh>(0)->GetText(), kShapedHindu);
    EXPECT_EQ(Target<GUIText>(1)->GetText(), kShapedHindu);
    EXPECT_EQ(Target<GUIText>(2)->GetText(), "") << "its text starts empty";
    EXPECT_EQ(Target<TextMesh>(3)->GetText(), kShapedAscii);
    EXPECT_EQ(Target<GUIText>(4)->GetText(),
              "This sentence (wrong display):\n\xD8\xA8\xD8\xA7\n\nWill appear correctly as:\n"
              "\xEF\xBA\x8E\xEF\xBA\x91");
    EXPECT_EQ(V(DisplayFixer::Fix(S(u"7"))), u"7") << "the last switch holds for later callers";
}

TEST_F(ArabicDisplay, AMissingTargetFailsInStartAfterTheDigitSwitch)
{
    Game::SetArabic3dTextHindu* alone = Make<Game::SetArabic3dTextHindu>(-1, S(kWordAndDigits));
    EXPECT_EQ(RaisedBy([&] { alone->Start(); }), "NullReferenceException");
    EXPECT_EQ(V(DisplayFixer::Fix(S(u"7"))), u"\u0667");
    Game::SetArabicTextExample* example = Make<Game::SetArabicTextExample>(-1, S(kWordAndDigits));
    EXPECT_EQ(RaisedBy([&] { example->Start(); }), "NullReferenceException");
    EXPECT_EQ(V(DisplayFixer::Fix(S(u"7"))), u"7");
    // A text never set fails the same way, and the target keeps its text.
    Game::SetArabicText* unset = Make<Game::SetArabicText>(kClassGUIText, nullptr);
    Target<GUIText>(2)->SetText("kept");
    EXPECT_EQ(RaisedBy([&] { unset->Start(); }), "NullReferenceException");
    EXPECT_EQ(Target<GUIText>(2)->GetText(), "kept");
    // Run by the frame, the failures are reported and the frame goes on.
    m_Log.Clear();
    ormel::support::RunFrame(0.02);
    EXPECT_EQ(m_Log.CountContaining("NullReferenceException"), 3) << m_Log.Texts();
}
} // namespace frameworktest
