/*
 * Gives a secret a log form whose fixed run of asterisks does not show its real length.
 */
#include "platform/sdk/secret_text.h"

namespace sdk {

namespace {
constexpr std::size_t SHOWN_TAIL = 4;
constexpr std::size_t MIN_LENGTH_FOR_TAIL = 12;
}  // namespace

std::string MaskSecret(const std::string& secret) {
  if (secret.empty()) return "(empty)";
  std::string masked(8, '*');
  // An 11-character secret gives asterisks alone; "abcdefghijkl" gives "********ijkl".
  if (secret.size() >= MIN_LENGTH_FOR_TAIL) masked += secret.substr(secret.size() - SHOWN_TAIL);
  return masked;
}

}  // namespace sdk
