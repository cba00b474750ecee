#include "platform/vcl/message_hook.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace {

TMessageHook g_hook;

// Passes each key press to the hook once: when it reaches the widget with the focus, before that
// widget or its parents see it. Handled swallows the key.
class KeyFilter : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
    if (watched != QApplication::focusWidget()) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    tagMSG msg{watched, QEvent::KeyPress, key->key(), key->modifiers()};
    return Application::DispatchMessage(msg);
  }
};

void InstallKeyFilter() {
  static QPointer<QCoreApplication> installedOn;
  QCoreApplication* app = QCoreApplication::instance();
  if (!app || installedOn == app) return;
  app->installEventFilter(new KeyFilter(app));  // freed with the application
  installedOn = app;
}

}  // namespace

namespace Application {

const TMessageHook& OnMessage() { return g_hook; }

void SetOnMessage(TMessageHook hook) {
  g_hook = std::move(hook);
  InstallKeyFilter();
}

bool DispatchMessage(tagMSG& msg) {
  if (!g_hook.IsCallable()) return false;
  // A copy, so a hook that replaces itself stays alive until it returns.
  const TMessageHook hook = g_hook;
  bool handled = false;
  hook.handler(msg, handled);
  return handled;
}

}  // namespace Application
