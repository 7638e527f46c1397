// Selling and buying price of one airing of each spot in each show of a channel.
#pragma once

#include <string>
#include <vector>

#include "inputs/records.h"

namespace spotplan {

using PriceMatrix = std::vector<std::vector<double>>;  // [show][spot], euros

// The length factor of a spot: d / 30 under tvc_scaling 1, else tvc_scaling for spots
// shorter than 30 seconds, else 1. Ends the run when a short spot meets a channel
// without a numeric tvc_scaling.
double reduce_coef(const std::string& tv, const TVInfo& tv_info, const SpotInfo& spot);

PriceMatrix show_spot_selling_prices(const std::string& tv, const TVInfo& tv_info, const std::vector<SpotInfo>& spots,
                                     const std::vector<ShowInfo>& shows);
// Prime-time shows at cpp_buying_pt_eur; others, and shows without a pt mark, at the NPT price.
PriceMatrix show_spot_buying_prices(const std::string& tv, const TVInfo& tv_info, const std::vector<SpotInfo>& spots,
                                    const std::vector<ShowInfo>& shows);

}  // namespace spotplan
