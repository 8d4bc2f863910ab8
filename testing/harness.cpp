/*
 * Runs a program under test end to end and compares what it did with what a case expects. `check`
 * skips cases the setup cannot stage and hands the rest to `run`, which places the files, forks
 * the program with its streams and limits arranged, waits for it, and gathers the exit status,
 * output, score and remaining files into an `Outcome`. Order matters in `run`: files and fifo
 * writers come before the program, streams before its limits, and everything is collected before
 * the temporary directory goes. Environment variables choose the program and what launches it.
 */
#include "harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <malloc.h>
#include <regex>
#include <sstream>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace e2e {

File text(std::string name, std::string content) { return {std::move(name), std::move(content)}; }
File directory(std::string name) { return {std::move(name), {}, File::directory}; }
File link(std::string name, std::string target) { return {std::move(name), std::move(target), File::link}; }
File fifo(std::string name, std::string content) { return {std::move(name), std::move(content), File::fifo}; }
// `count` lands in `size` and counts copies of `unit`, not bytes: a two-byte unit with count 3
// makes six bytes, then the tail.
File filled(std::string name, std::string unit, std::size_t count, std::string tail) {
    return {std::move(name), std::move(unit), File::filled, count, std::move(tail)};
}

namespace {

// No value for a missing path or anything but a regular file, while an empty file gives an empty
// string: `check` thus tells a score never written from an empty one.
std::optional<std::string> slurp(const fs::path& path) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// What a pipe holds, up to its end; closes it.
std::string drain(int fd) {
    std::string bytes;
    char chunk[4096];
    // The end comes when each write end is closed, so the caller must have closed its own copy
    // first. An interrupted read is tried again; another error keeps what was read so far.
    for (ssize_t n; (n = read(fd, chunk, sizeof chunk)) != 0;) {
        if (n > 0) bytes.append(chunk, static_cast<std::size_t>(n));
        else if (errno != EINTR) break;
    }
    close(fd);
    return bytes;
}

void spill(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

void place(const fs::path& dir, const File& f) {
    fs::path path = dir / f.name;
    fs::create_directories(path.parent_path());
    switch (f.kind) {
    case File::text: spill(path, f.content); break;
    case File::directory: fs::create_directories(path); break;
    case File::link: fs::create_symlink(f.content, path); break;
    case File::fifo: break;  // made by `run`, which starts its writer
    case File::filled: {
        std::string chunk;
        // Copies that fit a chunk of about 1 MiB: a unit of 10 bytes gives 104857. The inner `max`
        // keeps an empty unit from dividing by zero, the outer one makes a unit larger than the
        // chunk go one copy at a time.
        std::size_t per_chunk = std::max<std::size_t>(1, (1 << 20) / std::max<std::size_t>(1, f.content.size()));
        for (std::size_t i = 0; i < per_chunk; ++i) chunk += f.content;
        std::ofstream out(path, std::ios::binary);
        std::size_t left = f.size;
        while (left > 0) {
            std::size_t copies = std::min(left, per_chunk);
            out.write(chunk.data(), static_cast<std::streamsize>(copies * f.content.size()));
            left -= copies;
        }
        out << f.tail;
        break;
    }
    }
}

// Splits at white space alone, with no quoting, so a launcher's path cannot contain a space. An
// unset variable (null) gives no words.
std::vector<std::string> words(const char* text) {
    std::vector<std::string> out;
    std::istringstream in(text ? text : "");
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// Under wine a windowed checker reports in a message box, which the relay
// log shows; the report is then the text of each box, one line each.
bool box_mode() {
    const char* report = std::getenv("CHECKER_REPORT");
    return report != nullptr && std::string(report) == "box";
}

std::string boxes(const std::string& log) {
    // Groups: 1 the owner window, 2 the text, 3 the caption, 4 the flags; the numbers are
    // hexadecimal.
    static const std::regex call(R"re(Call user32\.MessageBoxA\(([0-9a-fA-F]+),[0-9a-fA-F]+ "(.*)",[0-9a-fA-F]+ "(.*)",([0-9a-fA-F]+)\))re");
    std::string report;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        if (line.find("MessageBoxA(") == std::string::npos || line.find("Call ") == std::string::npos) continue;
        // A call that does not parse, or is not a plain "Error" box, goes into the report as its
        // own line, so that it shows in the comparison instead of being dropped.
        if (!std::regex_search(line, m, call)) report += "unreadable box: " + line + "\n";
        else if (std::stoul(m[1], nullptr, 16) != 0 || m[3] != "Error" || std::stoul(m[4], nullptr, 16) != 0)
            report += "box with an owner, another caption or flags: " + line + "\n";
        else report += m[2].str() + "\n";
    }
    return report;
}

fs::path fresh_dir() {
    std::string pattern = (fs::temp_directory_path() / "checker-XXXXXX").string();
    // `mkdtemp` writes the chosen name over the X's in `pattern` itself, which is then the path
    // returned.
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    return pattern;
}

}  // namespace

Folder::Folder() : path_(fresh_dir().string()) {}
Folder::~Folder() {
    // With an error code, a failed removal is ignored instead of thrown out of the destructor.
    std::error_code ec;
    fs::remove_all(path_, ec);
}

// For these three, being set is what counts: a variable holding an empty string is still set.
bool launched() { return std::getenv("CHECKER_LAUNCHER") != nullptr; }
bool engine() { return std::getenv("CHECKER_ENGINE") != nullptr; }
bool alone() { return !launched() && std::getenv("CHECKER_SANITIZED") == nullptr; }

std::string printable(const std::string& bytes) {
    std::string out;
    // Taken as unsigned, bytes from 0x80 up compare as 128 to 255 and are escaped as two hex
    // digits; a signed char would print more digits.
    for (unsigned char c : bytes) {
        if (c == '\r') out += "\\r";
        else if (c == '\n') out += "\\n";
        else if (c < 32 || c >= 127) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        } else out += static_cast<char>(c);
    }
    return out;
}

