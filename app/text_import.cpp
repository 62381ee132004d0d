#include "app/text_import.h"

namespace {
constexpr char kEndOfFile = 0x1A;

bool IsSpecial(char byte) {
    return byte == '\r' || byte == '\n' || byte == kEndOfFile || byte == '\0';
}
}  // namespace

void TextModeLines::EndLine() {
    m_output += "\r\n";
    m_inLine = false;
}

void TextModeLines::Add(std::string_view bytes) {
    size_t i = 0;
    while (i < bytes.size() && !m_ended) {
        char byte = bytes[i];
        if (m_pendingCr) {
            m_pendingCr = false;
            if (byte == '\n') {
                EndLine();
                ++i;
                continue;
            }
            // A CR not followed by LF stays in the line.
            m_output += '\r';
            m_inLine = true;
        }
        if (!IsSpecial(byte)) {
            size_t end = i + 1;
            while (end < bytes.size() && !IsSpecial(bytes[end])) ++end;
            m_output.append(bytes.data() + i, end - i);
            m_inLine = true;
            i = end;
            continue;
        }
        switch (byte) {
            case '\r':
                m_pendingCr = true;
                break;
            case '\n':
                EndLine();
                break;
            case kEndOfFile:
                m_ended = true;
                break;
            default:
                // A zero byte would end the box's text there and lose the rest.
                m_inLine = true;
                break;
        }
        ++i;
    }
}

void TextModeLines::Finish() {
    if (m_pendingCr) {
        m_output += '\r';
        m_inLine = true;
        m_pendingCr = false;
    }
    if (m_inLine)
        EndLine();
}

CharacterText TextModeText(std::string_view file) {
    CharacterText text;
    TextModeLines lines(text);
    lines.Add(file);
    lines.Finish();
    return text;
}
