#include "editor/IGraphics.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/IPlugBase.h"
#include "core/IPluginLock.h"
#include "editor/IBitmapCache.h"
#include "editor/IBitmapControl.h"
#include "editor/IContentScale.h"
#include "editor/IPlatformBitmap.h"
#include "editor/ITextEntryRules.h"
#include "raster/IBlit.h"
#include "raster/IMemoryBitmap.h"

namespace {

int32_t BlitModeFor(int32_t method) {
  switch (method) {
    case IBlendMode::kPlainCopy: return kBlitCopy;
    case IBlendMode::kAdditive: return kBlitSourceAlpha | kBlitAdd;
    case IBlendMode::kColourDodge: return kBlitSourceAlpha | kBlitDodge;
    default: return kBlitSourceAlpha | kBlitCopy;
  }
}

// Every frame keeps at least one pixel along the stacking direction: a count of 0 would divide by
// zero, and more frames than pixels would leave frames of no size.
int UsableFrameCount(int frameCount, int extent) {
  // The inner max keeps the upper bound at 1 or more, as clamp needs: an image 40 pixels high
  // limits 64 frames to 40, and a missing image gives 1.
  return std::clamp(frameCount, 1, std::max(extent, 1));
}

constexpr int kGlyphAtlasBitmap = 108;

// Enumerated parameters, and switches that have texts, are picked from a menu; the rest are typed.
bool PickedFromMenu(const IParameter& parameter) {
  const IParameterKind kind = parameter.Kind();
  return kind == IParameterKind::Enumerated || (kind == IParameterKind::Switch && parameter.ValueTextCount() > 0);
}

// The menu of a parameter's display texts in the order they were added, the current one ticked.
void ListChoices(const IParameter& parameter, IChoiceMenu& choices) {
  char current[IParameter::kFormatSize];
  parameter.FormatCurrent(current);
  for (int i = 0; i < parameter.ValueTextCount(); ++i) {
    IChoiceItem item;
    item.text = parameter.ValueText(i)->text;
    if (item.text == current) item.flags = IChoiceItem::kTicked;
    choices.items.push_back(std::move(item));
  }
}

}  // namespace

IGraphics::IGraphics(IPlugBase& plugin, int width, int height, int frameRate)
    : mPlugin(plugin),
      mWidth(width),
      mHeight(height),
      mBaseWidth(width),
      mBaseHeight(height),
      mFrameRate(frameRate) {}

IGraphics::~IGraphics() { DeleteControls(); }

void IGraphics::DeleteControls() {
  mHoverIndex = -1;
  while (!mControls.empty()) mControls.pop_back();
}

// ---- Surfaces ----

void IGraphics::CreateSurfaces() {
  // The old back buffer goes first, so that a remade one never needs both at once.
  mBackBuffer.reset();
  mBackBuffer = CreateBackBuffer(mWidth, mHeight);
  if (!mBackBuffer) mBackBuffer = IMemoryBitmap::Create(0, 0);
  mScratchBitmap = IMemoryBitmap::Create(0, 0);
}

void IGraphics::FreeSurfaces() noexcept {
  mBackBuffer.reset();
  mScratchBitmap.reset();
}

// ---- Virtual operations with a body here ----

bool IGraphics::MeasureTextBox(const ITextStyle&, const char*, IRectangle&) { return false; }

void IGraphics::ChangeSize(int width, int height) {
  if (width == mWidth && height == mHeight) return;
  IPluginLockGuard hold(mPlugin.Lock());
  // The menu's owner is about to go: the menu ends as if closed without a choice.
  PopupMenuClosed(nullptr);
  // So does the control of an entry box: the entry ends without applying its text.
  CancelTextEntry();
  mWidth = width;
  mHeight = height;
  ForgetCapture();
  DeleteControls();
  CreateSurfaces();
  mPlugin.AdoptEditorSize(width, height);
}

void IGraphics::RepaintWindow() {
  if (NativeWindow()) RepaintRegion(IRectangle{0, 0, mWidth, mHeight});
}

bool IGraphics::HasWindow() { return NativeWindow() != nullptr; }

