/*
 * Finds engine assets by name and class and loads them on request. RegisterResources turns the
 * fixed rows into a sorted table with an instance identifier for each, and GetResource searches
 * that table by halving and resolves the identifier to an object. A second list, parallel to the
 * table, remembers failed loads so that a missing asset is not tried and logged on every request.
 * One manager serves the process, made by a start-up callback or by the first call to
 * GetBuiltinResourceManager.
 */
#include "Runtime/Misc/BuiltinResourceManager.h"

#include <algorithm>
#include <tuple>

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Core/Log/LogMessage.h"
#include "Runtime/Core/Misc/StartupCallbacks.h"
#include "Runtime/Serialize/PersistentManager.h"

namespace
{
const char* const kResourcePath = "Library/ormel default resources";

// The rows may stand in any order, since RegisterResources sorts its copy. A pair of name and
// class should occur only once, or the search could settle on either row.
struct BuiltinResourceRow
{
    LocalIdentifierInFile localIdentifier;
    const char* name;
    const char* className;
};

// Local identifiers in the built-in resources file; rows of one name may differ by class.
const BuiltinResourceRow kBuiltinResources[] = {
    {17, "Internal-ErrorShader.shader", "Shader"},
    {60, "Shadow-ScreenBlur.shader", "Shader"},
    {61, "Camera-DepthTexture.shader", "Shader"},
    {62, "Camera-DepthNormalTexture.shader", "Shader"},
    {63, "Internal-PrePassLighting.shader", "Shader"},
    {64, "Internal-PrePassCollectShadows.shader", "Shader"},
    {65, "Internal-CombineDepthNormals.shader", "Shader"},
    {66, "Internal-BlitCopy.shader", "Shader"},
    {67, "Shadow-ScreenBlurRotated.shader", "Shader"},
    {68, "Internal-Clear.shader", "Shader"},
    {102, "Internal-Flare.shader", "Shader"},
    {105, "Internal-Halo.shader", "Shader"},
    {10001, "Soft.psd", "Texture2D"},
    {9000, "Internal-GUITextureClip.shader", "Shader"},
    {9001, "Internal-GUITextureClipText.shader", "Shader"},
    {9002, "Internal-GUITexture.shader", "Shader"},
    {9003, "Internal-GUITextureBlit.shader", "Shader"},
    {10100, "Arial.ttf", "Material"},
    {10101, "Font.shader", "Shader"},
    {10102, "Arial.ttf", "Font"},
    {10103, "Arial.ttf", "Texture2D"},
    // The material legacy GUI text falls back to by this name.
    {10104, "Font.mat", "Material"},
    {10202, "Cube.fbx", "Mesh"},
    {10206, "New-Cylinder.fbx", "Mesh"},
    {10207, "New-Sphere.fbx", "Mesh"},
    {10208, "New-Capsule.fbx", "Mesh"},
    {10209, "New-Plane.fbx", "Mesh"},
    {10210, "Quad.fbx", "Mesh"},
    {10211, "icosphere.fbx", "Mesh"},
    {10212, "icosahedron.fbx", "Mesh"},
    {10213, "pyramid.fbx", "Mesh"},
    {10200, "Sphere.fbx", "Mesh"},
    {10203, "Cylinder.fbx", "Mesh"},
    {10204, "Plane.fbx", "Mesh"},
    {10205, "Capsule.fbx", "Mesh"},
    {10401, "EscToExit_back.png", "Texture2D"},
    {10402, "EscToExit_text.png", "Texture2D"},
    {10411, "WarningSign.psd", "Texture2D"},
    {10753, "Sprites-Default.shader", "Shader"},
    {10754, "Sprites-Default.mat", "Material"},
    // The canvas UI's default shaders, found by name through the script mapper.
    {10770, "UI-Default.shader", "Shader"},
    {10771, "UI-DefaultFont.shader", "Shader"},
    {11000, "GameSkin/GameSkin.guiskin", "BrevixBehaviour"},
    {11001, "GameSkin/box.png", "Texture2D"},
    {11002, "GameSkin/button active.png", "Texture2D"},
    {11003, "GameSkin/button hover.png", "Texture2D"},
    {11004, "GameSkin/button on hover.png", "Texture2D"},
    {11005, "GameSkin/button on.png", "Texture2D"},
    {11006, "GameSkin/button.png", "Texture2D"},
    {11007, "GameSkin/horizontal scrollbar thumb.png", "Texture2D"},
    {11008, "GameSkin/horizontal scrollbar.png", "Texture2D"},
    {11009, "GameSkin/horizontalslider.png", "Texture2D"},
    {11010, "GameSkin/slider thumb active.png", "Texture2D"},
    {11011, "GameSkin/slider thumb.png", "Texture2D"},
    {11012, "GameSkin/slidert humb hover.png", "Texture2D"},
    {11013, "GameSkin/toggle active.png", "Texture2D"},
    {11014, "GameSkin/toggle hover.png", "Texture2D"},
    {11015, "GameSkin/toggle on hover.png", "Texture2D"},
    {11016, "GameSkin/toggle on.png", "Texture2D"},
    {11017, "GameSkin/toggle on active.png", "Texture2D"},
    {11018, "GameSkin/toggle.png", "Texture2D"},
    {11019, "GameSkin/vertical scrollbar thumb.png", "Texture2D"},
    {11020, "GameSkin/vertical scrollbar.png", "Texture2D"},
    {11021, "GameSkin/verticalslider.png", "Texture2D"},
    {11022, "GameSkin/window on.png", "Texture2D"},
    {11023, "GameSkin/window.png", "Texture2D"},
    {11024, "GameSkin/textfield.png", "Texture2D"},
    {11025, "GameSkin/textfield on.png", "Texture2D"},
    {11026, "GameSkin/textfield hover.png", "Texture2D"},
    {11998, "DeveloperConsole", "BrevixScript"},
    {11999, "UserAuthorizationDialog", "BrevixScript"},
    {12000, "Terrain", "BrevixScript"},
    {12001, "GUISkin", "BrevixScript"},
};

// Sorting and searching must share this order. The class breaks ties between equal names:
// "Arial.ttf" is there as a Material, a Font and a Texture2D, and each is found separately.
bool ResourceLess(const BuiltinResourceManager::Resource& a, const BuiltinResourceManager::Resource& b)
{
    return std::tie(a.name, a.classID) < std::tie(b.name, b.classID);
}

BuiltinResourceManager* s_BuiltinResourceManager = nullptr;

void CreateBuiltinResourceManager()
{
    s_BuiltinResourceManager = new BuiltinResourceManager();
}

void DestroyBuiltinResourceManager()
{
    delete s_BuiltinResourceManager;
    // Cleared so that a later GetBuiltinResourceManager makes a new manager instead of using the
    // freed one.
    s_BuiltinResourceManager = nullptr;
}

// The callbacks are registered while this file's statics are initialised. The comma expression
// exists only to give the constant a value, true.
const bool s_BuiltinResourceCallbacks =
    (AddStartupCallback(CreateBuiltinResourceManager, DestroyBuiltinResourceManager, 0), true);
}

