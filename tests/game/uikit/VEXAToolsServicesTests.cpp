// The kit's tools around the scene: interface sounds through the listener, widget colliders,
// a camera's view sides and corners, colours, small files in the persistent data folder and
// the copy buffer.
#include <gtest/gtest.h>

#include "tests/Runtime/Audio/TimedClip.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Brevix/ScriptingObjects.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Utilities/DataFolders.h"
#include "Runtime/Physics/Colliders.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/iOS/ScreenManagerIPhone.h"
#include "Runtime/Misc/SystemCopyBuffer.h"
#include "game/uikit/UICamera.h"
#include "game/uikit/VEXATools.h"
#include "scriptapi/Core/PlayerPrefs.h"
#include "scriptapi/Core/Transform.h"
#include "support/GameProcess.h"
#include "tests/Runtime/Core/LogRecorder.h"
#include "tests/game/uikit/UIKitTestSupport.h"

namespace uikittest
{
namespace
{
using Game::UIWidget;
using Game::VEXATools;
using OrmelEngine::Camera;
using OrmelEngine::GameObject;
using OrmelEngine::Vector3;

// The Floats overloads turn vectors and colours into lists, which EXPECT_EQ compares exactly,
// value by value, and prints when they differ.
std::vector<float> Floats(const Vector3f& v)
{
    return {v.x, v.y, v.z};
}

std::vector<float> Floats(const Vector2f& v)
{
    return {v.x, v.y};
}

std::vector<float> Floats(const OrmelEngine::Color& c)
{
    return {c.r, c.g, c.b, c.a};
}

// Goes from a script object to the engine's own one through their shared instance id, so a test
// can check what the engine really holds. The result is null when that object is of another kind.
template <class T>
T* NativeOf(OrmelEngine::Object* object)
{
    return dynamic_cast<T*>(FindObjectByInstanceID(object->GetInstanceID()));
}

// Held inside a function, so the string is built on first use and both the fixture and the folder
// hook below reach the same one.
std::string& StoreFolder()
{
    static std::string folder;
    return folder;
}

// The platform asks for its folder through a function without arguments, so the answer has to come
// from shared state and not from the fixture.
std::string StoreFolderPath()
{
    return StoreFolder();
}

// The tools remember their listener, the volume and whether it was loaded in statics. They are
// reset on both sides of a test, so the order in which tests run does not matter.
class ToolServices : public UIKitTest
{
protected:
    void SetUp() override
    {
        UIKitTest::SetUp();
        VEXATools::mListener = nullptr;
        // With this false, the next volume read takes the stored preference again instead of the
        // remembered number.
        VEXATools::mLoaded = false;
        VEXATools::mGlobalVolume = 1.0f;
    }
    void TearDown() override
    {
        // Preferences outlast the test, so the one it may have written is removed for the next
        // test that reads the volume.
        OrmelEngine::PlayerPrefs::DeleteKey(Text("Sound"));
        // Cleared before the base class takes the scene down; the listener belongs to an object of
        // this test.
        VEXATools::mListener = nullptr;
        VEXATools::mLoaded = false;
        VEXATools::mGlobalVolume = 1.0f;
        UIKitTest::TearDown();
    }
    OrmelEngine::AudioClip* MakeClip()
    {
        // A clip the audio kit can play: one-shots take channels of their own.
        AudioClip* clip = MakeTimedClip(0.5f);
        m_Made.push_back(clip->GetInstanceID());
        return static_cast<OrmelEngine::AudioClip*>(ScriptObjectFor(clip));
    }
    // The tag is what makes this the main camera, which PlaySound turns to when no listener can
    // hear.
    Camera* MainCamera(const std::string& name)
    {
        GameObject* go = MakeObject(name);
        go->set_tag(Text("MainCamera"));
        return go->AddComponent<Camera>();
    }
    // With the pivot in the middle, a collider over the whole widget has its centre at 0, so any
    // other centre comes from the draw region.
    UIWidget* CentredWidget(const std::string& name, int32_t w, int32_t h)
    {
        UIWidget* widget = MakeObject(name)->AddComponent<UIWidget>();
        widget->set_pivot(Game::UIWidgetPivot::Center);
        widget->SetDimensions(w, h);
        return widget;
    }
};
} // namespace

// A sound's loudness is its own volume times the global one, and it plays only above 0.01. The
// steps build on each other: volume 0.01 is refused, and 0.02 then makes the listener and the
// source that later calls use again.
TEST_F(ToolServices, SoundsPlayAboveTheVolumeFloorThroughAListenerThatHears)
{
    OrmelEngine::AudioClip* clip = MakeClip();
    Camera* main = MainCamera("Main");
    // Stored before the first read. The second write below goes past the tools, so they keep
    // answering 0.5.
    OrmelEngine::PlayerPrefs::SetFloat(Text("Sound"), 0.5f);
    EXPECT_EQ(VEXATools::get_soundVolume(), 0.5f);
    OrmelEngine::PlayerPrefs::SetFloat(Text("Sound"), 0.9f);
    EXPECT_EQ(VEXATools::get_soundVolume(), 0.5f) << "the preference is read once";

    VEXATools::set_soundVolume(0.01f);
    EXPECT_EQ(OrmelEngine::PlayerPrefs::GetFloat(Text("Sound")), 0.01f) << "the setter writes it";
    EXPECT_EQ(VEXATools::PlaySound(clip), nullptr) << "0.01 is too quiet to play";
    EXPECT_EQ(VEXATools::PlaySound(nullptr), nullptr);
    // A sound that is refused must leave the scene alone: the volume is checked before a listener
    // is looked for or made.
    EXPECT_EQ(main->get_gameObject()->GetComponent<OrmelEngine::AudioListener>(), nullptr) << "nothing was made";

    VEXATools::set_soundVolume(0.02f);
    // The only listener sits on a switched-off object: the main camera gets one of its own.
    GameObject* off = MakeObject("Off");
    off->AddComponent<OrmelEngine::AudioListener>();
    off->SetActive(false);
    // The last argument is the pitch and goes to the source as it is. The loudness is 1.0 * 0.02 =
    // 0.02.
    OrmelEngine::AudioSource* source = VEXATools::PlaySound(clip, 1.0f, 1.5f);
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->get_gameObject(), main->get_gameObject());
    EXPECT_NE(main->get_gameObject()->GetComponent<OrmelEngine::AudioListener>(), nullptr);
    auto* native = NativeOf<AudioSource>(source);
    ASSERT_NE(native, nullptr);
    // One-shots are counted on the engine's source, since the returned script object alone does
    // not show that anything started.
    EXPECT_EQ(native->GetOneShotCount(), 1);
    EXPECT_FLOAT_EQ(native->GetLastOneShotVolume(), 0.02f);
    EXPECT_EQ(source->get_pitch(), 1.5f);

