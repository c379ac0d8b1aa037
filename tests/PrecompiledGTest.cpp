// The program that precompiles GoogleTest's header, with the test programs' flags, for every test
// program of the tree to reuse (cmake/TavroTesting.cmake): each of their sources would otherwise
// parse the header anew, which is about a third of the time the tests take to compile.
#include <gtest/gtest.h>
