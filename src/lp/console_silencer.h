// Keeps every byte that the solver library prints away from the console.
#pragma once

namespace spotplan::lp {

// While alive, standard output and the error stream point at /dev/null. The library
// writes through printf, std::cout and its own handlers; only the descriptors catch all.
class ConsoleSilencer {
 public:
  ConsoleSilencer();
  ~ConsoleSilencer();
  ConsoleSilencer(const ConsoleSilencer&) = delete;
  ConsoleSilencer& operator=(const ConsoleSilencer&) = delete;

 private:
  int saved_out_ = -1;
  int saved_err_ = -1;
};

}  // namespace spotplan::lp
