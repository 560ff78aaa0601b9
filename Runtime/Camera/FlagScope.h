#pragma once
// Raises a guard flag for the life of a scope and lowers it however the scope is left, also
// when an exception passes: the render passes' inside-render flag, a camera's is-rendering
// and is-culling flags.

class FlagScope
{
public:
    explicit FlagScope(bool& flag) : m_Flag(flag) { m_Flag = true; }
    ~FlagScope() { m_Flag = false; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& m_Flag;
};
