/*
 * Keeps bit masks of candidate digits for a set of board cells and narrows them by constraint
 * propagation for a trial search. Reset, then AddCell, AddUnit, AddRelation, AddPair and AddSum,
 * collect the rules into growable lists. Finish packs those lists into flat arrays, where group
 * g's items run from start[g] to start[g+1], and it sizes every work store, so Finish must come
 * before Start. Start loads the masks from a board plane and calls Propagate. Each narrowing goes
 * through Set, which pushes the old mask onto the trail, files the cell by its candidate count and
 * queues it. Undo pops the trail back to a Mark, and ChooseCell picks the cell of the next guess.
 */
#include "framework/candidate_search.h"

#include <algorithm>

#include "framework/cell_board.h"

namespace fw {

// Discards any earlier description. The counts and flat arrays that Finish builds are stale until
// Finish runs again.
void CandidateSearch::Reset(int max_digit, int extent_x, int extent_y) {
  max_digit_ = max_digit;
  all_ = DigitRange(1, max_digit);
  extent_x_ = extent_x;
  extent_y_ = extent_y;
  contradiction_ = false;
  choice_ = CellChoice::kFewest;
  // -1 marks a board position that is not a cell of the search; AddCell replaces it with an index.
  index_of_.assign(static_cast<size_t>(extent_x) * extent_y, -1);
  cell_x_.clear();
  cell_y_.clear();
  unit_list_.clear();
  relations_.clear();
  arc_list_.clear();
  sums_.clear();
  sum_cells_.clear();
}

// The coordinates must lie inside the extents given to Reset, since they index index_of_ directly.
// Adding the same position again returns its first index and adds nothing.
int CandidateSearch::AddCell(int x, int y) {
  int& index = index_of_[static_cast<size_t>(y) * extent_x_ + x];
  if (index >= 0) return index;
  index = static_cast<int>(cell_x_.size());
  cell_x_.push_back(static_cast<int16_t>(x));
  cell_y_.push_back(static_cast<int16_t>(y));
  // Each cell gets an arc list here so that AddPair can index it by cell.
  arc_list_.emplace_back();
  return index;
}

int CandidateSearch::CellAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= extent_x_ || y >= extent_y_) return -1;
  return index_of_[static_cast<size_t>(y) * extent_x_ + x];
}

void CandidateSearch::AddUnit(const std::vector<int>& cells) { unit_list_.push_back(cells); }

// Stores the pair as two arcs, one on each cell. The forward flag tells Propagate whether to read
// the relation's forward table or its backward one.
void CandidateSearch::AddPair(int a, int b, int relation) {
  arc_list_[a].push_back({b, relation, true});
  arc_list_[b].push_back({a, relation, false});
}

// A sum keeps only a range into the shared sum_cells_ list.
void CandidateSearch::AddSum(const std::vector<int>& cells, int sum) {
  sums_.push_back({static_cast<int>(sum_cells_.size()), static_cast<int>(cells.size()), sum});
  sum_cells_.insert(sum_cells_.end(), cells.begin(), cells.end());
}

