/*
 * Keeps one canvas with one image alive for the whole process and pushes each input through it:
 * reset the image, read the stored fields into it, size its rectangle, build the mesh, count the
 * vertices. MakeImageScene must run first, since both the reads and the seed writer work on the
 * shared s_Scene and give back an empty result without it. Seeds are made the opposite way, by
 * setting up that same image and writing its fields out, so they match the field tree that the
 * reads follow. DestroyImageScene takes the objects down and allows a new scene to be made.
 */
#include "tests/fuzz/ImageFieldHarness.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "Runtime/Brevix/BrevixBehaviour.h"
#include "Runtime/Brevix/ScriptingObjects.h"
#include "Runtime/Brevix/Serialization/ScriptFieldCommands.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Transfer/MemoryCacheReader.h"
#include "Runtime/Core/Transfer/TransferFunctions.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Graphics/Sprites/Sprite.h"
#include "Runtime/Graphics/Texture/Texture2D.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"
#include "Runtime/UI/CanvasRenderer.h"
#include "Runtime/UI/RectTransform.h"
#include "platform/script_runtime/Exception.h"
#include "scriptapi/ui/Image.h"
#include "tests/Runtime/Brevix/ObjectTestScene.h"
#include "tests/Runtime/Brevix/ScriptFieldStreams.h"

