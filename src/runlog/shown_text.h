// How messages show texts that came from the inputs (cells of the workbooks, members of
// config.json): nothing that a terminal would act on, such as an escape sequence that
// retitles the window, reaches the console or the log raw, and characters that a reader
// cannot see are written out. The plan and the report keep the texts as they are.
#pragma once

#include <string>
#include <string_view>

namespace spotplan {

// The text with what a reader cannot see or a terminal would act on escaped: C0 and C1
// control characters and DEL (\t, \n, \r, \x1b, \u009b), bytes that are not UTF-8 (\xff),
// format characters such as the zero-width space or a change of writing direction
// (\u200b, \u202e), line and paragraph separators, and every blank but the plain space
// (\u00a0 for a non-breaking space). Everything else stays as it is.
std::string shown_text(std::string_view text);

// shown_text for a whole message, whose own line breaks and tabs stay: what the console
// and the log file receive, so that a text that a message quotes as it is cannot act on
// the terminal either.
std::string shown_message(std::string_view message);

// The text for a message that must tell it apart from one that looks alike, such as a
// spot label beside the labels it should have been: its visible pieces in double quotes,
// blanks at its ends, non-breaking spaces and tabs by name, so that "A " reads
// `"A" followed by a space` and the empty text `an empty text`.
std::string described_text(std::string_view text);

}  // namespace spotplan
