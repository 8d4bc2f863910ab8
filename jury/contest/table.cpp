// The verdict table: a header row, then a row a contestant: the name, each
// test's score in the tests' order, the number accepted and the tests where
// the other side gives the other verdict. CSV quoted as spreadsheets read it
// (a field with a comma, a quote or a line end in double quotes, each quote
// doubled, CR LF after each row), or tab-separated.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "names.h"
#include "room.h"
#include "text.h"

namespace jury::contest {

namespace {

std::string field(const std::string& value, bool tsv) {
    if (tsv) {
        // A tab-separated field holds no tab and no line end.
        std::string out = value;
        for (char& c : out)
            if (c == '\t' || c == '\r' || c == '\n') c = ' ';
        return out;
    }
    if (value.find_first_of(",\"\r\n") == std::string::npos) return value;
    std::string out = "\"";
    for (char c : value) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

}  // namespace

std::string table_text(const Contest& k, bool tsv) {
    const char* separator = tsv ? "\t" : ",";
    const char* end = tsv ? "\n" : "\r\n";
    std::string out = "contestant";
    for (const Test& t : k.tests) (out += separator) += field(t.name, tsv);
    out += separator;
    out += "accepted tests";
    out += separator;
    out += k.mode.sound ? "checker differs on" : "truth differs on";
    out += end;
    for (std::size_t c = 0; c < k.contestants.size(); ++c) {
        out += field(k.contestants[c].name, tsv);
        std::string differs;
        for (std::size_t t = 0; t < k.tests.size(); ++t) {
            const Cell& cell = k.at(c, t);
            out += separator;
            out += score_text(cell.score);
            if (cell.differs) (differs += differs.empty() ? "" : " ") += k.tests[t].name;
        }
        (out += separator) += str(std::uint64_t{k.accepted(c)});
        ((out += separator) += field(differs, tsv)) += end;
    }
    return out;
}

bool write_whole(const std::string& path, const std::string& bytes, std::string& error) {
    namespace fs = std::filesystem;
    const fs::path target = sys::path_of(path);
    fs::path temporary = target;
    std::string name = ".";
    (name += target.filename().string()) += ".partial";
    temporary.replace_filename(name);
    std::FILE* out = sys::open_stream(sys::name_of(temporary).c_str(), "wb");
    if (out == nullptr) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    int saved = errno;
    if (std::fclose(out) != 0 && written) {
        written = false;
        saved = errno;
    }
    std::error_code ec;
    if (written) {
        std::error_code is_dir;
        if (fs::is_directory(target, is_dir)) {
            written = false;
            saved = EISDIR;
        } else {
            fs::rename(temporary, target, ec);
        }
    }
    if (!written || ec) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
        error = "cannot write " + path + ": " + (ec ? ec.message() : std::string(std::strerror(saved)));
        return false;
    }
    return true;
}

}  // namespace jury::contest
