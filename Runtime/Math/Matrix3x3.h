#pragma once
// A 3x3 matrix, column by column: element (row, column) is m_Data[row + 3 * column].

struct Matrix3x3f
{
    float m_Data[9];

    float& Get(int row, int column) { return m_Data[row + column * 3]; }
    float Get(int row, int column) const { return m_Data[row + column * 3]; }

    void SetIdentity()
    {
        for (int i = 0; i < 9; ++i)
            m_Data[i] = (i % 4 == 0) ? 1.0f : 0.0f;
    }
};
