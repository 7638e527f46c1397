#include "inputs/records.h"

#include <fmt/format.h>

#include "inputs/text.h"
#include "runlog/log.h"

namespace spotplan {
namespace {

std::string shown(const Value& v) { return text_form(v); }
std::string shown(Date d) { return text_form(d); }
std::string shown(const std::string& s) { return s; }
std::string shown(const Number& n) {
  return n.is_whole ? text_form(Value{static_cast<std::int64_t>(n.value)}) : text_form(n.value);
}
std::string shown(std::int64_t whole) { return std::to_string(whole); }
std::string shown(const DateTime& dt) { return text_form(Value{dt}); }
template <class T>
std::string shown(const std::optional<T>& v) {
  return v ? shown(*v) : "None";
}

// "{name}: {value}" lines joined by line breaks.
class Lines {
 public:
  template <class T>
  Lines& field(std::string_view name, const T& value) {
    return line(fmt::format("{}: {}", name, shown(value)));
  }
  Lines& line(const std::string& text) {
    if (!text_.empty()) text_ += '\n';
    text_ += text;
    return *this;
  }
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

}  // namespace

std::string dump(const SpotInfo& s) {
  return Lines{}
      .field("lab", s.lab)
      .field("name", s.name)
      .field("duration", s.duration)
      .field("share", s.share)
      .field("spot_start_date", s.spot_start_date)
      .field("spot_end_date", s.spot_end_date)
      .text();
}

std::string dump(const TVInfo& t) {
  return Lines{}
      .field("name", t.name)
      .field("client_budget_eur", t.client_budget_eur)
      .field("share", t.share)
      .field("cpp_selling_eur", t.cpp_selling_eur)
      .field("cpp_buying_npt_eur", t.cpp_buying_npt_eur)
      .field("cpp_buying_pt_eur", t.cpp_buying_pt_eur)
      .field("scoef_selling", t.scoef_selling)
      .field("scoef_buying", t.scoef_buying)
      .field("pcoef", t.pcoef)
      .field("target_grp", t.target_grp)
      .field("target_sov", t.target_sov)
      .field("target_aff", t.target_aff)
      .field("target_trp", t.target_trp)
      .field("pause_start", t.pause_start)
      .field("pause_end", t.pause_end)
      .field("tvc_scaling", t.tvc_scaling)
      .text();
}

std::string dump(const BriefInfo& b) {
  Lines lines;
  lines.field("advertiser", b.advertiser)
      .field("brand", b.brand)
      .field("campaign", b.campaign)
      .field("start_date", b.start_date)
      .field("end_date", b.end_date)
      .field("budget_eur", b.budget_eur)
      .field("exch_rate", b.exch_rate)
      .field("pt_share", b.pt_share)
      .field("max_same_show_in_3_days", b.max_same_show_in_3_days);
  lines.line(sepline()).line("spots_info:").line(sepline());
  for (const auto& spot : b.spots_info) lines.line(dump(spot));
  lines.line(sepline()).line("tvs_info:").line(sepline());
  for (const auto& [key, tv] : b.tvs_info) lines.line(sepline()).line(key).line(sepline()).line(dump(tv));
  lines.line(sepline()).line("week_budgets_share:").line(sepline());
  for (const auto& [week, share] : b.week_budgets_share) lines.line(fmt::format("{} -> {}", week, text_form(share)));
  return lines.text();
}

}  // namespace spotplan
