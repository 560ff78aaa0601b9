#pragma once
// Writes a set of serialized files from live engine objects with the engine's own file
// writer. Each object is placed in a file under a local identifier; while a file is
// written, references to objects of the same file become (0, local identifier) and those
// to objects of another file an entry of the file's external-reference table, so the
// files read back as one connected set. References to objects not placed are written as
// no object.

#include <map>
#include <string>
#include <vector>

#include "Runtime/Core/BaseClasses/Object.h"

namespace databuilder
{
class DataFileWriter
{
public:
    // Installs the writer's reference mapping as the process's persistent hooks; there is
    // no persistent manager while the files are made.
    DataFileWriter();
    ~DataFileWriter();
    DataFileWriter(const DataFileWriter&) = delete;
    DataFileWriter& operator=(const DataFileWriter&) = delete;

    // Local identifiers of a file count from 1 in placing order unless one is given.
    LocalIdentifierInFile Place(Object& object, const std::string& fileName, LocalIdentifierInFile localIdentifier = 0);
    // The object placed in the file under the local identifier; null when none is.
    Object* FindPlaced(const std::string& fileName, LocalIdentifierInFile localIdentifier) const;
    // Every object placed in the file so far, in placing order.
    std::vector<Object*> PlacedIn(const std::string& fileName) const;
    // Writes every file into the folder, created when missing; false with the reason in
    // error when one cannot be written.
    bool WriteAll(const std::string& folder, std::string& error);

private:
    struct Placed
    {
        InstanceID instanceID;
        LocalIdentifierInFile localIdentifier;
    };
    struct FileToWrite
    {
        std::string name;
        std::vector<Placed> objects;
        LocalIdentifierInFile nextLocalIdentifier = 1;
        // Files this one refers to, by index; file identifier n is entry n - 1.
        std::vector<int> externals;
    };
    struct Where
    {
        int file;
        LocalIdentifierInFile localIdentifier;
    };

    int FileIndex(const std::string& fileName);
    static void ToSerialized(InstanceID identifier, int32_t* fileIdentifier, LocalIdentifierInFile* localIdentifier);

    std::vector<FileToWrite> m_Files;
    std::map<InstanceID, Where> m_Where;
    int m_Writing = -1;
};
} // namespace databuilder
