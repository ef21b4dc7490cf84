/*
 * Turns a system error number, or the system's own wording of one, into the program's message for
 * that reason, and falls back to the system's wording when no row of the table matches.
 */
#include "SystemReason.h"

#include <cerrno>
#include <cstring>
#include <iterator>

#include "Messages.h"
#include "MsgIds.h"

namespace cv {

namespace {

struct ReasonRow {
  int errnum;
  int id;
};

// Rows are searched in order and the first match wins; some reasons serve two numbers, such as
// EMFILE and ENFILE both giving ReasonTooManyFiles.
constexpr ReasonRow kReasons[] = {
    {ENOSPC, msg::ReasonNoSpace},        {EFBIG, msg::ReasonFileTooLarge},   {EACCES, msg::ReasonPermission},
    {EPERM, msg::ReasonNotPermitted},    {EROFS, msg::ReasonReadOnly},       {ENOTDIR, msg::ReasonNotDirectory},
    {ENOENT, msg::ReasonNoSuchFile},     {EISDIR, msg::ReasonIsDirectory},   {EIO, msg::ReasonIo},
    {EMFILE, msg::ReasonTooManyFiles},   {ENFILE, msg::ReasonTooManyFiles},  {EDQUOT, msg::ReasonQuota},
    {ENAMETOOLONG, msg::ReasonNameTooLong}, {EEXIST, msg::ReasonExists},     {EBUSY, msg::ReasonBusy},
    {ENOMEM, msg::ReasonNoMemory},       {ETXTBSY, msg::ReasonBusy},         {ELOOP, msg::ReasonLinks},
};

std::string SystemText(int errnum) {
  const char* text = std::strerror(errnum);
  return text ? text : std::string();
}

}  // namespace

std::string SystemReason(int errnum) {
  for (const ReasonRow& row : kReasons)
    if (row.errnum == errnum) return Msg(row.id);
  return SystemText(errnum);
}

std::string SystemReason(const std::string& systemText) {
  // Empty text comes back as it is, without being compared with any row.
  if (systemText.empty()) return systemText;
  // The text matches only if it is worded exactly as strerror words a row's number now.
  for (const ReasonRow& row : kReasons)
    if (SystemText(row.errnum) == systemText) return Msg(row.id);
  return systemText;
}

}  // namespace cv
