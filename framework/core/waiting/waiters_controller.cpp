/*
 * Builds the sequence of waiter commands on first demand and hands the same object to later
 * callers. Init only brings that build forward, so the injected fields must be filled before it
 * runs.
 */
#include "framework/core/waiting/waiters_controller.h"

#include <stdexcept>

#include "engine/core/log.h"
#include "framework/core/installers/order_extension.h"

namespace Vesko::Core::Waiting {

using ::Modules::Core::Modules::Scripts::Commands::MacroCommandType;

void WaitersController::Init() {
  if (m_autoStart) GetWaitersLoader();
}

std::shared_ptr<Commands::AbstractCommand> WaitersController::GetWaitersLoader() {
  if (m_waitersLoader) {
    engine::Log::Info("Return existing waiter");
    return m_waitersLoader;
  }
  // Stored only once the build has succeeded: after an exception the field is still null and the
  // next call builds again.
  m_waitersLoader = CreateWaitersLoader();
  return m_waitersLoader;
}

std::shared_ptr<Commands::AbstractCommand> WaitersController::CreateWaitersLoader() {
  if (!m_macroCommandsFactory) throw std::logic_error("WaitersController was not injected with a MacroCommandsFactory");
  const auto sequence = m_macroCommandsFactory->Create(MacroCommandType::Sequence);
  if (!sequence) throw std::logic_error("MacroCommandsFactory made no sequence command");
  // Sorted before the loop because the sequence receives its commands in list order; a waiter that
  // returns null adds nothing.
  Utils::OrderExtension::Sort(m_waiters);
  for (const auto& waiter : m_waiters)
    if (auto command = waiter->GetWaiter()) sequence->Add(std::move(command));
  return sequence;
}

}  // namespace Vesko::Core::Waiting
