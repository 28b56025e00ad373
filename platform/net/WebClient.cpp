/*
 * Keeps the installed client as a plain, unowned pointer without locking.
 */
#include "net/WebClient.h"

namespace net {

namespace {
WebClient* installed = nullptr;
}  // namespace

WebClient* WebClient::Current() { return installed; }

void WebClient::Install(WebClient* client) { installed = client; }

}  // namespace net
