// Writes a linear model as an LP file, with the model's own variable names, so that the
// standalone solver or a person can read it.
#pragma once

#include <filesystem>
#include <string>

#include "lp/linear_model.h"

namespace spotplan::lp {

std::string lp_text(const LinearModel& model);
// False when the file cannot be written.
bool write_lp_file(const LinearModel& model, const std::filesystem::path& path);

}  // namespace spotplan::lp
