# The detail-distance and resource arithmetic needs the x87 80-bit format
# (64-bit significand). Refuse to build where long double is anything else.
include(CheckCXXSourceCompiles)
check_cxx_source_compiles("
#include <limits>
static_assert(std::numeric_limits<long double>::digits == 64, \"\");
int main() { return 0; }
" RODER_LONG_DOUBLE_IS_80BIT)
if(NOT RODER_LONG_DOUBLE_IS_80BIT)
  message(FATAL_ERROR "long double on this compiler is not the 80-bit extended format "
                      "(64-bit significand) that roder's arithmetic needs. Use GCC or Clang on x86.")
endif()
