#pragma once
// A channel the page opened for one call ("__CHANNEL__:<id>"). Messages may be sent from
// any thread: they are queued onto the main thread in the order they are sent.
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "shell/app_handle.h"

namespace shell {

inline constexpr std::string_view kChannelPrefix = "__CHANNEL__:";

class Channel {
 public:
  Channel(AppHandle& app, std::string window_label, uint32_t id)
      : app_(&app), window_label_(std::move(window_label)), id_(id) {}

  uint32_t id() const { return id_; }
  const std::string& window_label() const { return window_label_; }

  void send(nlohmann::json message) const {
    app_->post_to_main([app = app_, label = window_label_, id = id_, m = std::move(message)] {
      (void)app->send_to_channel(label, id, m);
    });
  }

 private:
  AppHandle* app_;
  std::string window_label_;
  uint32_t id_;
};

}  // namespace shell
