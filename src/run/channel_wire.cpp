#include "run/channel_wire.h"

#include <cstdint>
#include <cstring>
#include <type_traits>

namespace spotplan::channel_wire {
namespace {

constexpr char progress_kind = 'p';
constexpr char result_kind = 'r';
// kind, then the length of the fields
constexpr std::size_t header_size = 1 + sizeof(std::uint64_t);
// Far more than any channel sends (its lines and a label per show and day): a longer message
// is broken.
constexpr std::uint64_t longest_message = std::uint64_t{1} << 31;

class Writer {
 public:
  template <class T>
  requires std::is_arithmetic_v<T> || std::is_enum_v<T>
  void put(T value) { bytes_.append(reinterpret_cast<const char*>(&value), sizeof value); }
  void put(const std::string& text) {
    put(static_cast<std::uint64_t>(text.size()));
    bytes_ += text;
  }
  void put(const std::optional<double>& value) {
    put(value.has_value());
    put(value.value_or(0.0));
  }
  template <class T>
  void put(const std::vector<T>& items) {
    put(static_cast<std::uint64_t>(items.size()));
    for (const T& item : items) put(item);
  }
  void put(const CapturedLine& line) {
    put(line.to);
    put(line.text);
  }
  void put(const ChannelProgress& p) {
    put(p.phase);
    put(p.seconds);
    put(p.best_objective);
    put(p.gap);
  }
  void put(const ChannelResult& r) {
    put(r.lines.lines);
    put(r.lines.warnings);
    put(r.status);
    put(r.labels);
    put(r.why_no_plan);
    put(r.ended_run_with);
  }
  std::string take() { return std::move(bytes_); }

 private:
  std::string bytes_;
};

// Every get fails once the bytes run out or a count exceeds what is left.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}
  bool at_end() const { return bytes_.empty(); }

  template <class T>
  requires std::is_arithmetic_v<T> || std::is_enum_v<T>
  bool get(T& value) {
    if (bytes_.size() < sizeof value) return false;
    std::memcpy(&value, bytes_.data(), sizeof value);
    bytes_.remove_prefix(sizeof value);
    return true;
  }
  bool get(std::string& text) {
    std::uint64_t size = 0;
    if (!get(size) || size > bytes_.size()) return false;
    text.assign(bytes_.data(), size);
    bytes_.remove_prefix(size);
    return true;
  }
  bool get(std::optional<double>& value) {
    bool has = false;
    double number = 0.0;
    if (!get(has) || !get(number)) return false;
    value = has ? std::optional<double>(number) : std::nullopt;
    return true;
  }
  template <class T>
  bool get(std::vector<T>& items) {
    std::uint64_t size = 0;
    // Every item takes at least a byte.
    if (!get(size) || size > bytes_.size()) return false;
    items.resize(size);
    for (T& item : items) {
      if (!get(item)) return false;
    }
    return true;
  }
  bool get(CapturedLine& line) { return get(line.to) && line.to <= CapturedLine::To::log_file && get(line.text); }
  bool get(ChannelProgress& p) {
    return get(p.phase) && p.phase <= ChannelProgress::Phase::diagnosing && get(p.seconds) && get(p.best_objective) &&
           get(p.gap);
  }
  bool get(ChannelResult& r) {
    return get(r.lines.lines) && get(r.lines.warnings) && get(r.status) && r.status >= lp::Status::optimal &&
           r.status <= lp::Status::undefined && get(r.labels) && get(r.why_no_plan) && get(r.ended_run_with);
  }

 private:
  std::string_view bytes_;
};

}  // namespace

std::string encode(const Message& message) {
  Writer fields;
  std::visit([&](const auto& m) { fields.put(m); }, message);
  const std::string body = fields.take();
  Writer framed;
  framed.put(std::holds_alternative<ChannelProgress>(message) ? progress_kind : result_kind);
  framed.put(static_cast<std::uint64_t>(body.size()));
  return framed.take() + body;
}

Decoded decode(std::string_view bytes) {
  Decoded decoded;
  if (bytes.size() < header_size) return decoded;
  const char kind = bytes[0];
  std::uint64_t size = 0;
  std::memcpy(&size, bytes.data() + 1, sizeof size);
  if ((kind != progress_kind && kind != result_kind) || size > longest_message) {
    decoded.result = Decoded::Result::broken;
    return decoded;
  }
  if (bytes.size() - header_size < size) return decoded;
  Reader reader(bytes.substr(header_size, size));
  bool read = false;
  if (kind == progress_kind) {
    ChannelProgress progress;
    read = reader.get(progress);
    decoded.message = progress;
  } else {
    ChannelResult result;
    read = reader.get(result);
    decoded.message = std::move(result);
  }
  decoded.result = read && reader.at_end() ? Decoded::Result::whole : Decoded::Result::broken;
  decoded.used = header_size + size;
  return decoded;
}

}  // namespace spotplan::channel_wire
