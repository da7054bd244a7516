/*
 * Turns what a put-back did into the Japanese words of the recovery box and the trace log, driven
 * by one table with a row for each list of CommitOutcome it tells. A row reaches its list through
 * a pair of plain functions generated from a member pointer, which pass lists of paths and lists
 * of two-path structs alike as OutcomeItem. Callers walk outcome_kinds() and ask each row for its
 * heading, its items and its trace lines; a row's own formatter is used where it has one, else the
 * first path alone is shown. Nothing here changes files or keeps state.
 */
#include "core/frame/commit_outcome.h"

#include "core/frame/paths.h"

#include <algorithm>
#include <type_traits>
#include <utility>

namespace wavecart {

namespace {

namespace fs = std::filesystem;

// One item_of and one add_to overload exist for each element type a list can have, and the element
// type picks between them. A list of a new struct needs both, declared above list_of so that its
// lambdas find them.
OutcomeItem item_of(const fs::path& p) { return {p, {}}; }
OutcomeItem item_of(const CommitOutcome::KeptBeside& k) { return {k.target, k.kept}; }
OutcomeItem item_of(const CommitOutcome::Moved& m) { return {m.recorded, m.found}; }

// A plain path list has no room for a second path, so one given here is dropped.
void add_to(std::vector<fs::path>& list, OutcomeItem i) { list.push_back(std::move(i.first)); }
void add_to(std::vector<CommitOutcome::KeptBeside>& list, OutcomeItem i) {
    list.push_back({std::move(i.first), std::move(i.second)});
}
void add_to(std::vector<CommitOutcome::Moved>& list, OutcomeItem i) {
    list.push_back({std::move(i.first), std::move(i.second)});
}

// The list `List` of CommitOutcome, item by item.
template <auto List>
using ItemOf = typename std::remove_cvref_t<decltype(std::declval<CommitOutcome>().*List)>::value_type;
// The flag two_paths is derived from the element type: false for put_back, whose elements are
// paths, true for later_work, whose elements are structs. The lambdas capture nothing, which lets
// them convert to the function pointers of OutcomeList.
template <auto List>
constexpr OutcomeList list_of = {
    !std::is_same_v<ItemOf<List>, fs::path>,
    [](const CommitOutcome& c) {
        // The items are copies, so changing them leaves the outcome as it was.
        std::vector<OutcomeItem> out;
        for (const ItemOf<List>& item : c.*List) out.push_back(item_of(item));
        return out;
    },
    [](CommitOutcome& c, OutcomeItem item) { add_to(c.*List, std::move(item)); },
};

// Row order is the order of telling. Each letter must be unique and must not be S or T, which the
// kept outcome uses for its subject and target lines. Every row needs `sentence` and `trace`,
// since both are used without a null check.
const OutcomeKind kKinds[] = {
    {.letter = 'B',
     .list = list_of<&CommitOutcome::put_back>,
     .sentence = "次のファイルは変換前のファイルに戻してあります。",
     .once_resolved = "変換の結果が要るときは、ログをもう一度変換して下さい。",
     .trace = "途中で止まった変換のファイルを変換前に戻しました"},
    {.letter = 'X',
     .list = list_of<&CommitOutcome::removed>,
     .sentence = "次のファイルは途中で止まった変換が作ったものなので、削除しました。",
     .trace = "途中で止まった変換が作ったファイルを削除しました"},
    {.letter = 'L',
     .list = list_of<&CommitOutcome::later_work>,
     .sentence = "次のファイルは途中で止まった変換の後に書き込まれているため、そのままにしました。",
     .kept_beside = "変換前のファイルはそのそばに残してあります。どちらを残すか確かめて、要らない方を削除して下さい。",
     .shown = [](const OutcomeItem& i) { return file_block(i.first) + kept_line(i.second); },
     .trace = "途中で止まった変換の後に書き込まれたファイルなので残しました",
     .trace_paths =
         [](const OutcomeItem& i) {
             // The second path is empty for a file the commit created, which had no earlier file
             // to keep.
             return " ：\u3000" + path_text(i.first) +
                    (i.second.empty() ? "" : " ：\u3000変換前のファイル：" + path_text(i.second));
         }},
    {.letter = 'K',
     .list = list_of<&CommitOutcome::kept_changed>,
     .sentence = "次のファイルは、取っておいた変換前のファイルが変換の後に書き換えられていたため、元に戻さずに"
                 "そのままにしました。書き換えられたファイルは、取っておいた名前のままそのそばに残してあります。"
                 "確かめて、要らないものを削除して下さい。",
     .shown =
         [](const OutcomeItem& i) {
             return file_block(i.first) + "\u3000取っておいたファイル：" + path_text(i.second) + "\r\n";
         },
     .trace = "取っておいた変換前のファイルが変換の後に書き換えられていたので、戻さずに残しました",
     .trace_paths =
         [](const OutcomeItem& i) {
             return " ：\u3000" + path_text(i.first) + " ：\u3000取っておいたファイル：" + path_text(i.second);
         }},
    {.letter = 'G',
     .list = list_of<&CommitOutcome::kept_gone>,
     .sentence = "次のファイルは、取っておいた変換前のファイルが削除されていたため、戻せませんでした。"
                 "途中で止まった変換が書いたままです。",
     .once_resolved = "ほかのファイルと揃えるには、ログをもう一度変換して下さい。",
     .trace = "変換前のファイルが削除されていたため戻せないファイル"},
    {.letter = 'E',
     .list = list_of<&CommitOutcome::earlier_gone>,
     .sentence = "次のファイルは途中で止まった変換の後に書き込まれているため、そのままにしました。"
                 "取っておいた変換前のファイルは削除されていて、ありません。",
     .trace = "変換の後に書き込まれ、変換前のファイルが削除されていたので残しました"},
    {.letter = 'U',
     .list = list_of<&CommitOutcome::cannot_tell>,
     .sentence = "次のファイルは、取っておいた変換前のファイルがもうないため、そのままにしました。以前の版の記録なので、"
                 "このファイルが変換前のファイルか、変換の後に書き込まれたものかは分かりません。確かめて下さい。",
     .trace = "以前の版の記録で、変換前のファイルか変換の後に書き込まれたものか分からないので残しました"},
    {.letter = 'A',
     .list = list_of<&CommitOutcome::absent>,
     .sentence = "次のファイルはありません。取っておいた変換前のファイルも削除されていたため、戻せませんでした。",
     .once_resolved = "要るときは、ログをもう一度変換して下さい。",
     .trace = "変換前のファイルも削除されていて、ないファイル"},
    {.letter = 'C',
     .list = list_of<&CommitOutcome::copy_at_path>,
     .sentence = "記録にあるフォルダの場所で元に戻しましたが、そこにあるフォルダは記録にあるフォルダそのものではなく、"
                 "写したものか、つなぎ直したドライブです。記録にあるフォルダが別の名前でまだあるときは、その中の"
                 "ファイルは元に戻していないので、確かめて下さい。",
     .shown = [](const OutcomeItem& i) { return "\r\n\u3000戻した場所：" + path_text(i.first) + "\r\n"; },
     .trace = "記録にあるフォルダそのものではないフォルダで元に戻しました"},
    // Its items: the recorded folder, then where it was found.
    {.letter = 'M',
     .list = list_of<&CommitOutcome::moved>,
     .sentence = "記録にあるフォルダが別の場所で見つかったため、そこで元に戻しました。記録にあるフォルダもまだあるとき"
                 "（フォルダを写したときなど）は、その中のファイルは元に戻していないので、確かめて下さい。",
     .shown =
         [](const OutcomeItem& i) {
             // The found folder comes first because the files were put back there: recorded as /a
             // and found as /b, the item shows /b, then /a. The default form would show only /a.
             return "\r\n\u3000戻した場所：" + path_text(i.second) + "\r\n\u3000記録にあるフォルダ：" +
                    path_text(i.first) + "\r\n";
         },
     .trace = "途中で止まった変換のフォルダを別の場所で元に戻しました",
     .trace_paths =
         [](const OutcomeItem& i) {
             return " ：\u3000" + path_text(i.second) + " ：\u3000記録にあるフォルダ：" + path_text(i.first);
         }},
};

}  // namespace

std::span<const OutcomeKind> outcome_kinds() { return kKinds; }

std::string OutcomeKind::box_sentence(const CommitOutcome& c) const {
    std::string words = sentence;
    // The extra words are added once, however many items have a kept file: with one item that has
    // one and one that has none, they still appear.
    if (kept_beside) {
        const std::vector<OutcomeItem> all = list.items(c);
        if (std::any_of(all.begin(), all.end(), [](const OutcomeItem& i) { return !i.second.empty(); }))
            words += kept_beside;
    }
    // Converting the log again is the way to its results once nothing of the record stands.
    if (once_resolved && !c.stands()) words += once_resolved;
    return words;
}

// The text starts and ends with a line break, so items can be joined without separators.
std::string OutcomeKind::box_item(const OutcomeItem& item) const {
    return shown ? shown(item) : file_block(item.first);
}

std::string OutcomeKind::trace_line(const OutcomeItem& item) const {
    return trace + (trace_paths ? trace_paths(item) : " ：\u3000" + path_text(item.first));
}

std::string file_block(const fs::path& p) { return "\r\n" + path_text(p) + "\r\n"; }

std::string kept_line(const fs::path& kept) {
    // An empty path means there was no earlier file, and the line says so instead of showing a
    // blank path.
    if (kept.empty()) return "\u3000（変換前にはなかったファイルです）\r\n";
    return "\u3000変換前のファイル：" + path_text(kept) + "\r\n";
}

bool CommitOutcome::changed_or_tells() const {
    // Entries not put back have no row in the table, so they are checked on their own.
    return !not_put_back.empty() || std::any_of(std::begin(kKinds), std::end(kKinds), [&](const OutcomeKind& k) {
               return !k.list.items(*this).empty();
           });
}

}  // namespace wavecart
