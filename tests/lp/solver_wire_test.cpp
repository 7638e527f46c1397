// The messages of the solver's process come back field for field: every field of each one
// set to something other than its default survives the round trip, every shorter piece of
// it reads as a message still on its way, and bytes that no process sends are refused.
#include "lp/solver_wire.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>

namespace spotplan::lp::wire {
namespace {

// Every field set away from its default. The structured bindings name every field: a field
// added to a message does not compile here until it is set, and the round trip then shows
// whether the wire carries it.
SolverOutcome every_field_set() {
  SolverOutcome o;
  auto& [call_worked, failure, cbc_status, cbc_secondary, proven_infeasible, continuous_unbounded, out_of_time, cut_off,
         values, objective, best_bound, handover_seconds, solve_seconds] = o;
  call_worked = true;
  failure = std::string("not a failure, just text with a \0 inside", 41);
  cbc_status = 1;
  cbc_secondary = 4;
  proven_infeasible = true;
  continuous_unbounded = true;
  out_of_time = true;
  cut_off = true;
  values = {0.0, 1.0, -2.5, 1e300, 0.1};
  objective = 123.456;
  best_bound = -120.5;
  handover_seconds = 0.25;
  solve_seconds = 3.5;
  return o;
}

ProgressMessage progress_with_every_field_set() {
  ProgressMessage m;
  auto& [seconds, best_objective, gap] = m;
  seconds = 12.5;
  best_objective = 75'535.34;
  gap = 0.032;
  return m;
}

PlanMessage plan_with_every_field_set() {
  PlanMessage m;
  auto& [objective, bound, values] = m;
  objective = 98.0;
  bound = 50.0;
  values = {1.0, 0.0, 1.0};
  return m;
}

std::vector<Message> messages() {
  return {every_field_set(),           progress_with_every_field_set(),
          plan_with_every_field_set(), SolverOutcome{},
          ProgressMessage{},           PlanMessage{}};
}

TEST(SolverWire, EveryFieldOfEveryMessageSurvivesTheRoundTrip) {
  ASSERT_NE(std::get<SolverOutcome>(messages()[0]), SolverOutcome{});
  ASSERT_NE(std::get<ProgressMessage>(messages()[1]), ProgressMessage{});
  ASSERT_NE(std::get<PlanMessage>(messages()[2]), PlanMessage{});
  for (const Message& sent : messages()) {
    SCOPED_TRACE(sent.index());
    const std::string bytes = encode(sent);
    const Decoded got = decode(bytes);
    ASSERT_EQ(got.result, Decoded::Result::whole);
    EXPECT_EQ(got.used, bytes.size());
    EXPECT_EQ(got.message, sent);
  }
}

// A pipe delivers a message in pieces: each piece short of the whole waits for the rest,
// and the next message starts where the first ends.
TEST(SolverWire, AMessageInPiecesIsIncompleteUntilItIsWhole) {
  for (const Message& sent : messages()) {
    SCOPED_TRACE(sent.index());
    const std::string bytes = encode(sent);
    for (std::size_t n = 0; n < bytes.size(); ++n) {
      const Decoded got = decode(std::string_view(bytes).substr(0, n));
      ASSERT_EQ(got.result, Decoded::Result::incomplete) << n << " of " << bytes.size() << " bytes";
    }
    const std::string two = bytes + encode(progress_with_every_field_set());
    const Decoded first = decode(two);
    ASSERT_EQ(first.result, Decoded::Result::whole);
    EXPECT_EQ(first.message, sent);
    const Decoded second = decode(std::string_view(two).substr(first.used));
    ASSERT_EQ(second.result, Decoded::Result::whole);
    EXPECT_EQ(second.message, Message{progress_with_every_field_set()});
  }
}

TEST(SolverWire, BytesThatNoProcessSendsAreBroken) {
  std::string huge_count = encode(plan_with_every_field_set());
  // The count of values follows the kind and two numbers.
  const std::uint64_t count = std::uint64_t{1} << 40;
  std::memcpy(huge_count.data() + 1 + 2 * sizeof(double), &count, sizeof count);
  std::string huge_text = encode(every_field_set());
  std::memcpy(huge_text.data() + 1 + sizeof(bool), &count, sizeof count);
  for (const std::string& bytes : {std::string("x"), std::string("\0", 1), huge_count, huge_text}) {
    EXPECT_EQ(decode(bytes).result, Decoded::Result::broken);
  }
}

}  // namespace
}  // namespace spotplan::lp::wire
