/*
 * Collects live objects into named files and writes them out as serialized files whose references
 * point at one another. Placing an object records it twice: in its file's list, which sets the
 * writing order, and in a map from instance ID to file and local identifier. While a file's
 * objects are added to its writer, the installed hook looks up each reference in that map and
 * notes the other files it meets. An object must therefore be placed before writing starts, or
 * references to it come out as zeros.
 */
#include "tools/databuilder/DataFileWriter.h"

#include <algorithm>

#include "Runtime/Core/BaseClasses/ObjectServiceHooks.h"
#include "Runtime/Core/Files/FileSystem.h"
#include "Runtime/Core/Utilities/PathNameUtility.h"
#include "Runtime/Serialize/SerializedFileWriter.h"

namespace databuilder
{
namespace
{
// The hooks are plain functions without a context argument, so ToSerialized reaches the writer
// through this pointer. It holds one writer, hence only one should be alive at a time.
DataFileWriter* s_Current = nullptr;

void ForgetNothing(InstanceID, bool) {}
Object* LoadNothing(InstanceID)
{
    return nullptr;
}
bool NothingLoadable(InstanceID)
{
    return false;
}
InstanceID NoInstanceID(int32_t, LocalIdentifierInFile)
{
    return 0;
}
} // namespace

DataFileWriter::DataFileWriter()
{
    // Static, so the table whose address is handed over outlives the constructor.
    static const PersistentManagerHooks hooks = {ForgetNothing,   LoadNothing, LoadNothing, NothingLoadable,
                                                 ToSerialized,    NoInstanceID};
    s_Current = this;
    SetPersistentManagerHooks(&hooks);
}

DataFileWriter::~DataFileWriter()
{
    SetPersistentManagerHooks(nullptr);
    s_Current = nullptr;
}

int DataFileWriter::FileIndex(const std::string& fileName)
{
    for (size_t i = 0; i < m_Files.size(); ++i)
        if (m_Files[i].name == fileName)
            return (int)i;
    m_Files.push_back(FileToWrite());
    m_Files.back().name = fileName;
    return (int)m_Files.size() - 1;
}

LocalIdentifierInFile DataFileWriter::Place(Object& object, const std::string& fileName,
                                            LocalIdentifierInFile localIdentifier)
{
    int index = FileIndex(fileName);
    FileToWrite& file = m_Files[(size_t)index];
    if (localIdentifier == 0)
        localIdentifier = file.nextLocalIdentifier;
    // Keeps automatic identifiers above every one used so far: after a given 10 the next is 11,
    // and a later given 4 leaves it at 11.
    file.nextLocalIdentifier = std::max(file.nextLocalIdentifier, localIdentifier + 1);
    file.objects.push_back({object.GetInstanceID(), localIdentifier});
    // Placing an object again redirects references to the newest place; the earlier list entry
    // stays.
    m_Where[object.GetInstanceID()] = {index, localIdentifier};
    return localIdentifier;
}

Object* DataFileWriter::FindPlaced(const std::string& fileName, LocalIdentifierInFile localIdentifier) const
{
    for (const FileToWrite& file : m_Files)
        if (file.name == fileName)
            for (const Placed& placed : file.objects)
                if (placed.localIdentifier == localIdentifier)
                    return FindObjectByInstanceID(placed.instanceID);
    return nullptr;
}

std::vector<Object*> DataFileWriter::PlacedIn(const std::string& fileName) const
{
    std::vector<Object*> objects;
    for (const FileToWrite& file : m_Files)
        if (file.name == fileName)
            for (const Placed& placed : file.objects)
                if (Object* object = FindObjectByInstanceID(placed.instanceID))
                    objects.push_back(object);
    return objects;
}

void DataFileWriter::ToSerialized(InstanceID identifier, int32_t* fileIdentifier, LocalIdentifierInFile* localIdentifier)
{
    *fileIdentifier = 0;
    *localIdentifier = 0;
    DataFileWriter* self = s_Current;
    // Outside the adding of objects in WriteAll no file is current, and every reference maps to
    // zeros.
    if (self == nullptr || self->m_Writing < 0)
        return;
    auto found = self->m_Where.find(identifier);
    if (found == self->m_Where.end())
        return;
    const Where& where = found->second;
    *localIdentifier = where.localIdentifier;
    if (where.file == self->m_Writing)
        return;
    std::vector<int>& externals = self->m_Files[(size_t)self->m_Writing].externals;
    // File identifiers are one-based because 0 means the same file. With externals {2}, a first
    // reference to file 1 makes it {2, 1} and yields 2; later ones reuse that entry.
    auto external = std::find(externals.begin(), externals.end(), where.file);
    if (external == externals.end())
        external = externals.insert(externals.end(), where.file);
    *fileIdentifier = (int32_t)(external - externals.begin()) + 1;
}

bool DataFileWriter::WriteAll(const std::string& folder, std::string& error)
{
    if (!CreateDirectoryRecursive(folder))
    {
        error = "cannot create the folder " + folder;
        return false;
    }
    for (size_t i = 0; i < m_Files.size(); ++i)
    {
        FileToWrite& file = m_Files[i];
        SerializedFileWriter writer;
        m_Writing = (int)i;
        for (const Placed& placed : file.objects)
        {
            Object* object = FindObjectByInstanceID(placed.instanceID);
            if (object != nullptr)
                writer.AddObject(placed.localIdentifier, *object);
        }
        m_Writing = -1;
        // Runs after the objects are added, since adding them fills externals. The order must be
        // kept, as the identifiers already handed out are positions in it.
        for (int external : file.externals)
        {
            ExternalReference reference;
            reference.pathName = m_Files[(size_t)external].name;
            writer.AddExternalReference(reference);
        }
        std::string path = JoinPath(folder, file.name);
        if (!writer.WriteToFile(path))
        {
            error = "cannot write " + path;
            return false;
        }
    }
    return true;
}
} // namespace databuilder
