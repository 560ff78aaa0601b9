// The script side of the OnGUI frame: what works outside OnGUI, what BeginGUI resets, the
// exit exception through the real dispatch, rotation about a pivot, state objects and hints.
#include <gtest/gtest.h>

#include <set>

#include "Runtime/IMGUI/IMGUIManager.h"
#include "platform/script_runtime/Exception.h"
#include "platform/script_runtime/StackFrames.h"
#include "scriptapi/Math/Matrix4x4.h"
#include "scriptapi/Math/Vector3.h"
#include "tests/Runtime/Brevix/BehaviourTestScene.h"
#include "tests/Runtime/Brevix/BridgeTestClasses.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/scriptapi/Core/CoreTestSupport.h"
#include "tests/scriptapi/IMGUI/ScriptGUITestSupport.h"

namespace guiframetest
{
// Leaves OnGUI early through an exit exception wrapped in another, as code that catches and
// rethrows would.
struct ExitingGUI : OrmelEngine::BrevixBehaviour
{
    // Lets the dispatch test tell that OnGUI was entered, although it ends by throwing and logs
    // nothing.
    static int calls;
    void OnGUI()
    {
        BREVIX_FRAME(ExitingGUI, "OnGUI");
        // Counted before the throw, because no statement after brevix::Throw is reached.
        ++calls;
        auto* exit = brevix::New<OrmelEngine::ExitGUIException>();
        exit->ctor();
        // The outer exception is an ordinary InvalidOperationException; the exit shows only as its
        // inner exception, so a test of the outer type alone would take this for a failure.
        brevix::Throw(brevix::NewException(brevix::InvalidOperationException::StaticClass(), "wrapped", exit));
    }
    BREVIX_CLASS(ExitingGUI)
};
int ExitingGUI::calls = 0;

// Throws an ordinary exception: logged for the behaviour.
struct FailingGUI : OrmelEngine::BrevixBehaviour
{
    void OnGUI()
    {
        BREVIX_FRAME(FailingGUI, "OnGUI");
        brevix::RaiseInvalidOperation("broken GUI");
    }
    BREVIX_CLASS(FailingGUI)
};
} // namespace guiframetest

// The class definitions stand outside guiframetest, so the namespace is closed before them and
// opened again for the tests. OnGUI is registered by its name.
BREVIX_DEFINE_CLASS(guiframetest::ExitingGUI, OrmelEngine::BrevixBehaviour, bridgetest::kImage, "Tests",
                    "ExitingGUI", brevix::kTypePublic)
{
    d.AddMethod<&guiframetest::ExitingGUI::OnGUI>("OnGUI");
}
BREVIX_DEFINE_CLASS(guiframetest::FailingGUI, OrmelEngine::BrevixBehaviour, bridgetest::kImage, "Tests",
                    "FailingGUI", brevix::kTypePublic)
{
    d.AddMethod<&guiframetest::FailingGUI::OnGUI>("OnGUI");
}

