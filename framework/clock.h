#pragma once
// Time as the run sees it: seconds on a monotonic scale for elapsed times,
// and the local date and time for file names. Tests inject a FakeClock.
#include <atomic>
#include <ctime>
#include <string>

namespace fw {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual double NowSeconds() = 0;
  virtual std::tm LocalTime() = 0;
};

class SystemClock : public Clock {
 public:
  double NowSeconds() override;
  std::tm LocalTime() override;
};

class FakeClock : public Clock {
 public:
  double NowSeconds() override { return now_.load(); }
  std::tm LocalTime() override { return local_; }
  void Set(double s) { now_ = s; }
  void Advance(double s) { now_ = now_.load() + s; }
  std::tm local_{};

 private:
  std::atomic<double> now_{1000.0};
};

// "YYYY/MM/DD HH:MM:SS" with "/" and ":" turned into "_": the date-and-time
// part of the file names that carry one.
std::string DateTimeForName(const std::tm& t);

}  // namespace fw
