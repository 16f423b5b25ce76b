#pragma once

#include <cstddef>
#include <string>

namespace win32 {
// The longest text converted, in UTF-16 units; a longer one is cut there.
inline constexpr std::size_t kMaxWideLength = 32767;

// The UTF-8 form of a UTF-16 text: empty for no text, an empty text and a text that is not valid
// UTF-16 (a lone surrogate, also one left by the cut).
std::string wideToUtf8(const wchar_t* text);
}  // namespace win32
