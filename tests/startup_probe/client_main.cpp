#include "host_main.h"

// The program as shipped, with the first-frame probe linked in.
int main(int argc, char* argv[]) {
  return hostMain(argc, argv);
}