const char* IGraphics::RendererName() { return ""; }

int IGraphics::ShowAlert(const char*, const char*, int) { return 0; }

void IGraphics::HostFolder(std::string& folder) { folder.clear(); }

void IGraphics::ModuleFolder(std::string& folder) { folder.clear(); }

void IGraphics::DesktopFolder(std::string& folder) { folder.clear(); }

void IGraphics::AppDataFolder(std::string& folder, bool) { folder.clear(); }

void IGraphics::PresetFolder(std::string& folder) { AppDataFolder(folder, false); }

void IGraphics::ChooseFile(std::string& fileName, int, std::string&, const char*) { fileName.clear(); }

bool IGraphics::ChooseColour(IColour&, const char*) { return false; }

bool IGraphics::OpenWebPage(const char*, const char*, const char*, const char*) { return false; }

bool IGraphics::ReadClipboardText(std::string& text) {
  text.clear();
  return false;
}

void IGraphics::HidePointer() {}

void IGraphics::RestorePointer() {}

std::unique_ptr<IRasterBitmap> IGraphics::LoadPlatformBitmap(int resourceId, const char* path) {
  // The leading :: selects the free function; without it this operation would call itself.
  return ::LoadPlatformBitmap(resourceId, path);
}

std::unique_ptr<IRasterBitmap> IGraphics::CreateBackBuffer(int width, int height) {
  if (width <= 0 || height <= 0) return nullptr;
  return IMemoryBitmap::Create(width, height, kBackBufferRowAlignment);
}

void IGraphics::DrawOverControls() {}

// ---- The plugin's side ----

void IGraphics::ShowParameterValue(int index, double value, bool normalised) {
  // Controls bound outside the table are bound to nothing: no value reaches them.
  const IParameter* parameter = mPlugin.Parameter(index);
  if (!parameter) return;
  if (!normalised) value = parameter->Normalise(value);
  // The parameter keeps its value for a NaN, and so do the controls; they never hold one.
  if (std::isnan(value)) return;
  value = std::clamp(value, 0.0, 1.0);
  for (const std::unique_ptr<IControl>& control : mControls) {
    if (control->ParameterIndex() == index) control->ApplyHostValue(value);
  }
}

double IGraphics::SetContentScale(double scale) {
  mHostScaleHolds = true;
  TakeContentScale(NearestContentScale(scale));
  return mContentScale;
}

void IGraphics::TakeRememberedScale() {
  if (mHostScaleHolds || NativeWindow()) return;
  TakeContentScale(NearestContentScale(mPlugin.EditorScaleChoice()));
}

void IGraphics::RequestContentScale(double scale) { mRequestedScale = NearestContentScale(scale); }

void IGraphics::ServeScaleRequest() {
  const double scale = std::exchange(mRequestedScale, 0.0);
  if (scale == 0.0 || mHostScaleHolds || scale == mContentScale) return;
  if (!mPlugin.RequestEditorResize(ScaledCoordinate(mBaseWidth, scale), ScaledCoordinate(mBaseHeight, scale))) return;
  IPluginLockGuard hold(mPlugin.Lock());
  mPlugin.RememberEditorScale(scale);
  TakeContentScale(scale);
}

void IGraphics::TakeContentScale(double scale) {
  if (scale == mContentScale) return;
  IPluginLockGuard hold(mPlugin.Lock());
  mContentScale = scale;
  // The atlas of the new scale has its own cells and metrics: read at the next text.
  mGlyphs = IGlyphAtlas();
  const bool shown = mBackBuffer != nullptr;
  LayOutAgain([&] { ChangeSize(ScaledCoordinate(mBaseWidth, scale), ScaledCoordinate(mBaseHeight, scale)); });
  // A closed editor holds no pixels: its next opening makes them at the new size.
  if (!shown) FreeSurfaces();
  RepaintWindow();
}

