#include "tests/fuzz/SerializedFileSeeds.h"

#include "Runtime/Core/BaseClasses/ClassRegistry.h"
#include "Runtime/Scene/GameObject.h"
#include "Runtime/Scene/GameObjectUtility.h"
#include "Runtime/Serialize/SerializedFileWriter.h"

namespace
{
Ormel::GameObject* NewGameObject(const char* name)
{
    Object* object = CreateObjectOfClass(kClassGameObject, 0, kMemBaseObject, kCreateObjectDefault);
    object->SetName(name);
    return static_cast<Ormel::GameObject*>(object);
}

// A game object with a transform, and a loose one: local identifiers 1, 2 and 7.
void AddScene(SerializedFileWriter& writer)
{
    Ormel::GameObject* player = NewGameObject("Player");
    Ormel::Component* transform = CreateAndAddComponent(*player, kClassTransform, nullptr);
    Ormel::GameObject* loose = NewGameObject("Loose");
    writer.AddObject(1, *player);
    if (transform != nullptr)
        writer.AddObject(2, *transform);
    writer.AddObject(7, *loose);
    if (transform != nullptr)
        DeleteObject(transform);
    player->GetComponentListInternal().clear();
    DeleteObject(player);
    DeleteObject(loose);
}

dynamic_array<uint8_t> Finish(const SerializedFileWriter& writer)
{
    dynamic_array<uint8_t> bytes;
    writer.WriteToBuffer(bytes);
    return bytes;
}
}

SerializedFileSeeds MakeSerializedFileSeeds()
{
    SerializedFileSeeds seeds;

    SerializedFileWriter single;
    Ormel::GameObject* named = NewGameObject("abc");
    single.AddObject(1, *named);
    DeleteObject(named);
    seeds.emplace_back("gameobject", Finish(single));

    SerializedFileWriter scene;
    AddScene(scene);
    ExternalReference shared;
    shared.pathName = "sharedassets0.assets";
    shared.type = 2;
    shared.guid.data[0] = 0x01020304;
    scene.AddExternalReference(shared);
    seeds.emplace_back("scene", Finish(scene));

    SerializedFileWriter old;
    old.SetFormatVersion(8);
    AddScene(old);
    old.AddExternalReference(shared);
    seeds.emplace_back("format8", Finish(old));

    SerializedFileWriter wide;
    wide.SetWideLocalIdentifiers(true);
    AddScene(wide);
    seeds.emplace_back("wide", Finish(wide));

    SerializedFileWriter bigEndian;
    bigEndian.SetBigEndianMetadata(true);
    AddScene(bigEndian);
    seeds.emplace_back("bigendian", Finish(bigEndian));
    return seeds;
}
