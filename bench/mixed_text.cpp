// Writes the benchmark's mixed text of the given size to standard output:
//   mixed-text 67108864 > text.txt

#include "bench/mixed_text.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: mixed-text BYTES\n");
        return 2;
    }
    std::string text = MixedText(std::strtoull(argv[1], nullptr, 10));
    return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() ? 0 : 1;
}
