/*
 * Folds Qt's mouse buttons into three and keeps an integer tag on an object as a Qt property.
 */
#include "platform/vcl/events.h"

#include <QVariant>

namespace {
constexpr const char* kTagProperty = "Tag";
}

TMouseButton ToMouseButton(Qt::MouseButton button) {
  switch (button) {
    case Qt::RightButton: return mbRight;
    case Qt::MiddleButton: return mbMiddle;
    // Side buttons count as left, and so does Qt::NoButton.
    default: return mbLeft;
  }
}

void SetTag(QObject* object, intptr_t tag) {
  if (object) object->setProperty(kTagProperty, QVariant::fromValue<qlonglong>(tag));
}

intptr_t GetTag(const QObject* object) {
  if (!object) return 0;
  return static_cast<intptr_t>(object->property(kTagProperty).toLongLong());
}