void CandidateSearch::Finish() {
  const int cells = Cells();
  const int units = static_cast<int>(unit_list_.size());
  const int sums = static_cast<int>(sums_.size());

  // Units and, per cell, the units it lies in.
  unit_start_.assign(1, 0);
  unit_cells_.clear();
  unit_exact_.clear();
  std::vector<std::vector<int>> of_cell(cells);
  for (int u = 0; u < units; ++u) {
    for (int c : unit_list_[u]) {
      unit_cells_.push_back(c);
      of_cell[c].push_back(u);
    }
    unit_start_.push_back(static_cast<int>(unit_cells_.size()));
    // A unit counts as exact only when its size equals max_digit. Only exact units are marked
    // dirty by Propagate and give their digits to crosses.
    unit_exact_.push_back(static_cast<int>(unit_list_[u].size()) == max_digit_);
  }
  cell_unit_start_.assign(1, 0);
  cell_units_.clear();
  for (int c = 0; c < cells; ++c) {
    cell_units_.insert(cell_units_.end(), of_cell[c].begin(), of_cell[c].end());
    cell_unit_start_.push_back(static_cast<int>(cell_units_.size()));
  }

  arc_start_.assign(1, 0);
  arcs_.clear();
  for (int c = 0; c < cells; ++c) {
    arcs_.insert(arcs_.end(), arc_list_[c].begin(), arc_list_[c].end());
    arc_start_.push_back(static_cast<int>(arcs_.size()));
  }

  std::vector<std::vector<int>> sums_of(cells);
  for (int s = 0; s < sums; ++s)
    for (int i = 0; i < sums_[s].count; ++i) sums_of[sum_cells_[sums_[s].first + i]].push_back(s);
  cell_sum_start_.assign(1, 0);
  cell_sums_.clear();
  for (int c = 0; c < cells; ++c) {
    cell_sums_.insert(cell_sums_.end(), sums_of[c].begin(), sums_of[c].end());
    cell_sum_start_.push_back(static_cast<int>(cell_sums_.size()));
  }

  // Every set of distinct digits, filed by its size and total.
  const int max_total = max_digit_ * (max_digit_ + 1) / 2;
  // Slot size*(max_total+1)+total, plus one trailing end entry. For max_digit 9, max_total is 45,
  // so there are 10*46+1 = 461 entries.
  combo_start_.assign(static_cast<size_t>(max_digit_ + 1) * (max_total + 1) + 1, 0);
  combo_masks_.clear();
  // With no sums, every entry stays 0, so every slot's range is empty.
  if (sums > 0) {
    std::vector<std::vector<Mask>> filed(combo_start_.size() - 1);
    // Bit d-1 of set stands for digit d, and the shift by one moves it to the Mask convention. For
    // example, set 0b101 holds digits 1 and 3, which gives size 2, total 4 and mask 0b1010.
    for (unsigned set = 0; set < (1u << max_digit_); ++set) {
      int size = 0, total = 0;
      for (int d = 1; d <= max_digit_; ++d)
        if (set & (1u << (d - 1))) ++size, total += d;
      filed[static_cast<size_t>(size) * (max_total + 1) + total].push_back(static_cast<Mask>(set << 1));
    }
    for (size_t i = 0; i < filed.size(); ++i) {
      combo_start_[i] = static_cast<int>(combo_masks_.size());
      combo_masks_.insert(combo_masks_.end(), filed[i].begin(), filed[i].end());
    }
    combo_start_.back() = static_cast<int>(combo_masks_.size());
  }

  // Crosses of every pair of groups sharing two cells or more, found
  // through the groups of each cell. Only groups with distinct digits take
  // part (all do); a unit gives its digits only when it holds all of them.
  const int groups = units + sums;
  std::vector<std::vector<int>> members(groups), groups_of(cells);
  for (int u = 0; u < units; ++u) members[u] = unit_list_[u];
  for (int g = 0; g < sums; ++g)
    members[units + g].assign(sum_cells_.begin() + sums_[g].first,
                              sum_cells_.begin() + sums_[g].first + sums_[g].count);
  for (int g = 0; g < groups; ++g)
    for (int c : members[g]) groups_of[c].push_back(g);
  crosses_.clear();
  cross_cells_.clear();
  group_cross_start_.assign(1, 0);
  std::vector<int> shared_count(groups, 0);
  std::vector<char> in_from(cells, 0), in_to(cells, 0);
  for (int g = 0; g < groups; ++g) {
    // A sum always gives its digits. A unit gives them only if it is exact.
    const bool gives = g >= units || unit_exact_[g];
    std::vector<int> partners;
    if (gives) {
      for (int c : members[g])
        for (int h : groups_of[c])
          if (h != g && shared_count[h]++ == 1) partners.push_back(h);
      for (int c : members[g]) in_from[c] = 1;
      for (int h : partners) {
        for (int c : members[h]) in_to[c] = 1;
        // A Cross lists, in order: the cells of g inside h, the cells of g outside h, and the
        // cells of h outside g.
        Cross x{};
        x.shared = static_cast<int>(cross_cells_.size());
        for (int c : members[g])
          if (in_to[c]) cross_cells_.push_back(c);
        x.rest_from = static_cast<int>(cross_cells_.size());
        for (int c : members[g])
          if (!in_to[c]) cross_cells_.push_back(c);
        x.rest_to = static_cast<int>(cross_cells_.size());
        for (int c : members[h])
          if (!in_from[c]) cross_cells_.push_back(c);
        x.end = static_cast<int>(cross_cells_.size());
        // A cross is kept only if h has cells outside g, since otherwise there is nothing to
        // remove.
        if (x.end > x.rest_to) crosses_.push_back(x);
        for (int c : members[h]) in_to[c] = 0;
      }
      for (int c : members[g]) in_from[c] = 0;
      // Only the counters touched for g are reset, so the cost follows g's neighbourhood rather
      // than the number of groups.
      for (int c : members[g])
        for (int h : groups_of[c]) shared_count[h] = 0;
    }
    group_cross_start_.push_back(static_cast<int>(crosses_.size()));
  }

  filed_ = cells >= kFiledFrom;
  // Below kFiledFrom both strides are 0, so the bucket stores are empty and Refile returns at
  // once.
  bucket_stride_ = filed_ ? (cells + 63) / 64 : 0;
  summary_stride_ = (bucket_stride_ + 63) / 64;
  bucket_words_.assign(static_cast<size_t>(max_digit_ + 1) * bucket_stride_, 0);
  bucket_summary_.assign(static_cast<size_t>(max_digit_ + 1) * summary_stride_, 0);
  mask_.assign(cells, all_);
  // Refiling from an empty mask puts every cell into bucket max_digit.
  for (int c = 0; c < cells; ++c) Refile(c, 0, all_);
  assigned_ = 0;
  // Every change removes at least one digit, so a cell changes at most
  // max_digit times along one path of the search.
  trail_.assign(static_cast<size_t>(cells) * (max_digit_ + 1) + 1, {0, 0});
  trail_size_ = 0;
  // queued_ keeps each cell in the queue at most once, so the cell count bounds its size.
  queue_.assign(cells + 1, 0);
  queued_.assign(cells, 0);
  queue_size_ = 0;
  dirty_.assign(units + sums + 1, 0);
  is_dirty_.assign(units + sums, 0);
  dirty_size_ = 0;
}

