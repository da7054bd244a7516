#include "core/input/input_open.h"

#include "core/frame/bytes.h"
#include "core/frame/errors.h"
#include "core/frame/mapped_file.h"
#include "core/frame/numbers.h"
#include "core/frame/paths.h"
#include "core/frame/text_lines.h"
#include "core/input/log_file.h"
#include "core/input/output_names.h"
#include "core/input/rcvd_analysis.h"
#include "core/input/zlo.h"
#include "core/input/zlog_text.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace wavecart {

namespace {

// Contact lines of a log without a first line to skip.
long count_all_lines(const fs::path& path, bool skip_first) {
    const MappedFile file(path);
    TextLines lines(file.text());
    std::string_view line;
    long n = 0;
    if (skip_first && !lines.next(line)) return 0;
    while (lines.next(line))
        if (!is_blank_line(line)) ++n;
    return n;
}

long records_by_size(const fs::path& path, double record_size) {
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    if (ec) throw fs::filesystem_error("cannot read file", path, ec);
    return static_cast<long>(round_half_even(static_cast<double>(size) / record_size));
}

bool non_empty_file(const fs::path& p) {
    std::error_code ec;
    return gfFileExists(p) && fs::file_size(p, ec) > 0 && !ec;
}

}  // namespace

void check_input_readable(const fs::path& path) {
    // What the name stands for is looked at before anything opens it: opening a named pipe
    // for reading waits for a writer, and a device or a socket is no log either.
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) throw unreadable_log(path, errno);
    if (S_ISDIR(info.st_mode)) throw unreadable_log(path, EISDIR);
    if (!S_ISREG(info.st_mode)) {
        const char* what = S_ISFIFO(info.st_mode)                           ? "ファイルではなく名前付きパイプです"
                           : S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode) ? "ファイルではなくデバイスです"
                           : S_ISSOCK(info.st_mode)                         ? "ファイルではなくソケットです"
                                                                            : "ファイルではありません";
        throw InputError(path_text(path), 0, what);
    }
    // The open alone passes a file the drive then fails to read. Not blocking, so that a
    // file replaced by a pipe since the look above does not hold the window either.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) throw unreadable_log(path, errno);
    char byte;
    ssize_t got;
    do got = ::read(fd, &byte, 1);
    while (got < 0 && errno == EINTR);
    const int error = got < 0 ? errno : 0;
    ::close(fd);
    if (error != 0) throw unreadable_log(path, error);
}

std::string count_label_text(long count) {
    std::string n = std::to_string(count);
    if (n.size() < 4) n.insert(0, 4 - n.size(), ' ');
    return n + "\u3000件";
}

InputShown Disp_in_name(AppState& st) {
    InputDescription& in = st.input;
    InputShown shown;
    in.in_name_save = in.in_name;
    in.in_name_set_flag = 1;
    apply_derived_names(in, derive_output_names(in.in_name, in.f_type));
    shown.input_label = ShortenPath40(path_text(in.in_name));

    std::optional<long> count, progress;
    const std::string& t = in.f_type;
    if (t == "all" || t == "txt") count = count_all_lines(in.in_name, true);
    else if (t == "log") count = count_all_lines(in.in_name, false);
    else if (t == "zlo") count = zlo_contact_count(in.in_name);
    else if (t == "log_v4" || t == "log_v430") {
        count = records_by_size(in.in_name, t == "log_v4" ? 203 : 209);
        progress = *count - 1;
    }
    if (count) {
        in.in_rec_count = *count;
        shown.count_set = true;
        shown.count_label = count_label_text(*count);
        std::string p = count_label_text(progress.value_or(*count));
        shown.progress_label = p.substr(0, p.size() - std::string("\u3000件").size());
    }

    shown.output1_exists = gfFileExists(in.out_name_con_n);
    shown.output2_exists = gfFileExists(in.out_name_ham_n);
    shown.dup_exists = gfFileExists(in.dup_name);
    shown.mng_result_exists = non_empty_file(in.Get_Mng_result_name);
    std::string upper = path_text(in.in_name);
    for (char& ch : upper)
        if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    shown.ref_contest = upper.find("REF") != std::string::npos;
    // This is a new input now: nothing the previous log's scan counted stays with it.
    reset_rcvd_analysis(st);

    st.trace.line("入力ファイル in_name：" + path_text(in.in_name));
    st.trace.line("入力ファイル lblIn  ：" + shown.input_label);
    st.trace.line("入 力 件 数　：" + shown.count_label);
    return shown;
}

}  // namespace wavecart
