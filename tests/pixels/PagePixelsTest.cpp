// The pages and windows as the screen shows them.
#include <gtest/gtest.h>
