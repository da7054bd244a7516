// What the user is told of a recovery of cut-short commits (core/frame/commit_record.h): one box
// for a start and for a Convert, its lines chosen by what happened to each record (each outcome
// of core/frame/commit_outcome.h: put back, later work left with its earlier file beside it,
// files removed, a kept earlier file the user deleted or changed, a file an older record cannot
// tell, a folder found under another path; then what stands and why, a record that cannot be
// used), each with what the user can do; and the box of a commit whose write failed after its
// put-back. Every file the recovery touched also goes into the trace log.
#pragma once
#include "core/frame/commit_record.h"
#include "core/frame/program_context.h"

#include <filesystem>
#include <vector>

namespace wavecart {

// A start: writes what the recovery did into the trace log and tells all of it in one box
// (nothing when there is nothing to tell); the trace log is then kept at the end. The
// resolved records go only after the box, so a start killed before it tells them again.
void tell_recovery(ProgramContext& st, const Recovery& r);

// A Convert, before it converts: the same trace lines; one box tells the records the recovery
// resolved and those that stand and name one of `outputs` (a standing record that does not,
// or a damaged one, was told at the start and stops nothing). False when such a record stands
// in the way: the Convert must not go on.
bool tell_convert_recovery(ProgramContext& st, const Recovery& r, const std::vector<std::filesystem::path>& outputs);

// A commit whose write failed inside it: the write-error box for `failed` (the output the user
// knows), with what the put-back did and what stands; its trace lines; the trace log kept.
void report_commit_failed(ProgramContext& st, const WriteError& failed, const CommitOutcome& put_back);

}  // namespace wavecart
