// Writes the manual page wingline(6) to standard output, from the option table that
// --help prints; the build runs it to make the installed page.
#include <iostream>

#include "app/options.h"

int main() {
  std::cout << app::ManualPage();
  return std::cout ? 0 : 1;
}
