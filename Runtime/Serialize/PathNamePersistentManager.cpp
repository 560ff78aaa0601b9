/*
 * Names the manager's files by path: each path gets a small index the first time it is asked for
 * with create set. Paths are compared in lower case, while the first spelling is kept for opening
 * the file. The base class holds the file entries under the same indices.
 */
#include "Runtime/Core/Utilities/StringUtility.h"
#include "Runtime/Serialize/PersistentManager.h"

PathNamePersistentManager::PathNamePersistentManager(int cacheBlockCount) : PersistentManager(cacheBlockCount)
{
    MakeProcessWide();
}

PathNamePersistentManager::~PathNamePersistentManager()
{
    // Before the paths go: nothing may reach the manager through the object base anymore.
    LeaveProcessWide();
}

int32_t PathNamePersistentManager::IndexForPathName(const EngineString& path, bool create)
{
    return IndexForPath(std::string(path.data(), path.size()), create);
}

int32_t PathNamePersistentManager::IndexForPath(const std::string& path, bool create)
{
    Lock();
    std::string key = ToLowerAscii(path);
    int32_t index = -1;
    auto found = m_IndexOfPath.find(key);
    if (found != m_IndexOfPath.end())
        index = found->second;
    else if (create)
    {
        index = (int32_t)m_Paths.size();
        m_IndexOfPath.emplace(std::move(key), index);
        m_Paths.push_back(path);
        // m_Paths and the base class's entries must grow together under the lock, since one index
        // addresses both.
        AddFileIndexEntry();
    }
    Unlock();
    return index;
}

std::string PathNamePersistentManager::PathForIndex(int32_t fileIndex)
{
    Lock();
    // An unknown index gives an empty path, which OpenSerializedFile takes as no file.
    std::string path = fileIndex >= 0 && (size_t)fileIndex < m_Paths.size() ? m_Paths[(size_t)fileIndex] : std::string();
    Unlock();
    return path;
}

ExternalReference PathNamePersistentManager::ExternalReferenceForIndex(int32_t fileIndex)
{
    ExternalReference reference;
    reference.pathName = PathForIndex(fileIndex);
    return reference;
}