void IGraphics::LayOutAgain(const std::function<void()>& resize) {
  // The layout run again makes the same controls in the same order: each keeps its greying.
  std::vector<bool> greyed;
  for (const std::unique_ptr<IControl>& control : mControls) greyed.push_back(control->Greyed());
  resize();
  if (mLayout) mLayout(*this);
  ShowEveryValue();
  for (int i = 0; i < ControlCount() && i < static_cast<int>(greyed.size()); ++i) {
    if (greyed[static_cast<std::size_t>(i)]) Control(i)->SetGreyed(true);
  }
}

void IGraphics::ShowEveryValue() {
  for (const std::unique_ptr<IControl>& control : mControls) {
    const IParameter* parameter = control->BoundParameter();
    if (!parameter) continue;
    control->ApplyHostValue(parameter->Normalise(parameter->Default()));
    control->ApplyHostValue(parameter->NormalisedValue());
  }
}

// ---- Building ----

void IGraphics::LayOut(ILayout layout) {
  mLayout = std::move(layout);
  mLayout(*this);
}

int IGraphics::AppendControl(std::unique_ptr<IControl> control) {
  // The control must not be null. Until this link is set, its value requests reach no editor.
  control->mEditor = this;
  mControls.push_back(std::move(control));
  return ControlCount() - 1;
}

void IGraphics::SetBackground(const IBitmapStrip& strip) {
  auto background = std::make_unique<IBitmapControl>(&mPlugin, 0, 0, -1, strip, IBlendMode::kPlainCopy);
  background->mEditor = this;
  // Goes in front so that it is drawn first and hit last. Positions handed out earlier by
  // AppendControl move up by one.
  mControls.insert(mControls.begin(), std::move(background));
}

IBitmapStrip IGraphics::LoadBitmapStrip(int resourceId, const char* path, int frameCount) {
  const IRasterBitmap* image =
      IBitmapCache::Find(resourceId, [&] { return LoadPlatformBitmap(resourceId, path); });
  IBitmapStrip strip;
  strip.image = image;
  strip.width = image ? image->Width() : 0;
  strip.height = image ? image->Height() : 0;
  strip.frameCount = UsableFrameCount(frameCount, strip.height);
  strip.framesSideBySide = false;
  return strip;
}

IBitmapStrip IGraphics::LoadScaledBitmapStrip(int resourceId, const char* file, int frameCount) {
  const std::string path = std::string(ScaledImageFolder(mContentScale)) + file;
  return LoadBitmapStrip(ScaledResourceId(resourceId, mContentScale), path.c_str(), frameCount);
}

// ---- Drawing ----

bool IGraphics::DrawStripFrame(const IBitmapStrip& strip, const IRectangle& destination, int sourceX,
                               int sourceY, const IBlendMode* blend) {
  if (!strip.image || !mBackBuffer) return false;
  const IRectangle clipped = Intersection(destination, mDrawRegion);
  // Nothing to draw inside the region counts as success; false is kept for a missing image or back
  // buffer.
  if (clipped.Empty()) return true;
  // Moves the source by as much as clipping cut off: a destination starting at 10 and clipped to
  // 25 skips 15 source pixels.
  sourceX += clipped.left - destination.left;
  sourceY += clipped.top - destination.top;
  const IBlendMode mode = blend ? *blend : IBlendMode{IBlendMode::kAlphaCopy, 1.0f};
  Blit(*mBackBuffer, *strip.image, clipped.left, clipped.top,
       IPixelRect{sourceX, sourceY, sourceX + clipped.Width(), sourceY + clipped.Height()}, mode.opacity,
       BlitModeFor(mode.method));
  return true;
}

bool IGraphics::DrawText(std::string_view text, const IRectangle& box, IColour colour, int32_t alignment) {
  const IGlyphAtlas& glyphs = Glyphs();
  if (!glyphs.Usable() || !mBackBuffer) return false;
  int x = box.left;
  if (alignment == ITextStyle::kCentre) x += (box.Width() - glyphs.TextWidth(text)) / 2;
  if (alignment == ITextStyle::kRight) x = box.right - glyphs.TextWidth(text);
  glyphs.Draw(*mBackBuffer, Intersection(box, mDrawRegion), x,
              IGlyphAtlas::CentredBaseline(box, glyphs.Metrics()), text, PixelOf(colour));
  return true;
}

