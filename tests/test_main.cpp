/*
 * Runs every test with a rule-gap handler installed, so any reported rule gap fails the running
 * test.
 */
#include <gtest/gtest.h>

#include "framework/trial_search.h"

namespace {
void FailOnRuleGap(const char* what) { ADD_FAILURE() << "rule gap: " << what; }
}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  fw::SetRuleGapHandler(&FailOnRuleGap);
  return RUN_ALL_TESTS();
}
