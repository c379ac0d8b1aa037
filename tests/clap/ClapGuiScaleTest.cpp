// The gui's scale with the adapter built directly and an editor that scales as agreed: the host's
// set_scale reaching the editor, get_size following it, the host's request_resize asked for an
// open window's new size, and the user's choice of a scale asked of the host.
#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "ClapTestHost.h"
#include "ScalingEditor.h"
#include "clap/IPlugCLAP.h"
#include "core/IEffectFactory.h"

namespace claptest {
namespace {

using Size = ClapTestHost::Size;

const clap_plugin_descriptor kDescriptor{kClapVersion, "test.id", "Test", "", "", "", "", "", "", nullptr};

class ClapGuiScaleTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The test deletes neither object itself; TearDown ends them through the plug-in's own
    // destroy.
    plug = new IPlugCLAP(host.Host(), &kDescriptor, EffectIdentity());
    editor = new testhost::ScalingEditor(*plug);
    plug->AttachEditor(editor);
    plugin = plug->Plugin();
    ASSERT_TRUE(plugin->init(plugin));
    gui = static_cast<const clap_plugin_gui*>(plugin->get_extension(plugin, CLAP_EXT_GUI));
    ASSERT_NE(gui, nullptr);
    ASSERT_TRUE(gui->create(plugin, kClapNativeWindowApi, false));
  }
  void TearDown() override {
    gui->destroy(plugin);
    plugin->destroy(plugin);
  }
  Size GuiSize() {
    Size size{0, 0};
    EXPECT_TRUE(gui->get_size(plugin, &size.width, &size.height));
    return size;
  }
  void Show() {
    clap_window window{kClapNativeWindowApi, {}};
    // No real window is made: the address of an int gives the adapter a non-null handle to pass
    // on.
    window.ptr = &parent;
    ASSERT_TRUE(gui->set_parent(plugin, &window));
    ASSERT_TRUE(gui->show(plugin));
  }

  ClapTestHost host;
  IPlugCLAP* plug = nullptr;
  testhost::ScalingEditor* editor = nullptr;
  const clap_plugin* plugin = nullptr;
  const clap_plugin_gui* gui = nullptr;
  int parent = 0;
};

TEST_F(ClapGuiScaleTest, TheHostsScaleReachesTheEditorAndGetSizeFollows) {
  for (const testhost::HostScaleCase& c : testhost::kHostScaleCases) {
    SCOPED_TRACE(c.said);
    const Size size{static_cast<uint32_t>(c.width), static_cast<uint32_t>(c.height)};
    EXPECT_TRUE(gui->set_scale(plugin, c.said));
    // NaN is unequal to itself, so the NaN case needs isnan on both sides where the others compare
    // directly.
    EXPECT_TRUE(std::isnan(c.said) ? std::isnan(editor->requestedScales.back())
                                   : editor->requestedScales.back() == c.said);
    EXPECT_EQ(GuiSize(), size);
    // The size just answered must be one the plug-in accepts back.
    EXPECT_TRUE(gui->set_size(plugin, size.width, size.height));
  }
  EXPECT_TRUE(host.resizeRequests.empty()) << "without a window the host reads get_size";

  gui->destroy(plugin);
  EXPECT_FALSE(gui->set_scale(plugin, 2.0)) << "no gui to scale";
  // Made again so that TearDown finds a gui to destroy.
  ASSERT_TRUE(gui->create(plugin, kClapNativeWindowApi, false));
}

// The scale of 1.5 given before the window opens makes no request, and repeating it changes no
// size. The steps to 2.0 and then 1.0 make the two requests expected.
TEST_F(ClapGuiScaleTest, WithTheWindowOpenTheHostIsAskedForEachNewSize) {
  gui->set_scale(plugin, 1.5);
  GuiSize();
  Show();
  gui->set_scale(plugin, 1.5);
  gui->set_scale(plugin, 2.0);
  gui->set_scale(plugin, 1.0);
  EXPECT_EQ(host.resizeRequests, (std::vector<Size>{{1472, 1024}, {736, 512}}));

  ASSERT_TRUE(gui->hide(plugin));
  gui->set_scale(plugin, 2.0);
  EXPECT_EQ(host.resizeRequests.size(), 2u) << "a hidden window is not resized";
  // A scale given while hidden is still taken, and the host learns of it by asking the size.
  EXPECT_EQ(GuiSize(), (Size{1472, 1024}));
}

TEST_F(ClapGuiScaleTest, ASizeTakenAsTheWindowOpensIsAskedOfAHostThatAskedTheSize) {
  // The host first reads 736 by 512, then the editor takes scale 2.0 while opening. The size
  // already read is out of date, so a request for 1472 by 1024 must follow.
  editor->scaleOnOpening = 2.0;
  GuiSize();
  Show();
  EXPECT_EQ(host.resizeRequests, (std::vector<Size>{{1472, 1024}}));
  EXPECT_EQ(GuiSize(), (Size{1472, 1024}));
}

TEST_F(ClapGuiScaleTest, TheUsersChoiceIsAskedOfTheHostAndTakenWhenItResizes) {
  Show();
  EXPECT_TRUE(editor->Choose(1.5));
  EXPECT_EQ(GuiSize(), (Size{1104, 768}));
  EXPECT_EQ(host.resizeRequests, (std::vector<Size>{{1104, 768}})) << "the host resized already: asked once";

  // Now the host refuses, so the step from 1.5 to 2.0 must leave both the scale and the answered
  // size as they were.
  host.resizeAnswer = false;
  EXPECT_FALSE(editor->Choose(2.0));
  EXPECT_EQ(editor->Scale(), 1.5) << "a refused resize leaves the editor at its size";
  EXPECT_EQ(GuiSize(), (Size{1104, 768}));
}

TEST_F(ClapGuiScaleTest, AHostWithoutTheGuiExtensionRefusesTheUsersChoice) {
  // The fixture has already made a plug-in with a full host. It is ended first, the extension is
  // withheld, and SetUp builds a second one, which TearDown destroys.
  gui->destroy(plugin);
  plugin->destroy(plugin);
  host.withheld = {CLAP_EXT_GUI};
  SetUp();
  Show();
  EXPECT_FALSE(editor->Choose(2.0));
  EXPECT_EQ(editor->Scale(), 1.0);
  EXPECT_TRUE(gui->set_scale(plugin, 2.0)) << "the host's own scale is taken all the same";
  EXPECT_EQ(GuiSize(), (Size{1472, 1024}));
  // With no gui extension there is nothing to send a request through, so the host learns the new
  // size from get_size.
  EXPECT_TRUE(host.resizeRequests.empty());
}

}  // namespace
}  // namespace claptest
