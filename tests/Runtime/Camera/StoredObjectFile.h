#pragma once
// One object's stored bytes read as a file holds them: put into a serialized file under local
// identifier 1, read back through the file's reader, then given its after-load step as a load
// from disk runs it.

#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Serialize/SerializedFileWriter.h"

// What the reader made (null for nothing); exact tells whether the bytes read as a whole.
inline Object* ReadStoredObject(ClassID classID, const dynamic_array<uint8_t>& stored, bool* exact = nullptr)
{
    SerializedFileWriter writer;
    writer.AddObjectData(1, classID, stored.data(), stored.size());
    dynamic_array<uint8_t> file;
    writer.WriteToBuffer(file);
    const uint8_t* blocks[] = {file.data()};
    SerializedFile reader;
    if (!reader.OpenFromMemoryBlocks(blocks, file.size(), 0, 0))
        return nullptr;
    Object* object = nullptr;
    const bool whole = reader.ReadObject(1, 0, kCreateObjectDefault, false, &object);
    if (exact != nullptr)
        *exact = whole;
    if (object != nullptr)
        object->AfterLoad(kAfterLoadFromDisk);
    return object;
}

template <class T>
T* ReadStoredObjectOf(ClassID classID, const dynamic_array<uint8_t>& stored)
{
    return dynamic_pptr_cast<T>(ReadStoredObject(classID, stored));
}
