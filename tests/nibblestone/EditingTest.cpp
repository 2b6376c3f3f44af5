// Edits, undo and redo of the hex engine against a plain byte vector that does the same.
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>

#include "EngineTestSupport.h"

using namespace hextest;
using nibblestone::CHexBuffer;

namespace {

// The byte vector with a history of whole states, which is what the piece table must reproduce.
class Model {
public:
    explicit Model(Bytes data) : m_states{std::move(data)} {}
    const Bytes& Data() const { return m_states[m_current]; }
    // Replaces the current state: an edit joined to the last one.
    void Amend(Bytes next) { m_states[m_current] = std::move(next); }
    bool CanJoin() const { return m_current > 0 && !CanRedo() && m_saved != static_cast<long>(m_current); }
    void Apply(Bytes next) {
        m_states.resize(m_current + 1);
        if (m_saved > static_cast<long>(m_current)) m_saved = -1;
        m_states.push_back(std::move(next));
        ++m_current;
    }
    bool CanUndo() const { return m_current > 0; }
    bool CanRedo() const { return m_current + 1 < m_states.size(); }
    void Undo() { --m_current; }
    void Redo() { ++m_current; }
    bool IsModified() const { return m_saved != static_cast<long>(m_current); }
    // A save keeps the history: undo goes on to the states before it.
    void Saved() { m_saved = static_cast<long>(m_current); }

private:
    std::vector<Bytes> m_states;
    std::size_t m_current = 0;
    long m_saved = 0;
};

struct Geometry {
    std::size_t blockSize;
    std::size_t blockCount;
};

// "blocks_16_of_65536": the cache's block count and size.
std::string GeometryName(const Geometry& g) {
    return "blocks_" + std::to_string(g.blockCount) + "_of_" + std::to_string(g.blockSize);
}

void PrintTo(const Geometry& g, std::ostream* os) {
    *os << GeometryName(g);
}

class RandomEditTest : public ::testing::TestWithParam<Geometry> {};

// Insert, delete and overwrite (which extends the data at its end, as typing over the last byte
// does) at random places, with undo, redo and saves in between. The last seed's file has a second
// link, so its saves write into the file the buffer reads.
TEST_P(RandomEditTest, EditsUndoAndRedoMatchAByteVector) {
    for (unsigned seed = 1; seed <= 3; ++seed) {
        TempFolder folder;
        std::mt19937 random(seed);
        const std::string path = folder.Write("data.bin", RandomBytes(3000, random));
        if (seed == 3) {
            ASSERT_EQ(::link(path.c_str(), folder.Path("other-name.bin").c_str()), 0);
        }
        CHexBuffer buffer(GetParam().blockSize, GetParam().blockCount);
        std::string error;
        ASSERT_TRUE(buffer.Open(path, error)) << error;
        Model model(ReadFile(path));
        auto pick = [&](std::size_t low, std::size_t high) {
            return std::uniform_int_distribution<std::size_t>(low, high)(random);
        };
        std::size_t typingAt = 0;
        // Where the last edit replaced one byte with one, while it is the last step.
        std::optional<std::size_t> lastByteEdit;
        for (int step = 0; step < 4000; ++step) {
            const Bytes& data = model.Data();
            const std::size_t action = pick(0, 99);
            std::optional<std::size_t> nextByteEdit;
            if (action >= 65 && action < 70 && lastByteEdit && model.CanJoin()) {
                // The second digit of a byte: joined to the edit of the first.
                const std::uint8_t byte = static_cast<std::uint8_t>(pick(0, 255));
                ASSERT_TRUE(buffer.Replace(*lastByteEdit, 1, &byte, 1, true));
                Bytes next = data;
                next[*lastByteEdit] = byte;
                model.Amend(std::move(next));
                nextByteEdit = lastByteEdit;
            } else if (action < 30) {
                // Typing runs on from the last insert now and then, which joins pieces.
                const std::size_t offset =
                    action < 10 && typingAt <= data.size() ? typingAt : pick(0, data.size());
                const Bytes bytes = RandomBytes(pick(1, 16), random);
                ASSERT_TRUE(buffer.Insert(offset, bytes.data(), bytes.size()));
                Bytes next = data;
                next.insert(next.begin() + static_cast<long>(offset), bytes.begin(), bytes.end());
                model.Apply(std::move(next));
                typingAt = offset + bytes.size();
            } else if (action < 50 && !data.empty()) {
                const std::size_t offset = pick(0, data.size() - 1);
                const std::size_t length =
                    pick(1, std::min<std::size_t>(data.size() - offset, action < 35 ? 2000 : 40));
                ASSERT_TRUE(buffer.Erase(offset, length));
                Bytes next = data;
                next.erase(next.begin() + static_cast<long>(offset),
                           next.begin() + static_cast<long>(offset + length));
                model.Apply(std::move(next));
            } else if (action < 70) {
                const std::size_t offset = pick(0, data.size());
                const Bytes bytes = RandomBytes(pick(1, 8), random);
                const std::size_t replaced = std::min(bytes.size(), data.size() - offset);
                ASSERT_TRUE(buffer.Replace(offset, replaced, bytes.data(), bytes.size()));
                Bytes next = data;
                next.resize(std::max(next.size(), offset + bytes.size()));
                std::copy(bytes.begin(), bytes.end(), next.begin() + static_cast<long>(offset));
                model.Apply(std::move(next));
                if (bytes.size() == 1) nextByteEdit = offset;
            } else if (action < 85) {
                ASSERT_EQ(buffer.CanUndo(), model.CanUndo());
                if (model.CanUndo()) {
                    buffer.Undo();
                    model.Undo();
                }
            } else if (action < 98) {
                ASSERT_EQ(buffer.CanRedo(), model.CanRedo());
                if (model.CanRedo()) {
                    buffer.Redo();
                    model.Redo();
                }
            } else {
                ASSERT_TRUE(buffer.Save(path, error)) << error;
                model.Saved();
                ASSERT_EQ(ReadFile(path), model.Data());
            }
            lastByteEdit = nextByteEdit;
            ASSERT_EQ(buffer.Length(), model.Data().size()) << "seed " << seed << " step " << step;
            ASSERT_EQ(Contents(buffer), model.Data()) << "seed " << seed << " step " << step;
            ASSERT_EQ(buffer.IsModified(), model.IsModified()) << "seed " << seed << " step " << step;
            ASSERT_EQ(buffer.CanUndo(), model.CanUndo());
            ASSERT_EQ(buffer.CanRedo(), model.CanRedo());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(CacheGeometries, RandomEditTest,
                         ::testing::Values(Geometry{64 * 1024, 16}, Geometry{16, 4}, Geometry{7, 1}),
                         [](const ::testing::TestParamInfo<Geometry>& info) {
                             return GeometryName(info.param);
                         });

TEST(EditingTest, UndoReportsWhereTheRestoredBytesAre) {
    TempFolder folder;
    CHexBuffer buffer;
    OpenOn(buffer, folder, FromText("0123456789"), "a.bin");
    ASSERT_TRUE(buffer.Erase(2, 5));
    const nibblestone::EditRange undone = buffer.Undo();
    EXPECT_EQ(undone.offset, 2u);
    EXPECT_EQ(undone.length, 5u);
    const nibblestone::EditRange redone = buffer.Redo();
    EXPECT_EQ(redone.offset, 2u);
    EXPECT_EQ(redone.length, 0u);
}

// Deleting most of a file and undoing it moves pieces, never the file's bytes.
TEST(EditingTest, UndoingALargeDeleteCopiesNoBytes) {
    TempFolder folder;
    std::mt19937 random(7);
    const Bytes original = RandomBytes(1 << 20, random);
    CHexBuffer buffer;
    OpenOn(buffer, folder, original, "big.bin");
    ASSERT_TRUE(buffer.Erase(100, original.size() - 200));
    EXPECT_EQ(buffer.Length(), 200u);
    EXPECT_LE(buffer.PieceCount(), 2u);
    buffer.Undo();
    EXPECT_EQ(Contents(buffer), original);
    EXPECT_EQ(buffer.AddedBytes(), 0u);
    EXPECT_EQ(buffer.PieceCount(), 1u);
}

TEST(EditingTest, EditsOutsideTheDataAreRefused) {
    TempFolder folder;
    CHexBuffer buffer;
    OpenOn(buffer, folder, FromText("abc"), "a.bin");
    const std::uint8_t byte = 'x';
    EXPECT_FALSE(buffer.Insert(4, &byte, 1));
    EXPECT_FALSE(buffer.Erase(2, 2));
    EXPECT_FALSE(buffer.Erase(1, 0));
    EXPECT_FALSE(buffer.CanUndo());
    EXPECT_FALSE(buffer.IsModified());
    EXPECT_EQ(Contents(buffer), FromText("abc"));
}

}  // namespace
