#pragma once
// A cable that doubles or drops one byte of a channel's answer while the plan editor receives,
// for every family whose editor reads the meter's plans through its Receive and Send buttons:
// damaged once, the channel is asked again and the plans go back to the meter word for word;
// damaged at every answer, the channel is told by name with why, and Send writes nothing.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QString>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "AppServices.h"
#include "Chanplandlg.h"
#include "Simulator.h"
#include "Text1252.h"

namespace plantest {

// What a family's fixture gives the rows: its simulator, editor and host log, what it does
// between Receive and Send (a family whose meter holds delivery plans leaves them out), and after
// a Send the meter took (a meter that restarts is waited for).
struct ChannelCableRig {
  ChannelCableRig(cvsim::Simulator* sim, TChannelsPlanDlg* dlg, std::function<QString()> memo)
      : sim(sim), dlg(dlg), memo(std::move(memo)) {}
  cvsim::Simulator* sim;
  TChannelsPlanDlg* dlg;
  std::function<QString()> memo;
  std::function<void()> beforeSend;
  std::function<void()> afterSend;
};

// Two terrestrial plans (the DV-800 takes no other), the first with two channels; channel CH22
// is the one the cable damages.
inline std::vector<cvsim::Corvane3Profile::StoredPlan> ChannelCablePlans() {
  return {{"TDT     ", 'T', 0, 1, {}, {{"CH21", 10203, 10258, {}}, {"CH22", 10363, 10418, {}}}},
          {"UHF     ", 'T', 0, 2, {}, {{"  E5", 4283, 4338, {}}}}};
}

inline void ExpectChannelCableFaultsAskedAgainOrToldAndNeverSent(const ChannelCableRig& rig) {
  using Cable = cvsim::Faults::Cable;
  const auto plans = ChannelCablePlans();
  auto profile = [&rig](const std::function<void(cvsim::Corvane3Profile&)>& f) {
    rig.sim->WithProfile([&](cvsim::Profile& p) { f(static_cast<cvsim::Corvane3Profile&>(p)); });
  };
  auto button = [&rig](const char* name) { return rig.dlg->findChild<QPushButton*>(name); };
  // The rows that leave the meter as it was come first: a good Send restarts the meter.
  const struct {
    Cable kind;
    int byte;
    int atLine;
    const char* why;  // the box's reason; none: the fault is mended by asking again
  } rows[] = {{Cable::DoubleByte, 8, 0, "asked 3 times: 16 characters where the meter writes 15"},
              {Cable::DropByte, 12, 0, "asked 3 times: 14 characters where the meter writes 15"},
              {Cable::DoubleByte, 8, 1, ""},
              {Cable::DropByte, 12, 1, ""}};
  for (const auto& r : rows) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(r.kind) << " line " << r.atLine);
    cv::RecordingPrompter prompter;
    profile([&](cvsim::Corvane3Profile& p) {
      p.plans.clear();
      for (int i = 0; i < 2; ++i) p.plans[i] = plans[static_cast<size_t>(i)];
    });
    cvsim::Faults f;
    f.cable = r.kind;
    f.cablePrefix = "*?CI0100";  // channel CH22 of plan 0
    f.cableByte = r.byte;
    f.cableAtLine = r.atLine;
    rig.sim->SetFaults(f);
    // Receive reads the headers; the channels are read where the editor first needs them, Send
    // among those places.
    button("ReceiveBtn")->click();
    ASSERT_TRUE(rig.dlg->Editor().planSlots[1].HoldsPlan());
    if (rig.beforeSend) rig.beforeSend();
    rig.sim->ClearTraffic();
    const QString before = rig.memo();
    button("SendBtn")->click();
    rig.sim->SetFaults({});
    const QString sent = rig.memo().mid(before.size());
    int written = 0;
    for (const std::string& l : rig.sim->Lines()) written += l.rfind("*FL", 0) == 0;
    if (!*r.why) {
      ASSERT_TRUE(sent.contains("Sending successful")) << sent.toStdString();
      EXPECT_TRUE(prompter.shown.empty());
      // The meter took the plans as it held them.
      profile([&](cvsim::Corvane3Profile& p) {
        for (size_t c = 0; c < plans[0].channels.size(); ++c)
          EXPECT_EQ(p.flash.ChannelReply(0, static_cast<int>(c)), cvsim::Corvane3ChannelReply(plans[0].channels[c]));
      });
      if (rig.afterSend) rig.afterSend();
      continue;
    }
    EXPECT_EQ(written, 0);
    EXPECT_FALSE(sent.contains("Sending successful"));
    ASSERT_FALSE(prompter.shown.empty());
    const std::string box = cv::To1252(prompter.shown[0].text);
    EXPECT_NE(box.find(std::string("Channel 2 of plan TDT came garbled, ") + r.why), std::string::npos)
        << box << rig.memo().toStdString();
  }
}

}  // namespace plantest