// Intersects the mask with keep. An unchanged mask leaves no trail entry. A mask that ends empty
// is still recorded, so Undo restores it.
bool CandidateSearch::Set(int c, Mask keep) {
  const Mask old = mask_[c];
  const Mask now = old & keep;
  if (now == old) return true;
  trail_[trail_size_++] = {c, old};
  mask_[c] = now;
  Refile(c, old, now);
  if (now == 0) return false;
  // now is a strict subset of old and is not empty, so old had at least two digits. Each cell is
  // therefore counted once when it becomes single.
  if (SingleBit(now)) ++assigned_;
  if (!queued_[c]) {
    queued_[c] = 1;
    queue_[queue_size_++] = c;
  }
  return true;
}

// On failure the pending queue and dirty groups are dropped, so the next Propagate starts clean.
// The changed masks stay until Undo.
bool CandidateSearch::Restrict(int c, Mask keep) {
  if (Set(c, keep)) return true;
  ClearPending();
  return false;
}

// Popping in reverse order leaves each cell with its oldest mask past mark. A cell emptied by a
// failed Set was never counted, so it is not uncounted.
void CandidateSearch::Undo(int mark) {
  while (trail_size_ > mark) {
    const TrailEntry& e = trail_[--trail_size_];
    if (SingleBit(mask_[e.cell]) && !SingleBit(e.old)) --assigned_;
    Refile(e.cell, mask_[e.cell], e.old);
    mask_[e.cell] = e.old;
  }
}

