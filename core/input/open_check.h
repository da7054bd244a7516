// What the format check of an input opener found, for the window code to show, and what a
// reader of the intermediate log did.
#pragma once
#include <string>

namespace wavecart {

struct OpenCheck {
    enum Outcome {
        Passed,       // the file is of the format; the input description now names it
        WrongFormat,  // not of the format: `message` is the failure text for the input label
        Unreadable,   // the file could not be read: `message` asks for an input file
    };
    Outcome outcome = Unreadable;
    std::string message;        // UTF-8; empty when passed
    long count = 0;             // contacts or records of a passed file
    std::string count_caption;  // the count label's text, count & " 件"
};

// The request the openers show in the input label when no file could be taken.
inline constexpr const char* kAskForInputFile = "入力ファイルを指定して下さい";

// What a reader wrote into "zlog_1.txt".
struct ReadResult {
    long contacts = 0;  // contacts read from the log
    long written = 0;   // contacts written (the operator filter drops the others)
};

}  // namespace wavecart
