// Date serials of both date systems, and times rounded rather than truncated.
#include "workbook/serial_dates.h"

#include "workbook_fixtures.h"

namespace spotplan::testing {
namespace {

using workbook::parse_iso_date_time;
using workbook::parse_iso_duration;
using workbook::parse_iso_time;
using workbook::serial_to_date_time;
using workbook::serial_to_time_of_day;

TEST(SerialDates, NineteenHundredSystem) {
  EXPECT_EQ(serial_to_date_time(0, false), date_time(1899, 12, 31));
  EXPECT_EQ(serial_to_date_time(1, false), date_time(1900, 1, 1));
  EXPECT_EQ(serial_to_date_time(59.5, false), date_time(1900, 2, 28, 12));
  EXPECT_EQ(serial_to_date_time(60, false), date_time(1900, 2, 28)) << "the phantom 1900-02-29";
  EXPECT_EQ(serial_to_date_time(61, false), date_time(1900, 3, 1));
  EXPECT_EQ(serial_to_date_time(45356, false), date_time(2024, 3, 5));
  EXPECT_EQ(serial_to_date_time(2958465.5, false), date_time(9999, 12, 31, 12));
  EXPECT_FALSE(serial_to_date_time(-0.5, false));
  EXPECT_FALSE(serial_to_date_time(2958466, false));
}

TEST(SerialDates, NineteenOhFourSystem) {
  EXPECT_EQ(serial_to_date_time(0, true), date_time(1904, 1, 1));
  EXPECT_EQ(serial_to_date_time(45356 - 1462, true), date_time(2024, 3, 5));
  EXPECT_FALSE(serial_to_date_time(2958466 - 1462, true));
}

TEST(SerialDates, TimesAreRoundedToTheMillisecond) {
  // As LibreOffice (15 digits), Excel (17) and libxlsxwriter (16) write 20:30.
  for (double serial : {0.854166666666667, 0.8541666666666666, 0.85416666666666663}) {
    EXPECT_EQ(serial_to_time_of_day(serial), time_of_day(20, 30)) << serial;
  }
  for (double serial : {45356.8541666667, 45356.85416666666, 45356.854166666664}) {
    EXPECT_EQ(serial_to_date_time(serial, false), date_time(2024, 3, 5, 20, 30)) << serial;
  }
  EXPECT_EQ(serial_to_time_of_day(0.5 + 0.25 / 86400), time_of_day(12, 0, 0, 250'000));
  EXPECT_EQ(serial_to_date_time(45356.99999999999, false), date_time(2024, 3, 6)) << "rounding carries into the day";
  EXPECT_EQ(serial_to_time_of_day(1.75), time_of_day(18, 0));
  EXPECT_FALSE(serial_to_time_of_day(-0.25));
}

TEST(SerialDates, IsoTexts) {
  EXPECT_EQ(parse_iso_date_time("2024-03-05"), date_time(2024, 3, 5));
  EXPECT_EQ(parse_iso_date_time("2024-03-05T20:30"), date_time(2024, 3, 5, 20, 30));
  EXPECT_EQ(parse_iso_date_time("2024-03-05T20:30:15.25Z"), date_time(2024, 3, 5, 20, 30, 15, 250'000));
  EXPECT_EQ(parse_iso_date_time("2024-12-31T23:59:59.99951"), date_time(2025, 1, 1)) << "rounded, not cut";
  EXPECT_EQ(parse_iso_date_time("2024-03-05T20:30:15.1234"), date_time(2024, 3, 5, 20, 30, 15, 123'000));
  for (const char* bad :
       {"", "2024-02-30", "2024-3-5", "2024-03-05T25:00", "2024-03-05 20:30", "tomorrow", "2024-03-05T20:30:15.5x"}) {
    EXPECT_FALSE(parse_iso_date_time(bad)) << bad;
  }
}

TEST(SerialDates, IsoTimesAndDurations) {
  EXPECT_EQ(parse_iso_time("20:30"), time_of_day(20, 30));
  EXPECT_EQ(parse_iso_time("10:59:59.9999999999984025"), time_of_day(11, 0));
  EXPECT_EQ(parse_iso_time("00:00:00.0004"), time_of_day(0, 0));
  EXPECT_EQ(parse_iso_time("07:05:03Z"), time_of_day(7, 5, 3));
  for (const char* bad : {"", "7:05", "24:00", "20:60", "20:30:", "20:30:61", "20:30 ", "2024-03-05"}) {
    EXPECT_FALSE(parse_iso_time(bad)) << bad;
  }
  EXPECT_EQ(parse_iso_duration("PT24H0M0.000S"), time_of_day(0, 0));
  EXPECT_EQ(parse_iso_duration("PT0.9996S"), time_of_day(0, 0, 1));
  EXPECT_EQ(parse_iso_duration("PT49H30M"), time_of_day(1, 30));
  EXPECT_EQ(parse_iso_duration("P3D"), time_of_day(0, 0));
  EXPECT_EQ(parse_iso_duration("PT90M"), time_of_day(1, 30));
  EXPECT_EQ(parse_iso_duration("PT999999999999999999S"), time_of_day(1, 46, 39)) << "no overflow";
  for (const char* bad : {"", "P", "PT", "P1DT", "P1Y", "P1M", "PT1.5H", "PT1S2M", "PT1H1H", "-PT1H", "PT1H ",
                          "PT9999999999999999999S", "P1W"}) {
    EXPECT_FALSE(parse_iso_duration(bad)) << bad;
  }
}

}  // namespace
}  // namespace spotplan::testing
