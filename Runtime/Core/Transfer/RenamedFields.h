#pragma once
// The table of former field names: for a class and a field's current name, the names the
// field was stored under before. Classes fill it from their registration code; it keeps
// the callers' string constants without copying them.

#include <cstring>
#include <map>
#include <set>
#include <utility>

struct CStringLess
{
    bool operator()(const char* a, const char* b) const { return strcmp(a, b) < 0; }
};

// Ordered by class name, then new field name.
struct CStringPairLess
{
    bool operator()(const std::pair<const char*, const char*>& a, const std::pair<const char*, const char*>& b) const
    {
        int byClass = strcmp(a.first, b.first);
        return byClass != 0 ? byClass < 0 : strcmp(a.second, b.second) < 0;
    }
};

typedef std::set<const char*, CStringLess> FormerFieldNames;
typedef std::map<std::pair<const char*, const char*>, FormerFieldNames, CStringPairLess> RenamedFieldTable;

void RegisterRenamedField(const char* className, const char* oldName, const char* newName);
// The former names of a class's field; null when it has none.
const FormerFieldNames* FindFormerFieldNames(const char* className, const char* newName);
