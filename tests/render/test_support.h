#pragma once
// What several of the engine's and command line's tests share: names of the
// forms for failure messages, files, and the fixtures recorded from Windows.

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "render/form.h"

using zentab::CodeType;
using zentab::Form;
using zentab::Radix;

// "gbk hex": the command line's names, in failure messages and file names.
inline std::string FormName(Form form) {
    return std::string(zentab::NameOf(form.type)) + " " + zentab::NameOf(form.radix);
}

inline std::string ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

#ifdef ZENTAB_FIXTURES
// The lines of a fixture that are not comments: the hex number before the
// first space, and the rest.
inline std::vector<std::pair<unsigned, std::string>> ReadFixture(const std::string& name) {
    std::vector<std::pair<unsigned, std::string>> entries;
    std::ifstream fixture(ZENTAB_FIXTURES "/" + name);
    if (!fixture) {
        throw std::runtime_error("no fixture " + name);
    }
    std::string line;
    while (std::getline(fixture, line)) {
        if (!line.empty() && line[0] != '#') {
            entries.emplace_back(std::stoul(line.substr(0, line.find(' ')), nullptr, 16),
                                 line.substr(line.find(' ') + 1));
        }
    }
    return entries;
}
#endif

// "D6D0" as the bytes D6 D0.
inline std::string Bytes(const std::string& hex) {
    std::string bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes += static_cast<char>(std::stoul(hex.substr(i, 2), nullptr, 16));
    }
    return bytes;
}
