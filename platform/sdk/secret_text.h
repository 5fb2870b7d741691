#pragma once
// Secrets (developer keys) in logs and journals: never in the clear.
#include <string>

namespace sdk {

// "(empty)" for no secret; otherwise eight asterisks, followed by the last four
// characters when the secret is long enough (12 or more) that they give little away.
std::string MaskSecret(const std::string& secret);

}  // namespace sdk
