#pragma once
// Gathers the commands of every bound waiter, ordered by IOrder, into one sequence (the
// waiters loader), built once and kept; it never executes it. Made by the container as
// single and non-lazy: its injection method Init builds the loader unless the boolean
// bound under AUTO_START_WAITERS_ID says false.
#include <memory>
#include <vector>

#include "framework/core/commands/macro_commands_factory.h"
#include "framework/core/waiting/iwaiter.h"
#include "framework/core/waiting/iwaiters_controller.h"
#include "platform/di/inject_builder.h"

namespace Vesko::Core::Waiting {

class WaitersController final : public Interfaces::IWaitersController {
 public:
  static constexpr const char* AUTO_START_WAITERS_ID = "AutoStartWaiters";

  static void DescribeInjection(di::InjectBuilder<WaitersController>& b) {
    b.Field(&WaitersController::m_autoStart).Optional().WithId(AUTO_START_WAITERS_ID);
    b.Field(&WaitersController::m_waiters).Optional();
    b.Field(&WaitersController::m_macroCommandsFactory);
    b.Method(&WaitersController::Init);
  }

  // The injection method: builds the loader when AutoStart is set; never executes it.
  void Init();
  // The loader, built on the first call; later calls log "Return existing waiter".
  std::shared_ptr<Commands::AbstractCommand> GetWaitersLoader() override;

 private:
  std::shared_ptr<Commands::AbstractCommand> CreateWaitersLoader();

  std::shared_ptr<Commands::AbstractCommand> m_waitersLoader;
  // AutoStart: optional, from the boolean bound under AUTO_START_WAITERS_ID.
  bool m_autoStart = true;
  // Waiters: optional, every IWaiter binding.
  std::vector<std::shared_ptr<Interfaces::IWaiter>> m_waiters;
  // MacroCommandsFactory: required.
  std::shared_ptr<::Modules::Core::Modules::Scripts::Commands::MacroCommandsFactory> m_macroCommandsFactory;
};

}  // namespace Vesko::Core::Waiting
