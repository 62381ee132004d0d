// RenderCodes throughput for every form on 1 MiB and 16 MiB of the mixed text,
// of the text whose Chinese and ASCII alternate and of the mixed text with
// characters outside code page 936, and with the index of code groups for a
// few forms.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <string>

#include "bench/mixed_text.h"
#include "render/codes.h"

namespace {

using zentab::CodeType;
using zentab::Form;
using zentab::Radix;

// The texts: 0 mixed, 1 alternating, 2 mixed with characters outside code
// page 936.
const std::string& Text(std::size_t size, int kind) {
    static std::map<std::pair<std::size_t, int>, std::string> texts;
    auto found = texts.find({size, kind});
    if (found == texts.end()) {
        found = texts
                    .emplace(std::make_pair(size, kind), kind == 1   ? AlternatingText(size)
                                                         : kind == 2 ? OutsideText(size)
                                                                     : MixedText(size))
                    .first;
    }
    return found->second;
}

// `indexed`: with the index as well, as the codes view asks for it.
void BM_RenderCodes(benchmark::State& state, bool indexed) {
    const std::string& text =
        Text(static_cast<std::size_t>(state.range(1)), static_cast<int>(state.range(2)));
    const Form form = zentab::FormAt(static_cast<int>(state.range(0)));
    std::string codes;
    CodeIndex index;
    CodeIndex* const wanted = indexed ? &index : nullptr;
    // Untimed first run: builds the conversion table and touches the output
    // memory once, as a program that renders again and again would have.
    RenderCodes(text, codes, form, wanted);
    for (auto _ : state) {
        RenderCodes(text, codes, form, wanted);
        benchmark::DoNotOptimize(codes.data());
        benchmark::DoNotOptimize(index.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(text.size()));
    if (!indexed) {
        state.counters["out/in"] = static_cast<double>(codes.size()) / text.size();
    }
}

// Names like RenderCodes/gbk/hex/1MiB, RenderCodesAlternating/gbk/hex/1MiB,
// RenderCodesOutside/gbk/hex/1MiB and RenderCodesIndexed/gbk/hex/16MiB.
void Add(bool indexed, int kind, Form form, int mib) {
    std::string name = std::string(indexed     ? "RenderCodesIndexed/"
                                   : kind == 1 ? "RenderCodesAlternating/"
                                   : kind == 2 ? "RenderCodesOutside/"
                                               : "RenderCodes/") +
                       zentab::NameOf(form.type) + "/" + zentab::NameOf(form.radix) + "/" +
                       std::to_string(mib) + "MiB";
    benchmark::RegisterBenchmark(name.c_str(), BM_RenderCodes, indexed)
        ->Args({zentab::FormIndex(form), mib << 20, kind})
        ->Unit(benchmark::kMillisecond)
        // The least of the repetitions: other work on a shared machine only
        // ever adds time.
        ->ComputeStatistics("min", [](const std::vector<double>& times) {
            return *std::min_element(times.begin(), times.end());
        });
}

int Register() {
    for (Form form : zentab::AllForms()) {
        for (int kind : {0, 1, 2}) {
            for (int mib : {1, 16}) {
                Add(false, kind, form, mib);
            }
        }
    }
    for (CodeType type : {CodeType::QuWei, CodeType::Gbk, CodeType::Utf8}) {
        for (Radix radix : {Radix::Decimal, Radix::Hex}) {
            Add(true, 0, {type, radix}, 16);
        }
    }
    return 0;
}
const int kRegistered = Register();

}  // namespace

BENCHMARK_MAIN();
