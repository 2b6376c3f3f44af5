// A stand-in for a user tool. The first argument says what it does:
//   print ARGS...        one line "cwd=<folder>", then one line "arg=<argument>" per argument
//   record FILE ARGS...  the same lines into FILE (for tools whose output nobody captures)
//   bytes FILE           the bytes of FILE, in one write
//   repeat COUNT TEXT    TEXT COUNT times, in writes of 64 KB
//   stdin                waits for the end of its standard input, then prints "eof"
//   spam TEXT            TEXT followed by a line end, over and over until its output breaks
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

namespace {

std::string Lines(int argc, char** argv, int first) {
    char folder[4096] = {};
    std::string lines = std::string("cwd=") + (getcwd(folder, sizeof folder) ? folder : "?") + "\n";
    for (int i = first; i < argc; ++i) lines += std::string("arg=") + argv[i] + "\n";
    return lines;
}

bool WriteAll(const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
        if (written <= 0) return false;
        done += static_cast<size_t>(written);
    }
    return true;
}

int Repeat(long count, const std::string& text) {
    constexpr size_t kChunk = 64 * 1024;
    std::string chunk;
    long left = count;
    while (left > 0) {
        chunk.clear();
        while (left > 0 && chunk.size() + text.size() <= kChunk) {
            chunk += text;
            --left;
        }
        if (chunk.empty()) {
            chunk = text;
            --left;
        }
        if (!WriteAll(chunk)) return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    const std::string what = argv[1];
    if (what == "print") return WriteAll(Lines(argc, argv, 2)) ? 0 : 1;
    if (what == "record" && argc >= 3) {
        std::ofstream(argv[2], std::ios::binary) << Lines(argc, argv, 3);
        return 0;
    }
    if (what == "bytes" && argc == 3) {
        std::ifstream file(argv[2], std::ios::binary);
        return WriteAll(std::string(std::istreambuf_iterator<char>(file), {})) ? 0 : 1;
    }
    if (what == "repeat" && argc == 4) return Repeat(std::atol(argv[2]), argv[3]);
    if (what == "stdin") {
        char buffer[256];
        while (read(STDIN_FILENO, buffer, sizeof buffer) > 0) {
        }
        return WriteAll("eof\n") ? 0 : 1;
    }
    if (what == "spam" && argc == 3) {
        const std::string line = std::string(argv[2]) + "\n";
        while (WriteAll(line)) usleep(1000);
        return 0;
    }
    return 2;
}