bool IGraphics::RepaintRegion(const IRectangle& region) {
  if (mControls.empty()) return true;
  if (!mBackBuffer) CreateSurfaces();
  mDrawRegion = region;
  for (const std::unique_ptr<IControl>& control : mControls) {
    if (!control->Hidden() && Overlaps(region, control->Rectangle())) control->Render(*this);
  }
  DrawOverControls();
  for (const std::unique_ptr<IControl>& control : mControls) control->MarkDrawn();
  return PresentRegion(region);
}

bool IGraphics::GatherDirtyArea(IRectangle& area) const {
  IRectangle dirty;
  bool anything = false;
  for (const std::unique_ptr<IControl>& control : mControls) {
    // Hidden controls count as well: hiding marks a control, and its rectangle must be repainted
    // to uncover what lies behind.
    if (!control->NeedsRedraw()) continue;
    dirty = Union(dirty, control->Rectangle());
    anything = true;
  }
  area = dirty;
  return anything;
}

int IGraphics::ControlIndexAt(int x, int y) const {
  // The capture wins even when the pointer has left the control or the control has since been
  // greyed.
  if (mCaptureIndex != -1) return mCaptureIndex;
  for (int i = ControlCount() - 1; i >= 0; --i) {
    IControl& control = *mControls[static_cast<std::size_t>(i)];
    if (!control.Hidden() && !control.Greyed() && control.HitTest(x, y)) return i;
  }
  return -1;
}

// ---- Input ----

void IGraphics::PointerPressed(int x, int y, const IMouseKeys& keys) {
  ForgetCapture();
  const int target = ControlIndexAt(x, y);
  if (target < 0) return;
  mCaptureIndex = target;
  mLastX = x;
  mLastY = y;
  IControl& control = *mControls[static_cast<std::size_t>(target)];
  if (control.BoundParameter()) mPlugin.BeginParameterEdit(control.ParameterIndex());
  mServingPress = true;
  control.HandlePress(x, y, keys);
  mServingPress = false;
  // Still open, the menu the press opened takes the press over, so that its choice arrives inside
  // the press's edit whenever the menu closes, and the release that may come first ends nothing.
  if (mOpenMenu && mOpenMenu->owner == &control) {
    mOpenMenu->endsPressEdit = true;
    mReleaseTakenByMenu = true;
  }
  // Last: a scale chosen in a menu that closed within the press replaces every control.
  ServeScaleRequest();
}

void IGraphics::PointerReleased(int x, int y, const IMouseKeys& keys) {
  const bool takenByMenu = mReleaseTakenByMenu;
  const int target = ControlIndexAt(x, y);
  ForgetCapture();
  if (takenByMenu || target < 0) return;
  IControl& control = *mControls[static_cast<std::size_t>(target)];
  control.HandleRelease(x, y, keys);
  if (control.BoundParameter()) mPlugin.EndParameterEdit(control.ParameterIndex());
}

void IGraphics::PointerDragged(int x, int y, const IMouseKeys& keys) {
  if (mCaptureIndex == -1 || !(keys.left || keys.right)) return;
  const int dx = x - mLastX;
  const int dy = y - mLastY;
  if (dx == 0 && dy == 0) return;
  mLastX = x;
  mLastY = y;
  mControls[static_cast<std::size_t>(mCaptureIndex)]->HandleDrag(x, y, dx, dy, keys);
}

void IGraphics::PointerDoubleClicked(int x, int y, const IMouseKeys& keys) {
  ForgetCapture();
  const int target = ControlIndexAt(x, y);
  if (target >= 0) mControls[static_cast<std::size_t>(target)]->HandleDoubleClick(x, y, keys);
}

void IGraphics::WheelTurned(int x, int y, const IMouseKeys& keys, int notches) {
  const int target = ControlIndexAt(x, y);
  if (target >= 0) mControls[static_cast<std::size_t>(target)]->HandleWheel(x, y, keys, notches);
}

void IGraphics::PointerMoved(int x, int y) {
  if (mCaptureIndex != -1) return;
  Hover(ControlIndexAt(x, y));
}

