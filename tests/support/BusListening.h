#pragma once
// A screen reader listening on the accessibility bus, as far as the program can tell: Qt's
// accessibility is on, and every event Qt would hand to the bus is kept with the object it comes
// from. The offscreen platform has no bridge to turn accessibility on; its platform object is
// switched on here, through Qt's private header, which only a test does.
#include <QAccessible>
#include <QPointer>
#include <QString>
#include <optional>
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>
#include <vector>

namespace cvtest {

class BusListening {
 public:
  struct Sent {
    QPointer<QObject> from;
    QAccessible::Event type;
    QString inserted;  // a text insertion's text
  };

  BusListening() {
    Platform()->setActive(true);
    Listening() = this;
    before = QAccessible::installUpdateHandler(&Heard);
  }
  ~BusListening() {
    QAccessible::installUpdateHandler(before);
    Listening() = nullptr;
    Platform()->setActive(false);
  }
  BusListening(const BusListening&) = delete;
  BusListening& operator=(const BusListening&) = delete;

  // What `control` or a part of it (its scroll bars, its viewport) sent, of `type` or of any.
  std::vector<Sent> From(const QObject* control, std::optional<QAccessible::Event> type = {}) const {
    std::vector<Sent> found;
    for (const Sent& s : sent) {
      bool its = false;
      for (const QObject* o = s.from.data(); o && !its; o = o->parent()) its = o == control;
      if (its && (!type || s.type == *type)) found.push_back(s);
    }
    return found;
  }

  std::vector<Sent> sent;

 private:
  static QPlatformAccessibility* Platform() { return QGuiApplicationPrivate::platformIntegration()->accessibility(); }
  static BusListening*& Listening() {
    static BusListening* listening = nullptr;
    return listening;
  }
  static void Heard(QAccessibleEvent* event) {
    BusListening* self = Listening();
    if (!self) return;
    Sent s{event->object(), event->type(), {}};
    if (event->type() == QAccessible::TextInserted) s.inserted = static_cast<QAccessibleTextInsertEvent*>(event)->textInserted();
    self->sent.push_back(s);
  }

  QAccessible::UpdateHandler before = nullptr;
};

}  // namespace cvtest
