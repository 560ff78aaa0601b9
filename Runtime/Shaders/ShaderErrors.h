#pragma once
// The errors and warnings of one shader parse: the lexer, the grammar, the property and
// channel checks, pass look-ups, fallbacks and the device's compiler messages all report
// here. The list is ordered (errors before warnings, then by file, line, index and message)
// and holds each diagnostic once: the same text on the same line, of the same kind, is one
// entry however often it is reported.

#include <cstdint>
#include <set>

#include "Runtime/Core/Utilities/EngineString.h"

struct ShaderError
{
    EngineString message;
    // No producer fills these two; they take part in the order.
    EngineString details;
    EngineString file;
    int32_t index = -1;
    // -1: no line applies.
    int32_t line = -1;
    bool warning = false;
    // Survives the clearing at the start of a parse.
    bool programError = false;
};

class ShaderErrors
{
public:
    struct Less
    {
        bool operator()(const ShaderError& a, const ShaderError& b) const;
    };
    typedef std::set<ShaderError, Less> Entries;

    // Inserts the diagnostic unless an equal one is there.
    void AddError(const char* message, int line, bool warning, bool programError = false);
    // True when an entry is no warning.
    bool HasErrors() const;
    // Keeps only the entries marked as program errors.
    void RemoveNonProgramErrors();
    void Clear() { m_Errors.clear(); }

    const Entries& GetErrors() const { return m_Errors; }
    size_t Size() const { return m_Errors.size(); }
    bool Empty() const { return m_Errors.empty(); }

private:
    Entries m_Errors;
};