void IGraphics::PointerLeft() { Hover(-1); }

void IGraphics::Hover(int position) {
  if (position == mHoverIndex) return;
  if (IControl* left = HoveredControl()) left->MarkChanged(false);
  mHoverIndex = position;
  if (IControl* entered = HoveredControl()) entered->MarkChanged(false);
}

bool IGraphics::KeyPressed(int x, int y, IKeyCode key) {
  const int target = ControlIndexAt(x, y);
  // The background (position 0) never uses keys: they go to the host.
  if (target < 1) return false;
  return mControls[static_cast<std::size_t>(target)]->HandleKey(x, y, key);
}

void IGraphics::AskForParameterValue(IControl* control, IParameter* parameter, const IRectangle* rectangle) {
  if (!control || !parameter || !rectangle) return;
  if (!PickedFromMenu(*parameter)) {
    control->mEntryInitialText = ITextEntryRules::InitialText(*parameter, control->TextEntryLength());
    OpenTextEntry(control, control->TextStyle(), *rectangle, control->mEntryInitialText.c_str(), parameter);
    control->HandlePromptEnded();
    return;
  }
  IChoiceMenu choices;
  ListChoices(*parameter, choices);
  ShowMenu(*control, parameter, std::move(choices), *rectangle);
}

bool IGraphics::AskForChoice(IControl& owner, IChoiceMenu choices, const IRectangle& rectangle) {
  return ShowMenu(owner, nullptr, std::move(choices), rectangle);
}

bool IGraphics::ShowMenu(IControl& owner, IParameter* parameter, IChoiceMenu choices, const IRectangle& rectangle) {
  if (mOpenMenu) return false;
  auto menu = std::make_unique<OpenMenu>();
  menu->choices = std::move(choices);
  menu->owner = &owner;
  menu->parameter = parameter;
  IChoiceMenu& shown = menu->choices;
  mOpenMenu = std::move(menu);
  ForgetCapture();
  if (OpenPopupMenu(owner, shown, rectangle)) return true;
  PopupMenuClosed(nullptr);
  return false;
}

void IGraphics::PopupMenuClosed(IChoiceMenu* chosen) {
  if (!mOpenMenu) return;
  // Forgotten before the plugin hears of it: the host may close the editor, or ask for another
  // menu, from inside the calls below.
  const std::unique_ptr<OpenMenu> closed = std::move(mOpenMenu);
  IControl& owner = *closed->owner;
  const IParameter* parameter = closed->parameter;
  const int choice = closed->choices.chosenIndex;
  if (chosen == &closed->choices && choice >= 0) {
    if (!parameter) {
      owner.HandleMenuChoice(choice);
    } else if (choice < parameter->ValueTextCount()) {
      owner.ApplyUserValue(parameter->Normalise(parameter->ValueText(choice)->value));
    }
  }
  owner.HandlePromptEnded();
  if (closed->endsPressEdit && owner.BoundParameter()) mPlugin.EndParameterEdit(owner.ParameterIndex());
  // A menu closed within a press leaves the scale to the press's end, where its control is done.
  if (!mServingPress) ServeScaleRequest();
}

void IGraphics::DropPopupMenu() noexcept { mOpenMenu.reset(); }

// ---- Readers ----

int IGraphics::TickPeriodMilliseconds() const noexcept {
  if (mFrameRate <= 0) return 1000;
  return std::max(1000 / mFrameRate, 1);
}

IControl* IGraphics::Control(int position) const noexcept {
  if (position < 0 || position >= ControlCount()) return nullptr;
  return mControls[static_cast<std::size_t>(position)].get();
}

const IGlyphAtlas& IGraphics::Glyphs() {
  if (!mGlyphs.Usable()) {
    mGlyphs = IGlyphAtlas(LoadScaledBitmapStrip(kGlyphAtlasBitmap, "glyphs.png", 1).image,
                          ContentScaleIndex(mContentScale));
  }
  return mGlyphs;
}

void IGraphics::ForgetCapture() noexcept {
  mCaptureIndex = -1;
  mLastX = -1;
  mLastY = -1;
  mReleaseTakenByMenu = false;
}
