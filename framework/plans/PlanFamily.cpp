/*
 * Builds the single shared default plan family record and the helpers that let a family's own
 * hooks replace how channels are built. Corvane3PlanFamily fills the record once, on its first
 * call, from static tables and a static script writer. MakeChannel, MakeChannelFromWord and
 * NewChannelMHz each call the family's hook when it is set, and otherwise fall back to TChan3's
 * builders or to fixed start frequencies. DeepCopyPlan uses the word hook to rebuild every channel
 * of a copied plan.
 */
#include "PlanFamily.h"

#include "MsgIds.h"
#include "PlanImport.h"
#include "PlanScript.h"
#include "ScriptDialect.h"

namespace cv::plan {

const PlanFamily& Corvane3PlanFamily() {
  // Static, so the writer pointer stored in the record stays valid for as long as the record does.
  static const PlanScriptWriter writer;
  // Once the script has restarted the meter, its main program answers the plan queries from what
  // the loader wrote.
  static const PlanFamily family = [] {
    // The positional initializer follows PlanFamily's member order up to channelCancelHint, and
    // ranges is given for both ranges and channelRanges. Every later member keeps its default, so
    // editorRanges stays null and the dialogs check against channelRanges.
    PlanFamily f{&kCv3CommandTable,
                 &cv::kCorvane3Ranges,
                 &cv::kCorvane3Ranges,
                 &writer,
                 &cv::script::Corvane3Dialect,
                 &ConvertDirectory4,
                 112,
                 false,
                 kTempScript,
                 kLoaderFile,
                 msg::PlanScriptNotCreated,
                 msg::PlanSendHint,
                 msg::PlanReceiveHint,
                 0,
                 0};
    f.readsBackAfterSend = true;
    return f;
  }();
  return family;
}

TChan3 MakeChannel(const PlanFamily& family, std::string_view name, float mhz, int32_t bandwidth, char band,
                   std::string_view c1, std::string_view c2, std::string_view c3) {
  if (family.channelFromMHz) return family.channelFromMHz(name, mhz, bandwidth, band, c1, c2, c3);
  return TChan3::FromFrequency(name, mhz, bandwidth, band, c1, c2, c3);
}

TChan3 MakeChannelFromWord(const PlanFamily& family, std::string_view name, uint32_t word, int32_t bandwidth,
                           char band, std::string_view c1, std::string_view c2, std::string_view c3) {
  if (family.channelFromWord) return family.channelFromWord(name, word, bandwidth, band, c1, c2, c3);
  return TChan3::FromWord(name, word, bandwidth, band, c1, c2, c3);
}

float NewChannelMHz(const PlanFamily& family, char band) {
  if (family.newChannelMHz) return family.newChannelMHz(band);
  return cv::IsSatelliteBand(band) ? 1500.0f : 471.25f;
}

PlanSlot DeepCopyPlan(const PlanSlot& source, const PlanFamily& family) {
  // With no word hook the plain copy is enough; with one, each channel is rebuilt so the copy
  // follows the family's channel rules.
  if (!family.channelFromWord) return ::DeepCopyPlan(source);
  PlanSlot copy = source;
  if (!source.channels) return copy;
  copy.channels->clear();
  for (const TChan3& c : *source.channels)
    copy.channels->push_back(MakeChannelFromWord(family, c.name, c.word, c.bandwidth, source.band, c.commands[0],
                                                 c.commands[1], c.commands[2]));
  // The rebuilt list is put back in SortChannels order, the same order ImportChannel leaves each
  // imported plan in.
  SortChannels(*copy.channels);
  return copy;
}

}  // namespace cv::plan
