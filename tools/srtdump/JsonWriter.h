#pragma once

#include <QByteArray>

#include <cstdio>
#include <memory>
#include <string_view>

// Buffered output of srtdump's JSON: bytes collect in a fixed buffer that goes
// to the stream (or, for tests, a byte array) whenever it fills, so that a long
// list is written as it goes and never held whole in memory.
class JsonWriter
{
public:
    // The most bytes room() hands out at once.
    static constexpr std::size_t Capacity = 64 * 1024;

    explicit JsonWriter(std::FILE *stream);
    explicit JsonWriter(QByteArray *target);
    ~JsonWriter();
    JsonWriter(const JsonWriter &) = delete;
    JsonWriter &operator=(const JsonWriter &) = delete;

    void put(char c)
    {
        *room(1) = c;
        ++m_used;
    }
    void put(std::string_view bytes);

    // Space for at most size bytes (size <= Capacity); say with commit() where
    // the bytes written there end.
    char *room(std::size_t size)
    {
        if (Capacity - m_used < size)
            drain();
        return m_buffer.get() + m_used;
    }
    void commit(const char *end) { m_used = std::size_t(end - m_buffer.get()); }

    // Hands what is buffered on; false once any write to the stream has failed.
    bool flush();

private:
    void drain();

    std::unique_ptr<char[]> m_buffer;
    std::size_t m_used = 0;
    std::FILE *m_stream = nullptr;
    QByteArray *m_target = nullptr;
    bool m_failed = false;
};
