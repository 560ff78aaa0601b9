#pragma once
// What the data folders are built from: engine objects made for the files (and destroyed once
// they are written), the global and per-scene managers, game objects with their components,
// script behaviours of the game's scripts with their script objects to fill, and assets, each
// placed in its file of the writer.

#include <string>
#include <vector>

#include "Runtime/Brevix/BrevixBehaviour.h"
#include "Runtime/Brevix/BrevixManager.h"
#include "Runtime/Brevix/BrevixScript.h"
#include "Runtime/Brevix/ScriptingObjects.h"
#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Scene/GameObject.h"
#include "tools/databuilder/DataFileWriter.h"

class ResourceManager;
class PlayerSettings;
class ScriptMapper;

namespace databuilder
{
// The objects made for the files, destroyed when the files are written.
class MadeObjects
{
public:
    ~MadeObjects();
    void Add(Object* object);

private:
    std::vector<InstanceID> m_Objects;
};

// Only the stored fields matter here: nothing runs a manager's after-load step.
Object* MakeObject(ClassID classID, MadeObjects& made);
Object* MakeManager(int slot, MadeObjects& made);
// The script manager over the engine's script API and the game's scripts, their classes
// resolved.
BrevixManager* MakeScriptManager(MadeObjects& made);
// Scene 0's global managers into "mainData", in slot order as the player looks for them: the
// script manager given, the build settings with the scenes by name and the engine's version;
// then the scene's own managers. The resource manager, the table of shaders by name and the player
// settings come back through `resources`, `shaderNames` and `playerSettings` when asked for.
bool PlaceMainDataManagers(DataFileWriter& writer, MadeObjects& made, BrevixManager& scripts,
                           const std::vector<std::string>& scenes, std::string& error,
                           ResourceManager** resources = nullptr, ScriptMapper** shaderNames = nullptr,
                           PlayerSettings** playerSettings = nullptr);
// The bundle's "Info.plist" beside its "Data": the bundle's versions and the orientations the
// application supports, as the shell reads them.
// With it, the launch image (WriteBundleLaunchImage).
bool WriteBundleInfoPlist(const std::string& bundleFolder, std::string& error);
// The launch image a phone on system 7 or later asks for, which the desktop player is: the
// game's landscape picture at 1136 x 640 as "<name>.png" beside "Data".
constexpr const char* kBundleLaunchImageName = "LaunchImage-700";
bool WriteBundleLaunchImage(const std::string& bundleFolder, std::string& error);
// The per-scene managers of a level file.
bool PlaceLevelManagers(DataFileWriter& writer, const std::string& file, MadeObjects& made, std::string& error);
// An active game object with a transform, placed with its components.
Ormel::GameObject* PlaceGameObject(DataFileWriter& writer, const char* name, const std::string& file,
                                   MadeObjects& made);
// The script asset of a class of the game's scripts, its class resolved; null (with the reason)
// when the class is not in this program.
inline constexpr const char* kGameScriptImage = "Game.dll";
inline constexpr const char* kEngineScriptImage = "OrmelEngine.dll";
BrevixScript* MakeGameScript(const char* nameSpace, const char* className, MadeObjects& made, std::string& error,
                             const char* image = kGameScriptImage);

// A scene or asset file under construction: everything made is placed in the current file.
class SceneBuilder
{
public:
    SceneBuilder(DataFileWriter& writer, MadeObjects& made) : m_Writer(writer), m_Made(made) {}

    void SetFile(const std::string& file) { m_File = file; }
    const std::string& GetFile() const { return m_File; }
    bool Failed() const { return !m_Error.empty(); }
    const std::string& GetError() const { return m_Error; }

    // A game object at the world position, under the parent when given, stored active. While
    // the files are made it is held as an asset: nothing of it runs in the builder.
    Ormel::GameObject* Make(const char* name, Vector3f position, Ormel::GameObject* parent = nullptr);
    // A game object of the canvas UI: a rect transform instead of a transform, under the parent
    // with its local values, stored active.
    Ormel::GameObject* MakeUI(const char* name, Ormel::GameObject* parent = nullptr);
    // An engine component of the game object, placed; null (the reason kept) when it cannot be.
    template <class T>
    T* Add(Ormel::GameObject* gameObject, ClassID classID)
    {
        return static_cast<T*>(AddComponent(gameObject, classID));
    }
    Ormel::Component* AddComponent(Ormel::GameObject* gameObject, ClassID classID);
    // A script behaviour of the game's script class (its asset made once and kept for the
    // shared assets), placed; the script object to fill, null (the reason kept) without one.
    template <class T>
    T* Script(Ormel::GameObject* gameObject, const char* className, const char* nameSpace = "")
    {
        return reinterpret_cast<T*>(AddScript(gameObject, className, nameSpace));
    }
    // The same for a script class of the engine's own script image (the canvas UI's components).
    template <class T>
    T* EngineScript(Ormel::GameObject* gameObject, const char* className, const char* nameSpace)
    {
        return reinterpret_cast<T*>(AddScript(gameObject, className, nameSpace, kEngineScriptImage));
    }
    ScriptingObject* AddScript(Ormel::GameObject* gameObject, const char* className, const char* nameSpace,
                               const char* image = kGameScriptImage);
    // An asset placed in the current file.
    template <class T>
    T* Asset(ClassID classID, const char* name)
    {
        Object* asset = MakeObject(classID, m_Made);
        if (asset == nullptr)
        {
            Fail(std::string("cannot create an asset of class ") + std::to_string(classID));
            return nullptr;
        }
        asset->SetName(name);
        m_Writer.Place(*asset, m_File);
        return static_cast<T*>(asset);
    }
    // The tag by name.
    static void Tag(Ormel::GameObject* gameObject, const char* tag);

    // The script assets the behaviours use, for the shared assets and their preload list.
    const std::vector<BrevixScript*>& GetScripts() const { return m_Scripts; }

    void Fail(const std::string& error)
    {
        if (m_Error.empty())
            m_Error = error;
    }

private:
    Ormel::GameObject* MakeWith(ClassID transformClass, const char* name, Ormel::GameObject* parent,
                                uint32_t parentFlags);

    DataFileWriter& m_Writer;
    MadeObjects& m_Made;
    std::string m_File;
    std::string m_Error;
    std::vector<BrevixScript*> m_Scripts;
};

// The script object of an engine object, as a field of a script holds it.
template <class T>
T* Twin(::Object* object)
{
    return object != nullptr ? reinterpret_cast<T*>(ScriptObjectFor(object)) : nullptr;
}
} // namespace databuilder
