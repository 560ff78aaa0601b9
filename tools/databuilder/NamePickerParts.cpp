/*
 * Builds the display-name list as one XML string and lays out the pop-up in which a name is put
 * together from three words. The layout is written in unscaled units, and local helpers scale each
 * position and size as they make a label or a button. A label or button that cannot be made marks
 * the kit failed and the work goes on, so one check near the end covers them all. The scripts are
 * linked to each other after that check.
 */
#include "tools/databuilder/NamePickerParts.h"

#include <cmath>

#include "game/frontend/PopUps.h"
#include "game/online/ToonUserName.h"
#include "game/uikit/UIButton.h"
#include "game/uikit/UILabel.h"

namespace databuilder::namepickerparts
{
std::string DisplayNamesText()
{
    std::string rows;
    // The words go into the XML unescaped, so a word added here must not hold markup characters
    // such as an ampersand.
    for (const char* word : {"Brave", "Happy", "Speedy", "Sunny", "Lucky", "Jolly", "Turbo", "Rocket", "Comet",
                             "Panda", "Tiger", "Koala", "Otter", "Falcon", "Dragon", "Pixel", "Bolt", "Star"})
        rows += std::string("<ROW>") + word + "</ROW>";
    return "<DATAPACKET><ROWDATA>" + rows + "</ROWDATA></DATAPACKET>";
}

Game::ToonUserName* PlaceNamePicker(frontendkit::Kit& kit, Ormel::GameObject* parent, float scale, int depth)
{
    SceneBuilder& builder = kit.builder;
    // Whole-number sizes are rounded, not cut: 30 at scale 0.75 is 22.5 and gives 23.
    auto px = [scale](float v) { return (int)std::lround(v * scale); };
    // A label in the kit's font at the local position, white unless told.
    auto label = [&](const char* name, Ormel::GameObject* under, float x, float y, int w, int h, int at,
                     const char* text, int size, OrmelEngine::Color colour = frontendkit::Rgb(1, 1, 1)) {
        Ormel::GameObject* go = nullptr;
        Game::UILabel* made = PlaceUILabel(
            builder, under, {name, y * scale, px(w), px(h), at, text, px(size), colour.r, colour.g, colour.b}, &go);
        if (made == nullptr)
            return (kit.failed = true, (Game::UILabel*)nullptr);
        made->mTrueTypeFont = Twin<OrmelEngine::Font>(kit.font);
        // The record passed to PlaceUILabel carries a y but no x, so the full position is set
        // here.
        go->GetTransform()->SetLocalPosition(Vector3f(x * scale, y * scale, 0.0f));
        return made;
    };

    Ormel::GameObject* popUpObject = kit.Node("Name PopUp", parent);
    auto* picker = builder.Script<Game::ToonUserName>(popUpObject, "ToonUserName");
    auto* popUp = builder.Script<Game::UIPopUp>(popUpObject, "UIPopUp");
    if (picker == nullptr || popUp == nullptr)
        return (kit.failed = true, nullptr);
    // A button: a box with a collider and its label; a click sends the method to the picker.
    auto button = [&](const std::string& name, Ormel::GameObject* under, float x, float y, int w, int h,
                      OrmelEngine::Color colour, const char* text, const std::string& method) {
        // The box lies at depth + 2 and its text at depth + 3, above the panel at depth and the
        // title and words at depth + 1.
        Ormel::GameObject* go = kit.Box(name.c_str(), under, x * scale, y * scale, px(w), px(h), depth + 2, colour, true);
        const std::string labelName = name + " Label";
        if (builder.Script<Game::UIButton>(go, "UIButton") == nullptr ||
            label(labelName.c_str(), go, 0.0f, 0.0f, w - 8, h - 6, depth + 3, text, 16) == nullptr)
            kit.failed = true;
        kit.Message(go, popUpObject, method.c_str());
    };

    Ormel::GameObject* center = kit.Node("Name Center", popUpObject);
    label("Title", center, 0.0f, 95.0f, 380, 30, depth + 1, "Choose your name", 22);
    if (PlaceFlatUITexture(builder, center, kit.white, px(420), px(250), depth, frontendkit::Rgb(0.12f, 0.2f, 0.45f),
                           false) == nullptr)
        kit.failed = true;
    // Pointers to the picker's own fields, so that the column number, the field and the method
    // suffix stay in step.
    Game::UILabel** words[] = {&picker->name1, &picker->name2, &picker->name3};
    const OrmelEngine::Color arrow = frontendkit::Rgb(0.9f, 0.5f, 0.12f);
    for (int i = 0; i < 3; ++i)
    {
        // The columns stand at -135, 0 and 135. Words 128 wide leave gaps of 7, and the outer ones
        // end at 199, inside the panel's half width of 210.
        const float x = 135.0f * (float)(i - 1);
        const std::string n = std::to_string(i + 1);
        *words[i] = label(("Word " + n).c_str(), center, x, 5.0f, 128, 30, depth + 1, "", 18,
                          frontendkit::Rgb(1.0f, 0.9f, 0.5f));
        // The method is found by its name, so "UpNames1" to "UpNames3" and their "DownNames"
        // partners must match the picker's.
        button("Up " + n, center, x, 50.0f, 90, 30, arrow, "UP", "UpNames" + n);
        button("Down " + n, center, x, -40.0f, 90, 30, arrow, "DOWN", "DownNames" + n);
    }
    button("Confirm", center, 0.0f, -92.0f, 120, 36, frontendkit::Rgb(0.2f, 0.65f, 0.3f), "OK", "OnNameSelected");
    if (kit.failed)
        return nullptr;
    popUp->Center = Twin<OrmelEngine::Transform>(center->GetTransform());
    picker->popUp = popUp;
    popUpObject->SetActive(false);
    return picker;
}
} // namespace databuilder::namepickerparts
