#pragma once
// The command line's input and output, block by block, so that any size of
// text runs in bounded memory, and its messages.

#include <condition_variable>
#include <cstddef>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "cli/position.h"
#include "render/outcome.h"

// Writes "zentab-codes: MESSAGE" and a line break to `errors`; returns 1, the
// exit code of a failed run.
int Fail(std::FILE* errors, std::string_view message);

// The reason of a failed read or write of the C library, on `file` if known.
std::string SystemError(std::FILE* file = nullptr);
// "cannot read NAME: REASON", the one message of a failed read.
std::string CannotRead(const char* name, const std::string& reason = SystemError());

// Appends one character (1 or 2 bytes of code page 936) with control bytes
// and the backslash escaped (\r, \n, \t, \xHH, \\), so that a table's row
// or a message stays one whole line. A pair is escaped whole when either byte
// is a control, which only undefined pairs have.
void AppendEscaped(std::string& out, const char* character, std::size_t count);
// The same for a whole text, code page 936 or UTF-8.
std::string Escaped(std::string_view text, bool utf8);

// Whether both streams are the same regular file, which a run would read
// while it grows.
bool SameRegularFile(std::FILE* a, std::FILE* b);

// Writes the character text's bytes (code page 936 and GB 18030's four-byte
// codes), or converts them to UTF-8 first. Every write is
// checked; a sink without a file writes nothing (a pass that only checks).
class Sink {
public:
    Sink(std::FILE* file, bool utf8) : m_file(file), m_utf8(utf8) {}

    // `text` ends on a character boundary. False once any write has failed.
    bool Write(const char* text, std::size_t size);
    bool Write(std::string_view text) { return Write(text.data(), text.size()); }

private:
    std::FILE* m_file;
    bool m_utf8;
    std::u16string m_wide;
    std::string m_bytes;
    bool m_failed = false;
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
    const std::string& Error() const { return m_error; }

private:
    void Run();

    std::FILE* m_file;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    const char* m_block = nullptr;  // handed over, not yet written
    std::size_t m_size = 0;
    bool m_done = false;
    bool m_failed = false;
    std::string m_error;
    std::thread m_thread;
};

// How TextReader takes its input.
enum class Reading {
    Bytes,     // code page 936 bytes as they are
    Marked,    // the same after a UTF-8 byte-order mark, if there is one
    FromUtf8,  // UTF-8 after its byte-order mark, converted to the character text
};

// The one reader of the input, block by block. From UTF-8 the text must be
// valid UTF-8; every character has a place in the character text.
class TextReader {
public:
    // Reads `block` bytes at a time.
    TextReader(std::FILE* file, Reading reading, std::size_t block = 1 << 16);

    // Points `text` at the next piece of text, valid until the next call: whole
    // characters from UTF-8, cut anywhere otherwise. The count is its size; 0
    // only at the end. On a fault, `text` holds what came before it and
    // Where() names its place (for UTF-8 faults).
    zentab::Outcome Next(std::string_view& text);
    std::string Where() const { return m_position.Where(); }
    // The bytes that are not UTF-8, after InvalidUtf8.
    const std::string& BadBytes() const { return m_badBytes; }
    // Why the system could not read, after ReadFailed.
    const std::string& Reason() const { return m_reason; }

private:
    std::FILE* m_file;
    Reading m_reading;
    bool m_start = true;
    std::size_t m_blockSize;
    std::unique_ptr<char[]> m_block;
    std::size_t m_carried = 0;  // bytes of an unfinished sequence, at the block's start
    TextPosition m_position{true};
    std::u16string m_wide;
    std::string m_text;
    std::string m_badBytes;
    zentab::Outcome m_stopped;  // the fault that ended the input, once met
    std::string m_reason;
};
