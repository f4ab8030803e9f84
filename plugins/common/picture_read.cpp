#include "plugins/common/picture_read.h"

#include <memory>
#include <system_error>

#include "platform/event_pump.h"
#include "platform/http_session.h"
#include "platform/url_reader.h"

namespace mozhou::catalogue {
namespace {

// The reader ends by itself within its time-out; the wait allows it that and a little more.
constexpr auto kWaitBeyondReadTimeout = std::chrono::seconds(2);

struct PictureJob {
  std::string address;
  std::string bytes;  // written by the worker before it finishes `done`
  pump::Completion done;
};

}  // namespace

std::string Picture_Read(const std::string& address) {
  if (!pump::OnGuiThread()) return net::Url_Read(address);

  auto job = std::make_shared<PictureJob>();
  job->address = address;
  try {
    net::Worker_Start([job] {
      job->bytes = net::Url_Read(job->address);
      job->done.Finish();
    });
  } catch (const std::system_error&) {
    return {};
  }
  const auto deadline = pump::Clock::now() + net::kUrlReadTimeout + kWaitBeyondReadTimeout;
  if (!pump::Wait(job->done, deadline)) return {};
  return std::move(job->bytes);
}

}  // namespace mozhou::catalogue
