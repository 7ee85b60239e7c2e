/*
 * Collects bytes in one 64 KiB buffer: put copies through room and commit, and drain empties the
 * buffer into the array or the stream.
 */
#include "JsonWriter.h"

#include <cstring>

JsonWriter::JsonWriter(std::FILE *stream)
    : m_buffer(new char[Capacity])
    , m_stream(stream)
{
}

JsonWriter::JsonWriter(QByteArray *target)
    : m_buffer(new char[Capacity])
    , m_target(target)
{
}

JsonWriter::~JsonWriter()
{
    drain();
}

void JsonWriter::put(std::string_view bytes)
{
    while (!bytes.empty()) {
        // No part exceeds Capacity, so it fits after a drain; 100000 bytes go as 65536 and then
        // 34464.
        const std::size_t part = std::min(bytes.size(), Capacity);
        char *at = room(part);
        std::memcpy(at, bytes.data(), part);
        commit(at + part);
        bytes.remove_prefix(part);
    }
}

bool JsonWriter::flush()
{
    drain();
    return !m_failed;
}

void JsonWriter::drain()
{
    if (m_used == 0)
        return;
    if (m_target)
        m_target->append(m_buffer.get(), qsizetype(m_used));
    else if (std::fwrite(m_buffer.get(), 1, m_used, m_stream) != m_used)
        m_failed = true;
    m_used = 0;
}
