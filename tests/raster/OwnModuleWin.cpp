// The test program stands in for the plug-in DLL: it embeds the same resource script, so the
// module whose resources the editor reads is the program itself.

#include <gtest/gtest.h>
#include <windows.h>

#include "core/IModuleHandle.h"

namespace {

class OwnModule final : public testing::Environment {
 public:
  void SetUp() override { SetModuleHandle(GetModuleHandleA(nullptr)); }
};

const testing::Environment* const kOwnModule = testing::AddGlobalTestEnvironment(new OwnModule);

}  // namespace
