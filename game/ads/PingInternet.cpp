/*
 * Translates the echo service's reply into an Outcome and hands it to the caller's callback.
 */
#include "game/ads/PingInternet.h"

#include <utility>

#include "services/ping/IcmpEcho.h"

void PingInternet::PingAsync(const std::string& host, int timeoutMs, Callback onMainThread) {
    // The callback is moved into the lambda because the echo finishes after this function has
    // returned.
    services::IcmpEcho::PingAsync(host, timeoutMs,
                                  [done = std::move(onMainThread)](const services::PingReply& r) {
                                      Outcome out;
                                      switch (r.status) {
                                          case services::PingReply::Status::Success:
                                              // A reply after 23 ms gives reply = {address, 23}
                                              // with failed still false.
                                              out.reply = Reply{r.address, r.roundTripMs};
                                              break;
                                          case services::PingReply::Status::TimedOut:
                                          case services::PingReply::Status::Unreachable:
                                              break;  // a ping failure: no reply, not an error
                                          case services::PingReply::Status::Failed:
                                              out.failed = true;
                                              out.error = r.error;
                                              break;
                                      }
                                      // An empty callback is allowed and drops the result. The
                                      // Outcome is a local, so a callback that needs it later must
                                      // copy it.
                                      if (done) done(out);
                                  });
}
