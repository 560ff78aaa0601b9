/*
 * Turns database cells and tables into bits and back, and builds the client's requests to a remote
 * table. The readers mirror the writers field by field, so a change to one side needs the same
 * change on the other. They treat their input as possibly cut short or false: counts are checked
 * against the bits left, and a failed read puts the stream back where it began and leaves the
 * result empty. The client methods only send, over reliable ordered packets, and return whether
 * the peer took the request; no answer is read here.
 */
#include <cstring>

#include "platform/network_kit/NetworkKit.h"

namespace netkit
{
// The kind byte decides what follows, and an empty cell is that byte alone. The cell's name isn't
// written, so a caller that needs it sends it separately, as UpdateRow does.
void WriteDatabaseCell(const DatabaseCell& cell, BitStream& output)
{
    output.WriteUInt8(cell.kind);
    if (cell.kind == DatabaseCell::kNumber)
    {
        uint64_t bits;
        // Copies the bit pattern as it is, so the number comes back exactly, without rounding.
        memcpy(&bits, &cell.number, 8);
        output.WriteUInt64(bits);
    }
    else if (cell.kind == DatabaseCell::kText)
        EncodeString(cell.text.c_str(), kMaxEncodedStringLength, output);
    else if (cell.kind == DatabaseCell::kBinary)
    {
        output.WriteUInt32(static_cast<uint32_t>(cell.bytes.size()));
        output.WriteBytes(cell.bytes.data(), cell.bytes.size());
    }
}

bool ReadDatabaseCell(BitStream& input, DatabaseCell& cell)
{
    const uint32_t start = input.GetReadOffset();
    cell = DatabaseCell();
    uint8_t kind = 0;
    bool read = input.ReadUInt8(kind);
    if (read && kind == DatabaseCell::kNumber)
    {
        uint64_t bits = 0;
        read = input.ReadUInt64(bits);
        memcpy(&cell.number, &bits, 8);
    }
    else if (read && kind == DatabaseCell::kText)
        read = DecodeString(cell.text, kMaxEncodedStringLength, input);
    else if (read && kind == DatabaseCell::kBinary)
    {
        uint32_t size = 0;
        // The size is checked against what is left before anything is allocated.
        read = input.ReadUInt32(size) && size <= input.GetNumberOfUnreadBits() / 8;
        if (read)
        {
            cell.bytes.resize(size);
            read = input.ReadBytes(cell.bytes.data(), size);
        }
    }
    else if (read && kind != DatabaseCell::kEmpty)
        read = false;
    if (!read)
    {
        input.SetReadOffset(start);
        cell = DatabaseCell();
        return false;
    }
    cell.kind = static_cast<DatabaseCell::Kind>(kind);
    return true;
}

// Each row carries its own cell count, so rows may differ in length.
void WriteDatabaseTable(const DatabaseTable& table, BitStream& output)
{
    output.WriteUInt32(static_cast<uint32_t>(table.rows.size()));
    for (const std::vector<DatabaseCell>& row : table.rows)
    {
        output.WriteUInt16(static_cast<uint16_t>(row.size()));
        for (const DatabaseCell& cell : row)
            WriteDatabaseCell(cell, output);
    }
}

bool ReadDatabaseTable(BitStream& input, DatabaseTable& table)
{
    const uint32_t start = input.GetReadOffset();
    table.rows.clear();
    uint32_t rows = 0;
    // Every row takes at least its 16-bit count: a larger count cannot be there.
    bool read = input.ReadUInt32(rows) && rows <= input.GetNumberOfUnreadBits() / 16;
    for (uint32_t r = 0; read && r < rows; ++r)
    {
        uint16_t cells = 0;
        // A cell takes at least its 8-bit kind: with 40 bits left, a count above 5 is refused
        // before the row is allocated.
        read = input.ReadUInt16(cells) && cells <= input.GetNumberOfUnreadBits() / 8;
        std::vector<DatabaseCell> row(read ? cells : 0);
        for (uint16_t c = 0; read && c < cells; ++c)
            read = ReadDatabaseCell(input, row[c]);
        // A row cut short is never added; the failure ends both loops and the rows before it are
        // cleared below.
        if (read)
            table.rows.push_back(std::move(row));
    }
    if (!read)
    {
        input.SetReadOffset(start);
        table.rows.clear();
    }
    return read;
}

// A null password is sent as an empty one. The array reference fixes the protocol at 3 bytes when
// compiling, matching the count written.
bool LightweightDatabaseClient::QueryTable(const uint8_t (&protocol)[3], const char* table, const char* password,
                                           const SystemAddress& target)
{
    if (m_Peer == nullptr)
        return false;
    BitStream request;
    request.WriteUInt8(kIDDatabaseQueryTable);
    request.WriteBytes(protocol, 3);
    EncodeString(table, 255, request);
    EncodeString(password != nullptr ? password : "", 255, request);
    return m_Peer->Send(request, kHighPriority, kReliableOrdered, 0, target, false);
}

bool LightweightDatabaseClient::UpdateRow(const uint8_t (&protocol)[3], const char* table, const char* password,
                                          uint8_t mode, bool hasRowID, uint32_t rowID,
                                          const std::vector<DatabaseCell>& cells, const SystemAddress& target)
{
    if (m_Peer == nullptr)
        return false;
    BitStream request;
    request.WriteUInt8(kIDDatabaseUpdateRow);
    request.WriteBytes(protocol, 3);
    EncodeString(table, 255, request);
    EncodeString(password != nullptr ? password : "", 255, request);
    request.WriteUInt8(mode);
    // One bit tells the reader whether a row identifier follows; without it the cell count comes
    // next.
    request.WriteBit(hasRowID);
    if (hasRowID)
        request.WriteUInt32(rowID);
    request.WriteUInt16(static_cast<uint16_t>(cells.size()));
    for (const DatabaseCell& cell : cells)
    {
        EncodeString(cell.name.c_str(), 255, request);
        WriteDatabaseCell(cell, request);
    }
    return m_Peer->Send(request, kHighPriority, kReliableOrdered, 0, target, false);
}

// Unlike the other two requests, this one carries no protocol bytes: the table name follows the
// identifier directly.
bool LightweightDatabaseClient::RemoveRow(const char* table, const char* password, uint32_t rowID,
                                          const SystemAddress& target)
{
    if (m_Peer == nullptr)
        return false;
    BitStream request;
    request.WriteUInt8(kIDDatabaseRemoveRow);
    EncodeString(table, 255, request);
    EncodeString(password != nullptr ? password : "", 255, request);
    request.WriteUInt32(rowID);
    return m_Peer->Send(request, kHighPriority, kReliableOrdered, 0, target, false);
}
} // namespace netkit