void CandidateSearch::ClearPending() {
  while (queue_size_ > 0) queued_[queue_[--queue_size_]] = 0;
  while (dirty_size_ > 0) is_dirty_[dirty_[--dirty_size_]] = 0;
}

bool CandidateSearch::Start(const CellBoard& board, int plane) {
  // Undo, then the bucket reset and the refile from 0, rebuild the filing from scratch for the new
  // masks.
  Undo(0);
  ClearPending();
  assigned_ = 0;
  ClearBuckets();
  for (int c = 0; c < Cells(); ++c) {
    const int v = board(cell_x_[c], cell_y_[c], plane);
    // A value outside 1..max_digit, 0 among them, leaves every digit open.
    mask_[c] = v >= 1 && v <= max_digit_ ? static_cast<Mask>(1u << v) : all_;
    Refile(c, 0, mask_[c]);
    if (SingleBit(mask_[c])) ++assigned_;
    queued_[c] = 1;
    queue_[queue_size_++] = c;
  }
  // Hidden singles and sums are looked at even where no cell changed.
  const int groups = static_cast<int>(is_dirty_.size());
  for (int g = 0; g < groups; ++g) {
    is_dirty_[g] = 1;
    dirty_[dirty_size_++] = g;
  }
  // The contradiction is checked after the masks are loaded, so Candidates still reads the board's
  // values.
  if (contradiction_) {
    ClearPending();
    return false;
  }
  return Propagate();
}

// once collects the digits seen in at least one cell, and twice those seen in two or more. For
// masks {1,2} and {2,3}, once is {1,2,3}, twice is {2} and alone is {1,3}.
bool CandidateSearch::CheckUnit(int u) {
  const int* begin = unit_cells_.data() + unit_start_[u];
  const int* end = unit_cells_.data() + unit_start_[u + 1];
  Mask once = 0, twice = 0, placed = 0;
  for (const int* p = begin; p != end; ++p) {
    const Mask m = mask_[*p];
    twice |= once & m;
    once |= m;
    if (SingleBit(m)) placed |= m;
  }
  if (once != all_) return false;  // a digit with no place left
  const Mask alone = once & ~twice;
  for (const int* p = begin; alone != 0 && p != end; ++p) {
    const Mask m = mask_[*p];
    const Mask h = m & alone;
    // h == m means the cell already holds only its lone digits.
    if (h == 0 || h == m) continue;
    if (!SingleBit(h)) return false;  // two digits that each have only this cell
    if (!Set(*p, h)) return false;
  }
  // A placed digit already left every unit of its cell.
  return CheckCrosses(u, static_cast<Mask>(all_ & ~placed));
}

// For each cross of group, the digits group needs that lie in the shared cells but in none of its
// other cells are confined to the shared cells. They are then removed from the partner's other
// cells.
bool CandidateSearch::CheckCrosses(int group, Mask needed) {
  for (int k = group_cross_start_[group]; k < group_cross_start_[group + 1]; ++k) {
    const Cross& x = crosses_[k];
    Mask inside = 0;
    for (int i = x.shared; i < x.rest_from; ++i) inside |= mask_[cross_cells_[i]];
    Mask confined = needed & inside;
    // The scan stops as soon as no confined digit is left.
    for (int i = x.rest_from; confined != 0 && i < x.rest_to; ++i) confined &= ~mask_[cross_cells_[i]];
    if (confined == 0) continue;
    for (int i = x.rest_to; i < x.end; ++i)
      if (!Set(cross_cells_[i], static_cast<Mask>(~confined))) return false;
  }
  return true;
}