    // 0.75 * 0.02 = 0.015 is still above the floor, so it plays on the source made before.
    EXPECT_EQ(VEXATools::PlaySound(clip, 0.75f), source) << "the same listener and source again";
    EXPECT_EQ(native->GetOneShotCount(), 2);
    EXPECT_FLOAT_EQ(native->GetLastOneShotVolume(), 0.015f);
    EXPECT_EQ(VEXATools::PlaySound(clip, 0.5f), nullptr) << "0.5 of 0.02 is at the floor";
}

TEST_F(ToolServices, WidgetCollidersAreAddedAsTriggerBoxesOrResizedButOtherKindsAreLeftAlone)
{
    // A sphere stays as it is; a box already there is only resized.
    UIWidget* round = CentredWidget("Round", 100, 50);
    auto* sphere = round->get_gameObject()->AddComponent(Text("SphereCollider"));
    ASSERT_NE(sphere, nullptr);
    // Another kind of collider counts as the widget's own choice: no box is added beside it, and
    // the widget is not told to keep one in size.
    VEXATools::AddWidgetCollider(round->get_gameObject());
    EXPECT_EQ(round->get_gameObject()->GetComponent<OrmelEngine::BoxCollider>(), nullptr);
    EXPECT_FALSE(round->autoResizeBoxCollider);

    UIWidget* boxed = CentredWidget("Boxed", 100, 50);
    auto* box = boxed->get_gameObject()->AddComponent<OrmelEngine::BoxCollider>();
    VEXATools::AddWidgetCollider(boxed->get_gameObject());
    // The search is for the base type, so a second collider of any kind would show up in the
    // count.
    EXPECT_EQ(boxed->get_gameObject()->GetComponents<OrmelEngine::Collider>()->Count(), 1);
    // Only the size is written to a box that was already there. Its trigger setting and the
    // widget's resize flag stay as they were.
    EXPECT_FALSE(NativeOf<BoxCollider>(box)->GetIsTrigger());
    EXPECT_EQ(Floats(NativeOf<BoxCollider>(box)->GetSize()), (std::vector<float>{100, 50, 0}));
    EXPECT_FALSE(boxed->autoResizeBoxCollider);

    // A new one is a trigger box the widget keeps the size of.
    UIWidget* plain = CentredWidget("Plain", 100, 50);
    VEXATools::AddWidgetCollider(plain->get_gameObject());
    auto* made = plain->get_gameObject()->GetComponent<OrmelEngine::BoxCollider>();
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(NativeOf<BoxCollider>(made)->GetIsTrigger());
    EXPECT_TRUE(plain->autoResizeBoxCollider);
    EXPECT_EQ(Floats(NativeOf<BoxCollider>(made)->GetCenter()), (std::vector<float>{0, 0, 0}));
    EXPECT_EQ(Floats(NativeOf<BoxCollider>(made)->GetSize()), (std::vector<float>{100, 50, 0}));
    // The setter passes the new width on to the box at once, without waiting for a frame, because
    // the flag was set when the box was added.
    plain->set_width(60);
    EXPECT_EQ(Floats(NativeOf<BoxCollider>(made)->GetSize()), (std::vector<float>{60, 50, 0}));

    // Another draw region: the box follows the drawn part instead.
    plain->set_drawRegion(OrmelEngine::Vector4{0, 0, 0.5f, 1});
    EXPECT_EQ(Floats(NativeOf<BoxCollider>(made)->GetCenter()), (std::vector<float>{-15, 0, 0}));
    EXPECT_EQ(Floats(NativeOf<BoxCollider>(made)->GetSize()), (std::vector<float>{30, 50, 0}));
}

