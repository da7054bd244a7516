// Export of one table of a contest logger's database (".mdb", Jet 3/4) into a
// comma-separated text file, through libmdb of mdbtools.
//
// The file has the shape of the database engine's own text export: a header line of the
// column names, then one line per row; texts and date-times stand in double quotes (a
// double quote inside is doubled), numbers stand bare, a yes/no value is -1 (yes) or 0
// (no), an empty (null) value is nothing between its commas; date-times read
// "yyyy/mm/dd hh:mm:ss". Texts are CP932; lines end with CR LF.
#pragma once
#include <filesystem>
#include <string>

namespace wavecart {

// Writes the table `table` of the database `database` to `csv_path` (replaced whole when
// complete, never left partial) and returns the number of rows written. A database that
// cannot be opened, a missing table or a table that cannot be read to its end is an
// InputError naming the database; `csv_path` is then left as it was.
long mdb_export_table(const std::filesystem::path& database, const std::string& table,
                      const std::filesystem::path& csv_path);

}  // namespace wavecart
