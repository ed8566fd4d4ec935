// Writes interrupted at every step, by an injected error or by killing the
// writing process: the file that was there stays whole, no partial file
// ever appears under a real name, and left-over temporary files go at the
// next start.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <thread>

#include "framework/files.h"
#include "tests/test_folders.h"

namespace {

namespace fs = std::filesystem;
using fw::WriteStep;

std::string Slurp(const fs::path& p) { return fw::ReadWholeFile(p.string()); }

void Put(const fs::path& p, const std::string& bytes) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << bytes;
}

struct Root {
  Root() : path(test_folders::Fresh("rel_write")) {}
  ~Root() { fs::remove_all(path); }
  fs::path path;
};

// How each kind of write is called, and where its file lands.
struct WriteKind {
  const char* name;
  std::string (*write)(fw::WorkFolder&, const fw::FileImage&);
  bool in_root;
};

const WriteKind kKinds[] = {
    {"Write", [](fw::WorkFolder& f, const fw::FileImage& i) { return f.Write(i); }, false},
    {"WriteAvoid", [](fw::WorkFolder& f, const fw::FileImage& i) { return f.Write(i, fw::SameName::kAvoid); }, false},
    {"WriteNew", [](fw::WorkFolder& f, const fw::FileImage& i) { return f.WriteNew(i); }, false},
    {"WriteInRoot", [](fw::WorkFolder& f, const fw::FileImage& i) { return f.WriteInRoot(i); }, true},
};

TEST(WriteFaults, AFailureAtAnyStepKeepsThePreviousFileAndLeavesNoOther) {
  for (const WriteKind& kind : kKinds) {
    for (WriteStep step : {WriteStep::kOpen, WriteStep::kWrite, WriteStep::kSync, WriteStep::kRename}) {
      for (int err : {EIO, ENOSPC}) {
        SCOPED_TRACE(std::string(kind.name) + " step " + std::to_string(static_cast<int>(step)) + " errno " +
                     std::to_string(err));
        Root root;
        fw::WorkFolder folder(root.path, "w");
        const fs::path dir = kind.in_root ? root.path : folder.Folder();
        Put(dir / "a.txt", "the previous bytes");
        const auto before_root = test_folders::FileNames(root.path);
        const auto before_folder = test_folders::FileNames(folder.Folder());
        int calls = 0;
        folder.fail_step = [&](WriteStep s) {
          ++calls;
          return s == step ? err : 0;
        };
        try {
          kind.write(folder, {"a.txt", std::string(100000, 'n')});
          FAIL() << "the write did not fail";
        } catch (const fw::FileError& e) {
          EXPECT_NE(std::string(e.what()).find((dir / "a").string()), std::string::npos) << e.what();
          EXPECT_NE(std::string(e.what()).find(std::strerror(err)), std::string::npos) << e.what();
        }
        EXPECT_GT(calls, static_cast<int>(step)) << "every step before the failed one was taken";
        EXPECT_EQ(Slurp(dir / "a.txt"), "the previous bytes");
        EXPECT_EQ(test_folders::FileNames(root.path), before_root);
        EXPECT_EQ(test_folders::FileNames(folder.Folder()), before_folder);
        EXPECT_TRUE(folder.written.empty());

        // The same write goes through once the fault is gone.
        folder.fail_step = nullptr;
        const std::string path = kind.write(folder, {"a.txt", "new"});
        EXPECT_EQ(Slurp(path), "new");
      }
    }
  }
}

// A process id that no process has: a child that has ended and been reaped.
pid_t EndedProcess() {
  const pid_t pid = ::fork();
  if (pid == 0) ::_exit(0);
  ::waitpid(pid, nullptr, 0);
  return pid;
}

TEST(WriteFaults, LeftOversOfEndedProcessesGoAtTheNextStart) {
  Root root;
  const std::string dead = std::to_string(EndedProcess());
  const std::string own = std::to_string(::getpid());
  // Process 1 always runs: its file may still be moved into place.
  const std::set<std::string> kept = {".writing-" + own + "-7", ".writing-1-7", ".writing-x-1", ".writing-",
                                      "a.txt", ".writing-" + dead + "-7.txt-"};
  for (const fs::path& dir : {root.path, root.path / "w"}) {
    for (const std::string& name : kept) Put(dir / name, "x");
    Put(dir / (".writing-" + dead + "-0"), "half a snap");
    Put(dir / (".writing-" + dead + "-12"), "");
  }
  fw::WorkFolder folder(root.path, "w");
  std::set<std::string> root_names = kept;
  root_names.insert("w");
  EXPECT_EQ(test_folders::FileNames(root.path), root_names);
  EXPECT_EQ(test_folders::FileNames(root.path / "w"), kept);
}

// The bytes of write number `i`: a header, a body and a trailer that all
// name `i`, so that a torn or mixed file shows.
std::string Image(int i) {
  const std::string id = std::to_string(i);
  return "BEGIN " + id + "\n" + std::string(64 * 1024 + (i % 7) * 999, static_cast<char>('a' + i % 26)) + "\nEND " +
         id + "\n";
}

// Whether `bytes` is exactly one of the images written.
bool Whole(const std::string& bytes) {
  if (bytes.rfind("BEGIN ", 0) != 0) return false;
  const size_t eol = bytes.find('\n');
  if (eol == std::string::npos) return false;
  const int i = std::atoi(bytes.substr(6, eol - 6).c_str());
  return bytes == Image(i);
}

// The child: writes without end (a snapshot replaced, new numbered
// snapshots, a settings file) until it is killed; ends by itself after a
// few seconds should no one kill it.
[[noreturn]] void WriteForever(const fs::path& root) {
  fw::WorkFolder folder(root, "w");
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  for (int i = 0; std::chrono::steady_clock::now() < until; ++i) {
    try {
      folder.Write({"B-snap.txt", Image(i)});
      if (i < 3000) folder.WriteNew({"B-new.txt", Image(i)});
      folder.WriteInRoot({"wjuhuku.ini", Image(i)});
    } catch (...) {
      ::_exit(3);
    }
  }
  ::_exit(0);
}

TEST(WriteFaults, KillingTheWriterLeavesOnlyWholeFiles) {
  Root root;
  std::mt19937 random(19);
  int whole_seen = 0;
  for (int round = 0; round < 25; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) WriteForever(root.path);
    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<>(500, 30000)(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended by itself: " << status;

    for (const fs::path& dir : {root.path, root.path / "w"}) {
      for (const std::string& name : test_folders::FileNames(dir)) {
        if (name == "w" || name.rfind(".writing-", 0) == 0) continue;
        const std::string bytes = Slurp(dir / name);
        EXPECT_TRUE(Whole(bytes)) << name << " is torn: " << bytes.substr(0, 40);
        ++whole_seen;
      }
    }
    // The next start removes what the killed writer left half-done.
    fw::WorkFolder next(root.path, "w");
    for (const fs::path& dir : {root.path, root.path / "w"})
      for (const std::string& name : test_folders::FileNames(dir))
        EXPECT_NE(name.rfind(".writing-", 0), 0u) << name << " left behind";
  }
  EXPECT_GT(whole_seen, 25) << "the writer was killed before it wrote anything";
}

}  // namespace