// A widget stored by the old kit kept its size in its scale: it takes the scale's size, its scale
// goes back to one and its box collider follows the new size.
TEST_F(ToolServices, AnOldKitsWidgetTakesItsSizeFromItsScaleAndItsBoxFollows)
{
    // The scale and the box are in place before Start is called, as they would be on an object
    // loaded from a stored scene.
    GameObject* old = MakeObject("Old");
    old->get_transform()->set_localScale(OrmelEngine::Vector3{200, 50, 1});
    auto* box = old->AddComponent<OrmelEngine::BoxCollider>();
    UIWidget* widget = old->AddComponent<UIWidget>();
    widget->Start();
    EXPECT_EQ(widget->get_width(), 200);
    EXPECT_EQ(widget->get_height(), 50);
    const OrmelEngine::Vector3 scale = old->get_transform()->get_localScale();
    // The scale has to go back to one. Left at 200 by 50, it would enlarge the new size a second
    // time.
    EXPECT_EQ((std::vector<float>{scale.x, scale.y, scale.z}), (std::vector<float>{1, 1, 1}));
    EXPECT_EQ(Floats(NativeOf<BoxCollider>(box)->GetSize()), (std::vector<float>{200, 50, 0}));
}

TEST_F(ToolServices, ALayerSeenByA2DInputCameraGets2DBoxes)
{
    GameObject* viewer = MakeObject("Viewer");
    auto* cam = viewer->AddComponent<Camera>();
    // The mask has the bit of layer 10 alone. The widget is put on that layer before its collider
    // is added, since the layer decides which input camera is asked for its event type.
    cam->set_cullingMask(1 << 10);
    auto* input = viewer->AddComponent<Game::UICamera>();
    input->eventType = Game::UICameraEventType::UI_2D;
    UIWidget* flat = CentredWidget("Flat", 100, 50);
    flat->get_gameObject()->set_layer(10);
    // Half the widget is drawn, which would give a 3D box 50 wide. The 2D box keeps the full 100
    // and stays centred.
    flat->set_drawRegion(OrmelEngine::Vector4{0, 0, 0.5f, 1});
    VEXATools::AddWidgetCollider(flat->get_gameObject());
    EXPECT_EQ(flat->get_gameObject()->GetComponent<OrmelEngine::BoxCollider>(), nullptr);
    auto* box = flat->get_gameObject()->GetComponent<OrmelEngine::BoxCollider2D>();
    ASSERT_NE(box, nullptr);
    auto* native = NativeOf<BoxCollider2D>(box);
    EXPECT_TRUE(native->GetIsTrigger());
    EXPECT_EQ(Floats(native->GetSize()), (std::vector<float>{100, 50})) << "a 2D box ignores the draw region";
    EXPECT_EQ(Floats(native->GetCenter()), (std::vector<float>{0, 0}));
}

