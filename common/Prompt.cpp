/*
 * Shows message boxes whose Windows-1252 caption and text are converted at this boundary before
 * they reach the prompter. It maps the prompter's answers to the result each kind of question
 * needs.
 */
#include "Prompt.h"

#include "Text1252.h"

namespace cv {

void ShowBox(Prompter& prompter, const std::string& text, const std::string& caption, MsgIcon icon) {
  prompter.Message(icon, From1252(caption), From1252(text), MsgOk);
}

bool AskBoxYesNo(Prompter& prompter, const std::string& text, const std::string& caption, MsgIcon icon) {
  return prompter.Message(icon, From1252(caption), From1252(text), MsgYes | MsgNo) == MsgAnswer::Yes;
}

bool AskBoxYesOrCancel(Prompter& prompter, const std::string& text, const std::string& caption, MsgIcon icon) {
  return prompter.Message(icon, From1252(caption), From1252(text), MsgYes | MsgCancel | MsgSafeDefault) ==
         MsgAnswer::Yes;
}

MsgAnswer AskBoxYesNoCancel(Prompter& prompter, const std::string& text, const std::string& caption,
                            MsgIcon icon) {
  MsgAnswer a = prompter.Message(icon, From1252(caption), From1252(text), MsgYes | MsgNo | MsgCancel);
  // An Ok answer is read as Cancel, so callers only see Yes, No or Cancel.
  return a == MsgAnswer::Ok ? MsgAnswer::Cancel : a;
}

bool AskToSaveChanges(Prompter& prompter, const std::string& text, const std::string& caption,
                      const std::function<bool()>& save) {
  switch (AskBoxYesNoCancel(prompter, text, caption, MsgIcon::Information)) {
    case MsgAnswer::Yes:
      // The save's own result is returned, so a failed save also stops.
      return save();
    case MsgAnswer::No:
      return true;
    // Cancel and any other answer stop, so the unsaved changes are kept.
    default:
      return false;
  }
}

}  // namespace cv
