// The process entry: everything happens in run().
#include "shell/run.hpp"

int main() {
  lexivane::shell::run();
  return 0;
}
