#include "host/menus/box_text.h"

namespace {

// The end of the first piece of a line too long for a box: after its last
// space within the limit, else after its last path separator, else at the
// limit itself.
std::size_t break_at(const std::string& line) {
    const std::size_t space = line.rfind(' ', kBoxLineChars);
    if (space != std::string::npos && space > 0) return space;
    const std::size_t sep = line.find_last_of("/\\", kBoxLineChars - 1);
    if (sep != std::string::npos && sep > 0) return sep + 1;
    return kBoxLineChars;
}

}  // namespace

std::string box_text_fitted(const std::string& text) {
    std::string out;
    out.reserve(text.size() + text.size() / kBoxLineChars + 1);
    std::size_t from = 0;
    while (from <= text.size()) {
        std::size_t to = text.find('\n', from);
        const bool last = to == std::string::npos;
        if (last) to = text.size();
        std::string line = text.substr(from, to - from);
        while (line.size() > kBoxLineChars) {
            const std::size_t at = break_at(line);
            out.append(line, 0, at);
            out += '\n';
            line.erase(0, at < line.size() && line[at] == ' ' ? at + 1 : at);
        }
        out += line;
        if (last) break;
        out += '\n';
        from = to + 1;
    }
    return out;
}
