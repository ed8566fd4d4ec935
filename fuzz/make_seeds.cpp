// Makes the seed corpus of every fuzz target: the fixtures of its family as
// they are for a puzzle reader, and for a snapshot reader the snapshots a
// run of each fixture writes when it stops after its first trial.
//   fuzz_make_seeds TESTS_DIR OUT_DIR
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>

#include "framework/files.h"
#include "fuzz/readers.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s TESTS_DIR OUT_DIR\n", argv[0]);
    return 2;
  }
  const fs::path tests = argv[1], out = argv[2];
  const fs::path scratch = out / ".scratch";
  for (const fuzz::Reader& r : fuzz::Readers()) {
    const fs::path corpus = out / r.name;
    fs::create_directories(corpus);
    if (r.format == fuzz::Format::kSettings) {
      for (const char* s : {"0", "1", ""}) {
        FILE* f = std::fopen((corpus / (std::string("s") + s)).c_str(), "wb");
        if (f) std::fputs(s, f), std::fclose(f);
      }
      continue;
    }
    int n = 0;
    for (const auto& e : fs::recursive_directory_iterator(tests / r.fixtures)) {
      if (!e.is_regular_file() || e.path().extension() != ".txt") continue;
      const std::string name = e.path().filename().string();
      if (name.find("sources") != std::string::npos) continue;
      const bool snapshot = name.rfind("snapshot", 0) == 0 || fw::IsSnapshotPath(name);
      if (r.format == fuzz::Format::kPuzzle) {
        if (!snapshot) fs::copy_file(e.path(), corpus / name, fs::copy_options::overwrite_existing);
        continue;
      }
      if (snapshot) {
        fs::copy_file(e.path(), corpus / name, fs::copy_options::overwrite_existing);
        continue;
      }
      // A run with no time at all stops after its first trial and writes
      // its snapshot (a puzzle the deduction solves writes none).
      // On a copy: a run that ends with one solution renames its file.
      fs::remove_all(scratch);
      fs::create_directories(scratch / "in");
      const fs::path copy = scratch / "in" / name;
      fs::copy_file(e.path(), copy);
      try {
        auto p = r.make(scratch);
        p->Load(copy.string());
        p->Run().SetTimeLimit(0);
        p->Run().RunHere();
        for (const std::string& written : p->Run().Folder().written)
          if (fw::IsSnapshotPath(written))
            fs::copy_file(written, corpus / ("B-" + std::to_string(n++) + ".txt"), fs::copy_options::overwrite_existing);
      } catch (const fw::FileError&) {
        // A fixture of the other kind of the family (plain and linked).
      }
    }
  }
  fs::remove_all(scratch);
  return 0;
}
