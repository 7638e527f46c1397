// Workbooks as spreadsheet applications and libraries save them, in the forms that real
// files showed: each opens, reads as the application shows it, and saves.
#include "support/real_file_cases.h"
#include "workbook_fixtures.h"

namespace spotplan::testing {
namespace {

using workbook::Mode;

std::filesystem::path written(const TempDir& folder, const std::string& bytes, const std::string& name = "in.xlsx") {
  write_file(folder / name, bytes);
  return folder / name;
}

TEST(RealFiles, StrictFormatDatesReadAsTheirSerialsWould) {
  TempDir folder;
  const auto wb = open_raw(folder, strict_format_dates());
  ASSERT_TRUE(wb);
  auto& s = wb->sheet_at(0);
  EXPECT_EQ(s.cell(1, 1), Value{date_time(2014, 1, 16, 16, 0)}) << "rounded, not cut to 15:59:59.999999";
  EXPECT_EQ(s.cell(2, 1), Value{time_of_day(11, 0)});
  EXPECT_EQ(s.cell(3, 1), Value{time_of_day(23, 44, 51, 894'000)});
  EXPECT_EQ(s.cell(4, 1), Value{time_of_day(0, 0)}) << "a day of elapsed time shows 0:00 as a serial of 1 does";
}

TEST(RealFiles, ActiveMacroSheetIsReadAndWritten) {
  TempDir folder;
  active_macro_sheet().write(folder / "book.xlsm");
  const auto wb = open_ok(folder / "book.xlsm");
  ASSERT_TRUE(wb);
  EXPECT_EQ(wb->active_sheet().name(), "Macro1");
  EXPECT_EQ(wb->active_sheet().cell(1, 1), Value{std::string("Macro")});
  EXPECT_EQ(wb->active_sheet().cell(1, 2), Value{std::int64_t{42}});
  EXPECT_EQ(wb->active_sheet().cell(2, 1), Value{std::string("done")});
  EXPECT_EQ(wb->active_sheet().last_row(), 2);

  const auto out = folder / "out.xlsm";
  std::filesystem::copy_file(folder / "book.xlsm", out);
  auto editable = open_ok(out, Mode::keep_formulas);
  ASSERT_TRUE(editable);
  editable->active_sheet().set_text(1, 2, "S1");
  editable->active_sheet().set_text(5, 3, "S2");
  ASSERT_TRUE(workbook::save_workbook(*editable, out));
  const auto part = entry_text(out, "xl/worksheets/sheet2.xml");
  EXPECT_NE(part.find(R"(<row r="5"><c r="C5" t="inlineStr"><is><t>S2</t></is></c></row>)"), std::string::npos)
      << "new rows and cells in the sheet's namespace, not the root's xm: " << part;
  const auto reread = open_ok(out);
  ASSERT_TRUE(reread);
  EXPECT_EQ(reread->active_sheet().cell(1, 2), Value{std::string("S1")});
  EXPECT_EQ(reread->active_sheet().cell(5, 3), Value{std::string("S2")});
}

TEST(RealFiles, ModuleSheetWithoutPartKeepsItsPlaceAndHasNoCells) {
  TempDir folder;
  module_sheet_without_part().write(folder / "book.xlsx");
  for (const auto mode : {Mode::cached_values, Mode::keep_formulas}) {
    const auto wb = open_ok(folder / "book.xlsx", mode);
    ASSERT_TRUE(wb);
    EXPECT_EQ(wb->sheet_names(), (std::vector<std::string>{"Plan", "Module", "Summary"}));
    EXPECT_EQ(wb->active_sheet().name(), "Summary") << "the active tab counts the module sheet";
    EXPECT_EQ(wb->active_sheet().cell(1, 1), Value{std::string("Summary")});
    auto& module = *wb->sheet_by_name("Module");
    EXPECT_EQ(module.last_row(), 0);
    EXPECT_TRUE(is_empty(module.cell(1, 1)));
    EXPECT_EQ(module.fill_argb(1, 1), "00000000");
  }
  const auto out = folder / "out.xlsx";
  std::filesystem::copy_file(folder / "book.xlsx", out);
  auto editable = open_ok(out, Mode::keep_formulas);
  editable->sheet_at(0).set_text(2, 1, "S1");
  editable->sheet_at(1).set_text(2, 1, "S1");  // a sheet without cells takes none
  ASSERT_TRUE(workbook::save_workbook(*editable, out));
  const auto reread = open_ok(out);
  ASSERT_TRUE(reread);
  EXPECT_EQ(reread->sheet_at(0).cell(2, 1), Value{std::string("S1")});
  EXPECT_TRUE(is_empty(reread->sheet_at(1).cell(2, 1)));
}

TEST(RealFiles, LocalHeadersUnlikeTheDirectoryAreReadAsEveryReaderReadsThem) {
  TempDir folder;
  const auto path = written(folder, local_headers_unlike_the_directory());
  const auto wb = open_ok(path);
  ASSERT_TRUE(wb);
  EXPECT_EQ(wb->sheet_at(0).cell(1, 1), Value{std::string("News")});
  auto editable = open_ok(path, Mode::keep_formulas);
  ASSERT_TRUE(editable);
  editable->sheet_at(0).set_text(1, 2, "S1");
  ASSERT_TRUE(workbook::save_workbook(*editable, folder / "out.xlsx"));
  const auto reread = open_ok(folder / "out.xlsx");
  ASSERT_TRUE(reread);
  EXPECT_EQ(reread->sheet_at(0).cell(1, 2), Value{std::string("S1")});
}

TEST(RealFiles, RelationshipOutsideThePackageThatNothingFollows) {
  TempDir folder;
  unfollowed_relationship_outside().write(folder / "book.xlsx");
  const auto wb = open_ok(folder / "book.xlsx");
  ASSERT_TRUE(wb);
  EXPECT_EQ(wb->sheet_at(0).cell(1, 1), Value{std::string("News")});
}

TEST(RealFiles, FillsWithAlpha00AndLowerCaseAreOpaqueAndUpperCase) {
  TempDir folder;
  const auto wb = open_raw(folder, fills_with_alpha_00());
  ASSERT_TRUE(wb);
  EXPECT_EQ(wb->sheet_at(0).fill_argb(1, 1), "FFFF0000");
  EXPECT_EQ(wb->sheet_at(0).fill_argb(1, 2), "FFC0C0C0");
  EXPECT_EQ(wb->sheet_at(0).fill_argb(1, 3), "FFFF0000");
}

}  // namespace
}  // namespace spotplan::testing
