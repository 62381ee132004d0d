// The describe mode: for each character of the input, the same text that the
// details window copies, with an empty line between characters.

#include "cli/describe.h"

#include <string>
#include <string_view>

#include "cli/io.h"
#include "details/details.h"
#include "render/lead_byte.h"

namespace {

class Describer {
public:
    // The text for the next piece of input, split anywhere; `end` ends it.
    void Describe(std::string_view text, bool end, std::string& out) {
        pending_ += text;
        std::size_t i = 0;
        while (i < pending_.size()) {
            // A lead byte that ends the piece waits for its trail.
            if (!end && i + 1 == pending_.size() &&
                IsLeadByte(static_cast<unsigned char>(pending_[i]))) {
                break;
            }
            const std::size_t size = CharacterLength(pending_.data(), pending_.size(), i);
            One(pending_.data() + i, size, out);
            i += size;
        }
        pending_.erase(0, i);
    }

private:
    void One(const char* bytes, std::size_t size, std::string& out) {
        if (!first_) {
            out += "\r\n";
        }
        first_ = false;
        out += DetailsText(DescribeCharacter(bytes, size));
    }

    std::string pending_;
    bool first_ = true;
};

}  // namespace

int DescribeMode(const Options& options, const Streams& streams) {
    // Small blocks: each character's text is some hundreds of times its size.
    TextReader reader(streams.in, options.utf8 ? Reading::FromUtf8 : Reading::Bytes, 1 << 12);
    Sink sink(streams.out, options.utf8);
    Describer describer;
    std::string out;
    return ReadAll(streams, reader, [&](std::string_view text, bool last) {
        out.clear();
        describer.Describe(text, last, out);
        if (!sink.Write(out)) {
            return Fail(streams.errors, "cannot write: " + SystemError(streams.out));
        }
        return -1;
    });
}
