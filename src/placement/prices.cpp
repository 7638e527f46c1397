#include "placement/prices.h"

#include <fmt/format.h>

#include "runlog/log.h"

namespace spotplan {
namespace {

// The channel's values first, the show's after, multiplied from left to right.
PriceMatrix prices(const std::string& tv, const TVInfo& tv_info, const std::vector<SpotInfo>& spots,
                   const std::vector<ShowInfo>& shows, bool buying) {
  PriceMatrix matrix(shows.size(), std::vector<double>(spots.size(), 0.0));
  for (std::size_t i = 0; i < shows.size(); ++i) {
    const ShowInfo& show = shows[i];
    const bool prime_time = show.pt.value_or(false);
    const double cpp = !buying      ? tv_info.cpp_selling_eur.value
                       : prime_time ? tv_info.cpp_buying_pt_eur.value
                                    : tv_info.cpp_buying_npt_eur.value;
    const double scoef = buying ? tv_info.scoef_buying.value : tv_info.scoef_selling.value;
    for (std::size_t k = 0; k < spots.size(); ++k) {
      matrix[i][k] = reduce_coef(tv, tv_info, spots[k]) * cpp * scoef * show.k2_coef * show.k3_coef * show.cpp_coef;
    }
  }
  return matrix;
}

}  // namespace

double reduce_coef(const std::string& tv, const TVInfo& tv_info, const SpotInfo& spot) {
  const double duration = spot.duration.value;
  if (tv_info.tvc_scaling && tv_info.tvc_scaling->value == 1.0) return duration / 30.0;
  if (duration < 30.0) {
    if (!tv_info.tvc_scaling) {
      log_error(fmt::format("TV {} has no tvc_scaling in the brief, which spot {} of {} seconds needs.", tv, spot.lab,
                            duration));
    }
    return tv_info.tvc_scaling->value;
  }
  return 1.0;
}

PriceMatrix show_spot_selling_prices(const std::string& tv, const TVInfo& tv_info, const std::vector<SpotInfo>& spots,
                                     const std::vector<ShowInfo>& shows) {
  return prices(tv, tv_info, spots, shows, false);
}

PriceMatrix show_spot_buying_prices(const std::string& tv, const TVInfo& tv_info, const std::vector<SpotInfo>& spots,
                                    const std::vector<ShowInfo>& shows) {
  return prices(tv, tv_info, spots, shows, true);
}

}  // namespace spotplan
