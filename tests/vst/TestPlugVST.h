#pragma once

// A plug-in on the adapter with the core tests' made-up plugin's identity and 22 parameters
// (tests/core/TestPlug.h: 128 slots, "2-2") whose hooks are recorded, and a host-side handle that drives it through its effect record
// only, as a host does.
#include <vector>

#include <gtest/gtest.h>

#include "TestHost.h"
#include "tests/core/TestPlug.h"
#include "vst/IPlugVST.h"

namespace vsttest {

class TestPlugVST : public IPlugVST {
public:
  /// destroyed: set to true by the destructor (effClose must destroy the object).
  explicit TestPlugVST(const char* channels = "2-2", bool* destroyed = nullptr)
      : TestPlugVST(testplug::DelayIdentity(channels), destroyed) {}
  /// identity: must announce the 22 parameters of the made-up table.
  TestPlugVST(const IPlugIdentity& identity, bool* destroyed)
      : IPlugVST(&TestHost::Callback, identity), mDestroyed(destroyed) {
    testplug::DeclareParameters(*this);
  }
  ~TestPlugVST() override {
    if (mDestroyed) *mDestroyed = true;
  }

  void RestartProcessing() override {
    IPlugVST::RestartProcessing();
    ++restarts;
  }
  void ParameterChanged(int index) override {
    IPlugVST::ParameterChanged(index);
    changed.push_back(index);
  }
  void ActivationChanged(bool active) override {
    IPlugVST::ActivationChanged(active);
    activations.push_back(active);
  }
  void HostIdentified() override { ++hostIdentified; }
  void SysExReceived(const ISysExMessage& message) override {
    sysex.emplace_back(message.data, message.data + message.size);
    sysexOffsets.push_back(message.frameOffset);
  }
  void ProcessBlock(double** inputs, double** outputs, int frames) override {
    blockFrames.push_back(frames);
    lastInputs.assign(inputs, inputs + InputCount());
    lastOutputs.assign(outputs, outputs + OutputCount());
    IPlugVST::ProcessBlock(inputs, outputs, frames);
  }

  using IPlugBase::ApplyEditorValue;

  int restarts = 0;
  std::vector<int> changed;
  std::vector<bool> activations;
  int hostIdentified = 0;
  std::vector<std::vector<uint8_t>> sysex;
  std::vector<int> sysexOffsets;
  std::vector<int> blockFrames;
  std::vector<double*> lastInputs;
  std::vector<double*> lastOutputs;

private:
  bool* mDestroyed;
};

/// The plug-in built as the entry point builds it (free slots filled with "Empty"), reached through
/// its record. The recording host is reset first; effClose is sent at the end unless a test did.
class HostedPlugTest : public ::testing::Test {
protected:
  void SetUp() override {
    TestHost::Shared().Reset();
    plug = new TestPlugVST("2-2", &destroyed);
    plug->FillPresets("Empty", plug->PresetCount());
    effect = plug->Effect();
  }
  void TearDown() override {
    if (!destroyed) Dispatch(effClose);
  }

  VstIntPtr Dispatch(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0, void* ptr = nullptr,
                     float opt = 0.f) {
    return effect->dispatcher(effect, opcode, index, value, ptr, opt);
  }
  TestHost& Host() { return TestHost::Shared(); }

  TestPlugVST* plug = nullptr;  // for reading what the plug-in recorded; driven through `effect`
  AEffect* effect = nullptr;
  bool destroyed = false;
};

}  // namespace vsttest
