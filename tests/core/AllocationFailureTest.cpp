// Running out of memory: the program is linked so that the C allocator calls of the core (and of
// this file) pass through the wrappers below, which fail on request.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "TestPlug.h"
#include "core/IChunkBuffer.h"
#include "core/IChunkFormat.h"

namespace {
// Constant-initialised, so a wrapper that runs during static initialisation already reads false.
std::atomic<bool> gRefuse{false};

// Refuses every C allocation while it lives.
struct OutOfMemory {
  // The flag is a switch and not a count: when guards are nested, the end of the inner one lets
  // allocations through again for the outer one.
  OutOfMemory() { gRefuse = true; }
  ~OutOfMemory() { gRefuse = false; }
};
}  // namespace

extern "C" {
// With the linker's wrap option, calls to malloc go to __wrap_malloc, while __real_malloc names
// the real allocator. The same holds for the other two pairs.
void* __real_malloc(size_t size);
void* __real_calloc(size_t count, size_t size);
void* __real_realloc(void* memory, size_t size);

void* __wrap_malloc(size_t size) { return gRefuse ? nullptr : __real_malloc(size); }
void* __wrap_calloc(size_t count, size_t size) { return gRefuse ? nullptr : __real_calloc(count, size); }
// A refusal must leave the old block allocated and untouched, as a failing realloc does; the
// shrinking test relies on that.
void* __wrap_realloc(void* memory, size_t size) {
  return gRefuse ? nullptr : __real_realloc(memory, size);
}
}

namespace {

using testplug::TestPlug;

std::vector<uint8_t> Bytes(const IChunkBuffer& chunk) {
  return std::vector<uint8_t>(chunk.Data(), chunk.Data() + chunk.Size());
}

TEST(OutOfMemory, ChunkBufferWritesLeaveTheBufferAsItWas) {
  IChunkBuffer chunk;
  ASSERT_TRUE(chunk.PutText("kept", 4));
  // Fills the buffer to its capacity, so that even a single byte needs new memory. With spare room
  // the small writes below could succeed.
  ASSERT_TRUE(chunk.Resize(chunk.Capacity()));
  const std::vector<uint8_t> before = Bytes(chunk);
  const uint8_t* data = chunk.Data();
  const int capacity = chunk.Capacity();
  {
    OutOfMemory refuse;
    EXPECT_FALSE(chunk.PutByte(1));
    EXPECT_FALSE(chunk.PutInt32(1));
    EXPECT_FALSE(chunk.PutDouble(1));
    EXPECT_FALSE(chunk.PutText("abc", 3));
    EXPECT_FALSE(chunk.Resize(capacity + 1));
  }
  EXPECT_EQ(Bytes(chunk), before);
  EXPECT_EQ(chunk.Data(), data);
  EXPECT_EQ(chunk.Capacity(), capacity);
}

TEST(OutOfMemory, ShrinkingWithoutMemoryKeepsTheLargerBlock) {
  IChunkBuffer chunk;
  ASSERT_TRUE(chunk.Resize(100000));
  chunk.Data()[10] = 42;
  const int capacity = chunk.Capacity();
  {
    OutOfMemory refuse;
    // Shrinking may keep the larger block, so refused memory is no failure here: the size becomes
    // 100 while the capacity stays. Byte 10 lies inside the part that is kept.
    EXPECT_TRUE(chunk.Resize(100));
  }
  EXPECT_EQ(chunk.Size(), 100);
  EXPECT_EQ(chunk.Capacity(), capacity);
  EXPECT_EQ(chunk.Data()[10], 42);
}

TEST(OutOfMemory, BlockSizeChangeKeepsTheOldBuffers) {
  TestPlug plug;
  plug.PrepareLikeAdapter();
  plug.ConnectInputs(1, 1, false);
  // Remembered to show that the failed change neither replaces the scratch buffer nor leaves the
  // input array pointing elsewhere.
  const double* scratch = plug.InputChannel(1)->scratch;
  {
    OutOfMemory refuse;
    EXPECT_FALSE(plug.ChangeBlockSize(4096));
  }
  EXPECT_EQ(plug.BlockSize(), 1024);
  EXPECT_EQ(plug.InputChannel(1)->scratch, scratch);
  EXPECT_EQ(plug.InputArray()[1], scratch);

  // The second output starts at 9, so the zeros expected at the end prove that it was written and
  // not merely left alone.
  std::vector<float> in(1024, 0.5f), out0(1024), out1(1024, 9.f);
  float* inputs[] = {in.data()};
  float* outputs[] = {out0.data(), out1.data()};
  plug.AttachHostInputs(2, inputs, 1024);
  plug.AttachHostOutputs(outputs);
  plug.ProcessBlock(plug.InputArray(), plug.OutputArray(), 1024);
  plug.ReplaceHostOutputs(1024);
  EXPECT_EQ(out0, in);
  EXPECT_EQ(out1, std::vector<float>(1024, 0.f));
}

TEST(OutOfMemory, PresetOperationsFailWithoutHalfMadeSlots) {
  TestPlug plug;
  {
    OutOfMemory refuse;
    IChunkBuffer chunk;
    EXPECT_FALSE(plug.SerializeParams(chunk));
    EXPECT_EQ(chunk.Size(), 0);
    EXPECT_FALSE(plug.FillPresets(nullptr, 3));
    EXPECT_FALSE(plug.MakePresetFromValues("Factory", {{0, 1.0}}));
    EXPECT_FALSE(plug.LoadPreset(4));
    EXPECT_FALSE(plug.SerializePresets(chunk));
  }
  // A failed operation must leave its slot as it was, neither marked initialised nor renamed. The
  // current index must not move to 4 either, and no list change may be announced.
  EXPECT_FALSE(plug.Preset(0)->initialised);
  EXPECT_STREQ(plug.PresetName(0), "empty");
  EXPECT_FALSE(plug.Preset(4)->initialised);
  EXPECT_STREQ(plug.PresetName(4), "empty");
  EXPECT_EQ(plug.CurrentPresetIndex(), 0);
  EXPECT_EQ(plug.presetListChanges, 0);
}

// Chunk buffers are reused from request to request, so steady use needs no memory at all.
TEST(OutOfMemory, ReusedChunksNeedNoNewMemory) {
  TestPlug plug;
  // Done while memory is available, since filling slots needs it, as the previous test shows.
  ASSERT_TRUE(plug.FillPresets(nullptr, 128));
  IChunkBuffer program, bank;
  // These first requests grow both chunks to the size that the repeated ones need.
  ASSERT_TRUE(WriteChunkHeader(program) && plug.SerializeParams(program));
  ASSERT_TRUE(WriteChunkHeader(bank) && plug.SerializePresets(bank));
  OutOfMemory refuse;
  // Several rounds, because spare capacity could hide a chunk that grows with each request.
  for (int request = 0; request < 3; ++request) {
    SCOPED_TRACE(request);
    EXPECT_TRUE(WriteChunkHeader(program) && plug.SerializeParams(program));
    EXPECT_TRUE(WriteChunkHeader(bank) && plug.SerializePresets(bank));
    EXPECT_TRUE(plug.ModifyCurrentPreset("Changed"));
    EXPECT_TRUE(plug.LoadPreset(request));
  }
}

}  // namespace