namespace fuzzimages
{
namespace imageharness
{
// Objects are held by instance ID and looked up at each use, so one that is already destroyed can
// be detected at teardown. Members are destroyed in reverse order, so the device, declared first,
// outlives the object scene.
struct Scene
{
    RecordingGfxDevice device;
    bridgetest::ObjectTestScene scene;
    InstanceID root = 0;
    InstanceID element = 0;
    InstanceID texture = 0;
    InstanceID sprite = 0;
    TypeTree tree;
};
// Null outside MakeImageScene and DestroyImageScene; the public functions test it, while the
// helpers below use it unchecked.
Scene* s_Scene = nullptr;

// One slot serves every read in the process and is never deleted, so it stays valid whatever the
// order of teardown at exit.
ScriptFieldLayoutSlot& ImageLayout()
{
    static ScriptFieldLayoutSlot* slot = new ScriptFieldLayoutSlot(nullptr);
    return *slot;
}

// The object comes back not yet activated, so that the caller can add its other components before
// calling Activate.
Ormel::GameObject* MakeUIObject(const char* name)
{
    auto* gameObject =
        static_cast<Ormel::GameObject*>(CreateObjectOfClass(kClassGameObject, 0, kMemBaseObject, kCreateObjectDefault));
    gameObject->Reset();
    gameObject->SetName(name);
    CreateAndAddComponent(*gameObject, kClassRectTransform, nullptr);
    return gameObject;
}

Ormel::GameObject* Element()
{
    return static_cast<Ormel::GameObject*>(PPtrToObject(s_Scene->element));
}

// Takes the script object of the first BrevixBehaviour on the element. The static cast relies on
// MakeImageScene having set the Image script on that behaviour, the only one it adds.
OrmelEngine::UI::Image* TheImage()
{
    Ormel::GameObject* element = Element();
    for (int i = 0; i < element->GetComponentCount(); ++i)
        if (auto* behaviour = dynamic_cast<BrevixBehaviour*>(element->GetComponentAtIndex(i)))
            return static_cast<OrmelEngine::UI::Image*>(behaviour->GetScriptObject());
    return nullptr;
}

// The script-side object for the native sprite, which is the form that the image's m_Sprite field
// holds.
OrmelEngine::Sprite* TheSprite()
{
    return static_cast<OrmelEngine::Sprite*>(ScriptObjectFor(PPtrToObject(s_Scene->sprite)));
}

// The image back at its defaults, so that every input starts alike.
void ResetImage(OrmelEngine::UI::Image* image)
{
    image->m_Sprite = nullptr;
    image->m_Type = OrmelEngine::UI::ImageType::Simple;
    image->m_PreserveAspect = false;
    image->m_FillCenter = true;
    image->m_FillMethod = OrmelEngine::UI::FillMethod::Radial360;
    image->m_FillAmount = 1.0f;
    image->m_FillClockwise = true;
    image->m_FillOrigin = 0;
}

// Lays out an input as ReadImageFieldsAndBuild takes it apart: width in bytes 0 to 3, height in 4
// to 7, both in the machine's own byte order, and the fields from byte 8.
std::vector<uint8_t> Input(float width, float height, const scriptfields::Bytes& fields)
{
    std::vector<uint8_t> input(8 + fields.size());
    std::memcpy(input.data(), &width, 4);
    std::memcpy(input.data() + 4, &height, 4);
    std::memcpy(input.data() + 8, fields.data(), fields.size());
    return input;
}
} // namespace imageharness

// A second call does nothing while a scene exists. The order matters: the device is set before any
// object is made, and the field tree comes last because it is built from the finished image.
void MakeImageScene()
{
    using namespace imageharness;
    if (s_Scene != nullptr)
        return;
    s_Scene = new Scene();
    SetGfxDevice(&s_Scene->device);
    Ormel::GameObject* root = MakeUIObject("canvas");
    CreateAndAddComponent(*root, kClassCanvas, nullptr);
    root->Activate();
    s_Scene->root = root->GetInstanceID();
    Ormel::GameObject* element = MakeUIObject("image");
    CreateAndAddComponent(*element, kClassCanvasRenderer, nullptr);
    auto* behaviour = static_cast<BrevixBehaviour*>(CreateAndAddComponent(*element, kClassBrevixBehaviour, nullptr));
    // Without the script there would be no Image for TheImage to return, and the field tree below
    // could not be built.
    behaviour->SetScript(PPtr<BrevixScript>(s_Scene->scene.ScriptFor(OrmelEngine::UI::Image::StaticClass())));
    element->GetTransform()->SetParent(root->GetTransform(), kLocalPositionStays);
    element->Activate();
    // Stored before BuildFieldTree runs, because TheImage finds the element through this ID.
    s_Scene->element = element->GetInstanceID();

    auto* texture = static_cast<Texture2D*>(CreateObjectOfClass(kClassTexture2D, 0, kMemBaseObject, kCreateObjectDefault));
    texture->InitTexture(16, 16, kTexFormatRGBA32, 0, 1);
    s_Scene->texture = texture->GetInstanceID();
    auto* sprite = static_cast<Sprite*>(CreateObjectOfClass(kClassSprite, 0, kMemBaseObject, kCreateObjectDefault));
    sprite->SetRect(Rectf(0.0f, 0.0f, 16.0f, 16.0f));
    // Borders of 4 on each side of a 16 by 16 sprite leave an 8 by 8 centre, so sliced and tiled
    // images have corners, edges and a middle to draw.
    sprite->SetBorder(Vector4f(4.0f, 4.0f, 4.0f, 4.0f));
    sprite->SetPixelsToUnits(100.0f);
    sprite->GetRenderData().texture = PPtr<Texture2D>(texture);
    sprite->GetRenderData().textureRect = Rectf(0.0f, 0.0f, 16.0f, 16.0f);
    s_Scene->sprite = sprite->GetInstanceID();
    scriptfields::BuildFieldTree(TheImage(), s_Scene->tree);
}

// Does nothing without a scene, so it may be called twice.
void DestroyImageScene()
{
    using namespace imageharness;
    if (s_Scene == nullptr)
        return;
    // The child goes before its canvas and the sprite before the texture it refers to. An ID whose
    // object is already gone resolves to null and is skipped.
    for (InstanceID made : {s_Scene->element, s_Scene->root, s_Scene->sprite, s_Scene->texture})
        if (Object* object = PPtrToObject(made))
            DestroyObjectHighLevel(object);
    // The device is a member of the scene, so it has to be unset before the delete or the global
    // would point at freed memory.
    SetGfxDevice(nullptr);
    delete s_Scene;
    s_Scene = nullptr;
}

// An input under 8 bytes has no full rectangle size and gets the default report: out of bounds, no
// vertices. Everything else goes on to the mesh, even when the fields were cut short or the read
// threw, because half-read fields are a state that the mesh code has to cope with.
ImageReadReport ReadImageFieldsAndBuild(const uint8_t* data, size_t size)
{
    using namespace imageharness;
    ImageReadReport report;
    if (s_Scene == nullptr || size < 8)
        return report;
    // Copied as raw bits, so NaN, infinities and negative sizes reach the rectangle unchanged.
    float width = 0.0f, height = 0.0f;
    std::memcpy(&width, data, 4);
    std::memcpy(&height, data + 4, 4);
    OrmelEngine::UI::Image* image = TheImage();
    ResetImage(image);
    dynamic_array<uint8_t> stream;
    // The fields get a buffer of their own, which is empty for an input of exactly 8 bytes; the
    // read runs all the same.
    stream.assign(data + 8, data + size);
    MemoryCacheReader source(stream);
    BinaryReadTransfer transfer(kNoTransferFlags);
    transfer.GetCachedReader().Begin(source, 0, stream.size());
    // A script exception counts as an ordinary outcome here and in the build below. Fields read
    // before the throw keep their values.
    try
    {
        ReadScriptFieldsByStoredTree(transfer, s_Scene->tree, image, OrmelEngine::UI::Image::StaticClass(),
                                     &ImageLayout());
    }
    catch (const brevix::ScriptException&)
    {
    }
    transfer.GetCachedReader().End();
    // Tells whether the stored fields ended early: the corpus test expects false for every cut
    // longer than 8 bytes.
    report.inBounds = !transfer.IsOutOfBounds();
    // The stored sprite names nothing here: the bordered sprite draws the mesh.
    if (!OrmelEngine::Object::op_Implicit(image->m_Sprite))
        image->m_Sprite = TheSprite();
    static_cast<UI::RectTransform*>(Element()->GetTransform())->SetSizeDelta(Vector2f(width, height));
    try
    {
        image->CallUpdateGeometry();
    }
    catch (const brevix::ScriptException&)
    {
    }
    // The count is taken from the renderer, so it shows what the image handed over; the sliced
    // seed gives 36, four for each of nine pieces.
    report.vertices = static_cast<UI::CanvasRenderer*>(Element()->QueryComponentExactClass(kClassCanvasRenderer))
                          ->GetVertexCount();
    return report;
}

// Gives nine seeds: sliced, tiled, five fill methods and two with damaged values. The scene must
// exist, otherwise the list is empty. The image keeps the last seed's values, which the next read
// resets.
std::vector<std::pair<std::string, std::vector<uint8_t>>> MakeImageFieldSeeds()
{
    using namespace imageharness;
    using OrmelEngine::UI::FillMethod;
    using OrmelEngine::UI::ImageType;
    std::vector<std::pair<std::string, std::vector<uint8_t>>> seeds;
    if (s_Scene == nullptr)
        return seeds;
    OrmelEngine::UI::Image* image = TheImage();
    auto seed = [&](const char* name, float width, float height, auto set) {
        ResetImage(image);
        set(image);
        seeds.emplace_back(name, Input(width, height, scriptfields::WriteFields(image, nullptr, kNoTransferFlags)));
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    seed("sliced", 100.0f, 50.0f, [](OrmelEngine::UI::Image* i) { i->m_Type = ImageType::Sliced; });
    seed("tiled_huge", 1.0e20f, 3.0e7f, [](OrmelEngine::UI::Image* i) { i->m_Type = ImageType::Tiled; });
    // The method's number goes into the name to keep the five apart. The temporary string behind
    // c_str() lives until the call ends, by which time the name has been copied into the list.
    for (FillMethod method : {FillMethod::Horizontal, FillMethod::Vertical, FillMethod::Radial90, FillMethod::Radial180,
                              FillMethod::Radial360})
        seed(("filled_" + std::to_string((int)method)).c_str(), 80.0f, 80.0f, [&](OrmelEngine::UI::Image* i) {
            i->m_Type = ImageType::Filled;
            i->m_FillMethod = method;
            i->m_FillAmount = 0.3f;
            i->m_FillOrigin = 1;
        });
    // The test expects no vertices here, as a type of 7 draws nothing.
    seed("damaged", 64.0f, 64.0f, [&](OrmelEngine::UI::Image* i) {
        i->m_Type = (ImageType)7;
        i->m_FillMethod = (FillMethod)-1;
        i->m_FillOrigin = 9;
        i->m_FillAmount = nan;
    });
    // Here the type is valid, so the build does reach the fill code with a NaN width and an origin
    // of 9. The test sets no vertex count for this one.
    seed("filled_nan_rect", nan, 40.0f, [&](OrmelEngine::UI::Image* i) {
        i->m_Type = ImageType::Filled;
        i->m_FillMethod = FillMethod::Radial90;
        i->m_FillOrigin = 9;
        i->m_FillAmount = 0.5f;
    });
    return seeds;
}
} // namespace fuzzimages
