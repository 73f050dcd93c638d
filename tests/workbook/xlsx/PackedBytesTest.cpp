#include "workbook/xlsx/PackedBytes.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

using namespace setzaiko::xlsx;

namespace {

std::string_view viewOf(const PackedBytes& bytes)
{
    return {bytes.data(), bytes.size()};
}

} // namespace

// Bytes written through room and commit or appended stay in order as the buffer grows, past
// the size from which its memory is mapped on its own too; copies, moves and swaps carry them.
TEST(PackedBytes, KeepsEveryByteAsItGrows)
{
    PackedBytes bytes;
    std::string expected;
    const std::size_t sizes[] = {0, 1, 19, 3, 4096, 7, 70000, 2, 300000, 1};
    char next = 'a';
    for (const std::size_t size : sizes) {
        // A value's head: room for more than is written.
        char* out = bytes.room(size + 19);
        for (std::size_t i = 0; i < size; ++i) {
            out[i] = next;
        }
        bytes.commit(out + size);
        expected.append(size, next);
        // Its text.
        const std::string text(size / 2, static_cast<char>(next + 1));
        bytes.append(text);
        expected += text;
        next = static_cast<char>(next == 'x' ? 'a' : next + 2);
        ASSERT_EQ(viewOf(bytes), expected);
    }
    EXPECT_GE(bytes.capacity(), bytes.size());

    PackedBytes copy(bytes);
    EXPECT_EQ(viewOf(copy), expected);
    PackedBytes moved(std::move(bytes));
    EXPECT_EQ(viewOf(moved), expected);
    EXPECT_TRUE(bytes.empty());

    PackedBytes other;
    other.append("xyz");
    swap(other, moved);
    EXPECT_EQ(viewOf(other), expected);
    EXPECT_EQ(viewOf(moved), "xyz");

    const std::size_t capacity = other.capacity();
    other.clear();
    EXPECT_TRUE(other.empty());
    EXPECT_EQ(other.capacity(), capacity);
    other.reserve(capacity / 2);
    EXPECT_EQ(other.capacity(), capacity);
    other = copy;
    EXPECT_EQ(viewOf(other), expected);
}
