// The equipment object's script engine, bound to the host's port, the program and the calling
// log dialog.
#include <QApplication>
#include <QLabel>
#include <QPalette>
#include <QProgressBar>
#include <cstring>

#include "AppServices.h"
#include "MeterWait.h"
#include "Cv3Equip.h"
#include "Loggerform.h"
#include "Messages.h"
#include "MsgIds.h"
#include "ReaderNews.h"
#include "ScriptEngine.h"
#include "Serial.h"
#include "Text1252.h"

namespace {

// The port as the executors use it. TSerial cuts over-long text in the caller's buffer, so
// every call works on a copy.
class SerialLink : public ScriptLink {
 public:
  // The link keeps only the equipment and reads its port at each call, so every port operation
  // returns false while there is no port.
  explicit SerialLink(TEquip& e) : equip(e) {}
  bool SendCommand(const std::string& command) override {
    if (!equip.port) return false;
    char buffer[kReplyBufferSize];
    Copy(command, buffer);
    return equip.port->SendCommand(buffer);
  }
  // The reply is whatever the port left in the buffer, taken whether or not the exchange
  // succeeded.
  bool Transact(const std::string& query, std::string& reply) override {
    if (!equip.port) return false;
    char buffer[kReplyBufferSize];
    Copy(query, buffer);
    const bool ok = equip.port->Transact(buffer);
    reply = buffer;
    return ok;
  }
  bool WriteLine(const std::string& text) override {
    if (!equip.port) return false;
    char buffer[kReplyBufferSize];
    Copy(text, buffer);
    return equip.port->WriteLine(buffer);
  }
  // The text goes to the port as a string, without the buffer copy the other calls use.
  bool ForceCommand(const std::string& text, bool& unheard) override {
    unheard = false;
    if (!equip.port) return false;
    const bool ok = equip.port->ForceCommand(text);
    // Unheard means the command failed after its line went out, and the port neither took it as
    // heard nor saw it refused.
    unheard = !ok && equip.port->LineWentOut() && !equip.port->TakingHeard() && !equip.port->Refused();
    return ok;
  }
  bool LastRefused() const override { return equip.port && equip.port->Refused(); }
  bool GivenUp() const override { return equip.port && equip.port->GivenUp(); }
  bool LastWentOut() const override { return equip.port && equip.port->LineWentOut(); }
  void SetGiveUpLeaves(const std::string& text) override {
    if (equip.port) equip.port->giveUpLeaves = text;
  }

 private:
  // Keeps at most kReplyBufferSize-1 characters and terminates. A text exactly kReplyBufferSize
  // long loses its last character.
  static void Copy(const std::string& text, char* buffer) {
    const size_t n = std::min(text.size(), static_cast<size_t>(kReplyBufferSize - 1));
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
  }
  TEquip& equip;
};

class EquipHost : public ScriptHost {
 public:
  explicit EquipHost(TCv3Equip& e) : equip(e) {}
  void Log(const std::string& line) override { equip.Log(line); }
  void Wait(int milliseconds) override { equip.Wait(milliseconds); }
  // Once per update line, through the meter wait's seam as every wait of the run: the window
  // paints, and a press made meanwhile is held for the meter's silence or dropped.
  void ProcessMessages() override { cv::ServeWindow(equip); }
  // The beep is always reported as done.
  bool Beep() override {
    cv::Beep();
    return true;
  }
  void GetKey() override {
    cv::CurrentPrompter().Message(cv::MsgIcon::Information, cv::MsgQ(cv::msg::ScriptKeyCaption),
                                  cv::MsgQ(cv::msg::ScriptPressOk), cv::MsgOk);
  }
  void RepaintMain() override {
    if (equip.GetOwner()) equip.GetOwner()->repaint();
  }
  std::string StartDir() const override { return equip.GetStartDir(); }
  std::string DateString() const override {
    char text[32];
    return equip.DateString(text);
  }
  std::string TimeString() const override {
    char text[32];
    return equip.TimeString(text);
  }
  int64_t NowMs() const override { return equip.clock->NowMs(); }

 private:
  TCv3Equip& equip;
};

class LogFormView : public ScriptView {
 public:
  explicit LogFormView(TLogForm* f) : form(f) {}
  void AddLogLine(const std::string& line) override {
    if (form) form->AddLogLine(line);
  }
  void SetGauge(int percent) override {
    if (form && form->Gauge) form->Gauge->setValue(percent);
  }
  uint32_t GaugeColor() const override {
    if (!form || !form->Gauge) return 0;
    // The highlight colour as 0xRRGGBB, with the alpha byte masked off. It is 0 when there is no
    // form or gauge.
    return form->Gauge->palette().color(QPalette::Highlight).rgb() & 0xFFFFFF;
  }
  void SetGaugeColor(uint32_t rgb) override {
    if (!form || !form->Gauge) return;
    QPalette p = form->Gauge->palette();
    p.setColor(QPalette::Highlight, QColor::fromRgb(rgb));
    form->Gauge->setPalette(p);
  }
  void SetRemoteLabel(const std::string& text) override {
    if (form && form->RemoteLabel) cv::ShowStatus(*form->RemoteLabel, cv::From1252(text));
  }
  // Without a form the ticks read 0.
  uint32_t GetTicks() const override { return form ? form->GetTicks() : 0; }
  void Repaint() override {
    if (form) form->repaint();
  }

 private:
  TLogForm* form;
};

}  // namespace

// The declaration order matters. The link and host are built before the engine that is handed
// their addresses, and they are destroyed after it.
struct TCv3Equip::ScriptParts {
  // The engine takes the dialect through a virtual call. Script() is first called from
  // FinishBuild, once the derived object is whole, so a derived family's dialect is the one taken.
  explicit ScriptParts(TCv3Equip& e) : link(e), host(e), engine(&link, &host, e.Dialect()) {}
  SerialLink link;
  EquipHost host;
  TScriptEngine engine;
};

const ScriptDialect& TCv3Equip::Dialect() const { return cv::script::Corvane3Dialect(); }

TScriptEngine& TCv3Equip::Script() {
  // The engine is made on the first call only, and every later call returns that same engine, so
  // its state lasts from one script to the next.
  if (!scriptParts) scriptParts = std::make_shared<ScriptParts>(*this);
  return scriptParts->engine;
}

bool TCv3Equip::RunScript(const std::string& path, TLogForm* dialog) {
  LogFormView view(dialog);
  TScriptEngine& engine = Script();
  // The view lives only for this call.
  const bool ok = engine.RunScript(path, &view);
  // The view is cleared so that the engine keeps no pointer to the local LogFormView once it is
  // destroyed.
  engine.SetView(nullptr);
  return ok;
}

// This forwards to the engine, which is created first if no script has run yet.
void TCv3Equip::ShowSendingTime(int32_t elapsedSeconds, int32_t expectedSeconds) {
  Script().ShowSendingTime(elapsedSeconds, expectedSeconds);
}

// The transcript line goes through the same engine as the scripts.
void TCv3Equip::LogStart(cv::script::TranscriptFile& file, const std::string& text) {
  Script().LogStart(file, text);
}

void TCv3Equip::LogEnd(cv::script::TranscriptFile& file) { Script().LogEnd(file); }
