#include "core/platform/mdb_export.h"

#include "core/frame/atomic_file.h"
#include "core/frame/codepage.h"
#include "core/frame/errors.h"
#include "core/frame/paths.h"
#include "core/frame/records.h"

// glib first: mdbtools.h needs its types.
#include <glib.h>
#include <mdbtools.h>

#include <clocale>
#include <locale.h>
#include <memory>
#include <vector>

namespace wavecart {

namespace {

// Room for one bound value. A memo typed into the database holds at most 65,535
// characters, which take at most 196,605 bytes of UTF-8.
constexpr size_t kBindSize = 262144;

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

}  // namespace

long mdb_export_table(const std::filesystem::path& database, const std::string& table,
                      const std::filesystem::path& csv_path) {
    CLocaleScope c_locale;
    std::unique_ptr<MdbHandle, HandleCloser> mdb(mdb_open(database.c_str(), MDB_NOFLAGS));
    if (!mdb) fail(database, "データベースを開けません");
    mdb_set_bind_size(mdb.get(), kBindSize);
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
    std::unique_ptr<char[]> bound(new char[static_cast<size_t>(ncols) * kBindSize]);
    std::vector<int> lens(ncols, 0);

    std::string out;
    for (unsigned i = 0; i < ncols; ++i) {
        auto* col = static_cast<MdbColumn*>(g_ptr_array_index(def->columns, i));
        values[i] = utf8_to_cp932(col->name);
        shapes[i] = shape_of(col->col_type);
        char* slot = bound.get() + static_cast<size_t>(i) * kBindSize;
        slot[0] = '\0';
        mdb_bind_column(def.get(), static_cast<int>(i) + 1, slot, &lens[i]);
    }
    append_record(out, values, QuoteRule::Double);

    long rows = 0;
    while (mdb_fetch_row(def.get())) {
        for (unsigned i = 0; i < ncols; ++i) {
            const char* slot = bound.get() + static_cast<size_t>(i) * kBindSize;
            const size_t len = lens[i] > 0 ? static_cast<size_t>(lens[i]) : 0;
            std::string_view v(slot, len);
            if (len + 1 >= kBindSize) fail(database, "テーブル " + table + " に長すぎる値があります");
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

    write_file_atomic(csv_path, out);
    return rows;
}

}  // namespace wavecart
