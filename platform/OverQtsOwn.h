#pragma once
// The one forwarding base of the program's accessible objects that stand over Qt's own: the press
// gate's and the key roads'. Each answers as Qt's object does except where it says otherwise.
#include <QAccessible>
#include <QAccessibleInterface>
#include <QPointer>

namespace cv {

// Qt's own object for something, answering as it does but where a reader's road needs more. It
// owns Qt's object, which is in the accessibility cache under its own id; the cache, emptied as
// the application ends, may delete that one first and then ask this one for its object.
class OverQtsOwn : public QAccessibleInterface {
 public:
  explicit OverQtsOwn(QAccessibleInterface* inner)
      : inner(inner), innerId(QAccessible::uniqueId(inner)), own(inner->object()) {}
  ~OverQtsOwn() override {
    if (QAccessible::accessibleInterface(innerId) == inner) QAccessible::deleteAccessibleInterface(innerId);
  }
  bool isValid() const override { return inner->isValid(); }
  QObject* object() const override { return own; }
  QWindow* window() const override { return inner->window(); }
  QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(QAccessible::Relation match) const override {
    return inner->relations(match);
  }
  QAccessibleInterface* focusChild() const override { return inner->focusChild(); }
  QAccessibleInterface* childAt(int x, int y) const override { return inner->childAt(x, y); }
  QAccessibleInterface* parent() const override { return inner->parent(); }
  QAccessibleInterface* child(int index) const override { return inner->child(index); }
  int childCount() const override { return inner->childCount(); }
  int indexOfChild(const QAccessibleInterface* child) const override { return inner->indexOfChild(child); }
  QString text(QAccessible::Text t) const override { return inner->text(t); }
  void setText(QAccessible::Text t, const QString& text) override { inner->setText(t, text); }
  QRect rect() const override { return inner->rect(); }
  QAccessible::Role role() const override { return inner->role(); }
  QAccessible::State state() const override { return inner->state(); }
  QColor foregroundColor() const override { return inner->foregroundColor(); }
  QColor backgroundColor() const override { return inner->backgroundColor(); }
  void virtual_hook(int id, void* data) override { inner->virtual_hook(id, data); }
  void* interface_cast(QAccessible::InterfaceType type) override { return inner->interface_cast(type); }

 protected:
  QAccessibleInterface* const inner;

 private:
  const QAccessible::Id innerId;
  const QPointer<QObject> own;
};

}  // namespace cv
