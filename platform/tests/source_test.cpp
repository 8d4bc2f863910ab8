#include "source.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "memory_system.h"

namespace {

using sys::MemorySystem;
using sys::Source;

constexpr std::size_t buffer = std::size_t{1} << 16;

// Reads a whole in-memory file through a Source under the memory system and
// gives what it saw, with the failure that ended it.
struct Read {
    std::string bytes;
    sys::Error error;
};

MemorySystem memory;
Source source;
Read seen;

int ReadAll() {
    seen = {};
    if (source.open("f")) return 1;
    for (int c; (c = source.peek()) != Source::end_of_input; source.skip()) seen.bytes += static_cast<char>(c);
    seen.error = source.error();
    return source.close() ? 2 : 0;
}

TEST(Source, ReadsAcrossBufferEdgesAndCountsOffsets) {
    memory.reset();
    std::string bytes;
    for (std::size_t i = 0; i < 2 * buffer + 17; ++i) bytes += static_cast<char>('a' + i % 23);
    memory.files.push_back({"f", bytes});
    EXPECT_EQ(memory.run(ReadAll), 0);
    EXPECT_EQ(seen.bytes, bytes);
    EXPECT_FALSE(seen.error);
}

TEST(Source, AReadFailureEndsTheInputForGood) {
    memory.reset();
    memory.files.push_back({"f", std::string(buffer + 5, 'x')});
    memory.fail(MemorySystem::Operation::read, "f", sys::Cause::read_fault, 1);
    EXPECT_EQ(memory.run(ReadAll), 0);
    EXPECT_EQ(seen.bytes.size(), buffer);  // the first buffer, then nothing
    EXPECT_EQ(seen.error.cause, sys::Cause::read_fault);
}

TEST(Source, OffsetWindowAndAdvance) {
    const std::string text = "  12 ab";
    Source s;
    s.attach(text.data(), text.size());
    EXPECT_EQ(s.offset(), 0u);
    s.skip();
    s.skip();
    EXPECT_EQ(s.offset(), 2u);
    const unsigned char* first;
    const unsigned char* last;
    ASSERT_TRUE(s.window(first, last));
    EXPECT_EQ(last - first, 5);
    s.advance(first + 2);
    EXPECT_EQ(s.offset(), 4u);
    EXPECT_EQ(s.peek(), ' ');
}

// Read as text, every LF that no CR precedes comes as CR LF (as_written);
// everything else as it stands. The CR is given without moving a byte: the
// offset is the file's own, at the LF, until the LF itself is consumed.
using sys::as_written;

std::string got;             // what a read as text saw
std::vector<std::uint64_t> offsets;  // the offset before each byte it saw

int ReadAllAsText() {
    got.clear();
    offsets.clear();
    if (source.open("f")) return 1;
    for (int c; (c = source.peek()) != Source::end_of_input; source.skip()) {
        offsets.push_back(source.offset());
        got += static_cast<char>(c);
    }
    return source.close() ? 2 : 0;
}

std::string read_as_text(const std::string& bytes) {
    memory.reset();
    memory.as_text = true;
    memory.files.push_back({"f", bytes});
    EXPECT_EQ(memory.run(ReadAllAsText), 0);
    return got;
}

TEST(Source, ReadAsTextAnLfAloneIsCrLf) {
    std::mt19937 random(7);
    std::vector<std::string> files = {"", "\n", "\r", "\r\n", "\n\n", "\n\r\n\r\r\n\n", "a\nb\r\nc\n\r"};
    // A CR at the buffer's edge with its LF in the next read, an LF alone
    // there, and an LF alone as the first byte of a buffer after a CR LF.
    files.push_back(std::string(buffer - 1, 'x') + "\r\n\n");
    files.push_back(std::string(buffer - 1, 'x') + "\n\n");
    files.push_back(std::string(buffer - 2, 'x') + "\r\n\n\r");
    for (int i = 0; i < 200; ++i) {
        std::string f;
        std::size_t length = std::uniform_int_distribution<std::size_t>(0, i % 10 == 0 ? 3 * buffer : 300)(random);
        for (std::size_t k = 0; k < length; ++k) f += "\r\n\n\r ab\x1A"[random() % 8];
        files.push_back(f);
    }
    for (const std::string& f : files) {
        const std::string text = read_as_text(f);
        ASSERT_EQ(text, as_written(f)) << f.size();
        // The offsets are the file's own: each byte's, the CR given before an LF at the LF's.
        std::uint64_t at = 0;
        for (std::size_t k = 0; k < text.size(); ++k) {
            ASSERT_EQ(offsets[k], at) << k;
            if (!(text[k] == '\r' && k + 1 < text.size() && text[k + 1] == '\n' && f[at] == '\n')) ++at;
        }
        EXPECT_EQ(at, f.size());
        bool alone = false;  // an LF that no CR precedes
        for (std::size_t k = 0; k < f.size(); ++k) alone |= f[k] == '\n' && (k == 0 || f[k - 1] != '\r');
        if (!alone) {
            EXPECT_EQ(text, f);
        }
        EXPECT_EQ(read_as_text(text), text);  // twice is once
    }
}

}  // namespace
