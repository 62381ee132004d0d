/*
 * Moves text between stdio streams and its callers in blocks, and words the messages for what goes
 * wrong. On the way in, TextReader fills one buffer and, for UTF-8, converts whole characters and
 * carries a cut sequence over to the next read. On the way out, Sink writes at once, while
 * BackgroundWriter can pass blocks to a thread through a slot for one block, guarded by a mutex. A
 * failure sticks: later calls report it again without touching the file. Reasons come from errno,
 * which reads and writes clear first and which must be fetched before another call changes it.
 */
#include "cli/io.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "cli/utf8.h"
#include "render/codepage.h"
#include "render/lead_byte.h"
#include "render/text.h"

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#endif

using zentab::Done;
using zentab::Fault;
using zentab::Outcome;
using zentab::Stopped;

int Fail(std::FILE* errors, std::string_view message) {
    std::string line = "zentab-codes: ";
    line.append(message.data(), message.size());
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), errors);
    return 1;
}

std::string SystemError(std::FILE* file) {
#ifdef _WIN32
    // The C library reports a write into a pipe that no one reads any more
    // (the system's "pipe is being closed") as an invalid argument.
    HANDLE handle =
        file ? reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file))) : INVALID_HANDLE_VALUE;
    // Only a pipe gets the changed reason; EINVAL on a disk file or an unknown stream keeps its
    // own text.
    if (errno == EINVAL && handle != INVALID_HANDLE_VALUE &&
        GetFileType(handle) == FILE_TYPE_PIPE) {
        return std::strerror(EPIPE);
    }
#else
    (void)file;
#endif
    // A stream can fail without setting errno; the callers' zero then selects the general text
    // instead of a message for error 0.
    return errno != 0 ? std::strerror(errno) : "input/output error";
}

std::string CannotRead(const char* name, const std::string& reason) {
    return std::string("cannot read ") + name + ": " + reason;
}

void AppendEscaped(std::string& out, const char* character, std::size_t count) {
    // The parameter is unsigned because a plain char may be signed, and bytes from 0x80 up would
    // then count as below 0x20.
    auto isControl = [](unsigned char byte) { return byte < 0x20 || byte == 0x7F; };
    bool escape = false;
    for (std::size_t i = 0; i < count; ++i) {
        escape = escape || isControl(static_cast<unsigned char>(character[i]));
    }
    // Only a single byte is a backslash: the second byte of a pair can also be 0x5C, and doubling
    // it would break the character.
    if (count == 1 && character[0] == '\\') {
        out += "\\\\";
        return;
    }
    if (!escape) {
        out.append(character, count);
        return;
    }
    for (std::size_t i = 0; i < count; ++i) {
        const unsigned char byte = static_cast<unsigned char>(character[i]);
        if (count == 1 && byte == '\r') {
            out += "\\r";
        } else if (count == 1 && byte == '\n') {
            out += "\\n";
        } else if (count == 1 && byte == '\t') {
            out += "\\t";
        } else {
            // One digit for each half of the byte: 0x1B gives \x1B. The pair 0x81 0x0A becomes
            // \x81\x0A, not \x81\n, since the short forms need a count of 1.
            out += "\\x";
            out += "0123456789ABCDEF"[byte >> 4];
            out += "0123456789ABCDEF"[byte & 0xF];
        }
    }
}

std::string Escaped(std::string_view text, bool utf8) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        // In UTF-8 every control byte is a character of its own.
        const std::size_t length = utf8 ? 1 : CharacterLength(text.data(), text.size(), i);
        AppendEscaped(out, text.data() + i, length);
        i += length;
    }
    return out;
}

bool SameRegularFile(std::FILE* a, std::FILE* b) {
    struct stat first, second;
    // Pipes, terminals and streams that cannot be queried count as different, so they never block
    // a run.
    if (fstat(fileno(a), &first) != 0 || fstat(fileno(b), &second) != 0 ||
        !S_ISREG(first.st_mode) || !S_ISREG(second.st_mode)) {
        return false;
    }
#ifdef _WIN32
    // The C library has no file numbers here; the system's file index is one.
    BY_HANDLE_FILE_INFORMATION one, other;
    auto information = [](std::FILE* file, BY_HANDLE_FILE_INFORMATION& info) {
        HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
        return handle != INVALID_HANDLE_VALUE && GetFileInformationByHandle(handle, &info);
    };
    return information(a, one) && information(b, other) &&
           one.dwVolumeSerialNumber == other.dwVolumeSerialNumber &&
           one.nFileIndexHigh == other.nFileIndexHigh && one.nFileIndexLow == other.nFileIndexLow;
#else
    return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
#endif
}

bool Sink::Write(const char* text, std::size_t size) {
    // After a failure nothing more is written, so the output has no gap followed by later text.
    // Empty text succeeds unless an earlier write failed.
    if (m_failed || !m_file || size == 0) {
        return !m_failed;
    }
    if (m_utf8) {
        // A lone surrogate, which only a decoded group can give, goes out in
        // the generalised three-byte form: nothing is dropped.
        m_bytes.clear();
        zentab::TextToUtf8({text, size}, m_bytes);
        text = m_bytes.data();
        size = m_bytes.size();
    }
    errno = 0;
    // Success means only that stdio took the bytes; some may still be buffered, so the caller has
    // to flush and check at the end.
    m_failed = std::fwrite(text, 1, size, m_file) != size;
    return !m_failed;
}

