// The remote-config value parser on arbitrary text, under number formats of several
// cultures: a float or "not valid", never a crash; a value set by name is the value
// parsed, and the config's JSON text still reads back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "framework/remote_configs/number_format.h"
#include "framework/remote_configs/remote_config.h"
#include "framework/remote_configs/remote_float_field.h"

namespace {

using Vesko::Core::RemoteConfigs::FloatParsing;
using Vesko::Core::RemoteConfigs::NumberFormat;

class Tuning final : public Vesko::Core::RemoteConfigs::RemoteConfig {
 public:
  float m_speed = 1.0f;

 protected:
  void DescribeRemoteFields(Vesko::Core::RemoteConfigs::RemoteFieldList& fields) override {
    fields.Add("m_speed", m_speed, std::make_shared<Vesko::Core::RemoteConfigs::Attributes::RemoteFloatField>("speed"));
    RemoteConfig::DescribeRemoteFields(fields);
  }
};

// The first byte picks one: the invariant culture, one with a decimal comma and a
// point between groups, one whose group separator is a no-break space (two bytes in
// UTF-8), and one that groups nothing.
NumberFormat FormatFor(std::uint8_t choice) {
  NumberFormat format;
  switch (choice % 4) {
    case 1:
      format.decimalSeparator = ",";
      format.groupSeparator = ".";
      break;
    case 2:
      format.decimalSeparator = ",";
      format.groupSeparator = "\u00a0";
      format.nanSymbol = "n. def.";
      break;
    case 3:
      format.groupSeparator = "";
      break;
    default:
      break;
  }
  return format;
}

bool SameFloat(float a, float b) { return a == b || (a != a && b != b); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const NumberFormat format = FormatFor(data[0]);
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  // Any answer will do under the other cultures; it must only come back.
  float parsed = 0.0f;
  static_cast<void>(FloatParsing::TryParse(text, format, parsed));

  // Through the config, in the invariant culture (the process's "C" locale).
  float invariant = 0.0f;
  const bool validInvariant = FloatParsing::TryParse(text, NumberFormat::Invariant(), invariant);
  Tuning tuning;
  tuning.SetJsonToConfig("speed", text);
  if (!SameFloat(tuning.m_speed, validInvariant ? invariant : 1.0f)) std::abort();
  const std::string json = tuning.GetConfigJson();
  if (json.rfind("speed - ", 0) != 0) std::abort();
  return 0;
}
