#pragma once
// The bytes of an export on their way to a stream (OutputBuffer.cpp).
#include <cstddef>
#include <cstdio>
#include <memory>

// Collected in one buffer and handed on a quarter megabyte at a time, so that the stream's
// buffering, locking and system calls are paid once for some ten thousand numbers rather than once
// a number (a larger buffer gains nothing more, and a plain export's memory is mostly its
// libraries and this buffer). After a failed write the rest is dropped and failed() stays true.

class OutputBuffer {
public:
    static constexpr std::size_t kCapacity = std::size_t{1} << 18;

    explicit OutputBuffer(std::FILE* out);
    OutputBuffer(const OutputBuffer&) = delete;
    OutputBuffer& operator=(const OutputBuffer&) = delete;
    ~OutputBuffer() = default;  // what was not flushed is lost: a caller that succeeds flushes

    // Room for size bytes (at most kCapacity): write them from the pointer returned, then hand
    // the end of what was written to commit.
    char* room(std::size_t size) {
        if (kCapacity - m_used < size) drain();
        return m_data.get() + m_used;
    }
    void commit(const char* end) { m_used = static_cast<std::size_t>(end - m_data.get()); }

    void append(const void* bytes, std::size_t size);
    void append(const char* text);

    // Hands everything collected to the stream and flushes it; false when any write failed.
    bool flush();

    bool failed() const { return m_error != 0; }

private:
    void drain();

    std::FILE* m_out;
    std::unique_ptr<char[]> m_data;
    std::size_t m_used = 0;
    int m_error = 0;  // the errno of the first failed write, 0 while none failed
};
