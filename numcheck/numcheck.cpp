#include "numcheck.h"

#include <cstring>

#include "blanks.h"
#include "width.h"

namespace numcheck {

std::int32_t Score;
std::int64_t FirstValue;
std::int64_t SecondValue;
std::uint32_t IoResult;
char FileName[max_name + 1];
sys::Source InputFile;
sys::Source StandardInput;
sys::Source* Input;
sys::Handle ScoreHandle = sys::no_handle;
sys::Kind ScoreKind;
Reading Readings[2];

namespace {

constexpr int end_of_file_mark = 26;  // Ctrl-Z: reading stops before it and never consumes it

char ScoreLine[16];    // the score line until it is written out
std::size_t ScoreLength;

std::uint32_t ErrorNumber(sys::Error error) {
    if (!error) return 0;
    if (sys::reports_native_codes) return static_cast<std::uint32_t>(error.native);
    switch (error.cause) {
    case sys::Cause::none: return 0;
    case sys::Cause::not_found: return error::not_found;
    case sys::Cause::path_not_found: return error::path_not_found;
    case sys::Cause::too_many_files: return error::too_many_files;
    case sys::Cause::denied: return error::denied;
    case sys::Cause::in_use: return error::in_use;
    case sys::Cause::disk_full: return error::disk_full;
    case sys::Cause::bad_handle: return error::bad_handle;
    case sys::Cause::read_fault: return error::read_fault;
    case sys::Cause::write_fault: return error::write_fault;
    case sys::Cause::name_too_long: return error::name_too_long;
    case sys::Cause::other: break;
    }
    return error::other;
}

// Where the last token read began, and its length, for the record.
std::uint64_t TokenStart;
std::uint32_t TokenLength;

// `value` in decimal, right-aligned in `width` characters or as wide as it needs.
char* PutDecimal(char* out, std::uint32_t value, std::size_t width) {
    char digits[10];
    std::size_t count = 0;
    do {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    for (std::size_t i = count; i < width; ++i) *out++ = ' ';
    while (count > 0) *out++ = digits[--count];
    return out;
}

int DigitValue(int c, std::uint64_t base) {
    int value = c >= '0' && c <= '9' ? c - '0'
              : c >= 'a' && c <= 'f' ? c - 'a' + 10
              : c >= 'A' && c <= 'F' ? c - 'A' + 10
              : -1;
    return static_cast<std::uint64_t>(value) < base ? value : -1;
}

// A sign, then decimal digits within the 64-bit range, or "$", "0x" or "0X"
// and hexadecimal digits that give a bit pattern of at most 64 bits.
bool Convert(const char* token, std::int64_t& value) {
    const char* p = token;
    bool negative = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    std::uint64_t base = 10;
    if (*p == '$') {
        base = 16;
        ++p;
    } else if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        base = 16;
        p += 2;
    }
    if (*p == '\0') return false;
    // Below zero a decimal reaches one further than above; a pattern fills all 64 bits.
    const std::uint64_t limit = base == 16 ? UINT64_MAX : negative ? 1ull << 63 : (1ull << 63) - 1;
    std::uint64_t magnitude = 0;
    for (; *p != '\0'; ++p) {
        int digit = DigitValue(static_cast<unsigned char>(*p), base);
        if (digit < 0) return false;
        std::uint64_t d = static_cast<std::uint64_t>(digit);
        if (magnitude > (limit - d) / base) return false;
        magnitude = magnitude * base + d;
    }
    value = static_cast<std::int64_t>(negative ? 0 - magnitude : magnitude);
    return true;
}

[[noreturn]] void RunError(std::uint32_t number, std::uint32_t location) {
    char text[report_size];
    ReportText(number, location, text);
    sys::message_box("Error", text);
    sys::exit(static_cast<int>(number));
}

void IoCheck(std::uint32_t location) {
    if (IoResult != 0) RunError(IoResult, location);
}

void NameFile(int index) { Argument(sys::command_line(), index, FileName, sizeof FileName); }

bool StandardStream() { return FileName[0] == '\0'; }

void OpenInput() {
    IoResult = 0;
    if (StandardStream()) {
        Input = &StandardInput;
    } else {
        Input = &InputFile;
        IoResult = ErrorNumber(InputFile.open(FileName, true));
    }
}

// Standard input stays attached with what it has read ahead.
void CloseInput() { IoResult = Input == &InputFile ? ErrorNumber(InputFile.close()) : 0; }

void CreateScore() {
    ScoreLength = 0;
    IoResult = 0;
    if (StandardStream()) ScoreHandle = sys::standard_output();
    else IoResult = ErrorNumber(sys::create_write(FileName, ScoreHandle));
    if (IoResult != 0) return;
    ScoreKind = sys::kind_of(ScoreHandle);
    if (ScoreKind != sys::Kind::unknown) return;
    if (!StandardStream()) (void)sys::close(ScoreHandle);
    ScoreHandle = sys::no_handle;
    IoResult = unknown_target;
}

void WriteOut() {
    IoResult = ErrorNumber(sys::write_all(ScoreHandle, ScoreLine, ScoreLength));
    ScoreLength = 0;
}

// The line waits for the close, but a device such as a console gets it as soon as it ends.
void WriteScore() {
    char* end = PutDecimal(ScoreLine, static_cast<std::uint32_t>(Score), 0);
    *end++ = '\r';
    *end++ = '\n';
    ScoreLength = static_cast<std::size_t>(end - ScoreLine);
    IoResult = 0;
    if (ScoreKind == sys::Kind::character) WriteOut();
}

void CloseScore() {
    WriteOut();
    if (!StandardStream()) {
        std::uint32_t closing = ErrorNumber(sys::close(ScoreHandle));
        if (IoResult == 0) IoResult = closing;
    }
    ScoreHandle = sys::no_handle;
}

std::int64_t ReadArgument(int index, std::uint32_t checks) {
    NameFile(index);
    OpenInput();
    IoCheck(checks + open_check);
    std::int64_t value = ReadNumber(*Input);
    Readings[index - 1] = {TokenStart, TokenLength};
    IoCheck(checks + read_check);
    CloseInput();
    IoCheck(checks + close_check);
    return value;
}

}  // namespace

std::size_t Argument(const char* line, int index, char* text, std::size_t size) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(line);
    std::size_t length = 0;
    for (int item = 0; item <= index; ++item) {
        // Separators, and an empty pair of quotes where an item would begin, count for nothing.
        while ((*p >= 1 && *p <= ' ') || (p[0] == '"' && p[1] == '"')) p += *p == '"' ? 2 : 1;
        length = 0;
        bool quoted = false;
        // Inside quotes the item runs on, though it keeps no more than its limit.
        while (*p != '\0' && (quoted || (*p > ' ' && length < max_argument))) {
            if (*p == '"') {
                quoted = !quoted;
            } else if (length < max_argument) {
                if (item == index && length + 1 < size) text[length] = static_cast<char>(*p);
                ++length;
            }
            ++p;
        }
    }
    if (size > 0) text[length < size ? length : size - 1] = '\0';
    return length;
}