namespace guiframetest
{
using namespace scriptguitest;
using coretest::RaisedBy;

// Adds nothing to ScriptGUIFrame and only gives these tests a suite name of their own.
class GUIFrame : public ScriptGUIFrame
{
};

TEST_F(GUIFrame, OutsideOnGUIOnlyTheSkinRefusesAndBeginGUIResetsChangedAndTheSkin)
{
    // A depth of 0 stands for being outside OnGUI.
    GetGUIState().guiDepth = 0;
    EXPECT_EQ(RaisedBy([] { oe::GUI::get_skin(); }),
              "ArgumentException: You can only call GUI functions from inside OnGUI.");
    // Box is given no skin or style here; only part of the message is looked for, so the check
    // rests on the refusal and not on the exception's whole text.
    EXPECT_NE(RaisedBy([] { oe::GUI::Box(oe::Rect{0, 0, 10, 10}, S("box")); }).find("inside OnGUI"), std::string::npos);

    // Still at depth 0, the colour, the changed and enabled flags, the matrix and the tooltip can
    // be set without raising. The components are exact in binary, so the float read back can be
    // compared for equality.
    const oe::Color tint{0.5f, 0.25f, 1.0f, 1.0f};
    oe::GUI::set_color(tint);
    EXPECT_EQ(oe::GUI::get_color().g, 0.25f);
    oe::GUI::set_changed(true);
    EXPECT_TRUE(oe::GUI::get_changed());
    oe::GUI::set_enabled(false);
    EXPECT_FALSE(oe::GUI::get_enabled());
    // The enabled flag, and further down the matrix, go back to their plain values before the
    // frame part of the test.
    oe::GUI::set_enabled(true);
    oe::Matrix4x4 scaled = oe::Matrix4x4::Scale(oe::Vector3{2.0f, 2.0f, 1.0f});
    oe::GUI::set_matrix(scaled);
    EXPECT_EQ(oe::GUI::get_matrix().m00, 2.0f);
    oe::GUI::set_matrix(oe::Matrix4x4::get_identity());
    // Nothing reads the tooltip back: the call passes by not raising.
    oe::GUI::set_tooltip(S("not kept"));

    // Whatever the last call left: another skin, changed set.
    oe::GUISkin* other = Made<oe::GUISkin>();
    // At depth 0 get_skin would raise, as checked above, so the depth is set before the skin is
    // read.
    GetGUIState().guiDepth = 1;
    oe::GUI::set_skin(other);
    EXPECT_EQ(oe::GUI::get_skin(), other);
    oe::GUI::set_changed(true);
    // The skin was the other one and changed was true just before, so the three values below can
    // only come from this call.
    oe::GUIUtility::BeginGUI(0, 0, 0);
    EXPECT_FALSE(oe::GUI::get_changed());
    EXPECT_EQ(oe::GUI::get_skin(), builtin);
    EXPECT_EQ(oe::GUISkin::current, builtin);
    // A destroyed skin is never stored.
    DestroyObjectHighLevel(FindObjectByInstanceID(ScriptObjectInstanceId(other)));
    // The script object is still held while its engine object is gone, so the pointer is not null
    // and a plain null test would let it through. The skin set by BeginGUI has to stay.
    oe::GUI::set_skin(other);
    EXPECT_EQ(oe::GUI::get_skin(), builtin);
}

TEST_F(GUIFrame, EndGUIFromExceptionTakesOnlyTheExitExceptionItselfOrAsInnerException)
{
    auto* exit = brevix::New<oe::ExitGUIException>();
    exit->ctor();
    brevix::Exception* unrelated = brevix::NewException(brevix::InvalidOperationException::StaticClass(), "other");
    brevix::Exception* wrapping =
        brevix::NewException(brevix::InvalidOperationException::StaticClass(), "wrapping", exit);
    // One row for each kind of exception with the expected answer; the null row also shows that
    // having no exception is answered with false and not dereferenced.
    const struct
    {
        const char* name;
        brevix::Exception* exception;
        bool taken;
    } cases[] = {{"none", nullptr, false}, {"unrelated", unrelated, false}, {"itself", exit, true},
                 {"inner", wrapping, true}};
    for (const auto& c : cases)
        EXPECT_EQ(oe::GUIUtility::EndGUIFromException(c.exception), c.taken) << c.name;
}

TEST_F(GUIFrame, TheDispatchLogsNothingForAnExitAndTheExceptionOfAnyOtherThrow)
{
    // The manager is made before the script host is installed, and the two are undone in reverse
    // order at the end.
    CreateIMGUIManager();
    InstallScriptIMGUIHost(true);
    {
        // The inner block ends the scene, and with it the behaviours, before the manager is
        // destroyed.
        bridgetest::BehaviourTestScene scene;
        BrevixBehaviour* exiting = scene.Add(ExitingGUI::StaticClass());
        // With the layout off, one repaint means one call of OnGUI, which the count of 1 below
        // rests on.
        exiting->SetUseGUILayout(false);
        LogRecorder log;
        ExitingGUI::calls = 0;
        GetIMGUIManager().Repaint();
        EXPECT_EQ(ExitingGUI::calls, 1);
        EXPECT_EQ(log.GetMessages().size(), 0u) << log.Texts();

        BrevixBehaviour* failing = scene.Add(FailingGUI::StaticClass());
        failing->SetUseGUILayout(false);
        // The exiting behaviour is still in the scene, so this repaint meets both kinds of throw:
        // one message for the failing behaviour and again none containing "wrapped".
        GetIMGUIManager().Repaint();
        EXPECT_EQ(log.CountContaining("broken GUI"), 1) << log.Texts();
        EXPECT_EQ(log.CountContaining("wrapped"), 0) << log.Texts();
        // Both behaviours left OnGUI by throwing, and neither may leave the depth raised for the
        // next event.
        EXPECT_EQ(GetGUIState().guiDepth, 0);
    }
    InstallScriptIMGUIHost(false);
    DestroyIMGUIManager();
}

TEST_F(GUIFrame, RotatingAboutAPivotTurnsPointsAroundItAndKeepsThePivot)
{
    GetGUIState().clip.BeginOnGUI(Record());
    oe::GUIUtility::RotateAroundPivot(90.0f, oe::Vector2{10.0f, 10.0f});
    const oe::Matrix4x4 m = oe::GUI::get_matrix();
    // The point lies (10, 0) from the pivot; a quarter turn takes (x, y) to (-y, x), so the offset
    // becomes (0, 10) and the point (10, 20). The tolerance covers the rounding of the rotation.
    const oe::Vector3 turned = m.MultiplyPoint(oe::Vector3{20.0f, 10.0f, 0.0f});
    EXPECT_NEAR(turned.x, 10.0f, 1e-4f);
    EXPECT_NEAR(turned.y, 20.0f, 1e-4f);
    const oe::Vector3 pivot = m.MultiplyPoint(oe::Vector3{10.0f, 10.0f, 0.0f});
    EXPECT_NEAR(pivot.x, 10.0f, 1e-4f);
    EXPECT_NEAR(pivot.y, 10.0f, 1e-4f);
    // The matrix goes back to the identity while the clip is still open, so the rotation does not
    // reach later events.
    oe::GUI::set_matrix(oe::Matrix4x4::get_identity());
    GetGUIState().clip.EndOnGUI(Record());
}

TEST_F(GUIFrame, StateObjectsAreKeptPerIdentifierUntilAnotherTypeReplacesThem)
{
    brevix::SystemType* editorType = brevix::TypeOfClass(oe::TextEditor::StaticClass());
    brevix::SystemType* contentType = brevix::TypeOfClass(oe::GUIContent::StaticClass());
    brevix::Object* first = oe::GUIUtility::GetStateObject(editorType, 5);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->klass, oe::TextEditor::StaticClass());
    EXPECT_EQ(oe::GUIUtility::GetStateObject(editorType, 5), first);
    // Made by its constructor: the editor's own fields are set up.
    EXPECT_EQ(static_cast<oe::TextEditor*>(first)->m_iAltCursorPos, -1);
    // The same identifier with another type: the stored object does not fit and a new one takes
    // its place.
    brevix::Object* replaced = oe::GUIUtility::GetStateObject(contentType, 5);
    EXPECT_NE(replaced, first);
    EXPECT_EQ(replaced->klass, oe::GUIContent::StaticClass());
    EXPECT_EQ(oe::GUIUtility::GetStateObject(contentType, 5), replaced);
    // The first editor was dropped when the content replaced it, so asking for an editor again
    // makes another one.
    EXPECT_NE(oe::GUIUtility::GetStateObject(editorType, 5), first);
    // Objects of one type are still separate for each identifier.
    EXPECT_NE(oe::GUIUtility::GetStateObject(editorType, 6), oe::GUIUtility::GetStateObject(editorType, 5));
}

TEST_F(GUIFrame, TheSevenHintsDifferAndNoneIsZero)
{
    // Set by the class initialiser, which the frame's entry runs.
    GetGUIState().guiDepth = 1;
    oe::GUIUtility::BeginGUI(0, 0, 0);
    // A set drops duplicates, so a size of 7 means that no two hints are equal.
    const std::set<int32_t> hints = {oe::GUI::boxHash,        oe::GUI::repeatButtonHash, oe::GUI::toggleHash,
                                     oe::GUI::buttonGridHash, oe::GUI::sliderHash,       oe::GUI::beginGroupHash,
                                     oe::GUI::scrollviewHash};
    EXPECT_EQ(hints.size(), 7u);
    EXPECT_EQ(hints.count(0), 0u);
    EXPECT_EQ(oe::GUI::scrollStepSize, 10.0f);
}
} // namespace guiframetest
