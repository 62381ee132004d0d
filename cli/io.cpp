#include "cli/io.h"

#include <cerrno>
#include <cstring>

#include "render/codepage.h"

std::string SystemError() {
    return errno != 0 ? std::strerror(errno) : "input/output error";
}

bool Sink::Write(const char* text, std::size_t size) {
    if (failed_ || !file_ || size == 0) {
        return !failed_;
    }
    if (utf8_) {
        codepage::Cp936ToUtf16(std::string(text, size), wide_);
        Utf16ToUtf8(wide_, bytes_);
        text = bytes_.data();
        size = bytes_.size();
    }
    errno = 0;
    failed_ = std::fwrite(text, 1, size, file_) != size;
    return !failed_;
}

BackgroundWriter::BackgroundWriter(std::FILE* file, bool background) : file_(file) {
    if (background) {
        thread_ = std::thread([this] { Run(); });
    }
}

BackgroundWriter::~BackgroundWriter() {
    if (!thread_.joinable()) {
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        done_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

bool BackgroundWriter::Write(const char* block, std::size_t size) {
    if (!thread_.joinable()) {
        errno = 0;
        if (!failed_ && std::fwrite(block, 1, size, file_) != size) {
            failed_ = true;
            error_ = SystemError();
        }
        return !failed_;
    }
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return block_ == nullptr; });
    if (failed_) {
        return false;
    }
    block_ = block;
    size_ = size;
    changed_.notify_all();
    return true;
}

bool BackgroundWriter::Finish() {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return block_ == nullptr; });
    return !failed_;
}

void BackgroundWriter::Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return block_ != nullptr || done_; });
        if (block_ == nullptr) {
            return;
        }
        const char* block = block_;
        const std::size_t size = size_;
        lock.unlock();
        errno = 0;
        const bool written = failed_ || std::fwrite(block, 1, size, file_) == size;
        const std::string error = written ? std::string() : SystemError();
        lock.lock();
        if (!written) {
            failed_ = true;
            error_ = error;
        }
        block_ = nullptr;
        changed_.notify_all();
    }
}

namespace {

std::string Where(const Position& position) {
    return "line " + std::to_string(position.line) + ", column " + std::to_string(position.column);
}

}  // namespace

TextReader::TextReader(std::FILE* file, bool utf8, std::size_t block)
    : file_(file), utf8_(utf8), blockSize_(block), block_(block + 4) {}

TextReader::Result TextReader::Next(std::string& text) {
    text.clear();
    if (failed_) {
        return Failed;
    }
    errno = 0;
    const std::size_t got = std::fread(&block_[carried_], 1, blockSize_, file_);
    if (std::ferror(file_)) {
        error_ = "cannot read: " + SystemError();
        return Failed;
    }
    const bool last = got < blockSize_;
    if (!utf8_) {
        text.assign(block_.data(), got);
        return got > 0 ? Text : End;
    }
    std::size_t size = carried_ + got;
    char* bytes = block_.data();
    if (start_) {
        const std::size_t mark = ByteOrderMarkLength(bytes, size);
        bytes += mark;
        size -= mark;
    }
    start_ = false;
    // A sequence cut by the block's end waits for the rest, unless the input
    // ends there.
    const std::size_t tail = last ? 0 : IncompleteTail(bytes, size);
    const std::size_t whole = size - tail;
    std::size_t bad;
    std::size_t good = whole;  // bytes before an error
    if (!Utf8ToUtf16(bytes, whole, wide_, bad)) {
        good = bad;
        error_ = ": invalid UTF-8";
        Utf8ToUtf16(bytes, good, wide_, bad);
    }
    if (!codepage::Utf16ToCp936(wide_, text, bad)) {
        good = Utf8OffsetOfUnit(bytes, whole, bad);
        error_ = ": character not in code page 936";
        wide_.resize(bad);
        codepage::Utf16ToCp936(wide_, text, bad);
    }
    Advance(position_, bytes, good);
    if (good < whole) {
        error_ = Where(position_) + error_;
        failed_ = true;
        return text.empty() ? Failed : Text;
    }
    std::memmove(block_.data(), bytes + whole, tail);
    carried_ = tail;
    return whole > 0 || !last ? Text : End;
}
