#pragma once
// Writes baked data in the kit's stored form (TomeFormat.h): what a baking tool hands the
// kit's loader. The tool decides what each cell sees; the writer only lays it out.

#include <cstdint>
#include <vector>

namespace occlusion
{
class TomeWriter
{
public:
    // Each answers the new entry's index.
    int AddObject(uint32_t userIndex, const float minimum[3], const float maximum[3]);
    int AddCell(const float minimum[3], const float maximum[3]);
    // A gate between two cells.
    int AddGate(uint32_t userIndex, int cellA, int cellB, const float minimum[3], const float maximum[3]);
    // What a cell sees: an object, and a gate on its boundary.
    void AddCellObject(int cell, int object);
    void AddCellGate(int cell, int gate);

    int GetObjectCount() const { return (int)m_Objects.size(); }
    int GetCellCount() const { return (int)m_Cells.size(); }
    int GetGateCount() const { return (int)m_Gates.size(); }

    // The current format.
    std::vector<uint8_t> Write() const;
    // Data of the older format, which the loader reports deprecated.
    static std::vector<uint8_t> WriteDeprecated();

private:
    struct Box
    {
        float minimum[3];
        float maximum[3];
    };
    struct Object
    {
        uint32_t userIndex;
        Box box;
    };
    struct Gate
    {
        uint32_t userIndex;
        int cells[2];
        Box box;
    };
    struct Cell
    {
        Box box;
        std::vector<int> objects;
        std::vector<int> gates;
    };
    static Box MakeBox(const float minimum[3], const float maximum[3]);

    std::vector<Object> m_Objects;
    std::vector<Gate> m_Gates;
    std::vector<Cell> m_Cells;
};
} // namespace occlusion
