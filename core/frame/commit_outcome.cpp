#include "core/frame/commit_outcome.h"

#include "core/frame/paths.h"

#include <algorithm>
#include <type_traits>
#include <utility>

namespace wavecart {

namespace {

namespace fs = std::filesystem;

OutcomeItem item_of(const fs::path& p) { return {p, {}}; }
OutcomeItem item_of(const CommitOutcome::KeptBeside& k) { return {k.target, k.kept}; }
OutcomeItem item_of(const CommitOutcome::Moved& m) { return {m.recorded, m.found}; }

void add_to(std::vector<fs::path>& list, OutcomeItem i) { list.push_back(std::move(i.first)); }
void add_to(std::vector<CommitOutcome::KeptBeside>& list, OutcomeItem i) {
    list.push_back({std::move(i.first), std::move(i.second)});
}
void add_to(std::vector<CommitOutcome::Moved>& list, OutcomeItem i) {
    list.push_back({std::move(i.first), std::move(i.second)});
}

// The row of the list `List` of CommitOutcome, with its letter and words.
template <auto List>
OutcomeKind kind_of(char letter, std::string (*sentence)(const CommitOutcome&), std::string (*shown)(const OutcomeItem&),
                    std::string (*traced)(const OutcomeItem&)) {
    using Item = typename std::remove_cvref_t<decltype(std::declval<CommitOutcome>().*List)>::value_type;
    return {letter,
            !std::is_same_v<Item, fs::path>,
            [](const CommitOutcome& c) {
                std::vector<OutcomeItem> out;
                for (const Item& item : c.*List) out.push_back(item_of(item));
                return out;
            },
            [](CommitOutcome& c, OutcomeItem item) { add_to(c.*List, std::move(item)); },
            sentence,
            shown,
            traced};
}

std::string shown_file(const OutcomeItem& i) { return file_block(i.first); }

// A trace line: its words, then the file.
std::string traced(const std::string& words, const fs::path& p) { return words + " ：\u3000" + path_text(p); }

// Converting the log again is the way to its results once nothing of the record stands.
std::string unless_it_stands(const CommitOutcome& c, const char* words) { return c.stands() ? "" : words; }

const OutcomeKind kKinds[] = {
    kind_of<&CommitOutcome::put_back>(
        'B',
        [](const CommitOutcome& c) {
            return "次のファイルは変換前のファイルに戻してあります。" +
                   unless_it_stands(c, "変換の結果が要るときは、ログをもう一度変換して下さい。");
        },
        shown_file, [](const OutcomeItem& i) { return traced("途中で止まった変換のファイルを変換前に戻しました", i.first); }),
    kind_of<&CommitOutcome::removed>(
        'X', [](const CommitOutcome&) { return std::string("次のファイルは途中で止まった変換が作ったものなので、削除しました。"); },
        shown_file, [](const OutcomeItem& i) { return traced("途中で止まった変換が作ったファイルを削除しました", i.first); }),
    kind_of<&CommitOutcome::later_work>(
        'L',
        [](const CommitOutcome& c) {
            const bool any_kept = std::any_of(c.later_work.begin(), c.later_work.end(),
                                              [](const CommitOutcome::KeptBeside& k) { return !k.kept.empty(); });
            return std::string("次のファイルは途中で止まった変換の後に書き込まれているため、そのままにしました。") +
                   (any_kept ? "変換前のファイルはそのそばに残してあります。"
                               "どちらを残すか確かめて、要らない方を削除して下さい。"
                             : "");
        },
        [](const OutcomeItem& i) { return file_block(i.first) + kept_line(i.second); },
        [](const OutcomeItem& i) {
            return traced("途中で止まった変換の後に書き込まれたファイルなので残しました", i.first) +
                   (i.second.empty() ? "" : " ：\u3000変換前のファイル：" + path_text(i.second));
        }),
    kind_of<&CommitOutcome::kept_changed>(
        'K',
        [](const CommitOutcome&) {
            return std::string(
                "次のファイルは、取っておいた変換前のファイルが変換の後に書き換えられていたため、元に戻さずに"
                "そのままにしました。書き換えられたファイルは、取っておいた名前のままそのそばに残してあります。"
                "確かめて、要らないものを削除して下さい。");
        },
        [](const OutcomeItem& i) { return file_block(i.first) + "\u3000取っておいたファイル：" + path_text(i.second) + "\r\n"; },
        [](const OutcomeItem& i) {
            return traced("取っておいた変換前のファイルが変換の後に書き換えられていたので、戻さずに残しました", i.first) +
                   " ：\u3000取っておいたファイル：" + path_text(i.second);
        }),
    kind_of<&CommitOutcome::kept_gone>(
        'G',
        [](const CommitOutcome& c) {
            return "次のファイルは、取っておいた変換前のファイルが削除されていたため、戻せませんでした。"
                   "途中で止まった変換が書いたままです。" +
                   unless_it_stands(c, "ほかのファイルと揃えるには、ログをもう一度変換して下さい。");
        },
        shown_file, [](const OutcomeItem& i) { return traced("変換前のファイルが削除されていたため戻せないファイル", i.first); }),
    kind_of<&CommitOutcome::earlier_gone>(
        'E',
        [](const CommitOutcome&) {
            return std::string("次のファイルは途中で止まった変換の後に書き込まれているため、そのままにしました。"
                               "取っておいた変換前のファイルは削除されていて、ありません。");
        },
        shown_file,
        [](const OutcomeItem& i) {
            return traced("変換の後に書き込まれ、変換前のファイルが削除されていたので残しました", i.first);
        }),
    kind_of<&CommitOutcome::cannot_tell>(
        'U',
        [](const CommitOutcome&) {
            return std::string(
                "次のファイルは、取っておいた変換前のファイルがもうないため、そのままにしました。以前の版の記録なので、"
                "このファイルが変換前のファイルか、変換の後に書き込まれたものかは分かりません。確かめて下さい。");
        },
        shown_file,
        [](const OutcomeItem& i) {
            return traced("以前の版の記録で、変換前のファイルか変換の後に書き込まれたものか分からないので残しました",
                          i.first);
        }),
    kind_of<&CommitOutcome::absent>(
        'A',
        [](const CommitOutcome& c) {
            return "次のファイルはありません。取っておいた変換前のファイルも削除されていたため、戻せませんでした。" +
                   unless_it_stands(c, "要るときは、ログをもう一度変換して下さい。");
        },
        shown_file, [](const OutcomeItem& i) { return traced("変換前のファイルも削除されていて、ないファイル", i.first); }),
    kind_of<&CommitOutcome::copy_at_path>(
        'C',
        [](const CommitOutcome&) {
            return std::string(
                "記録にあるフォルダの場所で元に戻しましたが、そこにあるフォルダは記録にあるフォルダそのものではなく、"
                "写したものか、つなぎ直したドライブです。記録にあるフォルダが別の名前でまだあるときは、その中の"
                "ファイルは元に戻していないので、確かめて下さい。");
        },
        [](const OutcomeItem& i) { return "\r\n\u3000戻した場所：" + path_text(i.first) + "\r\n"; },
        [](const OutcomeItem& i) {
            return traced("記録にあるフォルダそのものではないフォルダで元に戻しました", i.first);
        }),
    // Its items: the recorded folder, then where it was found.
    kind_of<&CommitOutcome::moved>(
        'M',
        [](const CommitOutcome&) {
            return std::string(
                "記録にあるフォルダが別の場所で見つかったため、そこで元に戻しました。記録にあるフォルダもまだあるとき"
                "（フォルダを写したときなど）は、その中のファイルは元に戻していないので、確かめて下さい。");
        },
        [](const OutcomeItem& i) {
            return "\r\n\u3000戻した場所：" + path_text(i.second) + "\r\n\u3000記録にあるフォルダ：" + path_text(i.first) +
                   "\r\n";
        },
        [](const OutcomeItem& i) {
            return traced("途中で止まった変換のフォルダを別の場所で元に戻しました", i.second) +
                   " ：\u3000記録にあるフォルダ：" + path_text(i.first);
        }),
};

}  // namespace

std::span<const OutcomeKind> outcome_kinds() { return kKinds; }

std::string file_block(const fs::path& p) { return "\r\n" + path_text(p) + "\r\n"; }

std::string kept_line(const fs::path& kept) {
    if (kept.empty()) return "\u3000（変換前にはなかったファイルです）\r\n";
    return "\u3000変換前のファイル：" + path_text(kept) + "\r\n";
}

bool CommitOutcome::changed_or_tells() const {
    return !not_put_back.empty() || std::any_of(kKinds, std::end(kKinds), [&](const OutcomeKind& k) {
               return !k.items(*this).empty();
           });
}

}  // namespace wavecart
