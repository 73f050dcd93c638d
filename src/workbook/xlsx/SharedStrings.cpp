/*
 * Builds the shared string table from the workbook's shared strings part. SharedStringsHandler
 * takes XML events and whole items from the reader, gathers each <si> through RichText and appends
 * its text to a SharedStrings. SharedStrings stores each distinct text once and keeps, per item,
 * its text's index, packed in blocks of blockSize items once a block fills. finish must run before
 * the table is read, since it packs the last partial block. The table can be read on a thread of
 * its own and handed over through a shared future.
 */
#include "workbook/xlsx/SharedStrings.h"

#include "common/TextRules.h"
#include "workbook/xlsx/RichText.h"
#include "workbook/xlsx/StoredPart.h"
#include "workbook/xlsx/XlsxError.h"
#include "workbook/xlsx/XmlReader.h"
#include "workbook/xlsx/ZipArchive.h"

#include <QHash>

#include <optional>
#include <stdexcept>
#include <system_error>
#include <utility>

namespace setzaiko::xlsx {

namespace {

class SharedStringsHandler : public XmlHandler
{
public:
    void startElement(const XmlName& name, const char** attributes) override
    {
        open(name, attributes);
        // Inside the root the reader may hand over a whole one-<t> item through stringItem instead
        // of its events; deeper, every element comes as events.
        takesWhole = m_depth == 1 ? WholeElements::StringItems : WholeElements::None;
    }

    void endElement(const XmlName& name) override
    {
        close(name);
        takesWhole = m_depth == 1 ? WholeElements::StringItems : WholeElements::None;
    }

    // Comes only where an item may open: in the root, outside any other element.
    void stringItem(std::string_view text, bool preserves) override
    {
        m_strings.append(RichText::wholeText(text, preserves));
    }

    void characters(std::string_view text) override
    {
        if (m_inItem) {
            m_text.characters(text);
        }
    }

    SharedStrings take()
    {
        m_strings.finish();
        return std::move(m_strings);
    }

private:
    void open(const XmlName& name, const char** attributes)
    {
        ++m_depth;
        if (m_depth == 1) {
            if (!name.is(XmlNamespace::Spreadsheet, "sst")) {
                fail("the shared strings part has the wrong root element");
            }
            // Its count attributes are passed over: the items read are what is kept.
        } else if (m_inItem) {
            m_text.startElement(name, attributes);
        } else if (m_depth == 2 && name.is(XmlNamespace::Spreadsheet, "si")) {
            m_inItem = true;
            m_text.begin(attributes);
        }
    }

    void close(const XmlName& name)
    {
        // Depth 2 while in an item means the <si> itself is closing; deeper ends belong to
        // RichText.
        if (m_inItem && m_depth == 2) {
            m_inItem = false;
            m_strings.append(m_text.finish());
        } else if (m_inItem) {
            m_text.endElement(name);
        }
        --m_depth;
    }

