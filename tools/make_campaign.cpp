// Writes a large campaign folder for runs of the whole program (see generated_campaign.h):
//
//   make_campaign FOLDER [--channels=40] [--shows=120] [--spots=5] [--days=31] [--seed=1]
//                 [--hidden-shows=0] [--infeasible]
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <type_traits>

#include "generated_campaign.h"

namespace {

using spotplan::generated::CampaignShape;

bool parse(int argc, char** argv, CampaignShape& o, std::filesystem::path& dir) {
  for (int n = 1; n < argc; ++n) {
    const std::string arg = argv[n];
    const auto value = [&](const std::string& name, auto& out) {
      if (arg.rfind(name + "=", 0) != 0) return false;
      out = static_cast<std::remove_reference_t<decltype(out)>>(std::stol(arg.substr(name.size() + 1)));
      return true;
    };
    if (value("--channels", o.channels) || value("--shows", o.shows) || value("--spots", o.spots) ||
        value("--days", o.days) || value("--seed", o.seed) || value("--hidden-shows", o.hidden_shows))
      continue;
    if (arg == "--infeasible") {
      o.infeasible = true;
      continue;
    }
    if (arg.rfind("--", 0) == 0 || !dir.empty()) return false;
    dir = arg;
  }
  return !dir.empty();
}

}  // namespace

int main(int argc, char** argv) {
  CampaignShape shape;
  std::filesystem::path dir;
  try {
    if (!parse(argc, argv, shape, dir)) {
      std::cerr << "usage: make_campaign FOLDER [--channels=N] [--shows=N] [--spots=1..8] [--days=1..31] "
                   "[--seed=N] [--hidden-shows=N] [--infeasible]\n";
      return 2;
    }
    spotplan::generated::write_campaign(shape, dir);
  } catch (const std::exception& error) {
    std::cerr << "make_campaign: " << error.what() << '\n';
    return 1;
  }
  std::cout << "make_campaign: wrote " << dir.string() << '\n';
  return 0;
}