bool CandidateSearch::CheckSum(int s) {
  const Sum& sum = sums_[s];
  const int* cells = sum_cells_.data() + sum.first;
  Mask placed = 0, any = 0;
  for (int i = 0; i < sum.count; ++i) {
    const Mask m = mask_[cells[i]];
    if (SingleBit(m)) {
      // Two decided cells that share a digit break distinctness.
      if (placed & m) return false;
      placed |= m;
    }
    any |= m;
  }
  const int max_total = max_digit_ * (max_digit_ + 1) / 2;
  if (sum.count > max_digit_ || sum.total < 0 || sum.total > max_total) return false;
  const size_t slot = static_cast<size_t>(sum.count) * (max_total + 1) + sum.total;
  Mask possible = 0, required = all_;
  for (int k = combo_start_[slot]; k < combo_start_[slot + 1]; ++k) {
    const Mask set = combo_masks_[k];
    // A digit set stays only if it contains every placed digit, uses no digit missing from all
    // cells, and offers each cell one of its digits. possible is the union of the sets kept, and
    // required is their intersection.
    if ((set & placed) != placed || (set & ~any) != 0) continue;
    bool fits = true;
    for (int i = 0; i < sum.count && fits; ++i) fits = (mask_[cells[i]] & set) != 0;
    if (!fits) continue;
    possible |= set;
    required &= set;
  }
  if (possible == 0) return false;
  for (int i = 0; i < sum.count; ++i) {
    const Mask m = mask_[cells[i]];
    // Decided cells already lie within possible. Open cells also lose the placed digits, since the
    // digits are distinct.
    if (!Set(cells[i], SingleBit(m) ? possible : static_cast<Mask>(possible & ~placed))) return false;
  }
  // A digit every completion uses, with one cell left that can hold it.
  for (Mask need = required & ~placed; need != 0; need &= need - 1) {
    // need & -need isolates the lowest set bit, the next required digit.
    const Mask d = need & -need;
    int at = -1, places = 0;
    for (int i = 0; i < sum.count; ++i)
      if (mask_[cells[i]] & d) at = cells[i], ++places;
    if (places == 0) return false;
    if (places == 1 && !Set(at, d)) return false;
  }
  // Sum s is group units+s in the cross tables.
  return CheckCrosses(static_cast<int>(unit_exact_.size()) + s, required);
}

// Pops cells last in, first out, and removes a decided digit from every cell in each of the cell's
// units. It applies the cell's arcs and marks its exact units and sums dirty. Once the queue is
// empty it checks the dirty groups, which can queue cells again, and it repeats until both lists
// are empty.
bool CandidateSearch::Propagate() {
  const int units = static_cast<int>(unit_exact_.size());
  for (;;) {
    while (queue_size_ > 0) {
      const int c = queue_[--queue_size_];
      queued_[c] = 0;
      const Mask m = mask_[c];
      const int* u = cell_units_.data() + cell_unit_start_[c];
      const int* u_end = cell_units_.data() + cell_unit_start_[c + 1];
      if (SingleBit(m)) {
        for (const int* pu = u; pu != u_end; ++pu) {
          const int* p = unit_cells_.data() + unit_start_[*pu];
          const int* p_end = unit_cells_.data() + unit_start_[*pu + 1];
          for (; p != p_end; ++p)
            if (*p != c && (mask_[*p] & m) && !Set(*p, static_cast<Mask>(~m))) goto fail;
        }
      }
      for (const int* pu = u; pu != u_end; ++pu)
        if (unit_exact_[*pu] && !is_dirty_[*pu]) {
          is_dirty_[*pu] = 1;
          dirty_[dirty_size_++] = *pu;
        }
      for (int k = cell_sum_start_[c]; k < cell_sum_start_[c + 1]; ++k) {
        const int g = units + cell_sums_[k];
        if (!is_dirty_[g]) {
          is_dirty_[g] = 1;
          dirty_[dirty_size_++] = g;
        }
      }
      for (int k = arc_start_[c]; k < arc_start_[c + 1]; ++k) {
        const Arc& a = arcs_[k];
        const Relation& r = relations_[a.relation];
        const Mask* table = a.forward ? r.forward : r.backward;
        Mask allowed = 0;
        // A queued mask is never empty, because Set fails before queuing. For "<" with a's mask
        // {2,5}, allowed is forward[2] | forward[5], that is {3..max_digit}.
        for (Mask rest = m; rest != 0; rest &= rest - 1) allowed |= table[LowestDigit(rest)];
        if (!Set(a.other, allowed)) goto fail;
      }
    }
    if (dirty_size_ == 0) return true;
    while (dirty_size_ > 0) {
      const int g = dirty_[--dirty_size_];
      is_dirty_[g] = 0;
      if (!(g < units ? CheckUnit(g) : CheckSum(g - units))) goto fail;
    }
  }
// The masks keep their partial changes; the caller undoes to its mark.
fail:
  ClearPending();
  return false;
}

