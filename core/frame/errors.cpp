#include "core/frame/errors.h"

#include "core/frame/paths.h"

#include <cerrno>
#include <filesystem>
#include <ios>
#include <new>
#include <system_error>

namespace wavecart {

namespace {

// What the system's error numbers mean to the user, for the failures a file operation can
// meet. `write` is the reason of a write (and of every action of a write: a rename, a file
// kept aside or put back); `other` the reason of a read, a removal, a folder made or a start
// of an outside program where it differs (nullptr: the same words).
struct SystemErrorReason {
    int number;
    const char* write;
    const char* other;
};

constexpr SystemErrorReason kSystemErrorReasons[] = {
    {ENOSPC, "ディスクの空き容量が足りません", nullptr},
    {EDQUOT, "ディスクの使用量が割り当て（クォータ）の上限に達しています", nullptr},
    {EACCES, "書き込みが許可されていません", "許可されていません"},
    {EPERM, "書き込みが許可されていません", "許可されていません"},
    {EROFS, "読み取り専用のドライブです", nullptr},
    {ENAMETOOLONG, "ファイル名が長すぎます", nullptr},
    {ENOENT, "書き込み先のフォルダがありません", "ファイルが見つかりません"},
    // A file in the place of a folder on the way: a write cannot make its folder, a read
    // cannot go through it.
    {ENOTDIR, "同じ名前のファイルがあるためフォルダを作れません", "パスの途中にフォルダではなくファイルがあります"},
    // Only a folder being made meets a file of its own name; a write meets one under the
    // name it makes.
    {EEXIST, "同じ名前のファイルがすでにあります", "同じ名前のファイルがあるためフォルダを作れません"},
    // A write meets a folder under the name it makes; a read was given a folder for a file.
    {EISDIR, "同じ名前のフォルダがあります", "ファイルではなくフォルダです"},
    {ENOTEMPTY, "同じ名前のフォルダがあります", "フォルダが空ではありません"},
    {EIO, "ディスクの読み書きに失敗しました（入出力エラー）", nullptr},
    {ELOOP, "シンボリックリンクが多すぎるか、循環しています", nullptr},
    {EMLINK, "リンクの数が上限に達しています", nullptr},
    {EFBIG, "ファイルが大きすぎます", nullptr},
    {ETXTBSY, "ファイルが使用中です", nullptr},
    {EBUSY, "ファイルかフォルダが使用中です", nullptr},
    {EMFILE, "開いているファイルが多すぎます", nullptr},
    {ENFILE, "開いているファイルが多すぎます", nullptr},
    {ENOMEM, "メモリが足りません", nullptr},
    {EINVAL, "このドライブでは使えないファイル名です", "ファイル名か操作が正しくありません"},
    {EXDEV, "別のドライブへは移せません", nullptr},
    {EOPNOTSUPP, "このドライブではできない操作です", nullptr},
    {ESTALE, "ネットワーク上のファイルが使えなくなりました", nullptr},
    {ENODEV, "ドライブが見つかりません", nullptr},
    {ENXIO, "ドライブが見つかりません", nullptr},
    {ENOEXEC, "実行できるプログラムではありません", nullptr},
    // A network drive or a share mounted through FUSE that stopped answering or went away.
    {ETIMEDOUT, "ネットワークドライブが時間内に応答しませんでした", nullptr},
    {ENOTCONN, "ネットワークドライブとの接続が切れています", nullptr},
    {ECONNRESET, "ネットワークドライブとの接続が途中で切れました", nullptr},
    {EHOSTDOWN, "ネットワークドライブのあるコンピューターが応答しません", nullptr},
    {EPROTO, "ネットワークドライブとの通信でエラーが起きました（プロトコルエラー）", nullptr},
    {ENOLCK, "このドライブではファイルをロックできません", nullptr},
    // The file a write holds is no longer open for writing.
    {EBADF, "書き込み用に開いたファイルが使えなくなりました", nullptr},
    {EAGAIN, "一時的に使えません。しばらくしてからやり直して下さい", nullptr},
    {EINTR, "処理が中断されました", nullptr},
    {ECANCELED, "操作が取り消されました", nullptr},
};

// Where one error number means something else in one step of a write.
struct ActionReason {
    int number;
    FileAction action;
    const char* reason;
};

constexpr ActionReason kActionReasons[] = {
    // The name the earlier file is kept under is taken.
    {EEXIST, FileAction::Keep, "変換前のファイルを取っておくための名前が、ほかのファイルに使われています"},
    // The finished temporary file went before it was renamed into place.
    {ENOENT, FileAction::Replace, "書き終えた一時ファイルが、置き換える前になくなりました"},
    // The earlier file went while it was kept aside.
    {ENOENT, FileAction::Keep, "取っておこうとした変換前のファイルがなくなりました"},
    // The target's folder is away: a stick taken out, a share unmounted.
    {ENOENT, FileAction::PutBack, "ファイルのあるフォルダが見つかりません（取り外されたか、接続が切れています）"},
    // A network drive refuses the lock on a file opened only for reading.
    {EBADF, FileAction::Lock, "このドライブでは、読み取り用に開いたファイルをロックできません"},
};

const SystemErrorReason* find_reason(int error_number) {
    for (const SystemErrorReason& r : kSystemErrorReasons)
        if (r.number == error_number) return &r;
    return nullptr;
}

std::string unknown_reason(int error_number) {
    return "予期しないエラーが起きました（エラー番号 " + std::to_string(error_number) + "）";
}

}  // namespace

WriteError::WriteError(const std::filesystem::path& file, int error_number, FileAction action)
    : InputError(path_text(file), 0, failure_reason(error_number, action)),
      error_number_(error_number),
      action_(action),
      line_(path_text(file) + " に書き込めません（" + reason() + "）") {}

std::string file_failure_reason(int error_number) { return failure_reason(error_number, FileAction::Other); }

std::string failure_reason(int error_number, FileAction action) {
    for (const ActionReason& a : kActionReasons)
        if (a.number == error_number && a.action == action) return a.reason;
    const SystemErrorReason* r = find_reason(error_number);
    if (!r) return unknown_reason(error_number);
    const bool other = action == FileAction::Other || action == FileAction::Lock;
    return other && r->other ? r->other : r->write;
}

std::string error_text(int number) {
    switch (number) {
        case kErrInvalidCall: return "プロシージャの呼び出し、または引数が不正です。";
        case kErrOverflow: return "オーバーフローしました。";
        case kErrOutOfMemory: return "メモリが不足しています。";
        case kErrSubscript: return "インデックスが有効範囲にありません。";
        case kErrDivisionByZero: return "0 で除算しました。";
        case kErrTypeMismatch: return "型が一致しません。";
        case kErrInternal: return "内部エラーです。";
        case kErrBadFileName: return "ファイル名または番号が不正です。";
        case kErrFileNotFound: return "ファイルが見つかりません。";
        case kErrDeviceIo: return "デバイス I/O エラーです。";
        case kErrDiskFull: return "ディスクの空き容量が不足しています。";
        case kErrPastEnd: return "ファイルにこれ以上データがありません。";
        case kErrPermission: return "書き込みできません。";
        case kErrPathAccess: return "パス名が無効です。";
        case kErrPathNotFound: return "パスが見つかりません。";
        case kErrExternal: return "外部プログラムまたはライブラリの処理に失敗しました。";
        default: return "アプリケーション定義またはオブジェクト定義のエラーです。";
    }
}

int error_number_of(const std::exception& e) {
    if (auto* f = dynamic_cast<const AppFault*>(&e)) return f->number();
    if (dynamic_cast<const std::bad_alloc*>(&e)) return kErrOutOfMemory;
    if (dynamic_cast<const std::out_of_range*>(&e)) return kErrSubscript;
    if (dynamic_cast<const std::overflow_error*>(&e)) return kErrOverflow;
    if (auto* fe = dynamic_cast<const std::filesystem::filesystem_error*>(&e)) {
        if (fe->code() == std::errc::no_such_file_or_directory) return kErrFileNotFound;
        if (fe->code() == std::errc::permission_denied) return kErrPermission;
        if (fe->code() == std::errc::no_space_on_device) return kErrDiskFull;
        return kErrPathAccess;
    }
    if (dynamic_cast<const std::ios_base::failure*>(&e)) return kErrDeviceIo;
    return kErrInternal;
}

std::string error_description_of(const std::exception& e) {
    std::string text = error_text(error_number_of(e));
    // The system's own text of a file error is English: the file and a Japanese reason instead.
    if (auto* fe = dynamic_cast<const std::filesystem::filesystem_error*>(&e)) {
        std::string file = path_text(fe->path1());
        if (!file.empty()) file += " : ";
        return text + " (" + file + file_failure_reason(fe->code().value()) + ")";
    }
    const std::string what = e.what();
    if (!what.empty() && what != text) text += " (" + what + ")";
    return text;
}

}  // namespace wavecart