    int m_depth = 0;
    bool m_inItem = false;
    RichText m_text;
    SharedStrings m_strings;
};

} // namespace

QStringList SharedStrings::toList() const
{
    QStringList texts;
    // Built item by item through operator[], which here has no bounds check; at() adds one.
    texts.reserve(static_cast<qsizetype>(m_size));
    for (std::size_t item = 0; item < m_size; ++item) {
        texts.append((*this)[item]);
    }
    return texts;
}

const QString& SharedStrings::at(std::size_t item) const
{
    if (item >= m_size) {
        throw std::out_of_range("no such shared string");
    }
    return (*this)[item];
}

std::uint32_t SharedStrings::indexOfText(const QString& text)
{
    if (m_recent.empty()) {
        m_recent.resize(recentSlots);
    }
    // Seeded for the process, so that a package cannot choose texts that crowd one slot.
    const auto hash = static_cast<std::uint32_t>(qHash(text, QHashSeed::globalSeed()));
    // The mask needs recentSlots to be a power of two. The search stops at the first empty slot,
    // since a text is never placed past one.
    const std::size_t home = hash & (recentSlots - 1);
    RecentSlot* free = nullptr;
    for (std::size_t probe = 0; probe < recentProbes; ++probe) {
        RecentSlot& slot = m_recent[(home + probe) & (recentSlots - 1)];
        if (slot.textPlusOne == 0) {
            free = &slot;
            break;
        }
        // A text already stored but pushed out of the slots is not found and is stored again, so
        // indices stay correct but a text may be kept twice.
        if (slot.hash == hash && m_texts[slot.textPlusOne - 1] == text) {
            return slot.textPlusOne - 1;
        }
    }
    const auto index = static_cast<std::uint32_t>(m_texts.size());
    m_texts.push_back(text);
    // Records whether the text is non-empty and does not end in a character isTrimmedSpace
    // accepts.
    m_plain.push_back(!text.isEmpty() && !isTrimmedSpace(text.back()) ? 1 : 0);
    // With no free slot among the probes, the home slot is taken over by the new text.
    RecentSlot& slot = free ? *free : m_recent[home];
    slot.textPlusOne = index + 1;
    slot.hash = hash;
    return index;
}

void SharedStrings::append(const QString& text)
{
    // Runs of one text (the empty one above all) skip the hash.
    if (m_size == 0 || m_texts[m_lastText] != text) {
        m_lastText = indexOfText(text);
    }
    m_current.push_back(m_lastText);
    ++m_size;
    if (m_current.size() == blockSize) {
        packCurrent();
    }
}

void SharedStrings::packCurrent()
{
    Block block;
    const std::uint32_t first = m_current.front();
    bool consecutive = true;
    // Items whose indices run first, first+1, ... keep only the first index.
    for (std::size_t i = 1; i < m_current.size() && consecutive; ++i) {
        consecutive = m_current[i] == first + i;
    }
    if (consecutive) {
        block.width = Block::consecutive;
        block.firstText = first;
        m_blocks.push_back(std::move(block));
        m_current.clear();
        return;
    }
    QHash<std::uint32_t, std::uint32_t> placeOfText;
    std::vector<std::uint32_t> places;
    places.reserve(m_current.size());
    for (const std::uint32_t text : m_current) {
        auto found = placeOfText.constFind(text);
        if (found == placeOfText.constEnd()) {
            found = placeOfText.insert(text, static_cast<std::uint32_t>(block.texts.size()));
            block.texts.push_back(text);
        }
        places.push_back(found.value());
    }
    // A block holds at most 65,536 texts, so 16 bits always suffice.
    while (block.texts.size() > (std::size_t{1} << block.width)) {
        block.width = block.width == 0 ? 1 : static_cast<std::uint8_t>(block.width * 2);
    }
    if (block.width > 0) {
        block.places.assign((places.size() * block.width + 63) / 64, 0);
        for (std::size_t i = 0; i < places.size(); ++i) {
            // Each width divides 64, so no place straddles two words.
            const std::size_t bit = i * block.width;
            block.places[bit / 64] |= std::uint64_t{places[i]} << (bit % 64);
        }
    }
    block.texts.shrink_to_fit();
    m_blocks.push_back(std::move(block));
    m_current.clear();
}

void SharedStrings::finish()
{
    if (!m_current.empty()) {
        packCurrent();
    }
    // Assigning empties releases the memory of the partial block and of the slots, which only
    // appending needs.
    m_current = {};
    m_recent = {};
    m_plain.shrink_to_fit();
}

SharedStrings readSharedStrings(ZipArchive& archive, const ZipEntry& entry)
{
    std::optional<SharedStringsHandler> handler;
    // Each time the parser asks for a handler, any earlier one is dropped and a fresh one starts,
    // so only the last handler's strings are taken.
    parseLargeXml(archive, entry, [&]() -> XmlHandler& {
        handler.reset();
        return handler.emplace();
    });
    return handler->take();
}

PendingSharedStrings readSharedStringsAhead(const QByteArray& bytes, const ZipEntry& entry)
{
    // The pending result keeps the reading function: it lets go of the file's bytes as soon as
    // it has its part.
    auto read = [bytes = QByteArray(bytes), entry]() mutable -> SharedStringTable {
        const StoredPart part(std::exchange(bytes, QByteArray()), entry);
        ZipArchive archive(part.bytes());
        return std::make_shared<const SharedStrings>(readSharedStrings(archive, part.entry()));
    };
    try {
        // Where no thread can be started, the reading runs deferred, on the first get of the
        // future.
        return std::async(std::launch::async, read).share();
    } catch (const std::system_error&) {
        return std::async(std::launch::deferred, read).share();
    }
}

PendingSharedStrings sharedStringsReady(SharedStrings strings)
{
    // A future that is ready at once, for tables already read.
    std::promise<SharedStringTable> ready;
    ready.set_value(std::make_shared<const SharedStrings>(std::move(strings)));
    return ready.get_future().share();
}

} // namespace setzaiko::xlsx
