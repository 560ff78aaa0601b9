#pragma once
// The built-in resources file as the data builder writes it, written into a temporary folder and
// registered before any test of the program runs (programs that look built-in resources up
// once for the process's life need it so); the loaded resources go with it at the end.
// A program that uses it links ormel_databuilder and ormel_serialize.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Runtime/Core/Utilities/PathNameUtility.h"
#include "Runtime/Misc/BuiltinResourceManager.h"
#include "Runtime/Scene/GameObjectDestruction.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "tests/Runtime/Serialize/SerializeTestSupport.h"
#include "tools/databuilder/BuiltinResources.h"
#include "tools/databuilder/BuiltinShaders.h"
#include "tools/databuilder/DataFileWriter.h"
#include "tools/databuilder/SceneBuilder.h"

// The data builder's default resources (the built-in shaders and materials with the rest)
// written into the folder, a new persistent manager reading "Library/ormel default resources"
// from there, and the built-in resources registered; for a test that starts a device first.
// The writer places what more files of the folder hold, when given, before the resources.
inline void InstallDefaultResourcesFolder(
    const std::string& folder,
    const std::function<void(databuilder::DataFileWriter&, databuilder::MadeObjects&)>& placeMore = {})
{
    {
        databuilder::MadeObjects made;
        databuilder::DataFileWriter writer;
        if (placeMore)
        {
            placeMore(writer, made);
            if (::testing::Test::HasFatalFailure())
                return;
        }
        databuilder::PlaceDefaultResources(writer, made);
        std::string error;
        ASSERT_TRUE(writer.WriteAll(folder, error)) << error;
    }
    new PathNamePersistentManager();
    GetPersistentManager().SetPathRemap("Library/ormel default resources",
                                        JoinPath(folder, databuilder::kBuiltinResourcesFile));
    GetBuiltinResourceManager().RegisterResources();
}

class BuiltinResourcesEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(WriteResources(m_Folder.path, error)) << error;
        SetBaseFolderPath(m_Folder.path);
        new PathNamePersistentManager();
        GetPersistentManager().SetPathRemap("library/ormel default resources",
                                            JoinPath(m_Folder.path, databuilder::kBuiltinResourcesFile));
        GetBuiltinResourceManager().RegisterResources();
    }
    void TearDown() override
    {
        // What the tests loaded from the file goes with it.
        for (const BuiltinResourceManager::Resource& resource : GetBuiltinResourceManager().GetResources())
            if (Object* loaded = FindObjectByInstanceID(resource.instanceID))
                DestroyObjectHighLevel(loaded);
        DestroyPersistentManager();
        SetBaseFolderPath("");
    }

protected:
    // Writes the built-in resources file into the folder.
    virtual bool WriteResources(const std::string& folder, std::string& error)
    {
        return databuilder::WriteBuiltinResourcesFile(folder, error);
    }

private:
    TemporaryDirectory m_Folder;
};
