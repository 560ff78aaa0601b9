/*
 * Builds engine objects in memory and hands them to a DataFileWriter under the name of the file
 * each belongs to. The free functions fill "mainData" and level files with managers, while
 * SceneBuilder makes game objects, components and script behaviours for its current file. Both
 * sides register what they make in a MadeObjects list, which has to outlive the use of those
 * objects because its destructor destroys them. The free functions that can fail return false or
 * null with an error text, whereas SceneBuilder keeps its first error until the caller asks for
 * it. The bundle's property list is written straight to disk, without the writer.
 */
#include "tools/databuilder/SceneBuilder.h"

#include <fstream>

#include "Runtime/Camera/GraphicsSettings.h"
#include "Runtime/Core/BaseClasses/GameManager.h"
#include "Runtime/Core/GameCode/TagManager.h"
#include "Runtime/Core/Utilities/PathNameUtility.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Graphics/Renderer.h"
#include "Runtime/Shaders/Material.h"
#include "tools/databuilder/BuiltinShaders.h"
#include "tools/databuilder/ConsoleSilence.h"
#include "tools/databuilder/TerrainShaders.h"
#include "tools/databuilder/UIKitShaders.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Scene/Transform.h"

namespace databuilder
{
// Runs backwards, so later objects go before the ones they were built on. Ids are kept instead of
// pointers because destroying one object may take others with it: an id that no longer finds an
// object is skipped, where a stored pointer would dangle.
MadeObjects::~MadeObjects()
{
    for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
        if (Object* object = FindObjectByInstanceID(*it))
            DestroyObjectHighLevel(object);
}

void MadeObjects::Add(Object* object)
{
    m_Objects.push_back(object->GetInstanceID());
}

// Returns null without registering anything when the class cannot be created, since Add reads the
// instance id of what it is given. Reset runs before the object is handed out, so callers set
// their values on top of the defaults.
Object* MakeObject(ClassID classID, MadeObjects& made)
{
    Object* object = CreateObjectOfClass(classID, 0, kMemBaseObject, kCreateObjectDefault);
    if (object == nullptr)
        return nullptr;
    object->Reset();
    made.Add(object);
    return object;
}

// The slot gives a class name, the name gives the class id, and the manager is then named after
// its class.
Object* MakeManager(int slot, MadeObjects& made)
{
    ClassID classID = ClassCStringToClassID(GetManagerContextClassName(slot));
    Object* manager = MakeObject(classID, made);
    if (manager != nullptr)
        manager->SetName(ClassIDToClassName(classID));
    return manager;
}

BrevixManager* MakeScriptManager(MadeObjects& made)
{
    // The assembly names have to be in place before AfterLoad runs below.
    auto* scripts = static_cast<BrevixManager*>(MakeManager(kBrevixManagerSlot, made));
    scripts->GetAssemblyNames() = {"OrmelEngine.dll", "Game.dll"};
    // The engine's script API is only partly there: the common classes it lacks are the
    // player's to report, not the builder's.
    ConsoleSilence quiet;
    scripts->AfterLoad(kAfterLoadDefault);
    return scripts;
}

// Walks slots 0 to kGlobalManagerSlotCount - 1, then lets PlaceLevelManagers carry on from there
// into the same file. On failure it stops at the slot that could not be made; managers placed
// before it stay with the writer.
bool PlaceMainDataManagers(DataFileWriter& writer, MadeObjects& made, BrevixManager& scripts,
                           const std::vector<std::string>& scenes, std::string& error, ResourceManager** resources,
                           ScriptMapper** shaderNames, PlayerSettings** playerSettings)
{
    ScriptMapper* uiShaderNames = nullptr;
    GraphicsSettings* uiSettings = nullptr;
    for (int slot = 0; slot < kGlobalManagerSlotCount; ++slot)
    {
        // The script manager already exists and is registered, so its slot takes the given one
        // instead of making a second.
        Object* manager = slot == kBrevixManagerSlot ? &scripts : MakeManager(slot, made);
        if (manager == nullptr)
        {
            error = std::string("cannot create ") + GetManagerContextClassName(slot);
            return false;
        }
        if (BuildSettings* build = dynamic_pptr_cast<BuildSettings>(manager))
        {
            build->levels.clear();
            // A scene called "Menu" is stored as "Assets/Scenes/Menu.ormel"; the order of the list
            // becomes the order of the levels.
            for (const std::string& scene : scenes)
                build->levels.push_back(EngineString(("Assets/Scenes/" + scene + ".ormel").c_str()));
            build->m_Version = EngineString("4.6.3p1");
        }
        if (slot == kResourceManagerSlot && resources != nullptr)
            *resources = static_cast<ResourceManager*>(manager);
        if (slot == kScriptMapperSlot && shaderNames != nullptr)
            *shaderNames = static_cast<ScriptMapper*>(manager);
        // Kept apart from the optional out parameter, so the shaders below are placed even when
        // the caller passes no `shaderNames`.
        if (slot == kScriptMapperSlot)
            uiShaderNames = dynamic_pptr_cast<ScriptMapper>(manager);
        if (slot == kGraphicsSettingsSlot)
            uiSettings = dynamic_pptr_cast<GraphicsSettings>(manager);
        if (playerSettings != nullptr && dynamic_pptr_cast<PlayerSettings>(manager) != nullptr)
            *playerSettings = dynamic_pptr_cast<PlayerSettings>(manager);
        writer.Place(*manager, "mainData");
    }
    // The UI kit's shaders, which scripts find by name, and the terrain's, which its renderers do.
    if (uiShaderNames != nullptr && uiSettings != nullptr)
    {
        // Done after the loop because both calls need the shader table and the graphics settings,
        // which come from different slots.
        PlaceUIKitShaders(writer, "mainData", made, *uiShaderNames, *uiSettings);
        PlaceTerrainShaders(writer, "mainData", made, *uiShaderNames, *uiSettings);
    }
    return PlaceLevelManagers(writer, "mainData", made, error);
}

// Covers the slots after the global ones, up to kManagerContextSlotCount, so the two loops
// together visit each slot once for "mainData".
bool PlaceLevelManagers(DataFileWriter& writer, const std::string& file, MadeObjects& made, std::string& error)
{
    for (int slot = kGlobalManagerSlotCount; slot < kManagerContextSlotCount; ++slot)
    {
        Object* manager = MakeManager(slot, made);
        if (manager == nullptr)
        {
            error = std::string("cannot create ") + GetManagerContextClassName(slot);
            return false;
        }
        writer.Place(*manager, file);
    }
    return true;
}

// Unlike SceneBuilder's objects, this one is not marked persistent. If the transform cannot be
// added, the game object is still placed and returned.
Ormel::GameObject* PlaceGameObject(DataFileWriter& writer, const char* name, const std::string& file,
                                   MadeObjects& made)
{
    auto* gameObject =
        static_cast<Ormel::GameObject*>(CreateObjectOfClass(kClassGameObject, 0, kMemBaseObject, kCreateObjectDefault));
    gameObject->Reset();
    gameObject->SetName(name);
    made.Add(gameObject);
    Ormel::Component* transform = CreateAndAddComponent(*gameObject, kClassTransform, nullptr);
    gameObject->Activate();
    writer.Place(*gameObject, file);
    if (transform != nullptr)
        writer.Place(*transform, file);
    return gameObject;
}

// The script is registered before its class is resolved, so it is cleaned up even when null is
// returned. It is not placed in a file here; that is left to the caller. With namespace "UI" and
// class "Button" the error names "UI.Button", and with an empty namespace just "Button".
BrevixScript* MakeGameScript(const char* nameSpace, const char* className, MadeObjects& made, std::string& error,
                             const char* image)
{
    auto* script = static_cast<BrevixScript*>(MakeObject(kClassBrevixScript, made));
    script->Init("", className, nameSpace, image, false);
    script->ResolveClass();
    if (script->GetClass() == nullptr)
    {
        error = std::string("the script class ") + (nameSpace[0] != '\0' ? std::string(nameSpace) + "." : "") +
                className + " is not in this program";
        return nullptr;
    }
    return script;
}

// A missing transform is reported through Fail, yet the game object is still returned, so a
// non-null result does not mean success: check Failed().
Ormel::GameObject* SceneBuilder::MakeWith(ClassID transformClass, const char* name, Ormel::GameObject* parent,
                                          uint32_t parentFlags)
{
    auto* gameObject =
        static_cast<Ormel::GameObject*>(CreateObjectOfClass(kClassGameObject, 0, kMemBaseObject, kCreateObjectDefault));
    // Held as an asset while it is built: the game's scripts put on it wake in the player, not
    // here. Its own flag is stored active all the same.
    gameObject->SetPersistent(true);
    gameObject->Reset();
    gameObject->SetName(name);
    m_Made.Add(gameObject);
    Ormel::Component* added = CreateAndAddComponent(*gameObject, transformClass, nullptr);
    gameObject->Activate();
    m_Writer.Place(*gameObject, m_File);
    if (added == nullptr)
    {
        Fail(std::string("cannot give ") + name + " its transform");
        return gameObject;
    }
    m_Writer.Place(*added, m_File);
    if (parent != nullptr)
        gameObject->GetTransform()->SetParent(parent->GetTransform(), parentFlags);
    return gameObject;
}

Ormel::GameObject* SceneBuilder::Make(const char* name, Vector3f position, Ormel::GameObject* parent)
{
    // The position is set after parenting, so it is a world position whatever the parent. Under an
    // unrotated, unscaled parent at (10, 0, 0), asking for (12, 0, 0) leaves a local position of
    // (2, 0, 0).
    Ormel::GameObject* gameObject = MakeWith(kClassTransform, name, parent, kWorldPositionStays);
    if (Transform* transform = gameObject->GetTransform())
        transform->SetWorldPosition(position);
    return gameObject;
}

Ormel::GameObject* SceneBuilder::MakeUI(const char* name, Ormel::GameObject* parent)
{
    return MakeWith(kClassRectTransform, name, parent, 0);
}

// The component is not added to m_Made; only its game object is.
Ormel::Component* SceneBuilder::AddComponent(Ormel::GameObject* gameObject, ClassID classID)
{
    std::string error;
    Ormel::Component* component = CreateAndAddComponent(*gameObject, classID, nullptr, &error);
    if (component == nullptr)
    {
        Fail("cannot add a " + std::string(ClassIDToClassName(classID)) + " to " + gameObject->GetName() + ": " + error);
        return nullptr;
    }
    m_Writer.Place(*component, m_File);
    // The engine's reset gives a new sprite renderer the built-in sprite material, which this
    // process never loads; without it the player would draw the sprite with the fallback
    // material, lit and dark.
    if (classID == kClassSpriteRenderer)
        if (Ormel::Material* material = PlaceDefaultSpriteMaterial(m_Writer, m_Made))
            static_cast<Renderer*>(component)->SetMaterialAt(material->GetInstanceID(), 0);
    return component;
}

ScriptingObject* SceneBuilder::AddScript(Ormel::GameObject* gameObject, const char* className, const char* nameSpace,
                                         const char* image)
{
    BrevixScript* script = nullptr;
    // Behaviours of the same class and namespace share one script asset. A script joins m_Scripts
    // only after this search finds none, and a class that failed to resolve is not remembered, so
    // asking again tries again.
    for (BrevixScript* made : m_Scripts)
        if (made->GetScriptClassName() == className && made->GetNamespace() == nameSpace)
            script = made;
    if (script == nullptr)
    {
        std::string error;
        script = MakeGameScript(nameSpace, className, m_Made, error, image);
        if (script == nullptr)
        {
            Fail(error);
            return nullptr;
        }
        m_Scripts.push_back(script);
    }
    auto* behaviour = static_cast<BrevixBehaviour*>(AddComponent(gameObject, kClassBrevixBehaviour));
    if (behaviour == nullptr)
        return nullptr;
    // The script object is read only after the script is set, as it is made from that script's
    // class. Without one, the error is kept and null is returned.
    behaviour->SetScript(PPtr<BrevixScript>(script));
    if (behaviour->GetScriptObject() == nullptr)
        Fail(std::string("the script ") + className + " made no script object");
    return behaviour->GetScriptObject();
}

void SceneBuilder::Tag(Ormel::GameObject* gameObject, const char* tag)
{
    gameObject->SetTag((uint32_t)StringToTag(tag));
}

bool WriteBundleInfoPlist(const std::string& bundleFolder, std::string& error)
{
    std::string path = JoinPath(bundleFolder, "Info.plist");
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<plist version=\"1.0\">\n"
            "<dict>\n"
            "  <key>CFBundleVersion</key><string>1.0</string>\n"
            "  <key>CFBundleShortVersionString</key><string>1.0</string>\n"
            "  <key>UISupportedInterfaceOrientations</key>\n"
            "  <array>\n"
            "    <string>UIInterfaceOrientationPortrait</string>\n"
            "    <string>UIInterfaceOrientationLandscapeLeft</string>\n"
            "    <string>UIInterfaceOrientationLandscapeRight</string>\n"
            "  </array>\n"
            "  <key>UIStatusBarHidden</key><true/>\n"
            "</dict>\n"
            "</plist>\n";
    file.close();
    // One check after close covers a failed open, write or final flush, because the stream keeps
    // its failure state. An existing file is replaced, but a missing folder is not created and
    // ends up here.
    if (!file)
    {
        error = "cannot write '" + path + "'";
        return false;
    }
    return WriteBundleLaunchImage(bundleFolder, error);
}
} // namespace databuilder