TEST_F(ToolServices, ViewSidesAndCornersShareOneArray)
{
    auto& screen = static_cast<ScreenManagerIPhone&>(GetScreenManager());
    // The screen manager is shared by all tests, so the old size is kept here and put back at the
    // end.
    const int w = screen.GetWidth();
    const int h = screen.GetHeight();
    // The shape is 2 to 1. An orthographic size of 1 is half the view's height, so the view
    // reaches 1 up and down and 2 to each side.
    screen.SetShellSize(400, 200);
    auto* cam = MakeObject("Ortho")->AddComponent<Camera>();
    cam->set_orthographic(true);
    cam->set_orthographicSize(1.0f);
    brevix::Array<Vector3>* sides = VEXATools::GetSides(cam, 0.0f);
    // The order is left, top, right, bottom. These are checked before the corners are asked for,
    // because that call writes over the same array.
    const Vector3 expectedSides[4] = {{-2, 0, 0}, {0, 1, 0}, {2, 0, 0}, {0, -1, 0}};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ((*sides)[i], expectedSides[i]) << i;
    brevix::Array<Vector3>* corners = VEXATools::GetWorldCorners(cam, 0.0f);
    EXPECT_EQ(corners, sides);
    // The corners go round from the bottom left: bottom left, top left, top right, bottom right.
    const Vector3 expectedCorners[4] = {{-2, -1, 0}, {-2, 1, 0}, {2, 1, 0}, {2, -1, 0}};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ((*sides)[i], expectedCorners[i]) << "the sides' array now holds corner " << i;
    screen.SetShellSize(w, h);
}

TEST_F(ToolServices, RandomRangesIncludeTheirTopAndEqualBoundsDrawNothing)
{
    EXPECT_EQ(VEXATools::RandomRange(3, 3), 3);
    bool seen[3] = {false, false, false};
    // With three values that are equally likely, missing one in 300 draws has a chance of about
    // (2/3)^300, so the test does not fail by luck.
    for (int draw = 0; draw < 300; ++draw)
    {
        const int32_t v = VEXATools::RandomRange(1, 3);
        // A fatal check, because the value picks an entry of the array on the next line: 1 to 3
        // become 0 to 2.
        ASSERT_TRUE(v >= 1 && v <= 3) << v;
        seen[v - 1] = true;
    }
    EXPECT_TRUE(seen[0] && seen[1] && seen[2]) << "both ends come out";
}

TEST_F(ToolServices, ColoursEncodeAndPremultiply)
{
    // The alpha is left out of the six digits, and 0.2 * 255 = 51 is hex 33.
    EXPECT_EQ(Utf8(VEXATools::EncodeColor(OrmelEngine::Color{1, 0, 0.2f, 0.3f})), "FF0033");
    EXPECT_EQ(Utf8(VEXATools::EncodeColor(OrmelEngine::Color{1, 1, 1, 1})), "FFFFFF");
    struct Case
    {
        OrmelEngine::Color in, out;
    };
    // Red, green and blue are multiplied by the alpha, and the alpha itself stays: white at 0.5
    // becomes 0.5 in all four. An alpha of 1 changes nothing, and one of 0 leaves all channels at
    // 0.
    for (const Case& c : {Case{{1, 1, 1, 0.5f}, {0.5f, 0.5f, 0.5f, 0.5f}}, Case{{0.2f, 0.4f, 0.6f, 1}, {0.2f, 0.4f, 0.6f, 1}},
                          Case{{1, 0.5f, 0, 0}, {0, 0, 0, 0}}})
        EXPECT_EQ(Floats(VEXATools::ApplyPMA(c.in)), Floats(c.out)) << c.in.a;
}

