#include "digits.h"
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
    s.skip_low(26);
    EXPECT_EQ(s.offset(), 2u);
    const unsigned char* first;
    const unsigned char* last;
    ASSERT_TRUE(s.window(first, last));
    EXPECT_EQ(last - first, 5);
    s.advance(first + 2);
    EXPECT_EQ(s.offset(), 4u);
    EXPECT_EQ(s.peek(), ' ');
}

// Runs of low bytes are skipped many at a time: whatever ends one is found
// wherever it stands, also at a buffer's edge.
TEST(Source, SkipLowStopsAtTheFirstOtherByte) {
    for (std::size_t length : {0u, 1u, 63u, 64u, 65u, 127u, 200u}) {
        for (unsigned char stop : {static_cast<unsigned char>(26), static_cast<unsigned char>('!'),
                                   static_cast<unsigned char>(0x80), static_cast<unsigned char>(0xFF)}) {
            std::string text;
            for (std::size_t i = 0; i < length; ++i) text += static_cast<char>(i % 33 == 26 ? 0 : i % 33);
            text += static_cast<char>(stop);
            text += "  ";
            Source s;
            s.attach(text.data(), text.size());
            s.skip_low(26);
            EXPECT_EQ(s.offset(), length) << length << " " << int(stop);
            EXPECT_EQ(s.peek(), stop);
        }
    }
    memory.reset();
    memory.files.push_back({"f", std::string(buffer - 3, '\t') + "\r\n 7"});
    ASSERT_EQ(memory.run([] {
        if (source.open("f")) return 1;
        source.skip_low(26);
        return source.peek() == '7' && source.offset() == buffer ? 0 : 2;
    }), 0);
    (void)source.close();
}

// The blanks of text (0x09 to 0x0D and space) are skipped many at a time:
// whatever ends a run is found wherever it stands, bytes next to the blanks
// (0x08, 0x0E, 0x1F, 0x21) and the Ctrl-Z included, also at a buffer's edge.
TEST(Source, SkipSpaceStopsAtTheFirstOtherByte) {
    const std::string blanks = "\t\n\v\f\r ";
    for (std::size_t length : {0u, 1u, 2u, 15u, 16u, 63u, 64u, 65u, 127u, 128u, 200u}) {
        for (int stop : {0x08, 0x0E, 0x1A, 0x1F, 0x21, 0x37, 0x80, 0xFF, 0x00}) {
            std::string text;
            for (std::size_t i = 0; i < length; ++i) text += blanks[i % blanks.size()];
            text += static_cast<char>(stop);
            text += "  ";
            Source s;
            s.attach(text.data(), text.size());
            s.skip_space();
            EXPECT_EQ(s.offset(), length) << length << " " << stop;
            EXPECT_EQ(s.peek(), stop);
        }
    }
    memory.reset();
    memory.files.push_back({"f", std::string(buffer - 3, ' ') + "\r\n\t\x0E"});
    ASSERT_EQ(memory.run([] {
        if (source.open("f")) return 1;
        source.skip_space();
        return source.peek() == 0x0E && source.offset() == buffer ? 0 : 2;
    }), 0);
    (void)source.close();
}

// A run that has gone on for Source::wide_run bytes goes on more bytes a
// step where the processor can: whatever ends it is still found wherever it
// stands in a step, at the buffer's edges and beyond.
bool spaces;  // skip_space, else skip_low(26)

int SkipOnce() {
    if (source.open("f")) return 1;
    if (spaces) {
        source.skip_space();
    } else {
        source.skip_low(26);
    }
    return 0;
}

