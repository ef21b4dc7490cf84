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
// hexadecimal digits of either case (blanks before them), nothing after; empty when it is.
std::string OptionReplyFault(const std::string& reply);
// Why a reply is not one the word is read from as "%X" reads it: "*ID" and its three characters,
// then no number at all (no option), or one of at most 8 digits after which nothing is read.
// Such a reply out of OptionReplyFault's form may be a byte fault's: it is asked again, and read
// (ReadOptionWord) only when the meter gives it alike at every ask; one out of this form is never
// read.
std::string OptionWordFault(const std::string& reply);
// The box of options that stayed out of form: what came, and why it is no option word.
std::string OptionsGarbledText(const std::string& reply);

}  // namespace cv
