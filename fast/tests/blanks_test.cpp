#include "blanks.h"
#include "digits.h"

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

MemorySystem memory;
Source source;

// Runs of low bytes are skipped many at a time: whatever ends one is found
// wherever it stands, also at a buffer's edge.
TEST(Blanks, SkipLowStopsAtTheFirstOtherByte) {
    for (std::size_t length : {0u, 1u, 63u, 64u, 65u, 127u, 200u}) {
        for (unsigned char stop : {static_cast<unsigned char>(26), static_cast<unsigned char>('!'),
                                   static_cast<unsigned char>(0x80), static_cast<unsigned char>(0xFF)}) {
            std::string text;
            for (std::size_t i = 0; i < length; ++i) text += static_cast<char>(i % 33 == 26 ? 0 : i % 33);
            text += static_cast<char>(stop);
            text += "  ";
            Source s;
            s.attach(text.data(), text.size());
            fast::skip_low(s, 26);
            EXPECT_EQ(s.offset(), length) << length << " " << int(stop);
            EXPECT_EQ(s.peek(), stop);
        }
    }
    memory.reset();
    memory.files.push_back({"f", std::string(buffer - 3, '\t') + "\r\n 7"});
    ASSERT_EQ(memory.run([] {
        if (source.open("f")) return 1;
        fast::skip_low(source, 26);
        return source.peek() == '7' && source.offset() == buffer ? 0 : 2;
    }), 0);
    (void)source.close();
}

// The blanks of text (0x09 to 0x0D and space) are skipped many at a time:
// whatever ends a run is found wherever it stands, bytes next to the blanks
// (0x08, 0x0E, 0x1F, 0x21) and the Ctrl-Z included, also at a buffer's edge.
TEST(Blanks, SkipSpaceStopsAtTheFirstOtherByte) {
    const std::string blanks = "\t\n\v\f\r ";
    for (std::size_t length : {0u, 1u, 2u, 15u, 16u, 63u, 64u, 65u, 127u, 128u, 200u}) {
        for (int stop : {0x08, 0x0E, 0x1A, 0x1F, 0x21, 0x37, 0x80, 0xFF, 0x00}) {
            std::string text;
            for (std::size_t i = 0; i < length; ++i) text += blanks[i % blanks.size()];
            text += static_cast<char>(stop);
            text += "  ";
            Source s;
            s.attach(text.data(), text.size());
            fast::skip_space(s);
            EXPECT_EQ(s.offset(), length) << length << " " << stop;
            EXPECT_EQ(s.peek(), stop);
        }
    }
    memory.reset();
    memory.files.push_back({"f", std::string(buffer - 3, ' ') + "\r\n\t\x0E"});
    ASSERT_EQ(memory.run([] {
        if (source.open("f")) return 1;
        fast::skip_space(source);
        return source.peek() == 0x0E && source.offset() == buffer ? 0 : 2;
    }), 0);
    (void)source.close();
}

// A run a megabyte long, over many buffers: whatever ends it is still found
// wherever it stands in a step, at the buffer's edges and beyond.
bool spaces;  // skip_space, else skip_low(26)

int SkipOnce() {
    if (source.open("f")) return 1;
    if (spaces) {
        fast::skip_space(source);
    } else {
        fast::skip_low(source, 26);
    }
    return 0;
}

TEST(Blanks, LongRunsStopAtTheFirstOtherByte) {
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
    const std::size_t from = std::size_t{1} << 20;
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

// The window is the file's own bytes; lone_lf tells which LF a text reading
// sees as CR LF, at a buffer's edge too, and a blank skip passes over both.
TEST(Blanks, LoneLfIsToldInTheWindow) {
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
        fast::skip_low(source, 26);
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
        std::uint64_t d = fast::digits::above_zero(fast::digits::load(p));
        EXPECT_EQ(fast::digits::leading(d), run) << t;
        if (run > 0) {
            EXPECT_EQ(fast::digits::value(d, static_cast<unsigned>(run)), expected) << t;
        }
        EXPECT_EQ(fast::digits::four(d), run >= 4) << t;
        if (run >= 4) {
            EXPECT_EQ(fast::digits::value4(d), (p[0] - '0') * 1000u + (p[1] - '0') * 100u + (p[2] - '0') * 10u + (p[3] - '0'))
                << t;
        }
    }
}

