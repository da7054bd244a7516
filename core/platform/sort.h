// The text-file sort. A command line names the keys, the order and the two files:
//   /k(p:l) [/k(p:l) ...] [/r]  'input path'  'output path'
// /k(p:l) keys on l bytes from byte p (1-based) of each line; /r sorts descending. Lines
// compare as unsigned bytes over the key range; a line shorter than the range compares as
// if its missing bytes sorted first; the line end is no part of the key. The sort is
// stable, and the output is written under a temporary name and renamed when complete.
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

struct SortCommand {
    std::vector<SortKey> keys;
    bool descending = false;
    std::filesystem::path input;
    std::filesystem::path output;
};

// Parses a command line; false (with `error` set) when it is not one.
bool parse_sort_command(const std::string& command_line, SortCommand& cmd, std::string& error);

// Sorts as the command line says. 0 when the output is complete; otherwise a nonzero code
// with `message` saying why, and the output file is left untouched.
int ksort(const std::string& command_line, std::string& message);

// Sorts the lines of a whole text held in memory (what ksort does between reading and writing).
std::string sort_text(const std::string& text, const SortCommand& cmd);

// The program's sort call: writes its trace line, sorts, and throws an AppFault when the
// sort fails, so no caller reads a missing or stale output.
void sort_(TraceLog& trace, const std::string& Param);

}  // namespace wavecart
