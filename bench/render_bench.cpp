// RenderCodes throughput for every form on 1 MiB and 16 MiB of mixed text,
// and with the index of code groups for a few forms.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <string>

#include "bench/mixed_text.h"
#include "render/codes.h"

namespace {

const std::string& Text(std::size_t size) {
    static std::map<std::size_t, std::string> texts;
    auto found = texts.find(size);
    if (found == texts.end()) {
        found = texts.emplace(size, MixedText(size)).first;
    }
    return found->second;
}

// `indexed`: with the index as well, as the codes view asks for it.
void BM_RenderCodes(benchmark::State& state, bool indexed) {
    const std::string& text = Text(static_cast<std::size_t>(state.range(2)));
    const int type = static_cast<int>(state.range(0));
    const int radix = static_cast<int>(state.range(1));
    std::string codes;
    CodeIndex index;
    CodeIndex* const wanted = indexed ? &index : nullptr;
    // Untimed first run: builds the conversion table and touches the output
    // memory once, as a program that renders again and again would have.
    RenderCodes(text, codes, type, radix, wanted);
    for (auto _ : state) {
        RenderCodes(text, codes, type, radix, wanted);
        benchmark::DoNotOptimize(codes.data());
        benchmark::DoNotOptimize(index.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(text.size()));
    if (!indexed) {
        state.counters["out/in"] = static_cast<double>(codes.size()) / text.size();
    }
}

const char* const kTypes[] = {"Ascii", "QuWei",   "Gb2312", "Big5",
                              "Gbk",   "Unicode", "Utf8",   "Utf16"};
const char* const kRadices[] = {"Binary", "Octal", "Decimal", "Hex"};

// Names like RenderCodes/Gbk/Hex/1MiB and RenderCodesIndexed/Gbk/Hex/16MiB.
void Add(bool indexed, int type, int radix, int mib) {
    std::string name = std::string(indexed ? "RenderCodesIndexed/" : "RenderCodes/") +
                       kTypes[type] + "/" + kRadices[radix] + "/" + std::to_string(mib) + "MiB";
    benchmark::RegisterBenchmark(name.c_str(), BM_RenderCodes, indexed)
        ->Args({type, radix, mib << 20})
        ->Unit(benchmark::kMillisecond)
        // The least of the repetitions: other work on a shared machine only
        // ever adds time.
        ->ComputeStatistics("min", [](const std::vector<double>& times) {
            return *std::min_element(times.begin(), times.end());
        });
}

int Register() {
    for (int type = 0; type < 8; ++type) {
        for (int radix = 0; radix < 4; ++radix) {
            for (int mib : {1, 16}) {
                Add(false, type, radix, mib);
            }
        }
    }
    for (int type : {QuWei, Gbk, Utf8}) {
        for (int radix : {Decimal, Hex}) {
            Add(true, type, radix, 16);
        }
    }
    return 0;
}
const int kRegistered = Register();

}  // namespace

BENCHMARK_MAIN();
