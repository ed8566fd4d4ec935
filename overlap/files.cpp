// The PuzzleFile and BreakFile of overlap_solver, their names, the loader's
// checks and the settings file.
#include "overlap/files.h"

#include <cstdio>
#include <fstream>

#include "framework/text_io.h"
#include "overlap/solver.h"

namespace overlap {

namespace {

constexpr int kFreeDigitsInName = 15;
constexpr int kBreakDigitsInName = 16;

// Cell characters of the BreakFile planes.
char PlaneChar(int v) {
  if (v == 0) return ' ';
  if (v >= 1 && v <= 9) return static_cast<char>('0' + v);
  if (v == fw::kDisagree) return 'p';
  if (v == 99) return 'z';
  return ' ';  // no other value is left in a plane between two trial steps
}

void PutFreeFlags(fw::FixedWriter& w, const FreeLayout& free) {
  for (int j = 1; j <= kFreeStarts; ++j) {
    for (int i = 1; i <= kFreeStarts; ++i) w.Put(free.Flag(i, j) == 1 ? '1' : ' ');
    w.LineEnd();
  }
}

// Given digits of `row` from column x0 on, `count` cells.
std::string RowDigits(const fw::CellBoard& b, int row, int x0, int count) {
  std::string s;
  for (int x = x0; x < x0 + count; ++x) {
    const int v = b(x, row, kRoles.given);
    if (v >= 1 && v <= 9) s += static_cast<char>('0' + v);
  }
  return s;
}

// Given digits in reading order, at most `limit`, with "+" after each row
// while fewer than `limit` digits have been taken.
std::string ReadingDigits(const fw::CellBoard& b, int limit) {
  std::string s;
  int taken = 0;
  for (int y = 1; y <= kField; ++y) {
    for (int x = 1; x <= kField && taken < limit; ++x) {
      const int v = b(x, y, kRoles.given);
      if (v >= 1 && v <= 9) {
        s += static_cast<char>('0' + v);
        ++taken;
      }
    }
    if (taken < limit) s += '+';
  }
  return s;
}

// Which slots of a snapshot may hold "p" (25) and "z" (99). The writer puts
// 25 only into the SolutionPlane. Every other plane's values reach the
// WorkPlane (where a digit indexes a flag slot) or are flags, which the
// deduction keeps in four bits; only the candidate planes, which nothing
// computes with, take either.
bool TakesDisagree(int slot) { return slot >= kCandidateSlot && slot <= kRoles.solution; }
bool TakesNinetyNine(int slot) { return slot >= kCandidateSlot && slot < kCandidateSlot + 4; }

}  // namespace

// ------------------------------------------------------------------ names

std::string Solver::PuzzleName() const {
  const LayoutInfo& info = Layout(rules_.layout);
  std::string name = info.label;
  if (rules_.layout == kFreeLayout) return name + ReadingDigits(board, kFreeDigitsInName);
  name += RowDigits(board, info.name_grid.y, info.name_grid.x, 9) + "+";
  name += RowDigits(board, info.name_grid.y + 1, info.name_grid.x, 9) + "+";
  return name;
}

std::string Solver::BreakName(int elapsed) const {
  return "Break-" + std::to_string(elapsed) + "-" + ReadingDigits(board, kBreakDigitsInName) + ".txt";
}

// ---------------------------------------------------------------- writers

fw::FileImage Solver::PuzzleImage() {
  fw::FixedWriter w;
  w.Put(Layout(rules_.layout).letter);
  w.Put(rules_.diagonal ? '1' : ' ');
  w.Put("   ");
  w.LineEnd();
  for (int y = 1; y <= kField; ++y) {
    for (int x = 1; x <= kField; ++x) {
      const int v = board(x, y, kRoles.given);
      w.Put(v >= 1 && v <= 9 ? static_cast<char>('0' + v) : ' ');
    }
    w.LineEnd();
  }
  if (rules_.layout == kFreeLayout) PutFreeFlags(w, rules_.free);
  return {PuzzleName() + (run != nullptr && run->provisional_flag == 1 ? "仮" : "") + ".txt", w.Bytes()};
}

fw::FileImage Solver::BreakImage(int elapsed) {
  fw::FixedWriter w;
  w.Put(Layout(rules_.layout).letter);
  w.Put(rules_.diagonal ? '1' : ' ');
  w.Put("    ");
  w.LineEnd();
  for (int s = 1; s <= kBreakSlots; ++s) {
    for (int y = 1; y <= kField; ++y) {
      for (int x = 1; x <= kField; ++x) w.Put(PlaneChar(board(x, y, s)));
      w.LineEnd();
    }
    w.LineEnd();
  }
  fw::PutStack(w, stack);
  w.LineEnd();
  for (long v : {static_cast<long>(run->search.changed), static_cast<long>(run->search.solution_count),
                 static_cast<long>(solution_limit), static_cast<long>(elapsed)}) {
    w.Right(v, 8);
    w.LineEnd();
  }
  if (rules_.layout == kFreeLayout) PutFreeFlags(w, rules_.free);
  return {BreakName(elapsed), w.Bytes()};
}

// ----------------------------------------------------------------- reader

FileContents Solver::ParseFile(const std::string& bytes, const std::string& path, bool snapshot,
                               int current_layout) {
  fw::FixedReader r(bytes, path);
  if (snapshot) r.SetNote(fw::kSnapshotByName);
  FileContents f;
  f.snapshot = snapshot;
  f.layout = LayoutOfLetter(r.Byte());
  const char diag = r.Byte();
  f.diagonal = diag == ' ' ? 0 : diag == '1' ? 1 : -1;
  r.Skip(snapshot ? 4 : 3);
  r.LineEnd();
  const size_t cells = static_cast<size_t>(kField) * kField;
  auto read_rows = [&](int16_t* out, int slot) {
    for (int y = 0; y < kField; ++y) {
      for (int x = 0; x < kField; ++x) {
        const char c = r.Byte();
        int v = 0;
        if (c >= '1' && c <= '9') v = c - '0';
        else if (snapshot && c == 'p') v = fw::kDisagree;
        else if (snapshot && c == 'z') v = 99;
        if ((v == fw::kDisagree && !TakesDisagree(slot)) || (v == 99 && !TakesNinetyNine(slot)))
          r.Fail(fw::Shown(c) + "は第" + std::to_string(slot) + "面には入りません");
        out[static_cast<size_t>(y) * kField + x] = static_cast<int16_t>(v);
      }
      r.LineEnd();
    }
  };
  if (!snapshot) {
    f.planes.assign(cells, 0);
    read_rows(f.planes.data(), kRoles.given);
  } else {
    f.planes.assign(cells * kBreakSlots, 0);
    for (int s = 1; s <= kBreakSlots; ++s) {
      read_rows(f.planes.data() + cells * (s - 1), s);
      r.LineEnd();
    }
    const long top = r.Number(8);
    if (top < 1 || top >= kStackCapacity)
      r.Fail("仮定の数" + std::to_string(top) + "が1から" + std::to_string(kStackCapacity - 1) + "の外です");
    r.LineEnd();
    f.top = static_cast<int>(top);
    f.stack.assign(static_cast<size_t>(top) + 1, 0);
    for (int k = 1; k <= f.top; ++k) {
      const long code = r.Number(8);
      if (k >= 2) {
        const long y = code / 10000, x = (code / 100) % 100, d = code % 100;
        if (code < 0 || y < 1 || y > kField || x < 1 || x > kField || d < 1 || d > kMaxDigit)
          r.Fail(std::to_string(k) + "番目の仮定" + std::to_string(code) + "は盤のマスと数字を表していません");
      }
      r.LineEnd();
      f.stack[k] = static_cast<int32_t>(code);
    }
    r.LineEnd();
    f.changed = static_cast<int>(r.Number(8));
    r.LineEnd();
    const long solutions = r.Number(8);
    if (solutions < 0) r.Fail("解の数が負です");
    r.LineEnd();
    f.solutions = static_cast<int>(solutions);
    // The limit's eight characters, spaces included, become the limit box's text.
    for (int k = 0; k < 8; ++k) f.limit_text += r.Byte();
    f.limit = ParseLimit(f.limit_text);
    if (f.limit < 0) r.Fail("仮定法の回数上限「" + f.limit_text + "」が0から9999の整数ではありません");
    r.LineEnd();
    const long elapsed = r.Number(8);
    if (elapsed < 0) r.Fail("経過時間が負です");
    r.LineEnd();
    f.elapsed = static_cast<int>(elapsed);
  }
  const int layout = f.layout >= 0 ? f.layout : current_layout;
  if (layout == kFreeLayout) {
    f.has_starts = true;
    for (int j = 0; j < kFreeStarts; ++j) {
      for (int i = 0; i < kFreeStarts; ++i) {
        const char c = r.Byte();
        f.starts[j][i] = c == ' ' ? 0 : c == '1' ? 1 : -1;
      }
      r.LineEnd();
    }
  }
  r.End();
  return f;
}

void Solver::Apply(const FileContents& f, const std::string& path) {
  run->elapsed_offset = 0;
  stack.Clear();
  run->search.solution_count = 0;
  board.ClearPlanes(kRoles.given);
  run->edited_flag = 0;
  if (f.layout >= 0) model.layout = f.layout;
  if (f.diagonal >= 0) model.diagonal = f.diagonal == 1;
  const size_t cells = static_cast<size_t>(kField) * kField;
  auto put = [&](const int16_t* src, int slot) {
    for (int y = 1; y <= kField; ++y)
      for (int x = 1; x <= kField; ++x)
        board(x, y, slot) = src[static_cast<size_t>(y - 1) * kField + (x - 1)];
  };
  if (!f.snapshot) {
    put(f.planes.data(), kRoles.given);
  } else {
    for (int s = 1; s <= kBreakSlots; ++s) put(f.planes.data() + cells * (s - 1), s);
    stack.top = f.top;
    for (int k = 1; k <= f.top; ++k) stack[k] = f.stack[k];
    run->search.changed = f.changed;
    run->search.solution_count = f.solutions;
    solution_limit = f.limit;
    model.limit_text = f.limit_text;
    run->search.run_state = 2;
  }
  if (f.has_starts) {
    for (int j = 0; j < kFreeStarts; ++j)
      for (int i = 0; i < kFreeStarts; ++i)
        if (f.starts[j][i] >= 0) model.free.SetFlag(i + 1, j + 1, f.starts[j][i]);
    model.free.RecomputeCoverage();
  }
  run->current_path = path;
  last_saved = path;
  SyncRules();
  run->Loaded(f.snapshot ? f.elapsed : 0);
  texts.Update([&](RunTexts::Values& v) { v.path = path; });
}

// --------------------------------------------------------------- settings

std::string SettingsPath(const fw::WorkFolder& folder) { return folder.Folder().string() + "juhuku.ini"; }

bool ReadSettings(const fw::WorkFolder& folder) {
  std::ifstream in(SettingsPath(folder), std::ios::binary);
  if (!in) return true;
  char c = 0;
  return in.get(c) && c == '1';
}

void WriteSettings(const fw::WorkFolder& folder, bool same_name_avoid) {
  if (folder.no_save) return;
  std::error_code ec;
  std::filesystem::create_directories(folder.Folder(), ec);
  if (ec) throw fw::FileError(folder.Folder().string(), 0, 0, "フォルダを作れません（" + ec.message() + "）");
  const std::string path = SettingsPath(folder);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) throw fw::FileError(path, 0, 0, "ファイルを作れません");
  out.put(same_name_avoid ? '1' : '0');
  out.close();
  if (!out) throw fw::FileError(path, 0, 0, "ファイルに書き込めません");
}

}  // namespace overlap
