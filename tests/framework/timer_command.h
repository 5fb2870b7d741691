#pragma once
// A command that finishes on a main-thread timer and that nothing but its holder
// keeps alive: its timer calls back into it without holding it, and its destructor
// cancels the timer, as a well-behaved command written by hand does.
#include <memory>

#include "framework/core/commands/abstract_command.h"
#include "platform/rx/timer.h"

namespace framework_tests {

class TimerCommand final : public Vesko::Core::Commands::AbstractCommand {
 public:
  // alive reads true from construction to destruction.
  TimerCommand(double seconds, bool result, std::shared_ptr<bool> alive)
      : m_seconds(seconds), m_result(result), m_alive(std::move(alive)) {
    *m_alive = true;
  }
  ~TimerCommand() override {
    m_timer.Dispose();
    *m_alive = false;
  }

  void Execute() override {
    m_timer = rx::Timer(m_seconds).Subscribe([this](rx::Unit) { OnCompleted(m_result); });
  }

 private:
  double m_seconds;
  bool m_result;
  std::shared_ptr<bool> m_alive;
  rx::Subscription m_timer;
};

}  // namespace framework_tests
