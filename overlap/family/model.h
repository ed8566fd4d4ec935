#pragma once
// What the window of an overlap program shows and sets, as plain values: the
// layout, the check boxes, the limit box, the free grids and the texts drawn
// by a run. The window binds to these; a run copies what it reads at its
// start.
#include <mutex>
#include <string>
#include <vector>

#include "overlap/engine/geometry.h"

namespace overlap {

struct Model {
  explicit Model(int starts_x = 0, int starts_y = 0) : free(starts_x, starts_y) {}
  int layout = 0;                  // the preset in force, for a program that has presets
  bool diagonal = false;           // "斜め有り"
  bool frame_mode = false;         // "枠を設定"
  bool same_name_avoid = true;     // "同名ﾌｧｲﾙを回避"
  std::string limit_text = "100";  // the SolutionLimit box
  FreeLayout free;                 // GridStartFlags and BlockCoverage
};

// Texts a run leaves for the window. Written by the worker, read by the
// window, hence the lock.
class RunTexts {
 public:
  struct Values {
    std::string verdict;      // "かんぺき", "ばっど", "仮定法で完璧"
    std::string verdict_sub;  // "青・ピンクが答え"
    std::string cut_off;      // "多数解の為打ち切り"
    std::string path;         // the path shown at the top of the window
    std::vector<std::string> errors;  // file errors met during runs
  };
  Values Get() const {
    std::lock_guard<std::mutex> l(mu_);
    return v_;
  }
  template <class F>
  void Update(F f) {
    std::lock_guard<std::mutex> l(mu_);
    f(v_);
  }

 private:
  mutable std::mutex mu_;
  Values v_;
};

}  // namespace overlap
