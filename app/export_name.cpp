#include "app/export_name.h"

#include "render/text.h"

std::wstring ExportPath(const std::wstring& chosen) {
    std::wstring path = chosen;
    size_t separator = path.find_last_of(L"\\/");
    size_t name = separator == std::wstring::npos ? 0 : separator + 1;
    for (size_t i = name; i < path.size(); ++i) {
        if (path[i] >= L'A' && path[i] <= L'Z')
            path[i] = static_cast<wchar_t>(path[i] - L'A' + L'a');
    }
    // Measured from name, so a short name cannot match through the folder; "notestxt" passes
    // without a dot.
    bool endsInTxt = path.size() >= name + 3 && path.compare(path.size() - 3, 3, L"txt") == 0;
    if (!endsInTxt)
        path += L".txt";
    return path;
}

std::string_view ExportedBytes(std::string_view codes, std::string& utf8, std::size_t& replaced) {
    replaced = 0;
    if (zentab::FitsCodePage936(codes)) {
        return codes;
    }
    utf8.clear();
    utf8.reserve(codes.size() + codes.size() / 2 + 3);
    utf8 = "\xEF\xBB\xBF";
    const zentab::Outcome outcome = zentab::TextToUtf8(codes, utf8);
    if (!outcome && outcome.fault == zentab::Fault::LoneSurrogate) {
        // The conversion wrote each one as ED A0..BF xx, a pattern that no
        // other character gives; the replacement character has as many bytes.
        for (std::size_t at = utf8.find('\xED'); at != std::string::npos;
             at = utf8.find('\xED', at + 1)) {
            if (at + 2 < utf8.size() && static_cast<unsigned char>(utf8[at + 1]) >= 0xA0) {
                utf8.replace(at, 3, "\xEF\xBF\xBD");
                ++replaced;
            }
        }
    }
    return utf8;
}
