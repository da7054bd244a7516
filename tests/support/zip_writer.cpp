/*
 * Turns a list of entries into a ZIP file through libarchive's C interface. The order is fixed:
 * choose the format, open the file, write a header and then any data per entry, and close at the
 * end. The handles are raw pointers, so each throw here is preceded by freeing them.
 */
#include "tests/support/zip_writer.h"

#include <archive.h>
#include <archive_entry.h>

#include <stdexcept>

namespace wavecart::test {

void write_zip(const std::filesystem::path& path, const std::vector<ZipEntry>& entries) {
    archive* a = archive_write_new();
    archive_write_set_format_zip(a);
    if (archive_write_open_filename(a, path.c_str()) != ARCHIVE_OK) {
        archive_write_free(a);
        throw std::runtime_error("cannot write " + path.string());
    }
    for (const ZipEntry& e : entries) {
        archive_entry* entry = archive_entry_new();
        archive_entry_copy_pathname(entry, e.name.c_str());
        switch (e.kind) {
            case ZipEntry::File:
                archive_entry_set_filetype(entry, AE_IFREG);
                archive_entry_set_perm(entry, 0644);
                // The size belongs to the header, so it is set before archive_write_header.
                archive_entry_set_size(entry, static_cast<la_int64_t>(e.data.size()));
                break;
            case ZipEntry::Folder:
                archive_entry_set_filetype(entry, AE_IFDIR);
                archive_entry_set_perm(entry, 0755);
                archive_entry_set_size(entry, 0);
                break;
            case ZipEntry::Symlink:
                archive_entry_set_filetype(entry, AE_IFLNK);
                archive_entry_set_perm(entry, 0777);
                // For a link the data field is the target and goes into the header, hence the size
                // of 0.
                archive_entry_copy_symlink(entry, e.data.c_str());
                archive_entry_set_size(entry, 0);
                break;
        }
        if (archive_write_header(a, entry) != ARCHIVE_OK) {
            // The text is copied before archive_write_free, because it belongs to the archive.
            const std::string err = archive_error_string(a) ? archive_error_string(a) : "";
            archive_entry_free(entry);
            archive_write_free(a);
            throw std::runtime_error("zip entry " + e.name + ": " + err);
        }
        // Folders and links end with their header, and so does an empty file.
        if (e.kind == ZipEntry::File && !e.data.empty()) archive_write_data(a, e.data.data(), e.data.size());
        archive_entry_free(entry);
    }
    archive_write_close(a);
    archive_write_free(a);
}

}  // namespace wavecart::test