// May run again: the table is rebuilt from nothing and all remembered failures are forgotten, so
// assets that failed before get a new attempt. Until the first run the table is empty and
// GetResource answers null for everything.
void BuiltinResourceManager::RegisterResources()
{
    m_ResourcePath = kResourcePath;
    m_Registered = true;
    m_Resources.clear();
    for (const BuiltinResourceRow& row : kBuiltinResources)
    {
        Resource resource;
        resource.name = row.name;
        // The class name becomes an identifier here, once, so that requests compare numbers and
        // not strings.
        resource.classID = ClassCStringToClassID(row.className);
        resource.localIdentifier = row.localIdentifier;
        resource.instanceID = GetPersistentManager().InstanceIdForFileAndLocalId(m_ResourcePath, row.localIdentifier);
        m_Resources.push_back(resource);
    }
    std::sort(m_Resources.begin(), m_Resources.end(), ResourceLess);
    // Sized after the table is complete, because entry i here belongs to entry i of m_Resources.
    // Sorting or growing one without the other would pin failures on the wrong asset.
    m_Failures.assign(m_Resources.size(), Failure());
}

Object* BuiltinResourceManager::GetResource(ClassID classID, const std::string& name)
{
    // The two identifiers are zero because ResourceLess does not look at them.
    Resource key{name, classID, 0, 0};
    auto found = std::lower_bound(m_Resources.begin(), m_Resources.end(), key, ResourceLess);
    // lower_bound gives the first entry not less than the key, which may be a different one.
    // Asking for "Cube.fbx" as a Shader can land on a neighbour, so both name and class are
    // compared again.
    if (found == m_Resources.end() || found->name != name || found->classID != classID)
        return nullptr;
    Failure& failure = m_Failures[found - m_Resources.begin()];
    // Read before the load attempt and stored if that fails. Should the attempt itself change the
    // generation, the next request tries again.
    const uint32_t generation = PersistentManager::GetPathsGeneration();
    if (failure.failed && failure.pathsGeneration == generation)
    {
        // Reported already: an object made in memory under the identifier since is found,
        // the file is not tried again.
        Object* object = FindObjectByInstanceID(found->instanceID);
        if (object == nullptr || !object->IsDerivedFrom(classID))
            return nullptr;
        // The entry counts as working again, so the next request takes the normal path through
        // PPtrToObject.
        failure.failed = false;
        return object;
    }
    // Reached on the first request, after a success, or when the generation has moved on since the
    // last failure.
    Object* object = PPtrToObject(found->instanceID);
    // An object of the wrong class counts as a failed load, because the typed GetBuiltinResource
    // casts the result without a check.
    if (object != nullptr && object->IsDerivedFrom(classID))
    {
        failure.failed = false;
        return object;
    }
    // Both fields are set before returning, so further requests in this generation stop at the
    // test above and log nothing.
    failure.failed = true;
    failure.pathsGeneration = generation;
    std::string message = "The resource " + name + " could not be loaded from the resource file!";
    ErrorString(message.c_str());
    return nullptr;
}

BuiltinResourceManager& GetBuiltinResourceManager()
{
    // The start-up callback makes it; a process that never ran the start-up gets it here.
    if (s_BuiltinResourceManager == nullptr)
        CreateBuiltinResourceManager();
    return *s_BuiltinResourceManager;
}

// A null answer can mean an unknown pair, a failed load or a table not yet registered, so callers
// must be ready for it.
Object* GetBuiltinResource(ClassID classID, const std::string& name)
{
    return GetBuiltinResourceManager().GetResource(classID, name);
}
