#pragma once

#include <string>

#include "inputs/config.h"
#include "inputs/records.h"
#include "workbook/workbook.h"

namespace spotplan {

// Reads the campaign brief from the active sheet of brief.xlsx through the brief layout.
BriefInfo extract_brief(const workbook::Sheet& ws, const Json& b_conf);

// Where the fields that every brief must have stand, for the messages of the checks made
// after reading. Called after extract_brief, which checks the layout.
struct BriefPlaces {
  std::string sheet;  // `brief.xlsx`, or `brief.xlsx sheet "Cover"` when the workbook has several sheets
  // Their cells ("C1").
  std::string advertiser;
  std::string brand;
  std::string campaign;
  std::string start_date;
  std::string end_date;
  std::string first_spot;  // the name cell of the first spot row
};
BriefPlaces brief_places(const workbook::Sheet& ws, const Json& b_conf);

}  // namespace spotplan
