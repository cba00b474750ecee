/*
 * Passes the page to the desktop's default handler through Qt.
 */
#include "app/outward/url_opener.h"

#include <QDesktopServices>

bool CDesktopUrlOpener::Open(const QUrl& url) { return QDesktopServices::openUrl(url); }
