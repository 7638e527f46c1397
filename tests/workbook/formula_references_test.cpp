// Formulas of sheets that no cell was written to, but that read a written sheet, lose
// their stored results on save; all other sheets keep their bytes.
#include "workbook/formula_references.h"

#include <xlsxwriter.h>

#include "workbook_fixtures.h"

namespace spotplan::testing {
namespace {

TEST(FormulaReferences, SheetNamesInFormulas) {
  const struct {
    const char* formula;
    const char* sheet;
    bool refers;
  } cases[] = {
      {"SUM(Plan!B2:B9)", "Plan", true},
      {"SUM(plan!B2:B9)", "Plan", true},  // sheet names ignore letter case
      {"'Nova One'!C3*2", "Nova One", true},
      {"'O''Neil TV'!A1", "O'Neil TV", true},
      {"SUM(MyPlan!A1)", "Plan", false},  // another sheet whose name ends alike
      {"[1]Plan!A1", "Plan", false},      // a sheet of another workbook
      {"'[1]Plan'!A1", "Plan", false},
      {"SUM(B2:B9)", "Plan", false},
      {"COUNTA(Plan2!A1,Plan!A2)", "Plan", true},
  };
  for (const auto& c : cases) EXPECT_EQ(workbook::formula_refers_to_sheet(c.formula, c.sheet), c.refers) << c.formula;
}

TEST(FormulaReferences, SummaryOfAWrittenSheetIsComputedAfreshOnLoad) {
  TempDir folder;
  const auto out = folder / "plan_out.xlsx";
  lxw_workbook* book = workbook_new(out.c_str());
  lxw_worksheet* plan = workbook_add_worksheet(book, "Plan");
  lxw_worksheet* summary = workbook_add_worksheet(book, "Summary");
  lxw_worksheet* notes = workbook_add_worksheet(book, "Notes");
  worksheet_write_string(plan, 0, 0, "A", nullptr);
  worksheet_write_formula_num(summary, 0, 0, "=COUNTA(Plan!A1:C1)", nullptr, 1);
  worksheet_write_formula_num(notes, 0, 0, "=1+1", nullptr, 2);
  ASSERT_EQ(workbook_close(book), LXW_NO_ERROR);
  const auto before = raw_entries(out);
  {
    const auto wb = open_ok(out, workbook::Mode::keep_formulas);
    ASSERT_TRUE(wb);
    wb->sheet_by_name("Plan")->set_text(1, 2, "B");
    const auto saved = workbook::save_workbook(*wb, out);
    ASSERT_TRUE(saved) << saved.error;
  }
  const std::string summary_xml = entry_text(out, "xl/worksheets/sheet2.xml");
  EXPECT_NE(summary_xml.find("<f>COUNTA(Plan!A1:C1)</f>"), std::string::npos) << summary_xml;
  EXPECT_EQ(summary_xml.find("<v>"), std::string::npos) << "the stale result must go: " << summary_xml;
  const auto after = raw_entries(out);
  const auto entry = [](const std::vector<RawEntry>& entries, const std::string& name) {
    return *std::find_if(entries.begin(), entries.end(), [&](const RawEntry& e) { return e.name == name; });
  };
  EXPECT_EQ(entry(after, "xl/worksheets/sheet3.xml"), entry(before, "xl/worksheets/sheet3.xml"))
      << "a sheet whose formulas read no written sheet keeps its bytes";
}

}  // namespace
}  // namespace spotplan::testing
