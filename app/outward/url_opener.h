// Opens pages in the system's default browser.
#pragma once

#include "app/outward/update_window.h"

class CDesktopUrlOpener : public IUrlOpener {
 public:
  bool Open(const QUrl& url) override;
};
