// The messages between a channel's own process and the run, as bytes on a pipe: any number
// of progress reports, then the channel's result.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "inputs/records.h"
#include "lp/solver_types.h"
#include "runlog/log.h"
#include "runlog/progress.h"

namespace spotplan {

// What planning a channel gives the run: every line it would have written, in order, its
// status and its labels.
struct ChannelResult {
  CapturedLines lines;
  lp::Status status = lp::Status::undefined;
  LabelMatrix labels;
  std::vector<std::string> why_no_plan;  // for a channel without a plan, as its warnings tell it
  // The exit status when the channel's planning ended the run (its lines say why); -1 when
  // it did not.
  int ended_run_with = -1;
  bool operator==(const ChannelResult&) const = default;
};

namespace channel_wire {

using Message = std::variant<ChannelProgress, ChannelResult>;

// The bytes of one message: its kind, its length, its fields.
std::string encode(const Message& message);

// The first message of `bytes`; `used` is its length when whole. Bytes that no channel's
// process sends are `broken`.
struct Decoded {
  enum class Result { whole, incomplete, broken };
  Result result = Result::incomplete;
  std::size_t used = 0;
  Message message;
};
Decoded decode(std::string_view bytes);

}  // namespace channel_wire
}  // namespace spotplan