// Gives each test a new folder of its own as the persistent data folder. The tools reach it
// through the platform hook, while the helpers below read the disk directly, so a Save is checked
// without relying on Load.
class ToolFiles : public ToolServices
{
protected:
    void SetUp() override
    {
        ToolServices::SetUp();
        // mkdtemp writes the chosen name over the X's, so this has to be an array it may change,
        // and the folder's name is read from it afterwards.
        char pattern[] = "/tmp/vexatools-files-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        StoreFolder() = pattern;
        // The middle entry is the persistent data folder; the others stay unset.
        SetPlatformFolders({nullptr, StoreFolderPath, nullptr});
    }
    void TearDown() override
    {
        // The hook is taken away before the folder is deleted, so nothing is pointed at a folder
        // that is gone.
        SetPlatformFolders({nullptr, nullptr, nullptr});
        std::filesystem::remove_all(StoreFolder());
        ToolServices::TearDown();
    }
    static std::string PathOf(const std::string& name) { return StoreFolder() + "/" + name; }
    static std::string Content(const std::string& name)
    {
        std::ifstream in(PathOf(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static brevix::Array<uint8_t>* Bytes(const std::string& text)
    {
        auto* bytes = brevix::NewArray<uint8_t>(text.size());
        for (size_t i = 0; i < text.size(); ++i)
            (*bytes)[i] = static_cast<uint8_t>(text[i]);
        return bytes;
    }
};

TEST_F(ToolFiles, FilesAreSavedWholeAndLoadedBack)
{
    EXPECT_TRUE(VEXATools::get_fileAccess());
    // Saving null means deleting. It counts as done when there was no such file.
    EXPECT_TRUE(VEXATools::Save(Text("missing.bin"), nullptr));
    EXPECT_FALSE(std::filesystem::exists(PathOf("missing.bin"))) << "deleting nothing creates nothing";
    EXPECT_EQ(VEXATools::Load(Text("missing.bin")), nullptr);

    ASSERT_TRUE(VEXATools::Save(Text("scores.bin"), Bytes("first")));
    EXPECT_EQ(Content("scores.bin"), "first");
    // The second content is longer and replaces the first completely. A Save writes to a ".saving"
    // file beside the target, which must be gone once it succeeds.
    ASSERT_TRUE(VEXATools::Save(Text("scores.bin"), Bytes("second, longer")));
    brevix::Array<uint8_t>* back = VEXATools::Load(Text("scores.bin"));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(std::string(back->begin(), back->end()), "second, longer");
    EXPECT_FALSE(std::filesystem::exists(PathOf("scores.bin.saving")));

    // A write that cannot finish keeps the old content and says so.
    std::filesystem::create_directory(PathOf("scores.bin.saving"));
    {
        // A recorder of its own for this one call, so the count of 1 is exactly the failed Save's
        // message. The directory under the temporary name is what keeps the file from being
        // written.
        LogRecorder log;
        EXPECT_FALSE(VEXATools::Save(Text("scores.bin"), Bytes("third")));
        ASSERT_EQ(log.Count(), 1u);
        EXPECT_NE(log.GetMessages()[0].text.find("scores.bin.saving"), std::string::npos) << log.GetMessages()[0].text;
    }
    // The target is touched only after its replacement has been written in full, so a failed Save
    // leaves the earlier content readable.
    EXPECT_EQ(Content("scores.bin"), "second, longer");

    EXPECT_TRUE(VEXATools::Save(Text("scores.bin"), nullptr));
    EXPECT_FALSE(std::filesystem::exists(PathOf("scores.bin")));
}

TEST_F(ToolFiles, NamesThatLeaveTheFolderAndOversizedFilesAreRefused)
{
    const std::string outside = StoreFolder() + "/../vexatools-outside.bin";
    // Refused are absolute paths, both kinds of slash, the empty name and two dots anywhere.
    // "name..bin" would stay in the folder, but the rule looks only for the dots.
    for (const char* name : {"/tmp/vexatools-outside.bin", "../vexatools-outside.bin", "sub/file.bin", "sub\\file.bin",
                             "..", "name..bin", ""})
    {
        LogRecorder log;
        EXPECT_FALSE(VEXATools::Save(Text(name), Bytes("x"))) << name;
        EXPECT_EQ(VEXATools::Load(Text(name)), nullptr) << name;
        // One message from Save and one from Load, in that order. The recorder is made anew for
        // each name, so the count does not grow.
        ASSERT_EQ(log.Count(), 2u) << name;
        EXPECT_NE(log.GetMessages()[0].text.find("VEXATools.Save refuses the file name"), std::string::npos);
        EXPECT_NE(log.GetMessages()[1].text.find("VEXATools.Load refuses the file name"), std::string::npos);
    }
    // A refusal has to come before the disk is touched, so neither place outside the folder may
    // hold a file.
    EXPECT_FALSE(std::filesystem::exists(outside));
    EXPECT_FALSE(std::filesystem::exists("/tmp/vexatools-outside.bin"));
    {
        LogRecorder log;
        EXPECT_FALSE(VEXATools::Save(nullptr, Bytes("x")));
        EXPECT_EQ(log.Count(), 1u);
    }

    // Sparse: one byte over the limit costs no disk.
    {
        // The inner scope closes the empty file before truncate stretches it.
        std::ofstream create(PathOf("huge.bin"));
    }
    // The limit is 64 * 1024 * 1024 = 67108864 bytes, so this file has 67108865, the number the
    // message must name.
    ASSERT_EQ(truncate(PathOf("huge.bin").c_str(), VEXATools::kMaxLoadBytes + 1), 0);
    LogRecorder log;
    EXPECT_EQ(VEXATools::Load(Text("huge.bin")), nullptr);
    ASSERT_EQ(log.Count(), 1u);
    EXPECT_NE(log.GetMessages()[0].text.find("\"huge.bin\" holds 67108865 bytes"), std::string::npos)
        << log.GetMessages()[0].text;
    // Cut back by one byte, to exactly the limit, which shows that the comparison refuses only
    // what is larger.
    ASSERT_EQ(truncate(PathOf("huge.bin").c_str(), VEXATools::kMaxLoadBytes), 0);
    brevix::Array<uint8_t>* limit = VEXATools::Load(Text("huge.bin"));
    ASSERT_NE(limit, nullptr) << "the limit itself is read";
    EXPECT_EQ(limit->Count(), VEXATools::kMaxLoadBytes);
}

TEST_F(ToolServices, TheClipboardIsTheEnginesCopyBuffer)
{
    // The copy buffer belongs to the whole process, so the test sets it at its start and again at
    // its end.
    SetSystemCopyBuffer("");
    EXPECT_EQ(Utf8(VEXATools::get_clipboard()), "");
    // Each accented letter is two bytes in UTF-8. The text has to come through the script string
    // and back unchanged in both directions.
    VEXATools::set_clipboard(Text("kart \xC3\xA9t\xC3\xA9"));
    EXPECT_EQ(GetSystemCopyBuffer(), "kart \xC3\xA9t\xC3\xA9");
    EXPECT_EQ(Utf8(VEXATools::get_clipboard()), "kart \xC3\xA9t\xC3\xA9");
    // Empty and null texts are both ignored, so what was copied earlier stays available.
    VEXATools::set_clipboard(Text(""));
    EXPECT_EQ(GetSystemCopyBuffer(), "kart \xC3\xA9t\xC3\xA9") << "nothing selected, nothing copied";
    VEXATools::set_clipboard(nullptr);
    EXPECT_EQ(GetSystemCopyBuffer(), "kart \xC3\xA9t\xC3\xA9");
    SetSystemCopyBuffer("");
}
} // namespace uikittest
