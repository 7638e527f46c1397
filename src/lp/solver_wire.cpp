#include "lp/solver_wire.h"

#include <concepts>
#include <cstdint>
#include <cstring>
#include <tuple>
#include <type_traits>

namespace spotplan::lp::wire {
namespace {

// The fields of each message, in the order they travel, for writing (const) and reading
// alike. The structured binding names every field of the struct: a field added to it and not
// listed here does not compile.
template <class M>
requires std::same_as<std::remove_const_t<M>, ProgressMessage>
auto fields(M& m) {
  auto& [seconds, best_objective, gap] = m;
  return std::tie(seconds, best_objective, gap);
}

template <class M>
requires std::same_as<std::remove_const_t<M>, SolverOutcome>
auto fields(M& o) {
  auto& [call_worked, failure, cbc_status, cbc_secondary, proven_infeasible, continuous_unbounded, out_of_time, cut_off,
         values, objective, best_bound, handover_seconds, solve_seconds] = o;
  return std::tie(call_worked, failure, cbc_status, cbc_secondary, proven_infeasible, continuous_unbounded, out_of_time,
                  cut_off, values, objective, best_bound, handover_seconds, solve_seconds);
}

template <class M>
requires std::same_as<std::remove_const_t<M>, PlanMessage>
auto fields(M& m) {
  auto& [objective, bound, values] = m;
  return std::tie(objective, bound, values);
}

// Each kind's first byte, in the order of the Message variant.
constexpr char kinds[] = {'p', 'o', 'b'};
static_assert(std::size(kinds) == std::variant_size_v<Message>);

// More values than any channel has variables: a count beyond it means a broken message.
constexpr std::uint64_t most_values = std::uint64_t{1} << 28;

class Writer {
 public:
  template <class T>
  void put(const T& value) {
    static_assert(std::is_trivially_copyable_v<T>);
    bytes_.append(reinterpret_cast<const char*>(&value), sizeof value);
  }
  void put(const std::string& text) {
    put(static_cast<std::uint64_t>(text.size()));
    bytes_.append(text);
  }
  void put(const std::vector<double>& values) {
    put(static_cast<std::uint64_t>(values.size()));
    bytes_.append(reinterpret_cast<const char*>(values.data()), values.size() * sizeof(double));
  }
  void put(const std::optional<double>& value) {
    put(value.has_value());
    put(value.value_or(0.0));
  }
  std::string take() { return std::move(bytes_); }

 private:
  std::string bytes_;
};

// Every get fails once the bytes run out, and marks the message broken on a count that no
// message holds.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}
  template <class T>
  bool get(T& value) {
    static_assert(std::is_trivially_copyable_v<T>);
    if (left() < sizeof value) return false;
    std::memcpy(&value, bytes_.data() + at_, sizeof value);
    at_ += sizeof value;
    return true;
  }
  bool get(std::string& text) {
    std::uint64_t size = 0;
    if (!get(size) || !plausible(size) || left() < size) return false;
    text.assign(bytes_.data() + at_, static_cast<std::size_t>(size));
    at_ += static_cast<std::size_t>(size);
    return true;
  }
  bool get(std::vector<double>& values) {
    std::uint64_t count = 0;
    if (!get(count) || !plausible(count) || left() / sizeof(double) < count) return false;
    values.resize(static_cast<std::size_t>(count));
    // An empty vector's data may be null, which memcpy must not be given.
    if (count > 0) std::memcpy(values.data(), bytes_.data() + at_, values.size() * sizeof(double));
    at_ += values.size() * sizeof(double);
    return true;
  }
  bool get(std::optional<double>& value) {
    bool has = false;
    double number = 0.0;
    if (!get(has) || !get(number)) return false;
    value = has ? std::optional(number) : std::nullopt;
    return true;
  }
  std::size_t used() const { return at_; }
  bool broken() const { return broken_; }

 private:
  std::size_t left() const { return bytes_.size() - at_; }
  bool plausible(std::uint64_t count) {
    if (count > most_values) broken_ = true;
    return !broken_;
  }

  std::string_view bytes_;
  std::size_t at_ = 0;
  bool broken_ = false;
};

template <std::size_t index = 0>
Decoded::Result read_message(char kind, Reader& in, Message& message) {
  if constexpr (index == std::variant_size_v<Message>) {
    return Decoded::Result::broken;  // a kind that no solver process sends
  } else {
    if (kind != kinds[index]) return read_message<index + 1>(kind, in, message);
    std::variant_alternative_t<index, Message> m;
    if (!std::apply([&](auto&... field) { return (in.get(field) && ...); }, fields(m)))
      return in.broken() ? Decoded::Result::broken : Decoded::Result::incomplete;
    message = std::move(m);
    return Decoded::Result::whole;
  }
}

}  // namespace

std::string encode(const Message& message) {
  Writer out;
  out.put(kinds[message.index()]);
  std::visit([&](const auto& m) { std::apply([&](const auto&... field) { (out.put(field), ...); }, fields(m)); },
             message);
  return out.take();
}

Decoded decode(std::string_view bytes) {
  Decoded decoded;
  Reader in(bytes);
  char kind = 0;
  if (!in.get(kind)) return decoded;
  decoded.result = read_message(kind, in, decoded.message);
  if (decoded.result == Decoded::Result::whole) decoded.used = in.used();
  return decoded;
}

}  // namespace spotplan::lp::wire
