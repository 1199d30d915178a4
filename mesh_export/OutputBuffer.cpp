/*
 * Collects bytes up to kCapacity and writes them to the stream when full or flushed, keeping the
 * first error and discarding whatever comes after it.
 */
#include "OutputBuffer.h"

#include <cerrno>
#include <cstring>

OutputBuffer::OutputBuffer(std::FILE* out) : m_out(out), m_data(new char[kCapacity]) {}

void OutputBuffer::drain() {
    if (m_used == 0) return;
    if (m_error == 0) {
        errno = 0;
        // A short write need not set errno, so EIO stands in: m_error must not stay 0 after a
        // failure.
        if (std::fwrite(m_data.get(), 1, m_used, m_out) != m_used) m_error = errno != 0 ? errno : EIO;
    }
    m_used = 0;
}

void OutputBuffer::append(const void* bytes, std::size_t size) {
    const char* from = static_cast<const char*>(bytes);
    while (size > 0) {
        if (m_used == kCapacity) drain();
        // Fills what room is left, so text larger than the buffer goes out in several pieces.
        const std::size_t part = size < kCapacity - m_used ? size : kCapacity - m_used;
        std::memcpy(m_data.get() + m_used, from, part);
        m_used += part;
        from += part;
        size -= part;
    }
}

void OutputBuffer::append(const char* text) { append(text, std::strlen(text)); }

bool OutputBuffer::flush() {
    drain();
    if (m_error == 0) {
        errno = 0;
        if (std::fflush(m_out) != 0) m_error = errno != 0 ? errno : EIO;
    }
    return m_error == 0;
}