void Reset() {
    Score = 0;
    FirstValue = SecondValue = 0;
    IoResult = 0;
    FileName[0] = '\0';
    (void)InputFile.close();
    StandardInput.attach(sys::standard_input());
    Input = nullptr;
    ScoreHandle = sys::no_handle;
    ScoreKind = sys::Kind::unknown;
    ScoreLength = 0;
    TokenStart = 0;
    TokenLength = 0;
    for (Reading& r : Readings) r = {};
}

std::int64_t ReadNumber(sys::Source& file) {
    // White space: every byte from 0 to 32 but the end-of-file mark, which
    // is never consumed. The fast way, where there is one, passes long runs of it first.
    if (fast::on()) fast::skip_low(file, end_of_file_mark);
    int c = file.peek();
    while (c >= 0 && c <= ' ' && c != end_of_file_mark) {
        file.skip();
        c = file.peek();
    }
    TokenStart = file.offset();
    char token[max_token + 1];
    std::size_t length = 0;
    while (c > ' ') {
        token[length++] = static_cast<char>(c);
        file.skip();
        if (length == max_token) break;  // what follows stays unread
        c = file.peek();
    }
    token[length] = '\0';
    TokenLength = static_cast<std::uint32_t>(length);
    std::int64_t value = 0;
    IoResult = ErrorNumber(file.error());
    if (IoResult == 0 && length > 0 && !Convert(token, value)) IoResult = bad_number;
    return value;
}

void ReportText(std::uint32_t number, std::uint32_t location, char (&text)[report_size]) {
    static const char hex[] = "0123456789ABCDEF";
    char* p = text;
    std::memcpy(p, "Runtime error", 13);
    p = PutDecimal(p + 13, number, 4);
    std::memcpy(p, " at ", 4);
    p += 4;
    for (int shift = 28; shift >= 0; shift -= 4) *p++ = hex[(location >> shift) & 0xF];
    *p = '\0';
}

void Guarded(void (*reading)(), void (*scoring)()) {
    try {
        reading();
    } catch (...) {
        scoring();
        throw;
    }
    scoring();
}

void ReadingStep() {
    FirstValue = ReadArgument(1, first_checks);
    SecondValue = ReadArgument(2, second_checks);
    if (FirstValue == SecondValue) Score = 10;
}

void ScoreStep() {
    NameFile(3);
    CreateScore();
    IoCheck(score_checks + create_check);
    WriteScore();
    IoCheck(score_checks + write_check);
    CloseScore();
    IoCheck(score_checks + close_check);
}

int main() {
    StandardInput.attach(sys::standard_input());
    Score = 0;
    // The stop comes after the handler has ended: under a binding the stop
    // returns by a long jump, which must not leave a handler unfinished.
    bool thrown = false;
    try {
        Guarded(ReadingStep, ScoreStep);
    } catch (...) {
        thrown = true;
    }
    if (thrown) RunError(exception_error, exception_location);
    return success;
}

}  // namespace numcheck
