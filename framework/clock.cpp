/*
 * Provides the system clock's two readings (steady-clock seconds and local time via localtime_r)
 * and formats a tm for file names, adding 1900 to tm_year and 1 to the zero-based tm_mon.
 */
#include "framework/clock.h"

#include <chrono>
#include <cstdio>

namespace fw {

double SystemClock::NowSeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

std::tm SystemClock::LocalTime() {
  const std::time_t t = std::time(nullptr);
  std::tm out{};
  localtime_r(&t, &out);
  return out;
}

std::string DateTimeForName(const std::tm& t) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "%04d_%02d_%02d %02d_%02d_%02d", t.tm_year + 1900, t.tm_mon + 1,
                t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
  return buf;
}

}  // namespace fw
