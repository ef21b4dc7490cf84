#pragma once
// The option word of a "*?ID" reply, as the meters that report their installed options send it:
// "*ID", three characters nobody reads, then the word in hexadecimal. Each family maps the
// word's bits onto its own option flags.
#include <cstdint>
#include <string>
#include <string_view>


namespace cv {

// The hexadecimal number from the reply's seventh character on (blanks before it skipped). A
// reply too short to hold it, or with no hexadecimal digit there, gives false and word 0; a
// number of more than eight digits keeps its low 32 bits, where the option bits sit.
bool ReadOptionWord(std::string_view reply, uint32_t& word);

// Why a reply is not as the meter writes it, "*ID", its three characters and the word's 1 to 8
// hexadecimal digits of either case (blanks before them), nothing after; empty when it is. A
// reply out of this form is asked for again and never read.
std::string OptionReplyFault(const std::string& reply);
// The box of options that stayed out of form: what came, and why it is no option word.
std::string OptionsGarbledText(const std::string& reply);

}  // namespace cv