BackgroundWriter::BackgroundWriter(std::FILE* file, bool background) : m_file(file) {
    if (background) {
        // The thread starts in the body, when all members, including the mutex and the condition,
        // are constructed.
        m_thread = std::thread([this] { Run(); });
    }
}

BackgroundWriter::~BackgroundWriter() {
    if (!m_thread.joinable()) {
        return;
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Set under the lock, so that Run cannot miss it between testing its condition and going
        // to sleep.
        m_done = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

bool BackgroundWriter::Write(const char* block, std::size_t size) {
    if (!m_thread.joinable()) {
        errno = 0;
        if (!m_failed && std::fwrite(block, 1, size, m_file) != size) {
            m_failed = true;
            m_error = SystemError(m_file);
        }
        return !m_failed;
    }
    std::unique_lock<std::mutex> lock(m_mutex);
    // The slot holds one block, and a null m_block means it is free. A failure in writing a block
    // therefore shows at the next Write or at Finish, not in the call that handed it over.
    m_changed.wait(lock, [this] { return m_block == nullptr; });
    if (m_failed) {
        return false;
    }
    m_block = block;
    m_size = size;
    // Both sides wait on the same condition, each testing its own predicate after waking.
    m_changed.notify_all();
    return true;
}

bool BackgroundWriter::Finish() {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [this] { return m_block == nullptr; });
    return !m_failed;
}

void BackgroundWriter::Run() {
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return m_block != nullptr || m_done; });
        // A block still in the slot is written even when m_done is set; the thread ends only once
        // the slot is empty.
        if (m_block == nullptr) {
            return;
        }
        const char* block = m_block;
        const std::size_t size = m_size;
        // The lock is released during the slow write, so the other thread can enter Write and wait
        // there; m_block stays set and keeps the slot taken.
        lock.unlock();
        errno = 0;
        // After a failure, blocks are dropped but still released, or Write and Finish would wait
        // forever. With a thread running, only this thread sets m_failed, so it is read here
        // without the lock.
        const bool written = m_failed || std::fwrite(block, 1, size, m_file) == size;
        // The reason is fetched on this thread, because errno is separate for each thread.
        const std::string error = written ? std::string() : SystemError(m_file);
        lock.lock();
        if (!written) {
            m_failed = true;
            m_error = error;
        }
        m_block = nullptr;
        m_changed.notify_all();
    }
}

TextReader::TextReader(std::FILE* file, Reading reading, std::size_t block)
    : m_file(file), m_reading(reading), m_blockSize(block), m_block(new char[block + 4]) {}

Outcome TextReader::Next(std::string_view& text) {
    text = {};
    if (!m_stopped) {
        return Stopped(m_stopped.fault, 0);
    }
    for (;;) {
        errno = 0;
        // New bytes go behind those carried over; the buffer's 4 extra bytes make room for them.
        const std::size_t got = std::fread(&m_block[m_carried], 1, m_blockSize, m_file);
        if (std::ferror(m_file)) {
            m_reason = SystemError();
            m_stopped = Stopped(Fault::ReadFailed, 0);
            return m_stopped;
        }
        const bool last = got < m_blockSize;
        const char* bytes = m_block.get();
        std::size_t size = m_carried + got;
        // A mark counts only at the very start of the input; Bytes keeps it as data.
        if (m_start && m_reading != Reading::Bytes) {
            const std::size_t mark = ByteOrderMarkLength(bytes, size);
            bytes += mark;
            size -= mark;
        }
        m_start = false;
        if (m_reading != Reading::FromUtf8) {
            text = {bytes, size};
            if (size == 0 && !last) {
                continue;  // a block that held only the mark
            }
            return Done(size);
        }
        // A sequence cut by the block's end waits for the rest, unless the
        // input ends there.
        const std::size_t tail = last ? 0 : IncompleteTail(bytes, size);
        const std::size_t whole = size - tail;
        std::size_t good = whole;  // bytes before a fault
        Fault fault = Fault::None;
        m_text.clear();
        if (const Outcome decoded = zentab::Utf8ToText({bytes, whole}, m_text); !decoded) {
            good = decoded.count;
            fault = Fault::InvalidUtf8;
            // The bytes of the malformed sequence, for the message: as many
            // as could belong to one.
            std::size_t end = good + 1;
            // For E4 BD 41 at a fault, BD continues the sequence and 41 does not, so the message
            // shows E4 BD. It stops at four bytes, the longest UTF-8 sequence.
            while (end < size && end < good + 4 &&
                   (static_cast<unsigned char>(bytes[end]) & 0xC0) == 0x80) {
                ++end;
            }
            m_badBytes.assign(bytes + good, end - good);
        }
        // Advances over the good bytes only, so that after a fault Where() points at the first bad
        // byte.
        m_position.Advance(bytes, good);
        text = m_text;
        if (fault != Fault::None) {
            m_stopped = Stopped(fault, m_text.size());
            return m_stopped;
        }
        // If the block ends in E4 BD, these two bytes move to the front and the next read
        // continues at index 2. The ranges can overlap, hence memmove.
        std::memmove(m_block.get(), bytes + whole, tail);
        m_carried = tail;
        // A count of 0 would tell the caller that the input has ended, so a block without a whole
        // character leads to another read.
        if (whole == 0 && !last) {
            continue;
        }
        return Done(m_text.size());
    }
}
