// Writes the example campaign folder: make_demo [folder], by default examples/demo.
#include <exception>
#include <iostream>

#include "demo_campaign.h"

int main(int argc, char** argv) {
  const std::filesystem::path dir = argc > 1 ? argv[1] : "examples/demo";
  try {
    spotplan::demo::write_demo(spotplan::demo::demo_campaign(), dir);
  } catch (const std::exception& error) {
    std::cerr << "make_demo: " << error.what() << '\n';
    return 1;
  }
  std::cout << "make_demo: wrote " << dir.string() << '\n';
  return 0;
}
