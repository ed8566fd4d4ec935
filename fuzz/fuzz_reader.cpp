// One libFuzzer target per file reader (FUZZ_READER names it). Besides not
// crashing, every input must keep two promises: a load that fails changes
// nothing, and a puzzle that loads saves to bytes that load back to the
// same bytes. A broken promise aborts, which the fuzzer reports as a crash.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "framework/files.h"
#include "fuzz/readers.h"
#ifdef HAVE_OVERLAP
#include "overlap/files.h"
#endif

namespace {

namespace fs = std::filesystem;

[[noreturn]] void Broken(const std::string& what) {
  std::fprintf(stderr, "fuzz_reader %s: %s\n", FUZZ_READER, what.c_str());
  std::abort();
}

void Put(const fs::path& p, const char* data, size_t size) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(data, static_cast<std::streamsize>(size));
  if (!out) Broken("cannot write " + p.string());
}

struct Target {
  Target() {
    reader = fuzz::FindReader(FUZZ_READER);
    if (!reader) Broken("no such reader in this build");
    // In memory where the system offers it: every input is a file.
    std::error_code ec;
    const fs::path tmp = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
    dir = tmp / ("fuzz_" + std::string(FUZZ_READER) + "_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    program = reader->make(dir / "root");
    // Loads write nothing (the overlap programs keep their settings at
    // every load); the settings target writes them itself.
    program->Run().Folder().no_save = reader->format != fuzz::Format::kSettings;
  }
  ~Target() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  const fuzz::Reader* reader;
  fs::path dir;
  std::unique_ptr<fw::Program> program;
};

void Settings([[maybe_unused]] Target& t, [[maybe_unused]] const char* data, [[maybe_unused]] size_t size) {
#ifdef HAVE_OVERLAP
  const fw::WorkFolder& folder = t.program->Run().Folder();
  const std::string path = overlap::SettingsPath(folder);
  fs::create_directories(fs::path(path).parent_path());
  Put(path, data, size);
  const bool on = overlap::ReadSettings(folder);
  if (on != (size > 0 && data[0] == '1')) Broken("the switch is not the file's first byte");
  overlap::WriteSettings(folder, !on);
  if (overlap::ReadSettings(folder) == on) Broken("the switch written does not read back");
#endif
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  static Target t;
  const char* data = reinterpret_cast<const char*>(bytes);
  if (t.reader->format == fuzz::Format::kSettings) {
    Settings(t, data, size);
    return 0;
  }
  // The name decides how the file is read: "B..." is a snapshot.
  const fs::path file = t.dir / (t.reader->format == fuzz::Format::kSnapshot ? "B-fuzz.txt" : "fuzz.txt");
  Put(file, data, size);
  // The state an input meets is the one the input before left: after a
  // failed load it was just taken (and equal), so it is taken again only
  // after a load that succeeded. Taking it is most of the cost of an input
  // on a large board.
  static fuzz::State before;
  static bool known = false;
  if (!known) before = fuzz::StateOf(*t.reader, *t.program);
  known = false;
  try {
    t.program->Load(file.string());
  } catch (const fw::FileError& e) {
    if (std::string(e.what()).find(file.string()) == std::string::npos) Broken("the error names no file: " + std::string(e.what()));
    if (!(fuzz::StateOf(*t.reader, *t.program) == before)) Broken("a failed load changed the program");
    known = true;
    return 0;
  }
  if (t.reader->format != fuzz::Format::kPuzzle) return 0;
  // What loaded saves, and the saved file loads back and saves alike.
  const std::string saved = t.reader->puzzle_image(*t.program);
  const fs::path again = t.dir / "again.txt";
  Put(again, saved.data(), saved.size());
  try {
    t.program->Load(again.string());
  } catch (const fw::FileError& e) {
    Broken(std::string("the saved puzzle does not load: ") + e.what());
  }
  if (t.reader->puzzle_image(*t.program) != saved) Broken("the saved puzzle does not save back to the same bytes");
  return 0;
}
