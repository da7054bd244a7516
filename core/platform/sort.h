// The text-file sort. Key options name the keys and the order, and the two files come apart
// from them, so no path (blanks, quotes, any character) can change what the options say:
//   options "/k(p:l) [/k(p:l) ...] [/r]", input path, output path
// /k(p:l) keys on l bytes from byte p (1-based) of each line; /r sorts descending. Lines
// compare as unsigned bytes over the key range; a line shorter than the range compares as
// if its missing bytes sorted first; the line end is no part of the key. The sort is
// stable, and the output goes through the program's one file writer (a temporary file
// renamed over it when complete); it is a work file that its caller reads back at once.
#pragma once
#include "core/frame/trace.h"

#include <filesystem>
#include <string>
#include <vector>

namespace wavecart {

struct SortKey {
    size_t start = 1;   // 1-based first byte
    size_t length = 0;  // bytes
};

struct SortOptions {
    std::vector<SortKey> keys;
    bool descending = false;
};

// Parses key options; false (with `error` set) when they are not such options.
bool parse_sort_options(const std::string& options, SortOptions& opt, std::string& error);

// The sort as a command line, for messages and the trace only: the options, then each path
// in single quotes after two blanks.
std::string sort_command_text(const std::string& options, const std::filesystem::path& input,
                              const std::filesystem::path& output);

// Sorts `input` into `output` as the options say. 0 when the output is complete; otherwise
// a nonzero code with `message` saying why, and the output file is left untouched. An
// output that cannot be written is a WriteError.
int ksort(const std::string& options, const std::filesystem::path& input, const std::filesystem::path& output,
          std::string& message);

// Sorts the lines of a whole text held in memory (what ksort does between reading and writing).
std::string sort_text(const std::string& text, const SortOptions& opt);

// The program's sort call: writes its trace line, sorts, and throws an AppFault (naming the
// sort's command line) when the sort fails, so no caller reads a missing or stale output;
// an output that cannot be written is a WriteError.
void sort_(TraceLog& trace, const std::string& options, const std::filesystem::path& input,
           const std::filesystem::path& output);

}  // namespace wavecart