int CandidateSearch::ChooseCell() const {
  // 99 exceeds any candidate count, since a Mask holds at most 16 digits.
  int best = -1, best_count = 99;
  const int cells = Cells();
  if (choice_ == CellChoice::kFewest && filed_) {
    // Buckets are scanned from 2 upward, so the first hit is the earliest cell with the fewest
    // candidates.
    for (int k = 2; k <= max_digit_; ++k) {
      const int c = FirstFiled(k);
      if (c >= 0) return c;
    }
    return -1;
  }
  if (choice_ == CellChoice::kFewest) {
    for (int c = 0; c < cells; ++c) {
      const int k = CountBits(mask_[c]);
      if (k > 1 && k < best_count) {
        best = c;
        best_count = k;
        if (k == 2) break;
      }
    }
    return best;
  }
  // Fewest candidates per undecided related cell: k / (1 + related), the
  // smallest ratio first, the earliest cell on ties.
  int best_related = 0;
  for (int c = 0; c < cells; ++c) {
    const int k = CountBits(mask_[c]);
    if (k <= 1) continue;
    int related = 1;
    // related counts each arc whose other cell is still open, plus one.
    for (int a = arc_start_[c]; a < arc_start_[c + 1]; ++a) related += !SingleBit(mask_[arcs_[a].other]);
    // Compares k/related with best_count/best_related by cross-multiplying. For best 2/1 against a
    // new cell 3/4, 3*1 < 2*4, so the new cell wins. The strict < keeps the earlier cell on ties.
    if (best < 0 || k * best_related < best_count * related) {
      best = c;
      best_count = k;
      best_related = related;
    }
  }
  return best;
}

// A summary bit is set exactly when its word of the bucket is nonzero. So the first set summary
// bit, then the first set bit of that word, give the smallest cell index.
int CandidateSearch::FirstFiled(int k) const {
  const uint64_t* summary = bucket_summary_.data() + static_cast<size_t>(k) * summary_stride_;
  for (int s = 0; s < summary_stride_; ++s)
    if (summary[s] != 0) {
      const int w = s * 64 + __builtin_ctzll(summary[s]);
      const uint64_t word = bucket_words_[static_cast<size_t>(k) * bucket_stride_ + w];
      return w * 64 + __builtin_ctzll(word);
    }
  return -1;
}

void CandidateSearch::ClearBuckets() {
  std::fill(bucket_words_.begin(), bucket_words_.end(), 0);
  std::fill(bucket_summary_.begin(), bucket_summary_.end(), 0);
}

// Board positions that are not cells of the search keep their values.
void CandidateSearch::WriteAssigned(CellBoard& board, int plane) const {
  for (int c = 0; c < Cells(); ++c) {
    const Mask m = mask_[c];
    board(cell_x_[c], cell_y_[c], plane) = static_cast<int16_t>(SingleBit(m) ? LowestDigit(m) : 0);
  }
}

}  // namespace fw
