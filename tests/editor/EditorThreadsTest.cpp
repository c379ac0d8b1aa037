// Host automation on one thread while the user-interface thread repaints: the controls' values and
// redraw marks are read without a lock (race-free under the linux-tsan preset), and nothing shown
// is lost: once both stop, every control shows the last value the host sent and is drawn.

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "HostedEditor.h"

namespace editortest {
namespace {

TEST(EditorThreads, AutomationWhileTheEditorRepaintsLosesNothing) {
  HostedEditor editor;
  AEffect* effect = editor.Effect();
  std::atomic<bool> painting{true};
  float lastSent[kNumParams] = {};
  std::thread automation([effect, &painting, &lastSent] {
    for (int step = 0; step < 4000; ++step) {
      const int index = step % kNumParams;
      lastSent[index] = static_cast<float>((step * 37 % 101) / 100.0);
      effect->setParameter(effect, index, lastSent[index]);
    }
    painting = false;
  });
  IRectangle area;
  long ticks = 0;
  while (painting || ticks == 0) {
    if (editor.Ui().GatherDirtyArea(area)) editor.Ui().RepaintRegion(area);
    ++ticks;
  }
  automation.join();
  editor.TicksUntilClean();
  EXPECT_FALSE(editor.Ui().GatherDirtyArea(area));
  for (int position = 1; position < editor.Ui().ControlCount(); ++position) {
    SCOPED_TRACE(position);
    IControl& control = editor.Control(position);
    if (control.ParameterIndex() < 0) continue;  // the program menu shows no parameter
    // The host's own value, as sent: whole-numbered parameters snap it when they store it.
    EXPECT_EQ(static_cast<float>(control.Value()), lastSent[control.ParameterIndex()]);
  }
}

}  // namespace
}  // namespace editortest