TEST(Source, LongRunsStopAtTheFirstOtherByte) {
    std::string low;
    for (int c = 0; c <= 32; ++c) {
        if (c != 26) low += static_cast<char>(c);
    }
    const struct {
        bool spaces;
        std::string blanks;
        std::vector<int> stops;
    } kinds[] = {
        {false, low, {26, '!', 0x80, 0xFF}},
        {true, "\t\n\v\f\r ", {0x00, 0x08, 0x0E, 0x1A, 0x1F, 0x21, 0x80, 0xFF}},
    };
    const std::size_t from = Source::wide_run;
    const std::size_t places[] = {0, 1, 31, 32, 63, 64, 127, 128, 129, 300, buffer - 129, buffer - 128,
                                  buffer - 65, buffer - 1, buffer, buffer + 200};
    for (const auto& kind : kinds) {
        spaces = kind.spaces;
        memory.reset();
        std::string bytes;
        for (std::size_t i = 0; i < from + 2 * buffer; ++i) bytes += kind.blanks[i % kind.blanks.size()];
        memory.files.push_back({"f", bytes});
        std::string& file = memory.files[0].bytes;
        for (std::size_t place : places) {
            for (int stop : kind.stops) {
                const char was = file[from + place];
                file[from + place] = static_cast<char>(stop);
                ASSERT_EQ(memory.run(SkipOnce), 0);
                EXPECT_EQ(source.offset(), from + place) << kind.spaces << " " << place << " " << stop;
                EXPECT_EQ(source.peek(), stop);
                (void)source.close();
                memory.rewind();
                file[from + place] = was;
            }
        }
        ASSERT_EQ(memory.run(SkipOnce), 0);  // nothing ends the run but the end of the file
        EXPECT_EQ(source.offset(), bytes.size());
        EXPECT_EQ(source.peek(), Source::end_of_input);
        (void)source.close();
    }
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

// The window is the file's own bytes; lone_lf tells which LF a text reading
// sees as CR LF, at a buffer's edge too, and a blank skip passes over both.
TEST(Source, LoneLfIsToldInTheWindow) {
    memory.reset();
    memory.as_text = true;
    memory.files.push_back({"f", std::string(buffer - 1, 'x') + "\r\n\n \n7"});
    ASSERT_EQ(memory.run([] {
        if (source.open("f")) return 1;
        const unsigned char* p;
        const unsigned char* e;
        if (!source.window(p, e)) return 2;
        source.advance(e - 1);  // the CR, the last byte of the first buffer
        if (source.peek() != '\r' || source.lone_lf(e - 1)) return 3;
        source.skip();
        if (source.peek() != '\n' || !source.window(p, e) || source.lone_lf(p)) return 4;  // the CR's own LF
        source.skip();
        if (source.peek() != '\r' || !source.window(p, e) || !source.lone_lf(p) || !source.lone_lf(p + 2)) return 5;
        source.skip();  // the CR given before it: the LF is still there, and no longer alone
        if (source.offset() != buffer + 1 || source.peek() != '\n' || source.lone_lf(p)) return 6;
        source.skip_low(26);
        return source.peek() == '7' && source.offset() == buffer + 4 ? 0 : 7;
    }), 0);
    (void)source.close();
}

}  // namespace

// The word steps of one number against a byte loop: every digit string,
// with each kind of byte that is almost a digit (the bytes beside '0' and
// '9', and those with only the top bit apart) put in at each place.
TEST(Digits, LeadingAndValuesAgreeWithTheBytes) {
    const unsigned char near[] = {'/', ':', 0x00, ' ', 0xB0, 0xB9, 0xFF, 0x10, 0x39 + 0x40};
    std::vector<std::string> texts;
    for (const char* digits : {"4294967295123456", "0000000000000000", "9999999999999999", "2147483648000000"}) {
        texts.push_back(digits);
        for (std::size_t at = 0; at <= 10; ++at) {
            for (unsigned char c : near) {
                std::string t = digits;
                t[at] = static_cast<char>(c);
                texts.push_back(t);
            }
        }
    }
    for (const std::string& t : texts) {
        const auto* p = reinterpret_cast<const unsigned char*>(t.data());
        std::size_t run = 0;
        std::uint64_t expected = 0;
        while (run < 8 && p[run] >= '0' && p[run] <= '9') expected = expected * 10 + (p[run++] - '0');
        std::uint64_t d = sys::digits::above_zero(sys::digits::load(p));
        EXPECT_EQ(sys::digits::leading(d), run) << t;
        if (run > 0) {
            EXPECT_EQ(sys::digits::value(d, static_cast<unsigned>(run)), expected) << t;
        }
        EXPECT_EQ(sys::digits::four(d), run >= 4) << t;
        if (run >= 4) {
            EXPECT_EQ(sys::digits::value4(d), (p[0] - '0') * 1000u + (p[1] - '0') * 100u + (p[2] - '0') * 10u + (p[3] - '0'))
                << t;
        }
    }
}
