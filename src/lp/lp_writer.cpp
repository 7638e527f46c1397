#include "lp/lp_writer.h"

#include <fmt/format.h>

#include <cmath>
#include <fstream>

namespace spotplan::lp {
namespace {

// Short lines keep every LP reader happy.
constexpr int terms_per_line = 8;

void append_number(std::string& out, double value) { fmt::format_to(std::back_inserter(out), "{}", value); }

void append_terms(std::string& out, const std::vector<Term>& terms, const LinearModel& model) {
  if (terms.empty()) {
    // An LP row needs a variable; a zero coefficient keeps the row as it is.
    if (!model.variables.empty()) out += "0 " + model.variables.front().name;
    return;
  }
  int on_line = 0;
  for (std::size_t n = 0; n < terms.size(); ++n) {
    const Term& term = terms[n];
    if (n > 0) {
      out += ++on_line % terms_per_line == 0 ? "\n " : " ";
      out += term.coef < 0 ? "- " : "+ ";
    } else if (term.coef < 0) {
      out += "- ";
    }
    append_number(out, std::fabs(term.coef));
    out += ' ';
    out += model.variables[static_cast<std::size_t>(term.var)].name;
  }
}

const char* sense_text(Sense sense) {
  switch (sense) {
    case Sense::less_equal:
      return "<=";
    case Sense::greater_equal:
      return ">=";
    case Sense::equal:
      return "=";
  }
  return "=";
}

void append_bounds(std::string& out, const Variable& var) {
  if (var.kind == VarKind::binary) return;
  const bool has_upper = std::isfinite(var.upper);
  if (std::isinf(var.lower)) {
    out += " " + var.name + " free\n";
    if (has_upper) fmt::format_to(std::back_inserter(out), " {} <= {}\n", var.name, var.upper);
  } else if (has_upper) {
    fmt::format_to(std::back_inserter(out), " {} <= {} <= {}\n", var.lower, var.name, var.upper);
  } else {
    fmt::format_to(std::back_inserter(out), " {} >= {}\n", var.name, var.lower);
  }
}

void append_names_of_kind(std::string& out, const LinearModel& model, VarKind kind, const char* section) {
  bool any = false;
  for (const Variable& var : model.variables) {
    if (var.kind != kind) continue;
    if (!any) out += std::string(section) + "\n";
    any = true;
    out += " " + var.name + "\n";
  }
}

}  // namespace

std::string lp_text(const LinearModel& model) {
  std::string out;
  std::string name = model.name;
  // A comment ends at the line's end: no control character may cut it short.
  for (char& ch : name) ch = static_cast<unsigned char>(ch) < 0x20 ? '_' : ch;
  out += "\\Problem name: " + name + "\n\n";
  out += "Minimize\n ";
  out += model.objective_name + ": ";
  append_terms(out, model.objective.terms, model);
  if (model.objective.constant != 0.0) {
    out += model.objective.constant < 0 ? " - " : " + ";
    append_number(out, std::fabs(model.objective.constant));
  }
  out += "\nSubject To\n";
  for (std::size_t n = 0; n < model.constraints.size(); ++n) {
    const Constraint& row = model.constraints[n];
    fmt::format_to(std::back_inserter(out), " c{}: ", n + 1);
    append_terms(out, row.terms, model);
    out += ' ';
    out += sense_text(row.sense);
    out += ' ';
    append_number(out, row.rhs);
    out += '\n';
  }
  out += "Bounds\n";
  for (const Variable& var : model.variables) append_bounds(out, var);
  append_names_of_kind(out, model, VarKind::integer, "Generals");
  append_names_of_kind(out, model, VarKind::binary, "Binaries");
  out += "End\n";
  return out;
}

bool write_lp_file(const LinearModel& model, const std::filesystem::path& path) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file) return false;
  file << lp_text(model);
  file.flush();
  return static_cast<bool>(file);
}

}  // namespace spotplan::lp
