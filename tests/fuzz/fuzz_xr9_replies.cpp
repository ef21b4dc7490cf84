// The analyser's reply lines as the TV MIRELTO plug-in reads them: identification, version, file
// count and directory entry. The input is one reply line of up to 255 bytes: identification and
// version read it as the port's line text gives it (cut at a NUL), the count and the entries as its
// bytes came (a listed name may hold a NUL). Every reader stays inside the line and keeps its
// promises.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Xr9Equip.h"
#include "Xr9Transfer.h"

#define XR9_FUZZ_CHECK(cond)                                                             \
  do {                                                                                   \
    if (!(cond)) {                                                                       \
      std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond);     \
      std::abort();                                                                      \
    }                                                                                    \
  } while (0)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  char line[256];
  const size_t n = std::min<size_t>(size, 255);
  std::memcpy(line, data, n);
  line[n] = '\0';
  const size_t length = std::strlen(line);

  cv::xr9::TEquipIdent ident;
  ident.model = 77;
  // Only a line in the analyser's form gives a record; any other leaves it zeroed.
  const bool identified = cv::xr9::TXR9Equip::ParseIdReply(line, ident);
  // A reply in form is read into its fields, or is one too short to hold them.
  XR9_FUZZ_CHECK(identified == (cv::xr9::TXR9Equip::IdReplyInForm(line) && !cv::xr9::TXR9Equip::IdReplyShort(line)));
  XR9_FUZZ_CHECK(!cv::xr9::TXR9Equip::IdReplyShort(line) || cv::xr9::TXR9Equip::IdReplyInForm(line));
  if (!identified) {
    XR9_FUZZ_CHECK(ident.model == 0 && ident.optionByte == 0 && ident.flag1 == 0 && ident.flag9 == 0);
  } else {
    XR9_FUZZ_CHECK(length >= 14 && std::strstr(line, "ID") != nullptr && std::strchr(line, ' ') != nullptr);
  }
  for (uint8_t f : {ident.flag1, ident.flag2, ident.flag3, ident.flag4, ident.flag5, ident.flag6, ident.flag7,
                    ident.flag8, ident.flag9})
    XR9_FUZZ_CHECK(f <= 1);
  const float version = cv::xr9::TXR9Equip::ParseVersionReply(line);
  // A version of the usual shape, with a blank after "*VE" or none, is a number of its own digits;
  // every usual one is in form.
  if (!cv::xr9::TXR9Equip::VersionReplyOtherShape(line))
    XR9_FUZZ_CHECK(version >= 0.0f && length > 3 && cv::xr9::TXR9Equip::VersionReplyInForm(line));

  const std::string bytes(reinterpret_cast<const char*>(data), n);
  int count = -1;
  if (cv::xr9::TFileTransfer::ParseCount(bytes, count))
    XR9_FUZZ_CHECK(bytes.size() == 5 && count >= 0 && count <= 255);
  // The entry asked is the one the line names, or entry 0.
  const int index = n >= 5 ? static_cast<int>(std::strtol(bytes.substr(3, 2).c_str(), nullptr, 16)) : 0;
  for (int nameLength : {12, 255}) {
    uint32_t fileSize = 0;
    std::string name;
    if (cv::xr9::TFileTransfer::ParseEntry(bytes, index, nameLength, fileSize, name)) {
      XR9_FUZZ_CHECK(n >= 14 && bytes.compare(0, 3, "*FI") == 0);
      XR9_FUZZ_CHECK(!name.empty() && name.size() <= static_cast<size_t>(nameLength));
      XR9_FUZZ_CHECK(name == bytes.substr(13, name.size()));
    }
  }
  return 0;
}
