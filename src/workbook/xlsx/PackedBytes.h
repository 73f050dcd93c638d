#pragma once

#include "workbook/xlsx/PagesAllocator.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string_view>
#include <utility>

namespace setzaiko::xlsx {

// The bytes of packed values: appended at the end, read anywhere. A value's bytes are written
// straight into the room at the end (room, then commit), with one check of the capacity.
class PackedBytes
{
public:
    PackedBytes() = default;
    PackedBytes(const PackedBytes& other) { append(other.data(), other.size()); }
    PackedBytes(PackedBytes&& other) noexcept
        : m_data(std::exchange(other.m_data, nullptr)), m_size(std::exchange(other.m_size, 0)),
          m_capacity(std::exchange(other.m_capacity, 0))
    {}
    PackedBytes& operator=(PackedBytes other) noexcept
    {
        swap(other);
        return *this;
    }
    ~PackedBytes()
    {
        if (m_data) {
            PagesAllocator<char>().deallocate(m_data, m_capacity);
        }
    }

    void swap(PackedBytes& other) noexcept
    {
        std::swap(m_data, other.m_data);
        std::swap(m_size, other.m_size);
        std::swap(m_capacity, other.m_capacity);
    }
    friend void swap(PackedBytes& a, PackedBytes& b) noexcept { a.swap(b); }

    char* data() { return m_data; }
    const char* data() const { return m_data; }
    std::size_t size() const { return m_size; }
    std::size_t capacity() const { return m_capacity; }
    bool empty() const { return m_size == 0; }
    char operator[](std::size_t at) const { return m_data[at]; }
    void clear() { m_size = 0; }

    void reserve(std::size_t capacity)
    {
        if (capacity > m_capacity) {
            reallocate(capacity);
        }
    }

    // Where the next count bytes go: room for them, at the end. commit says how many were
    // written.
    char* room(std::size_t count)
    {
        if (m_capacity - m_size < count) {
            reallocate(std::max(m_size + count, m_capacity * 2));
        }
        return m_data + m_size;
    }
    void commit(const char* end) { m_size = static_cast<std::size_t>(end - m_data); }

    void append(const char* bytes, std::size_t count)
    {
        if (count > 0) {
            std::memcpy(room(count), bytes, count);
            m_size += count;
        }
    }
    void append(std::string_view bytes) { append(bytes.data(), bytes.size()); }

private:
    void reallocate(std::size_t capacity)
    {
        char* grown = PagesAllocator<char>().allocate(capacity);
        if (m_size > 0) {
            std::memcpy(grown, m_data, m_size);
        }
        if (m_data) {
            PagesAllocator<char>().deallocate(m_data, m_capacity);
        }
        m_data = grown;
        m_capacity = capacity;
    }

    char* m_data = nullptr;
    std::size_t m_size = 0;
    std::size_t m_capacity = 0;
};

} // namespace setzaiko::xlsx
