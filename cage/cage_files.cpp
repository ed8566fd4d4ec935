// The puzzle file and the snapshot (BreakFile) of the cage program: fixed
// width single-byte text with CR LF line ends.
//
// The two files write cages differently: a puzzle file by letter ("a".."r",
// "A".."R"), a snapshot as a slot value like every other plane ("1".."9",
// "a".."x" for 10..33, "A".."E" for 34..38), so cage 21 is "A" in the one
// and "l" in the other.
#include <array>

#include "cage/cage_model.h"
#include "framework/text_io.h"

namespace cage {

namespace {

constexpr int kSnapshotSlots = kGivenPlane;  // slots 1..26

// A number right-aligned in its field; one longer than the field is cut to
// the field's width so that the layout keeps its line lengths.
void Field(fw::FixedWriter& w, long value, int width) {
  std::string s = std::to_string(value);
  if (static_cast<int>(s.size()) < width)
    s.insert(0, width - s.size(), ' ');
  else
    s.resize(width);
  w.Put(s);
  w.LineEnd();
}

long ReadField(fw::FixedReader& r, int width) {
  const long v = r.Number(width);
  r.LineEnd();
  return v;
}

// Snapshot character of a slot value; a value with no character repeats
// the one written before it.
char SlotChar(int v, char previous) {
  if (v == 0) return ' ';
  if (v >= 1 && v <= 9) return static_cast<char>('0' + v);
  if (v >= 10 && v <= 33) return static_cast<char>('a' + v - 10);
  if (v >= 34 && v <= 38) return static_cast<char>('A' + v - 34);
  if (v == 99) return 'z';
  return previous;
}

int SlotValue(char ch) {
  if (ch == ' ') return 0;
  if (ch >= '1' && ch <= '9') return ch - '0';
  if (ch >= 'a' && ch <= 'x') return ch - 'a' + 10;
  if (ch >= 'A' && ch <= 'E') return ch - 'A' + 34;
  if (ch == 'z') return 99;
  return -1;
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

std::string Quoted(char ch) {
  if (ch >= 0x20 && ch < 0x7F) return std::string("\"") + ch + "\"";
  char buf[16];
  std::snprintf(buf, sizeof buf, "byte 0x%02X", static_cast<unsigned char>(ch));
  return buf;
}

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
  if (!order) r.Fail(Quoted(f.code) + " is not a fill-order code (\" \" or \"1\" to \"7\")");
  f.order = *order;
  r.Skip(4);
  r.LineEnd();
}

void ReadSelection(fw::FixedReader& r, FileContents& f) {
  ReadField(r, 4);  // the current cage: always the selected one
  const long selected = r.Number(4);
  if (!IsCageNumber(static_cast<int>(selected)))
    r.Fail(std::to_string(selected) + " is not a cage number (1 to 18 or 21 to 38)");
  r.LineEnd();
  f.selected = static_cast<int>(selected);
  f.sum_entry = static_cast<int16_t>(ReadField(r, 4));
}

void ReadTable(fw::FixedReader& r, int32_t* table) {
  for (int c = 1; c < kCageIndexes; ++c) table[c] = static_cast<int32_t>(ReadField(r, 4));
}

void ReadPuzzle(fw::FixedReader& r, FileContents& f) {
  for (int y = 1; y <= 9; ++y) {
    for (int x = 1; x <= 9; ++x) {
      const char ch = r.Byte();
      if (ch != ' ' && (ch < '1' || ch > '9')) r.Fail(Quoted(ch) + " is not a given digit (\" \" or \"1\" to \"9\")");
      f.planes[kGivenPlane][CellIndex(x, y)] = static_cast<int16_t>(ch == ' ' ? 0 : ch - '0');
    }
    r.LineEnd();
  }
  r.LineEnd();
  for (int y = 1; y <= 9; ++y) {
    for (int x = 1; x <= 9; ++x) {
      const char ch = r.Byte();
      const int c = CageOfLetter(ch);
      if (c < 0) r.Fail(Quoted(ch) + " is not a cage letter (\" \", \"a\" to \"r\" or \"A\" to \"R\")");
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
  for (int s = 1; s <= kSnapshotSlots; ++s) {
    for (int y = 1; y <= 9; ++y) {
      for (int x = 1; x <= 9; ++x) {
        const char ch = r.Byte();
        const int v = SlotValue(ch);
        if (v < 0) r.Fail(Quoted(ch) + " is not a slot character");
        if (!SlotValueFits(s, v))
          r.Fail(Quoted(ch) + " (" + std::to_string(v) + ") cannot stand in slot " + std::to_string(s));
        f.planes[s][CellIndex(x, y)] = static_cast<int16_t>(v);
      }
      r.LineEnd();
    }
    r.LineEnd();
  }
  r.LineEnd();
  ReadTable(r, f.fig.size);
  r.LineEnd();
  ReadTable(r, f.fig.sum);
  r.LineEnd();
  ReadTable(r, f.fig.saved_size);
  r.LineEnd();
  ReadTable(r, f.fig.saved_sum);
  ReadSelection(r, f);
  const long top = r.Number(8);
  if (top < 1 || top >= kStackCapacity)
    r.Fail("stack height " + std::to_string(top) + " is outside 1 to " + std::to_string(kStackCapacity - 1));
  r.LineEnd();
  f.top = static_cast<int>(top);
  for (int k = 1; k <= f.top; ++k) {
    const long code = r.Number(8);
    // Entry 1 is the base of the stack, never a guess.
    const bool ok = k == 1 ? code >= 0
                           : code >= 111 && code <= 999 && code / 100 >= 1 && code / 10 % 10 >= 1 && code % 10 >= 1;
    if (!ok) r.Fail(std::to_string(code) + " is not a guess (row, column and digit, each 1 to 9)");
    r.LineEnd();
    f.entries[k] = static_cast<int32_t>(code);
  }
  r.LineEnd();
  f.changed = static_cast<int>(ReadField(r, 8));
  const long solutions = r.Number(8);
  if (solutions < 0) r.Fail("the solution count is negative");
  r.LineEnd();
  f.solutions = static_cast<int>(solutions);
  const long elapsed = r.Number(8);
  if (elapsed < 0) r.Fail("the elapsed time is negative");
  r.LineEnd();
  f.elapsed = static_cast<int>(elapsed);
}

}  // namespace

std::string CageModel::PuzzleName() const {
  const FillOrderInfo& info = InfoOf(Order());
  return std::string("サム") + info.tag + "_" + fw::DateTimeForName(run->GetClock().LocalTime()) +
         (run->provisional_flag == 1 ? "仮" : "") + ".txt";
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
  for (int c = 1; c < kCageIndexes; ++c) Field(w, fig.size[c], 4);
  w.LineEnd();
  for (int c = 1; c < kCageIndexes; ++c) Field(w, fig.sum[c], 4);
  Field(w, selected_cage, 4);
  Field(w, selected_cage, 4);
  Field(w, fig.sum[selected_cage], 4);
  return {PuzzleName(), w.Bytes()};
}

fw::FileImage CageModel::BreakImage(int elapsed) {
  fw::FixedWriter w;
  w.Put(InfoOf(Order()).code);
  w.Put("    ");
  w.LineEnd();
  char previous = ' ';
  for (int s = 1; s <= kSnapshotSlots; ++s) {
    for (int y = 1; y <= 9; ++y) {
      for (int x = 1; x <= 9; ++x) {
        previous = SlotChar(board(x, y, s), previous);
        w.Put(previous);
      }
      w.LineEnd();
    }
    w.LineEnd();
  }
  w.LineEnd();
  for (const int32_t* table : {fig.size, fig.sum, fig.saved_size}) {
    for (int c = 1; c < kCageIndexes; ++c) Field(w, table[c], 4);
    w.LineEnd();
  }
  for (int c = 1; c < kCageIndexes; ++c) Field(w, fig.saved_sum[c], 4);
  Field(w, selected_cage, 4);
  Field(w, selected_cage, 4);
  Field(w, fig.sum[selected_cage], 4);
  fw::PutStack(w, stack);
  w.LineEnd();
  Field(w, run->search.changed, 8);
  Field(w, run->search.solution_count, 8);
  Field(w, elapsed, 8);
  return {BreakName(elapsed), w.Bytes()};
}

void CageModel::Load(const std::string& path) {
  if (Busy()) return;
  FileContents f;
  f.snapshot = fw::IsSnapshotPath(path);
  {
    fw::FixedReader r(fw::ReadWholeFile(path), path);
    ReadOrderLine(r, f);
    if (f.snapshot)
      ReadSnapshot(r, f);
    else
      ReadPuzzle(r, f);
  }

  // The file is sound: it replaces the puzzle.
  run->Loaded(0);
  run->colour_mode = 0;
  ClearAll();
  board.ClearPlanes(kGivenPlane);
  run->current_path = path;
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
  run->provisional_flag = 0;
  if (run->edited_flag == 1) run->SavePuzzle();
  if (run->search.solution_count > 1) {
    run->provisional_flag = 1;
    run->SavePuzzle();
  }
  run->edited_flag = 0;
  cell_edits_ = false;
  SetLabel(1, "");
}

}  // namespace cage
