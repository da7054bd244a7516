// Faults and bad input. An internal fault is an exception that the handler wrapper turns
// into the fatal-error path; bad input is an InputError that stops only the command that met it.
#pragma once
#include <exception>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace wavecart {

// An internal fault with its error number (the numbers of the error table below).
class AppFault : public std::runtime_error {
public:
    AppFault(int number, const std::string& what) : std::runtime_error(what), number_(number) {}
    int number() const { return number_; }

private:
    int number_;
};

// Input the program cannot use: the file, the line (0 when it is not about one line) and
// the reason, in UTF-8. It stops the command that met it; the program goes on. A file that
// cannot be written (WriteError below) is reported and stops its command the same way.
class InputError : public std::runtime_error {
public:
    InputError(std::string file, long line, std::string reason)
        : std::runtime_error(reason), file_(std::move(file)), line_(line), reason_(std::move(reason)) {}
    const std::string& file() const { return file_; }
    long line() const { return line_; }
    const std::string& reason() const { return reason_; }

private:
    std::string file_;
    long line_;
    std::string reason_;
};

// What was being done when a file operation failed: the same error number can mean
// different things to the user (ENOENT is a missing folder while a file is made, but the
// file itself gone while it is kept aside or renamed into place).
enum class FileAction {
    Write,    // making and writing a file under its temporary name
    Replace,  // renaming the finished file over its real name
    Keep,     // keeping the earlier file of a target aside before it is replaced
    PutBack,  // putting a kept earlier file back over its target
    Lock,     // locking the program folder's lock file
    Other,    // reading, removing, making a folder, starting an outside program
};

// A file the program could not write: the file (UTF-8), the system's error number of the
// step that failed (creating, writing, flushing or renaming) and what was being done. The
// reason is in Japanese; what() is one line naming the file.
class WriteError : public InputError {
public:
    WriteError(const std::filesystem::path& file, int error_number, FileAction action = FileAction::Write);
    int error_number() const { return error_number_; }
    FileAction action() const { return action_; }
    const char* what() const noexcept override { return line_.c_str(); }

private:
    int error_number_;
    FileAction action_;
    std::string line_;
};

// Why a file operation other than a write failed (a read, a folder made, a file removed, an
// outside program started), from the table of failure_reason below: a write's words, except
// where such an operation means something else ("ファイルが見つかりません" for a missing file).
std::string file_failure_reason(int error_number);
// The reason for the error number as met while doing `action`, in Japanese words for each
// system error number a file operation can meet (a full disk, a refused write, a name too
// long, a missing folder, a folder in the way, a read-only drive, ...; a number without words
// of its own is told as an unexpected error with its number): a write's words for the steps
// of a write, the other operations' words for Other and Lock, and words of the action's own
// where the number means something else there (EEXIST: the name a kept file takes is in use,
// or a folder cannot be made; ENOENT: the file itself went, or the target's folder is away;
// EBADF: a lock refused on a file opened only for reading).
std::string failure_reason(int error_number, FileAction action);

// Error numbers of the faults the program reports.
enum ErrorNumber : int {
    kErrInvalidCall = 5,
    kErrOverflow = 6,
    kErrOutOfMemory = 7,
    kErrSubscript = 9,
    kErrDivisionByZero = 11,
    kErrTypeMismatch = 13,
    kErrInternal = 51,
    kErrBadFileName = 52,
    kErrFileNotFound = 53,
    kErrDeviceIo = 57,
    kErrDiskFull = 61,
    kErrPastEnd = 62,
    kErrPermission = 70,
    kErrPathAccess = 75,
    kErrPathNotFound = 76,
    kErrExternal = 1001,  // an outside program or library failed
};

// The description text of an error number (UTF-8).
std::string error_text(int number);

// The error number and description of a caught exception.
int error_number_of(const std::exception& e);
std::string error_description_of(const std::exception& e);

}  // namespace wavecart
