// The describe mode: for each character of the input, the same text that the
// details window copies, with an empty line between characters.

#include "cli/describe.h"

#include <string>

#include "cli/io.h"
#include "details/details.h"
#include "render/lead_byte.h"

namespace {

class Describer {
public:
    // The text for the next piece of input, split anywhere; `end` ends it.
    void Describe(const std::string& text, bool end, std::string& out) {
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
    TextReader reader(streams.in, options.utf8, 1 << 12);
    Sink sink(streams.out, options.utf8);
    Describer describer;
    std::string text, out;
    for (;;) {
        const TextReader::Result result = reader.Next(text);
        if (result == TextReader::Failed) {
            std::fprintf(streams.errors, "zentab-codes: %s: %s\n", streams.name,
                         reader.Error().c_str());
            return 1;
        }
        out.clear();
        describer.Describe(text, result == TextReader::End, out);
        if (!sink.Write(out)) {
            std::fprintf(streams.errors, "zentab-codes: cannot write: %s\n", SystemError().c_str());
            return 1;
        }
        if (result == TextReader::End) {
            return 0;
        }
    }
}
