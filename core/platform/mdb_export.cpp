#include "core/platform/mdb_export.h"

#include "core/frame/atomic_file.h"
#include "core/frame/codepage.h"
#include "core/frame/errors.h"
#include "core/frame/paths.h"
#include "core/frame/records.h"

// glib first: mdbtools.h needs its types.
#include <glib.h>
#include <mdbtools.h>

#include <algorithm>
#include <clocale>
#include <cstring>
#include <locale.h>
#include <memory>
#include <vector>

namespace wavecart {

namespace {

// Room for one bound value. libmdb takes a buffer of this size for every text it reads, so
// a small one keeps the export quick; a table with a longer value (a memo may hold 65,535
// characters, up to 196,605 bytes of UTF-8) is read again with the large one.
constexpr size_t kBindSizes[] = {65536, 1048576};

constexpr const char* kDateFormat = "%Y/%m/%d %H:%M:%S";

// Numbers are formatted by libmdb with the C library, which follows the thread's locale;
// the export always writes "." as the decimal sign.
class CLocaleScope {
public:
    CLocaleScope() : c_(newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr))) {
        if (c_) previous_ = uselocale(c_);
    }
    ~CLocaleScope() {
        if (c_) {
            uselocale(previous_);
            freelocale(c_);
        }
    }
    CLocaleScope(const CLocaleScope&) = delete;
    CLocaleScope& operator=(const CLocaleScope&) = delete;

private:
    locale_t c_;
    locale_t previous_ = LC_GLOBAL_LOCALE;
};

struct HandleCloser {
    void operator()(MdbHandle* h) const { mdb_close(h); }
};
struct TableFreer {
    void operator()(MdbTableDef* t) const { mdb_free_tabledef(t); }
};

// How a column's values are written.
enum class Shape { Text, Number, YesNo, Skipped };

Shape shape_of(int col_type) {
    switch (col_type) {
        case MDB_TEXT:
        case MDB_MEMO:
        case MDB_DATETIME:
        case MDB_REPID:
            return Shape::Text;
        case MDB_BOOL:
            return Shape::YesNo;
        case MDB_BYTE:
        case MDB_INT:
        case MDB_LONGINT:
        case MDB_MONEY:
        case MDB_FLOAT:
        case MDB_DOUBLE:
        case MDB_NUMERIC:
            return Shape::Number;
        default:  // binary and OLE objects have no text form
            return Shape::Skipped;
    }
}

[[noreturn]] void fail(const std::filesystem::path& database, const std::string& reason) {
    throw InputError(path_text(database), 0, reason);
}

// The export with values of at most bind_size - 1 bytes; false when a value did not fit.
bool export_with(const std::filesystem::path& database, const std::string& table, size_t bind_size,
                 std::string& out, long& rows) {
    std::unique_ptr<MdbHandle, HandleCloser> mdb(mdb_open(database.c_str(), MDB_NOFLAGS));
    if (!mdb) fail(database, "データベースを開けません");
    mdb_set_bind_size(mdb.get(), bind_size);
    mdb_set_date_fmt(mdb.get(), kDateFormat);
    mdb_set_shortdate_fmt(mdb.get(), kDateFormat);
    mdb_set_boolean_fmt_numbers(mdb.get());
    if (!mdb_read_catalog(mdb.get(), MDB_TABLE)) fail(database, "データベースの目次を読めません");

    std::string name = table;
    std::unique_ptr<MdbTableDef, TableFreer> def(mdb_read_table_by_name(mdb.get(), name.data(), MDB_TABLE));
    if (!def) fail(database, "テーブル " + table + " がありません");
    if (!mdb_read_columns(def.get())) fail(database, "テーブル " + table + " の列を読めません");
    mdb_rewind_table(def.get());

    const unsigned ncols = def->num_cols;
    std::vector<std::string> values(ncols);
    std::vector<bool> quoted(ncols, true);
    std::vector<Shape> shapes(ncols);
    std::unique_ptr<char[]> bound(new char[static_cast<size_t>(ncols) * bind_size]);
    std::vector<int> lens(ncols, 0);

    out.clear();
    out.reserve(static_cast<size_t>(def->num_rows + 1) * (16 + 4 * ncols));
    for (unsigned i = 0; i < ncols; ++i) {
        auto* col = static_cast<MdbColumn*>(g_ptr_array_index(def->columns, i));
        values[i] = utf8_to_cp932(col->name);
        shapes[i] = shape_of(col->col_type);
        char* slot = bound.get() + static_cast<size_t>(i) * bind_size;
        slot[0] = '\0';
        mdb_bind_column(def.get(), static_cast<int>(i) + 1, slot, &lens[i]);
    }
    append_record(out, values, QuoteRule::Double);

    rows = 0;
    while (mdb_fetch_row(def.get())) {
        for (unsigned i = 0; i < ncols; ++i) {
            const char* slot = bound.get() + static_cast<size_t>(i) * bind_size;
            const size_t len = lens[i] > 0 ? strnlen(slot, std::min(static_cast<size_t>(lens[i]), bind_size)) : 0;
            std::string_view v(slot, len);
            if (len + 1 >= bind_size) return false;
            switch (shapes[i]) {
                case Shape::Text:
                    values[i] = utf8_to_cp932(v);
                    quoted[i] = len > 0;
                    break;
                case Shape::Number:
                    values[i].assign(v);
                    quoted[i] = false;
                    break;
                case Shape::YesNo:
                    values[i] = (v.empty() || v == "0") ? "0" : "-1";
                    quoted[i] = false;
                    break;
                case Shape::Skipped:
                    values[i].clear();
                    quoted[i] = false;
                    break;
            }
        }
        append_record(out, values, quoted, QuoteRule::Double);
        ++rows;
    }
    // libmdb ends a scan early, without a word, on a page it cannot read.
    if (static_cast<unsigned long>(rows) != def->num_rows)
        fail(database, "テーブル " + table + " を最後まで読めません (" + std::to_string(rows) + " / " +
                           std::to_string(def->num_rows) + " 行)");
    return true;
}

}  // namespace

long mdb_export_table(const std::filesystem::path& database, const std::string& table,
                      const std::filesystem::path& csv_path) {
    CLocaleScope c_locale;
    std::string out;
    long rows = 0;
    for (size_t bind_size : kBindSizes) {
        if (export_with(database, table, bind_size, out, rows)) {
            write_file_atomic(csv_path, out);
            return rows;
        }
    }
    fail(database, "テーブル " + table + " に 1 MB を超える値があります");
}

}  // namespace wavecart
