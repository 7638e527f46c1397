#include "placement/start_plan.h"

namespace spotplan {

std::vector<double> start_plan(const ChannelModel&, const std::string&, const BriefInfo&,
                               const std::vector<ShowInfo>&) {
  return {};
}

}  // namespace spotplan
