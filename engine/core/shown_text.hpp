#pragma once
// Text from a file, an argument or a record as it may appear in a message line: valid
// UTF-8 stays as it is; a byte that is not part of valid UTF-8 and every control character
// are shown escaped ("\xff", "\n"), so a line stays one line of readable text whatever
// bytes the input held.
#include <string>
#include <string_view>

namespace engine {

// Controls and stray bytes escaped; everything else, backslashes included, as it is.
std::string ShownText(std::string_view text);
// In double quotes, with quotes, backslashes and control characters escaped as in JSON
// and stray bytes as "\xNN".
std::string QuotedText(std::string_view text);

}  // namespace engine
