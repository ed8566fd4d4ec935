#pragma once
// The folders of the tests: each test works in a fresh folder of its own,
// analyses copies of the fixtures (a run renames or replaces the file it
// analysed), and looks at the files the program wrote.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>

namespace test_folders {

// `prefix` + the process + the running test's suite and name, under the
// system's temporary folder, emptied. Tests running side by side in other
// processes never share it.
inline std::filesystem::path Fresh(const std::string& prefix) {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::filesystem::path p =
      std::filesystem::temp_directory_path() /
      (prefix + "_" + std::to_string(::getpid()) + "_" + info->test_suite_name() + "_" + info->name());
  std::filesystem::remove_all(p);
  return p;
}

// A copy of the fixture `fixtures`/`name` in `dir`, created when missing.
inline std::string CopyFixture(const std::string& fixtures, const std::string& name,
                               const std::filesystem::path& dir) {
  const std::filesystem::path to = dir / name;
  std::filesystem::create_directories(to.parent_path());
  std::filesystem::copy_file(fixtures + "/" + name, to, std::filesystem::copy_options::overwrite_existing);
  return to.string();
}

// The names of the files in `folder`, none when it does not exist.
inline std::set<std::string> FileNames(const std::filesystem::path& folder) {
  std::set<std::string> out;
  if (std::filesystem::exists(folder))
    for (const auto& e : std::filesystem::directory_iterator(folder)) out.insert(e.path().filename().string());
  return out;
}

}  // namespace test_folders
