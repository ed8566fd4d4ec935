// The puzzle file and the snapshot (BreakFile) of the cage program: fixed
// width single-byte text with CR LF line ends.
//
// The two files write cages differently: a puzzle file by letter ("a".."r",
// "A".."R"), a snapshot as a slot value like every other plane ("1".."9",
// "a".."x" for 10..33, "A".."E" for 34..38), so cage 21 is "A" in the one
// and "l" in the other.
#include <array>

#include "cage/cage_model.h"
#include "framework/snapshot_io.h"
#include "framework/text_io.h"

namespace cage {

namespace {

constexpr int kSnapshotSlots = kGivenPlane;  // slots 1..26

// Snapshot characters of slot values: digits, "a".."x" for 10..33 ("p" is
// 25, the mark of cells where solutions differ), "A".."E" for 34..38, "z"
// for 99.
const fw::PlaneChars& SlotChars() {
  static const fw::PlaneChars chars = fw::PlaneChars::Digits().Run('a', 'x', 10).Run('A', 'E', 34);
  return chars;
}

// Values a snapshot slot may hold: the value planes hold digits (the
// solution plane also 25 where solutions differ), the cage plane cage
// numbers; flags and counts are never used as indexes.
bool SlotValueFits(int slot, int v) {
  switch (slot) {
    case kBasePlane:
    case kCheckpointPlane:
    case kStartPlane:
    case kWorkPlane:
    case kGivenPlane:
      return v >= 0 && v <= 9;
    case kSolutionPlane:
      return (v >= 0 && v <= 9) || v == fw::kDisagree;
    case kCagePlane:
      return v == 0 || IsCageNumber(v);
    default:
      return true;
  }
}

// The largest file of each kind: a puzzle, and a snapshot with a full stack.
constexpr size_t kRows = 9 * (9 + 2);
constexpr size_t kTable = (kCageIndexes - 1) * 6;
constexpr size_t kMaxPuzzleBytes = 7 + kRows + 2 + kRows + 2 + kTable + 2 + kTable + 3 * 6;
constexpr size_t kMaxSnapshotBytes =
    7 + kSnapshotSlots * (kRows + 2) + 2 + 4 * kTable + 3 * 2 + 3 * 6 + 10 * kStackCapacity + 2 + 3 * 10;

// Everything a file holds, read in full before the model takes any of it.
struct FileContents {
  bool snapshot = false;
  FillOrder order = FillOrder::kSpecial;
  char code = '4';
  std::array<std::array<int16_t, 100>, kSnapshotSlots + 1> planes{};  // [slot][cell]
  CageFigures fig;
  int selected = 1;
  int16_t sum_entry = 0;
  int top = 1;
  std::array<int32_t, kStackCapacity> entries{};
  int changed = 0;
  int solutions = 0;
  int elapsed = 0;
};

void ReadOrderLine(fw::FixedReader& r, FileContents& f) {
  f.code = r.Byte();
  const std::optional<FillOrder> order = FillOrderOfCode(f.code);
  if (!order) r.Fail(fw::Shown(f.code) + "は数字の入れ方の記号ではありません（空白か1から7）");
  f.order = *order;
  r.Skip(4);
  r.LineEnd();
}

void ReadSelection(fw::FixedReader& r, FileContents& f) {
  fw::ReadCounter(r, 4);  // the current cage: always the selected one
  const long selected = r.Number(4);
  if (!IsCageNumber(static_cast<int>(selected)))
    r.Fail(std::to_string(selected) + "はケージの番号ではありません（1から18か21から38）");
  r.LineEnd();
  f.selected = static_cast<int>(selected);
  f.sum_entry = static_cast<int16_t>(fw::ReadCounter(r, 4));
}

void ReadTable(fw::FixedReader& r, int32_t* table) {
  for (int c = 1; c < kCageIndexes; ++c) table[c] = static_cast<int32_t>(fw::ReadCounter(r, 4));
}

void ReadPuzzle(fw::FixedReader& r, FileContents& f) {
  for (int y = 1; y <= 9; ++y) {
    for (int x = 1; x <= 9; ++x) {
      const char ch = r.Byte();
      if (ch != ' ' && (ch < '1' || ch > '9')) r.Fail(fw::Shown(ch) + "は問題の数字ではありません（空白か1から9）");
      f.planes[kGivenPlane][CellIndex(x, y)] = static_cast<int16_t>(ch == ' ' ? 0 : ch - '0');
    }
    r.LineEnd();
  }
  r.LineEnd();
  for (int y = 1; y <= 9; ++y) {
    for (int x = 1; x <= 9; ++x) {
      const char ch = r.Byte();
      const int c = CageOfLetter(ch);
      if (c < 0) r.Fail(fw::Shown(ch) + "はケージの文字ではありません（空白、aからr、AからR）");
      f.planes[kCagePlane][CellIndex(x, y)] = static_cast<int16_t>(c);
    }
    r.LineEnd();
  }
  r.LineEnd();
  ReadTable(r, f.fig.size);  // replaced by the recount; read to keep the layout
  r.LineEnd();
  ReadTable(r, f.fig.sum);
  ReadSelection(r, f);
}

void ReadSnapshot(fw::FixedReader& r, FileContents& f) {
  std::vector<int16_t> planes;
  fw::ReadPlanes(r, 1, kSnapshotSlots, 9, 9, SlotChars(),
                 [](int slot, int v) -> std::string {
                   if (v < 0) return "はスナップショットの文字ではありません";
                   if (!SlotValueFits(slot, v))
                     return "（" + std::to_string(v) + "）は第" + std::to_string(slot) + "面には入りません";
                   return "";
                 },
                 &planes);
  size_t at = 0;
  for (int s = 1; s <= kSnapshotSlots; ++s)
    for (int y = 1; y <= 9; ++y)
      for (int x = 1; x <= 9; ++x) f.planes[s][CellIndex(x, y)] = planes[at++];
  r.LineEnd();
  ReadTable(r, f.fig.size);
  r.LineEnd();
  ReadTable(r, f.fig.sum);
  r.LineEnd();
  ReadTable(r, f.fig.saved_size);
  r.LineEnd();
  ReadTable(r, f.fig.saved_sum);
  ReadSelection(r, f);
  const std::vector<int32_t> entries = fw::ReadStack(r, kStackCapacity, [](int32_t code) {
    return code >= 111 && code <= 999 && code / 10 % 10 >= 1 && code % 10 >= 1;
  });
  f.top = static_cast<int>(entries.size()) - 1;
  for (int k = 1; k <= f.top; ++k) f.entries[k] = entries[k];
  r.LineEnd();
  f.changed = static_cast<int>(fw::ReadCounter(r));
  f.solutions = static_cast<int>(fw::ReadCount(r, "解の数"));
  f.elapsed = static_cast<int>(fw::ReadCount(r, "経過時間"));
}

}  // namespace

std::string CageModel::PuzzleName() const {
  const FillOrderInfo& info = InfoOf(Order());
  return std::string("サム") + info.tag + "_" + fw::DateTimeForName(run->GetClock().LocalTime()) +
         (run->ProvisionalFlag() == 1 ? "仮" : "") + ".txt";
}

std::string CageModel::BreakName(int elapsed) const {
  const FillOrderInfo& info = InfoOf(Order());
  return "Break-v104-" + std::to_string(elapsed) + "-サム" + info.tag + "_" +
         fw::DateTimeForName(run->GetClock().LocalTime()) + ".txt";
}

fw::FileImage CageModel::PuzzleImage() {
  fw::FixedWriter w;
  w.Put(InfoOf(Order()).code);
  w.Put("    ");
  w.LineEnd();
  for (int y = 1; y <= 9; ++y) {
    for (int x = 1; x <= 9; ++x) {
      const int v = board(x, y, kGivenPlane);
      w.Put(v >= 1 && v <= 9 ? static_cast<char>('0' + v) : ' ');
    }
    w.LineEnd();
  }
  w.LineEnd();
  for (int y = 1; y <= 9; ++y) {
    for (int x = 1; x <= 9; ++x) w.Put(CageLetter(board(x, y, kCagePlane)));
    w.LineEnd();
  }
  w.LineEnd();
  for (int c = 1; c < kCageIndexes; ++c) fw::PutCounter(w, fig.size[c], 4);
  w.LineEnd();
  for (int c = 1; c < kCageIndexes; ++c) fw::PutCounter(w, fig.sum[c], 4);
  fw::PutCounter(w, selected_cage, 4);
  fw::PutCounter(w, selected_cage, 4);
  fw::PutCounter(w, fig.sum[selected_cage], 4);
  return {PuzzleName(), w.Bytes()};
}

fw::FileImage CageModel::BreakImage(int elapsed) {
  fw::FixedWriter w;
  w.Put(InfoOf(Order()).code);
  w.Put("    ");
  w.LineEnd();
  fw::PutPlanes(w, board, 1, kSnapshotSlots, 9, 9, SlotChars());
  w.LineEnd();
  for (const int32_t* table : {fig.size, fig.sum, fig.saved_size}) {
    for (int c = 1; c < kCageIndexes; ++c) fw::PutCounter(w, table[c], 4);
    w.LineEnd();
  }
  for (int c = 1; c < kCageIndexes; ++c) fw::PutCounter(w, fig.saved_sum[c], 4);
  fw::PutCounter(w, selected_cage, 4);
  fw::PutCounter(w, selected_cage, 4);
  fw::PutCounter(w, fig.sum[selected_cage], 4);
  fw::PutSearchState(w, stack, {run->search.changed, run->search.solution_count, elapsed});
  return {BreakName(elapsed), w.Bytes()};
}

void CageModel::Load(const std::string& path) {
  if (Busy()) return;
  FileContents f;
  f.snapshot = fw::IsSnapshotPath(path);
  {
    fw::FixedReader r(fw::ReadFile(path, f.snapshot ? kMaxSnapshotBytes : kMaxPuzzleBytes), path);
    if (f.snapshot) r.SetNote(fw::kSnapshotByName);
    ReadOrderLine(r, f);
    if (f.snapshot)
      ReadSnapshot(r, f);
    else
      ReadPuzzle(r, f);
    r.End();
  }

  // The file is sound: it replaces the puzzle.
  run->Loaded(0);
  run->colour_mode = 0;
  ClearAll();
  board.ClearPlanes(kGivenPlane);
  run->SetCurrentPath(path);
  order_.store(f.order);
  loaded_code = f.code;
  if (f.snapshot) {
    for (int s = 1; s <= kSnapshotSlots; ++s)
      for (int y = 1; y <= 9; ++y)
        for (int x = 1; x <= 9; ++x) board(x, y, s) = f.planes[s][CellIndex(x, y)];
    fig = f.fig;
    // The figures the search left are its scratch (each cage's missing
    // sum); the editor shows and saves the cages as entered, which the run
    // keeps in its saved copies. The search takes its figures from those.
    for (int c = 1; c < kCageIndexes; ++c) fig.sum[c] = f.fig.saved_sum[c];
    f.sum_entry = static_cast<int16_t>(f.fig.saved_sum[f.selected]);
    stack.Clear();
    stack.top = f.top;
    for (int k = 1; k <= f.top; ++k) stack[k] = f.entries[k];
    run->search.changed = f.changed;
    run->search.solution_count = f.solutions;
    run->search.run_state = 2;
  } else {
    for (int slot : {kGivenPlane, kCagePlane})
      for (int y = 1; y <= 9; ++y)
        for (int x = 1; x <= 9; ++x) board(x, y, slot) = f.planes[slot][CellIndex(x, y)];
    for (int c = 1; c < kCageIndexes; ++c) fig.sum[c] = f.fig.sum[c];
  }
  selected_cage = f.selected;
  sum_entry = f.sum_entry;
  fig.sum[selected_cage] = sum_entry;
  cell_edits_ = false;
  order_chosen_in_run_ = false;
  run->edited_flag = 0;
  SetLabel(1, "");
  RecountCages();
  rules_.Invalidate();
  flags_pending_ = false;
  run->Loaded(f.snapshot ? f.elapsed : 0);
  SetFileLine(path);
}

void CageModel::Save() {
  if (Busy()) return;
  StatusReset();
  run->colour_mode = 0;
  run->SetProvisionalFlag(0);
  if (run->edited_flag == 1) run->SavePuzzle();
  if (run->search.solution_count > 1) {
    run->SetProvisionalFlag(1);
    run->SavePuzzle();
  }
  run->edited_flag = 0;
  cell_edits_ = false;
  SetLabel(1, "");
}

}  // namespace cage
