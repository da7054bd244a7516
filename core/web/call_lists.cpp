#include "core/web/call_lists.h"

#include "core/frame/bytes.h"
#include "core/frame/errors.h"
#include "core/frame/mapped_file.h"
#include "core/frame/paths.h"
#include "core/frame/text_lines.h"
#include "core/input/log_file.h"
#include "core/input/zlo.h"

namespace wavecart {

namespace {

// Field `index` of a line whose fields are separated by `separator`; with `runs` a run of
// separators counts as one (a leading run still gives an empty first field). Blanks, commas
// and double quotes are single bytes that never occur inside a CP932 character.
std::optional<std::string_view> field(std::string_view line, size_t index, char separator, bool runs) {
    size_t pos = 0;
    for (size_t n = 0;; ++n) {
        const size_t end = std::min(line.find(separator, pos), line.size());
        if (n == index) return line.substr(pos, end - pos);
        if (end >= line.size()) return std::nullopt;
        pos = runs ? std::min(line.find_first_not_of(separator, end), line.size()) : end + 1;
    }
}

std::optional<std::string_view> blank_field(std::string_view line, size_t index) {
    return field(line, index, ' ', true);
}

std::optional<std::string> usable(std::optional<std::string_view> value) {
    if (!value || Trim(*value).empty()) return std::nullopt;
    return std::string(*value);
}

}  // namespace

CallLogKind call_log_kind(std::string_view f_type) {
    if (f_type == "all") return CallLogKind::All;
    if (f_type == "txt") return CallLogKind::Txt;
    if (f_type == "log") return CallLogKind::Rtcl;
    if (f_type == "zlo") return CallLogKind::Zlo;
    return CallLogKind::None;
}

std::optional<std::string> call_of_line(CallLogKind kind, std::string_view line) {
    switch (kind) {
        case CallLogKind::All:
            return usable(blank_field(line, 2));
        case CallLogKind::Txt:
            // The month is right-aligned in the first three columns, so every TXT line starts
            // with blanks: the fields are counted from the month (mon, day, time, call).
            return usable(blank_field(LTrim(line), 3));
        case CallLogKind::Rtcl: {
            std::string plain;
            plain.reserve(line.size());
            for (char c : line)
                if (c != '"') plain += c;
            const auto second = field(plain, 1, ',', false);
            if (!second) return std::nullopt;
            return usable(field(plain, second->find(':') != std::string_view::npos ? 2 : 3, ',', false));
        }
        case CallLogKind::Zlo:
        case CallLogKind::None:
            break;
    }
    return std::nullopt;
}

std::vector<std::string> calls_of_text(CallLogKind kind, std::string_view text) {
    std::vector<std::string> calls;
    if (kind != CallLogKind::All && kind != CallLogKind::Txt && kind != CallLogKind::Rtcl) return calls;
    const bool header = kind != CallLogKind::Rtcl;
    TextLines lines(text);
    std::string_view line;
    while (lines.next(line)) {
        if (header && lines.number() == 1) continue;
        if (auto call = call_of_line(kind, line)) calls.push_back(std::move(*call));
    }
    return calls;
}

std::vector<std::string> read_log_calls(TraceLog& trace, const std::filesystem::path& path, CallLogKind kind) {
    if (kind == CallLogKind::None) return {};
    if (kind != CallLogKind::Zlo) {
        try {
            const MappedFile file(path);
            return calls_of_text(kind, file.text());
        } catch (const std::filesystem::filesystem_error& e) {
            throw unreadable_log(path, e.code().value());
        }
    }
    std::vector<std::string> calls;
    ZloFile f(path);
    calls.reserve(static_cast<size_t>(f.size().contacts()));
    ZloQso q;
    while (f.next(q))
        if (!Trim(q.call).empty()) calls.push_back(q.call);
    if (f.size().partial_bytes > 0) trace.line(zlo_partial_record_text(path, f.size().partial_bytes));
    return calls;
}

}  // namespace wavecart
