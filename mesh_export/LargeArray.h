#pragma once
// An array of many numbers looked up at random, in large pages where the system offers them: a
// distinct-values table spans hundreds of megabytes, and in 4 KiB pages nearly every look-up
// would miss the address cache as well as the data cache.
#include <sys/mman.h>

#include <cstddef>
#include <cstdlib>
#include <new>
#include <type_traits>
#include <utility>

// Whether the system offers large pages for the asking: Linux's transparent ones. Not in the page's
// wasm memory, which has pages of its own size.
#if defined(MADV_HUGEPAGE) && !defined(__EMSCRIPTEN__)
constexpr bool kLargePagesOffered = true;
#else
constexpr bool kLargePagesOffered = false;
#endif

template <typename T>
class LargeArray {
public:
    static_assert(std::is_trivially_copyable<T>::value, "held as bytes, written before read");

    LargeArray() = default;
    // Its items written as they are used: a page is only taken once something is written on it.
    // In small pages when asked: a large page is taken whole at its first write, which a small mesh
    // would not fill.
    enum class Pages { Large, Small };
    explicit LargeArray(std::size_t size, Pages pages = Pages::Large) : m_data(allocate(size, pages)), m_size(size) {}
    LargeArray(std::size_t size, T fill) : m_data(allocate(size, Pages::Large)), m_size(size) {
        for (std::size_t i = 0; i < size; ++i) m_data[i] = fill;
    }
    ~LargeArray() { std::free(m_data); }
    LargeArray(LargeArray&& other) noexcept : m_data(other.m_data), m_size(other.m_size) {
        other.m_data = nullptr;
        other.m_size = 0;
    }
    LargeArray& operator=(LargeArray&& other) noexcept {
        std::swap(m_data, other.m_data);
        std::swap(m_size, other.m_size);
        return *this;
    }
    LargeArray(const LargeArray&) = delete;
    LargeArray& operator=(const LargeArray&) = delete;

    std::size_t size() const { return m_size; }
    T& operator[](std::size_t i) { return m_data[i]; }
    const T& operator[](std::size_t i) const { return m_data[i]; }
    const T* begin() const { return m_data; }
    const T* end() const { return m_data + m_size; }

private:
    static constexpr std::size_t kLargePage = std::size_t{2} << 20;

    static T* allocate(std::size_t size, Pages pages) {
        const std::size_t bytes = size * sizeof(T);
        const bool large = kLargePagesOffered && pages == Pages::Large && bytes >= kLargePage;
        void* data = nullptr;
        if (posix_memalign(&data, large ? kLargePage : alignof(std::max_align_t), bytes == 0 ? sizeof(T) : bytes) != 0)
            throw std::bad_alloc();
#if defined(MADV_HUGEPAGE) && !defined(__EMSCRIPTEN__)
        if (large) madvise(data, bytes / kLargePage * kLargePage, MADV_HUGEPAGE);  // a hint only
#endif
        return static_cast<T*>(data);
    }

    T* m_data = nullptr;
    std::size_t m_size = 0;
};
