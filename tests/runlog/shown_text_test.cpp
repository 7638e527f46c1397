// How messages show texts of the inputs: nothing a terminal acts on, nothing a reader cannot see.
#include "runlog/shown_text.h"

#include <gtest/gtest.h>

#include "runlog/log.h"
#include "support/log_capture.h"

namespace spotplan {
namespace {

TEST(ShownText, EscapesWhatATerminalActsOnOrNoReaderSees) {
  const struct {
    const char* in;
    const char* shown;
  } cases[] = {
      {"Nova One", "Nova One"},
      {"Čt 1 – Sport", "Čt 1 – Sport"},            // letters and dashes beyond ASCII stay
      {"\x1b]0;owned\x07", "\\x1b]0;owned\\x07"},  // a terminal's title sequence and bell
      {"a\tb\nc\rd\x7f", "a\\tb\\nc\\rd\\x7f"},    // tab, line break, carriage return, DEL
      {"\xc2\x9b"
       "31m",
       "\\u009b31m"},                             // a C1 control sequence introducer
      {"Nova\xc2\xa0One", "Nova\\u00a0One"},      // a non-breaking space
      {"Nova\xe2\x80\x8bOne", "Nova\\u200bOne"},  // a zero-width space
      {"abc\xe2\x80\xae"
       "fed",
       "abc\\u202efed"},    // a change of writing direction
      {"A\xff", "A\\xff"},  // a byte that is not UTF-8
  };
  for (const auto& c : cases) EXPECT_EQ(shown_text(c.in), c.shown) << c.in;
}

TEST(ShownText, AMessageKeepsItsOwnLineBreaksAndTabs) {
  EXPECT_EQ(shown_message("novaone        \tSuccess\nsecond line \x1b[2J"),
            "novaone        \tSuccess\nsecond line \\x1b[2J");
}

TEST(DescribedText, NamesBlanksAtTheEndsAndInvisibleOnes) {
  const struct {
    const char* in;
    const char* described;
  } cases[] = {
      {"A", "\"A\""},
      {"A ", "\"A\" followed by a space"},
      {"  A", "2 spaces followed by \"A\""},
      {"Spot A", "\"Spot A\""},  // a space inside reads as it is
      {"A\xc2\xa0", "\"A\" followed by a non-breaking space"},
      {"A\tB", "\"A\" followed by a tab followed by \"B\""},
      {"\xe2\x80\x8b"
       "A",
       "\"\\u200bA\""},
      {" ", "a space"},
      {"", "an empty text"},
  };
  for (const auto& c : cases) EXPECT_EQ(described_text(c.in), c.described) << c.in;
}

// The console and the log file receive the escaped form, whoever wrote the message.
TEST(ShownText, TheLogEscapesEveryMessage) {
  const testing::CapturedRun run = testing::capture_run([] {
    log_warning("TV \"tv\x1b]0;x\x07\" is not associated\nsecond\tline");
    fail("cannot open \x1b[31mplan.xlsx");
  });
  EXPECT_EQ(run.out, "Warning: TV \"tv\\x1b]0;x\\x07\" is not associated\nsecond\tline\n");
  EXPECT_EQ(run.err, "Error: cannot open \\x1b[31mplan.xlsx\n");
  EXPECT_EQ(run.log,
            "Warning: TV \"tv\\x1b]0;x\\x07\" is not associated\nsecond\tline\n"
            "Error: cannot open \\x1b[31mplan.xlsx\n");
}

}  // namespace
}  // namespace spotplan