Outcome run(const Case& c) {
    const char* program = c.program.empty() ? std::getenv("CHECKER") : c.program.c_str();
    if (program == nullptr) throw std::runtime_error("CHECKER names no program to test");
    // The command is built in order: launcher words, engine and "run", program, the case's
    // arguments. Engine and program are made absolute because the child changes directory before
    // `execvp`.
    std::vector<std::string> argv = words(std::getenv("CHECKER_LAUNCHER"));
    if (const char* engine = std::getenv("CHECKER_ENGINE")) {
        argv.push_back(fs::absolute(engine).string());
        argv.push_back("run");
    }
    argv.push_back(fs::absolute(program).string());
    argv.insert(argv.end(), c.args.begin(), c.args.end());

    fs::path root = fresh_dir();
    // A directory named by the case outlives the run; the default one goes with `root`. The files
    // `in`, `out` and `err` lie beside `work`, so they stay out of the list of files left.
    fs::path work = c.dir.empty() ? root / "work" : fs::path(c.dir);
    fs::create_directories(work);
    for (const File& f : c.files) place(work, f);
    spill(root / "in", c.input.value_or(""));
    std::vector<pid_t> writers;
    for (const File& f : c.files) {
        if (f.kind != File::fifo) continue;
        std::string path = (work / f.name).string();
        if (mkfifo(path.c_str(), 0644) != 0) throw std::runtime_error("mkfifo failed");
        pid_t writer = fork();
        if (writer == 0) {
            // The open blocks until the checker opens the fifo to read. After writing, `pause`
            // holds the write end open, so the reader meets no end of file and would wait for
            // more; the parent kills the writer later.
            int fd = open(path.c_str(), O_WRONLY);
            if (fd >= 0 && write(fd, f.content.data(), f.content.size()) >= 0) pause();
            _exit(0);
        }
        writers.push_back(writer);
    }

    // The child starts as a copy of this process and its peak counts that
    // copy: give the free heap back first, or what earlier cases left there
    // (a large file's chunks) is measured as the checker's.
    // Under a file-size limit the output files would be cut too: the output
    // then goes through pipes, read when the checker has ended (it writes a
    // line or two, far less than a pipe holds).
    int out_pipe[2] = {-1, -1}, err_pipe[2] = {-1, -1};
    if (c.file_size_limit && (pipe(out_pipe) != 0 || pipe(err_pipe) != 0)) throw std::runtime_error("pipe failed");
    malloc_trim(0);
    pid_t pid = fork();
    if (pid == 0) {
        std::vector<char*> args;
        for (std::string& a : argv) args.push_back(a.data());
        args.push_back(nullptr);
        // An input file of the case wins over its input text; with neither, standard input is
        // empty.
        std::string from = !c.input_file.empty() ? (work / c.input_file).string() : c.input ? (root / "in").string() : "/dev/null";
        int in = open(from.c_str(), O_RDONLY);
        int out = c.file_size_limit ? out_pipe[1] : open((root / "out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int err = c.file_size_limit ? err_pipe[1] : open((root / "err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // 126 means the staging failed in the child, 127 below that `execvp` did. `_exit` leaves
        // out the exit handlers and unflushed buffers copied from the test process.
        if (in < 0 || out < 0 || err < 0 || chdir(work.c_str()) != 0) _exit(126);
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        close(in);
        close(out);
        close(err);
        if (c.file_size_limit) {
            close(out_pipe[0]);
            close(err_pipe[0]);
        }
        if (box_mode()) setenv("WINEDEBUG", "+relay", 1);
        // The two output faults differ: here descriptor 1 is not open at all, so a write fails at
        // once; below it is a pipe without a reader, so a write raises SIGPIPE.
        if (c.close_output) close(1);
        if (c.dead_output) {
            int dead[2];
            if (pipe(dead) != 0) _exit(126);
            close(dead[0]);
            dup2(dead[1], 1);
            close(dead[1]);
        }
        if (c.file_size_limit) {
            // Soft and hard limit alike, so that an unprivileged checker cannot raise it again. It
            // is set in the child alone and lasts through `execvp`.
            rlimit limit{static_cast<rlim_t>(*c.file_size_limit), static_cast<rlim_t>(*c.file_size_limit)};
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(126);
        }
        // The signals as a judge leaves them, whatever this process does with
        // them: a checker that does not guard against them is ended by them.
        std::signal(SIGPIPE, SIG_DFL);
        std::signal(SIGXFSZ, SIG_DFL);
        execvp(args[0], args.data());
        _exit(127);
    }
    if (c.file_size_limit) {
        // While the parent held these write ends, `drain` would wait for an end that could not
        // come.
        close(out_pipe[1]);
        close(err_pipe[1]);
    }
    Outcome o;
    int status = 0;
    rusage usage{};
    bool timed_out = false;
    for (int waited = 0;; ++waited) {
        // Polled about once a millisecond; `wait4` also gives the resource usage of this one
        // child. After the kill the loop goes on until the child is reaped, and as `waited` equals
        // the limit once, the signal is sent once.
        pid_t done = wait4(pid, &status, WNOHANG, &usage);
        if (done == pid || (done < 0 && errno != EINTR)) break;
        if (waited == 30 * 1000) {  // half a minute
            kill(pid, SIGKILL);
            timed_out = true;
        }
        usleep(1000);
    }
    for (pid_t writer : writers) {
        kill(writer, SIGKILL);
        waitpid(writer, nullptr, 0);
    }
    // Exit codes end at 255, so 1000 and up is free for signals: ended by signal 11 reads as 1011.
    // The timeout is tested first, else the kill above would read as 1009.
    o.status = timed_out ? hung : WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
    o.peak_kib = usage.ru_maxrss;
    if (c.file_size_limit) {
        o.out = drain(out_pipe[0]);
        o.err = drain(err_pipe[0]);
    } else {
        o.out = slurp(root / "out").value_or("");
        o.err = slurp(root / "err").value_or("");
    }
    // The relay log arrives on standard error; the text of the boxes found in it takes its place.
    if (box_mode()) o.err = boxes(o.err);
    o.score = slurp(work / c.score_file);
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(work))
        o.left.push_back(fs::relative(e.path(), work).generic_string());
    // Directory iteration has no set order, so the names are sorted to compare alike on each run.
    // Directories and the case's own input files are among them.
    std::sort(o.left.begin(), o.left.end());
    std::error_code ec;
    fs::remove_all(root, ec);
    return o;
}

void check(const Case& c, long max_peak_kib) {
    if (c.linux_only && launched()) GTEST_SKIP() << "a fault only Linux can stage";
    if (c.program_only && engine()) GTEST_SKIP() << "the engine keeps the score in memory: no such fault arises there";
    Outcome o = run(c);
    EXPECT_EQ(o.status, c.status);
    if (c.score) {
        // The assertion leaves `check` when the score file is missing, so the output is not
        // compared then. A case without a score demands that no such file exists.
        ASSERT_TRUE(o.score.has_value()) << "no score file " << c.score_file;
        EXPECT_EQ(printable(*o.score), printable(*c.score));
    } else {
        EXPECT_FALSE(o.score.has_value()) << "score file holds " << printable(o.score.value_or(""));
    }
    EXPECT_EQ(printable(o.out), printable(c.out));
    EXPECT_EQ(printable(o.err), printable(c.err));
    // A bound of zero or less means none. Under a launcher or a sanitized build the peak would not
    // be the checker's own, so it is not held to the bound.
    if (max_peak_kib > 0 && alone()) {
        EXPECT_LT(o.peak_kib, max_peak_kib);
    }
}

}  // namespace e2e
