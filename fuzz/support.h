// What several fuzz targets share: a private folder for the files a target writes, the
// input cut into parts, and a Ui for code that may end the program.
#pragma once
#include "core/frame/silent_ui.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace wavecart {

namespace fs = std::filesystem;

namespace fuzz {

// A fresh folder under the temporary folder, removed with all it holds when the process
// ends: a target keeps one in a static of its own.
class OwnFolder {
public:
    explicit OwnFolder(const char* name) : path_(make(name)) {}
    ~OwnFolder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    OwnFolder(const OwnFolder&) = delete;
    OwnFolder& operator=(const OwnFolder&) = delete;
    const fs::path& path() const { return path_; }

private:
    static fs::path make(const char* name) {
        std::string tmpl = (fs::temp_directory_path() / (std::string(name) + "-XXXXXX")).string();
        if (!mkdtemp(tmpl.data())) std::abort();
        return fs::path(tmpl);
    }
    fs::path path_;
};

// Empties a folder the target made (its files and subfolders).
inline void empty_folder(const fs::path& dir) {
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec)) fs::remove_all(e.path(), ec);
}

// The input cut at every `separator`: always `count` parts, the missing ones empty and the
// rest of the input in the last.
inline std::vector<std::string_view> split_parts(std::string_view bytes, char separator, size_t count) {
    std::vector<std::string_view> parts;
    for (size_t i = 0; i + 1 < count; ++i) {
        const size_t cut = bytes.find(separator);
        parts.push_back(bytes.substr(0, cut));
        bytes = cut == std::string_view::npos ? std::string_view{} : bytes.substr(cut + 1);
    }
    parts.push_back(bytes);
    return parts;
}

// A Ui for code that may end the program: every box gets `answer`, the program's end throws
// ProgramEnded (as a test's Ui does), and the fatal-error box (an internal fault, not bad
// input) aborts, so the fuzzer reports it.
class EndingUi : public SilentUi {
public:
    explicit EndingUi(int answer = vbOK) : SilentUi(answer, OnEnd::Abort) {}
    int msgbox(const std::string& text, int buttons, int icon, const std::string& title) override {
        if (title.find("エラー発生の為") != std::string::npos) std::abort();
        return SilentUi::msgbox(text, buttons, icon, title);
    }

protected:
    void do_end_program(int code) override { throw ProgramEnded{code}; }
};

}  // namespace fuzz
}  // namespace wavecart
