#pragma once
// The command line's input and output, block by block, so that any size of
// text runs in bounded memory.

#include <condition_variable>
#include <cstddef>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "cli/utf8.h"

// Writes code page 936 text, or converts it to UTF-8 first. Every write is
// checked; a sink without a file writes nothing (a pass that only checks).
class Sink {
public:
    Sink(std::FILE* file, bool utf8) : file_(file), utf8_(utf8) {}

    // `text` ends on a character boundary. False once any write has failed.
    bool Write(const char* text, std::size_t size);
    bool Write(const std::string& text) { return Write(text.data(), text.size()); }

private:
    std::FILE* file_;
    bool utf8_;
    std::u16string wide_;
    std::string bytes_;
    bool failed_ = false;
};

// Writes blocks on a thread of its own, so that making the next block and
// writing this one overlap: the system's work of storing the bytes is as large
// as the program's of making them. Without `background` it writes at once.
class BackgroundWriter {
public:
    BackgroundWriter(std::FILE* file, bool background);
    ~BackgroundWriter();
    BackgroundWriter(const BackgroundWriter&) = delete;
    BackgroundWriter& operator=(const BackgroundWriter&) = delete;

    // Waits until the block handed over before is written, then hands over
    // this one, which must stay untouched until the next call or Finish.
    // False once a write has failed.
    bool Write(const char* block, std::size_t size);
    // Waits until everything is written; false if any write failed.
    bool Finish();
    // Why a write failed.
    const std::string& Error() const { return error_; }

private:
    void Run();

    std::FILE* file_;
    std::mutex mutex_;
    std::condition_variable changed_;
    const char* block_ = nullptr;  // handed over, not yet written
    std::size_t size_ = 0;
    bool done_ = false;
    bool failed_ = false;
    std::string error_;
    std::thread thread_;
};

// Reads the input as code page 936 text, block by block: the bytes as they
// are, or UTF-8 converted, which must be valid and hold only characters that
// code page 936 has. A byte-order mark at the start is not part of the text.
class TextReader {
public:
    // Reads `block` bytes at a time.
    TextReader(std::FILE* file, bool utf8, std::size_t block = 1 << 16);

    enum Result { Text, End, Failed };
    // Replaces `text` with the next block; whole characters in UTF-8 mode, cut
    // anywhere otherwise. On Failed, Error() says what and where; the text
    // before the error comes first, as a block of its own.
    Result Next(std::string& text);
    const std::string& Error() const { return error_; }

private:
    std::FILE* file_;
    bool utf8_;
    bool start_ = true;
    std::size_t blockSize_;
    std::vector<char> block_;
    std::size_t carried_ = 0;  // bytes of an unfinished sequence, at the block's start
    Position position_;
    std::u16string wide_;
    std::string error_;
    bool failed_ = false;
};

// The message for a failed read or write of the C library.
std::string SystemError();
