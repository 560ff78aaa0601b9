// The level "GUI layout demo": a camera clearing to a dark slate and, on a game object of its
// own, the script "Demo.GUILayoutDemo", whose OnGUI lays out the immediate-mode GUI in the
// built-in skin: an area in a box at the left (title, two buttons, a toggle, a slider, a text
// field and a scroll view showing both bars) and a draggable layout window at the right.

#include "Runtime/Camera/Camera.h"
#include "game/demo/GUILayoutDemo.h"
#include "tools/databuilder/DemoDataLevels.h"

namespace databuilder
{
bool PlaceGUILayoutDemoLevel(DataFileWriter& writer, MadeObjects& made, const DemoLevelFiles& files,
                             std::string& error)
{
    Camera* camera = PlaceDemoCamera(writer, "GUI Camera", files.level, made, error);
    if (camera == nullptr)
        return false;
    camera->SetClearFlags(Camera::kSolidColor);
    camera->SetBackgroundColor(ColorRGBAf(0.16f, 0.2f, 0.26f, 1.0f));

    SceneBuilder builder(writer, made);
    builder.SetFile(files.level);
    Ormel::GameObject* gui = builder.Make("GUI Layout", Vector3f(0.0f, 0.0f, 0.0f));
    auto* demo = builder.Script<Demo::GUILayoutDemo>(gui, "GUILayoutDemo", "Demo");
    if (demo == nullptr)
        return (error = builder.GetError(), false);
    // The starting state, as stored: the toggle off, the slider at 3 of 10, the view scrolled a
    // little both ways, the window lower than its content, which the layout then grows it to.
    demo->area = OrmelEngine::Rect{8, 8, 190, 224};
    demo->toggled = false;
    demo->sliderValue = 3.0f;
    demo->text = brevix::NewStringUtf8("Ormel");
    demo->scrollPosition = OrmelEngine::Vector2{16, 12};
    demo->windowRect = OrmelEngine::Rect{214, 24, 130, 40};

    std::vector<Object*> assets(builder.GetScripts().begin(), builder.GetScripts().end());
    PlaceDemoLevelAssets(writer, made, files, assets);
    return true;
}
} // namespace databuilder
