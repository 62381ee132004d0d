#include "app/export_name.h"

namespace {
bool IsLeadByte(unsigned char byte) {
    return byte >= 0x81 && byte <= 0xFE;
}
}  // namespace

std::string ExportPath(const std::string& chosen) {
    std::string path = chosen;
    // Walk by characters: the second byte of a two-byte character may look like
    // a capital letter, and so may bytes that look like "txt".
    size_t lastCharacters[3] = {std::string::npos, std::string::npos, std::string::npos};
    for (size_t i = 0; i < path.size();) {
        lastCharacters[0] = lastCharacters[1];
        lastCharacters[1] = lastCharacters[2];
        lastCharacters[2] = i;
        unsigned char byte = static_cast<unsigned char>(path[i]);
        if (IsLeadByte(byte) && i + 1 < path.size()) {
            i += 2;
            continue;
        }
        if (byte >= 'A' && byte <= 'Z')
            path[i] = static_cast<char>(byte - 'A' + 'a');
        ++i;
    }
    bool endsInTxt = lastCharacters[0] != std::string::npos &&
                     lastCharacters[0] + 3 == path.size() &&
                     path.compare(lastCharacters[0], 3, "txt") == 0;
    if (!endsInTxt)
        path += ".txt";
    return path;
}
