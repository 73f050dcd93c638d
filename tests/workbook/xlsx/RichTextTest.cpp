/*
 * Checks exactText, which turns UTF-8 bytes into a QString, against QString::fromUtf8 over a table
 * of inputs. Well-formed inputs must match Qt's result, except that a leading byte order mark is
 * kept as U+FEFF. Malformed ones must match it exactly, and every result must hold no spare
 * capacity.
 */
#include "workbook/xlsx/RichText.h"

#include <QString>

#include <gtest/gtest.h>

#include <string>

using namespace setzaiko::xlsx;

namespace {

// Concatenates piece times times; zero or fewer times gives an empty string. It builds the long
// cases, such as 85 three-byte sequences plus one byte, 256 bytes in all.
std::string repeated(std::string_view piece, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i) {
        text += piece;
    }
    return text;
}

} // namespace

// A text is decoded at its exact size, short or long; bytes that are not UTF-8 come out as Qt
// decodes them.
TEST(RichText, ExactTextDecodesAnyLengthAndLeavesMalformedBytesToQt)
{
    // wellFormed chooses the check below: a true case may differ from Qt only by a leading mark, a
    // false one must equal Qt.
    const struct
    {
        const char* what;
        std::string utf8;
        bool wellFormed;
    } cases[] = {
        {"empty", "", true},
        {"ASCII", "P000000 x", true},
        {"Japanese",
         "\xE3\x82\xBB\xE3\x83\x83\xE3\x83\x88 \xE7\xAC\xAC"
         "0",
         true},
        {"a byte order mark first", "\xEF\xBB\xBFx", true},
        {"outside the basic plane",
         "a\xF0\x9F\x98\x80"
         "b",
         true},
        {"as long as a short text may be", repeated("\xE6\x97\xA5", 85) + "a", true},
        {"longer", repeated("\xE6\x97\xA5", 300), true},
        {"runs of ASCII across eight bytes between Japanese",
         "P0000001\xE6\x97\xA5" + repeated("abc", 7) + "\xE6\x97\xA5" + "\xF0\x9F\x98\x80" +
             "1234567",
         true},
        {"a malformed byte among eight ASCII",
         "abcd\x80"
         "efghijk",
         false},
        {"a malformed byte right after eight ASCII", "abcdefgh\xFF", false},
        {"overlong", "a\xC0\x80", false},
        {"a cut sequence at the end", "a\xE6\x97", false},
        {"an encoded surrogate", "\xED\xA0\x80", false},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", false},
        {"malformed in a long text", repeated("a", 300) + "\xFF", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString text = exactText(c.utf8);
        const QString qt = QString::fromUtf8(c.utf8.data(), static_cast<qsizetype>(c.utf8.size()));
        if (c.wellFormed) {
            // Qt passes over a leading byte order mark; a cell keeps it.
            const bool mark = std::string_view(c.utf8).starts_with("\xEF\xBB\xBF");
            EXPECT_EQ(text, mark ? QChar(0xFEFF) + qt : qt);
        } else {
            EXPECT_EQ(text, qt);
        }
        // The exact size: a result with more capacity than characters fails here, the empty case
        // included.
        EXPECT_EQ(text.capacity(), text.size());
    }
}
