#pragma once
// Helpers of the cage tests: puzzles as plain data, an independent brute
// force counter to check the analysis against, and temporary root folders.
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "cage/cage_program.h"

namespace cage_test {

namespace fs = std::filesystem;

// A sum puzzle as plain data, cells in reading order (index (y-1)*9 + x-1).
struct Plain {
  std::array<int, 81> cage{};  // cage number, 0 for none
  std::array<int, 41> sum{};
  std::array<int, 81> given{};
};

// The puzzle the model holds (CagePlane, GivenPlane and the cage sums).
Plain FromModel(const cage::CageModel& m);
// Puts a puzzle into the model as the editor would leave it: planes, sums,
// cell counts recounted, cage 1 selected.
void ToModel(const Plain& p, cage::CageModel& m);
// Reads a puzzle file of the fixtures folder.
Plain LoadFixture(const std::string& name);
// "9 rows of 9 letters" (" " or "." for no cage) and a sum per letter.
Plain FromRows(const std::vector<std::string>& cages, const std::vector<std::pair<char, int>>& sums,
               const std::vector<std::string>& givens = {});

// Counts the solutions of a puzzle by plain backtracking, up to `limit`.
struct Count {
  int solutions = 0;
  std::vector<std::string> first;   // the first solution found, rows of digits
  std::vector<std::string> common;  // digits shared by all, " " where they differ
};
Count BruteForce(const Plain& p, int limit);

std::string FixturePath(const std::string& name);

// A fresh folder under the system's temporary folder, removed on destruction.
class TempRoot {
 public:
  explicit TempRoot(const std::string& tag);
  ~TempRoot();
  const fs::path& Path() const { return path_; }
  fs::path WorkFolder() const { return path_ / cage::kWorkFolderName; }
  std::vector<std::string> Files() const;  // names in the work folder, sorted

 private:
  fs::path path_;
};

}  // namespace cage_test
