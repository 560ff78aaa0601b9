/*
 * The comparison sets both the order of the list and what counts as a duplicate: entries equal in
 * severity, file, line, index and message are one, whatever their other fields hold.
 */
#include "Runtime/Shaders/ShaderErrors.h"

#include <algorithm>

bool ShaderErrors::Less::operator()(const ShaderError& a, const ShaderError& b) const
{
    if (a.warning != b.warning)
        return !a.warning;
    // Byte-wise, the shorter first on a common prefix.
    if (int order = a.file.compare(b.file))
        return order < 0;
    if (a.line != b.line)
        return a.line < b.line;
    if (a.index != b.index)
        return a.index < b.index;
    return a.message.compare(b.message) < 0;
}

void ShaderErrors::AddError(const char* message, int line, bool warning, bool programError)
{
    ShaderError error;
    error.message = message != nullptr ? message : "";
    error.line = line;
    error.warning = warning;
    error.programError = programError;
    // On a tie the set keeps the entry it already has, with that entry's programError mark.
    m_Errors.insert(std::move(error));
}

bool ShaderErrors::HasErrors() const
{
    return std::any_of(m_Errors.begin(), m_Errors.end(), [](const ShaderError& error) { return !error.warning; });
}

void ShaderErrors::RemoveNonProgramErrors()
{
    // erase returns the following entry, so the loop never steps from a removed one.
    for (auto entry = m_Errors.begin(); entry != m_Errors.end();)
        entry = entry->programError ? std::next(entry) : m_Errors.erase(entry);
}
