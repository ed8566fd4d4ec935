#pragma once
// What the files of the command line share: the usage text and its error,
// whole-number options, the options of "analyse" and its split.
#include <cstddef>
#include <filesystem>
#include <string>

#include "framework/command_line.h"

namespace fw {

std::string Usage(const ProgramInfo& info);
// The usage error: the problem and the usage on standard error; returns 2.
int UsageError(const ProgramInfo& info, const std::string& problem);
// A whole number of at most 9 digits within lo..hi.
bool ParseWhole(const std::string& s, long lo, long hi, long* out);

// What `analyse` was asked to do, besides the files.
struct AnalyseOptions {
  std::filesystem::path root;
  long limit = -1, time_limit = -1, jobs = 1, split = 0;
  std::string order;
  bool no_save = false, json = false, classic = false, quiet = false;
};

// "analyse --split K FILE": the K snapshots, one path a line.
int SplitMain(const ProgramInfo& info, const AnalyseOptions& o, size_t k, const std::string& file);

}  // namespace fw
