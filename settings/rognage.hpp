// White space cut from both ends of a text, as people expect of a name or a
// code typed by hand. Inside the settings library only.
#pragma once

#include <string_view>

namespace pimola {

// The text without Unicode white space (line breaks included) at either
// end; it must be valid UTF-8. A byte-order mark is not white space.
std::string_view rogne(std::string_view texte);

}  // namespace pimola
