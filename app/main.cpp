#include "engine/core/engine.h"

int main() {
  engine::Engine engine;
  return 0;
}
