// Writes the benchmarks' text of the given size to standard output: the
// mixed text, with "alternating" the text whose Chinese and ASCII characters
// alternate, or with "outside" the mixed text with one character in ten
// outside code page 936.
//   mixed-text 67108864 > text.txt
//   mixed-text 67108864 alternating > alternating.txt

#include "bench/mixed_text.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    const bool alternating = argc == 3 && std::strcmp(argv[2], "alternating") == 0;
    const bool outside = argc == 3 && std::strcmp(argv[2], "outside") == 0;
    if (argc < 2 || argc > 3 || (argc == 3 && !alternating && !outside)) {
        std::fprintf(stderr, "usage: mixed-text BYTES [alternating|outside]\n");
        return 2;
    }
    const std::size_t size = std::strtoull(argv[1], nullptr, 10);
    std::string text = alternating ? AlternatingText(size)
                       : outside   ? OutsideText(size)
                                   : MixedText(size);
    return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() ? 0 : 1;
}
